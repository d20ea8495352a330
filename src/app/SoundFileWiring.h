#pragma once

#include "core/common/Timer.h"
#include "core/soundfile/FinishChime.h"
#include "core/soundfile/GenerationWindowModel.h"
#include "core/soundfile/OutputRevealer.h"
#include "core/common/PowerService.h"
#include "gui/soundfile/BatchListPanel.h"
#include "gui/soundfile/SoundFileChooser.h"

#include <QObject>
#include <QPointer>
#include <memory>

namespace vellora {

class BatchList;
class CommandRegistry;
class DocumentController;
class GenerationWindow;
class MainWindow;
class Mp3Encoder;
class ReadingController;
class RoleBook;
class Settings;
class SoundFileCommands;
class SoundFileSources;
class SpeechEngine;
class WindowState;

// What sound-file generation takes from the system; tests replace each part.
struct SoundFileServices {
    std::unique_ptr<SoundFileChooser> chooser;
    std::unique_ptr<PowerService> power;
    std::unique_ptr<OutputRevealer> revealer;
    std::unique_ptr<ChimePlayer> chime;
    std::unique_ptr<TimerFactory> timers;
    std::unique_ptr<BatchFileDialogs> batchDialogs; // the desktop's when none
};

// Sound files from the main window: the key and menu items, the save dialog, the
// generation window with its run, and what the main window does meanwhile (hidden
// while generating, no reading started, the other reading kind's page disabled).
class SoundFileWiring : public QObject, public GenerationRunMaker {
    Q_OBJECT
public:
    // sources: the encoder and text preparer, made anew for each generation.
    SoundFileWiring(MainWindow &window, WindowState &windowState, Settings &settings, const SoundFileSources &sources,
                    CommandRegistry &commands, DocumentController &documents, const ReadingController *reading,
                    const RoleBook *roles, SpeechEngine &fileEngine, SoundFileServices services, QObject *parent = nullptr);
    ~SoundFileWiring() override;

    // The open generation window, if any.
    GenerationWindow *generationWindow() const;

signals:
    // The generation window came or went; floating helpers leave the mouse alone meanwhile.
    void generationWindowOpenChanged(bool open);

private:
    void openForCurrentText();
    void openBatch();
    void openWindow(GenerationWindowModel::Setup setup);
    void onCloseWanted();
    void setMainWindowLocked(bool locked);
    std::unique_ptr<GenerationRun> makeRun(const GenerationRequest &request) override;
    CompatibleRunMade makeCompatibleRun(const GenerationRequest &request, qint64 splitBytes, bool lrc) override;
    GenerationVoiceNames voiceNames() const;

    MainWindow &m_window;
    WindowState &m_windowState;
    Settings &m_settings;
    const SoundFileSources &m_sources;
    CommandRegistry &m_commands;
    DocumentController &m_documents;
    const ReadingController *m_reading;
    const RoleBook *m_roles;
    SpeechEngine &m_fileEngine;
    SoundFileServices m_services;
    std::unique_ptr<SoundFileCommands> m_keys;
    std::unique_ptr<Mp3Encoder> m_encoder;
    std::unique_ptr<GenerationTextPreparer> m_preparer;
    std::unique_ptr<GenerationWindowModel> m_model;
    std::unique_ptr<BatchList> m_batchList;
    QPointer<GenerationWindow> m_generationWindow;
    ReadingKind m_kind = ReadingKind::Normal;
};

} // namespace vellora

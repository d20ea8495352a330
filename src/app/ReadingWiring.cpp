/*
 * Builds the reading UI, with its controller and commands, on a Qt timer factory, and registers
 * the reading command handlers. It also adds spoken-word highlighting with its checkbox on the
 * settings page. Voices and documents are joined afterwards through connectVoices and
 * connectDocuments. applySettings refreshes the UI and then the double-click option.
 */
#include "app/ReadingWiring.h"

#include "core/reading/position/SpokenWordMark.h"
#include "core/reading/speech/SentenceSpeaker.h"
#include "core/shell/Settings.h"
#include "gui/reading/EditorReadingView.h"
#include "gui/shell/MainWindow.h"

#include <QCheckBox>
#include <QVBoxLayout>

#include "app/DocumentsWiring.h"
#include "app/ReadingCommandHandlers.h"
#include "app/VoiceWiring.h"
#include "core/common/Timer.h"
#include "core/documents/DocumentController.h"
#include "app/ReadingDocumentLink.h"
#include "core/reading/control/ReadingController.h"
#include "core/reading/position/ReadingNavigator.h"
#include "core/reading/voices/ReadingVoice.h"
#include "gui/reading/ReadingUi.h"
#include "gui/shell/TrayIcon.h"

namespace vellora {

ReadingWiring::ReadingWiring(MainWindow &window, WindowState &windowState, Settings &settings,
                             CommandRegistry &commands, const PauseSymbolTable &table, SpeechEngine &mainEngine,
                             SpeechEngine &secondEngine)
    : m_timers(std::make_unique<QtTimerFactory>())
{
    // m_timers comes from the initializer list, so it already exists when the UI takes it.
    m_ui = std::make_unique<ReadingUi>(window, windowState, settings, table, mainEngine, secondEngine, *m_timers,
                                       commands);
    // The handlers capture the controller and commands owned by m_ui, so m_ui must outlive the
    // registry's calls to them.
    m_commandHandlers = std::make_unique<ReadingCommandHandlers>(commands, m_ui->controller(), m_ui->commands(),
                                                                 settings);
    markSpokenWords(window, settings, mainEngine, secondEngine);
}

void ReadingWiring::markSpokenWords(MainWindow &window, Settings &settings, SpeechEngine &mainEngine,
                                    SpeechEngine &secondEngine)
{
    ReadingController &reading = controller();
    EditorReadingView &view = m_ui->editorView();
    m_wordMark = std::make_unique<SpokenWordMark>();
    SpokenWordMark &mark = *m_wordMark;
    // Enabled or disabled from the stored WordHighlight key, and listening to both the main and
    // the second engine.
    mark.setEnabled(settings.get(keys::WordHighlight));
    mark.follow(mainEngine);
    mark.follow(secondEngine);
    QObject::connect(&reading.speaker(), &SentenceSpeaker::utteranceGiven, &mark, &SpokenWordMark::utteranceGiven);
    QObject::connect(&reading, &ReadingController::sentenceStarted, &mark, &SpokenWordMark::sentenceStarted);
    // A mark left over is cleared when reading stops, so no word stays highlighted.
    QObject::connect(&reading, &ReadingController::readingChanged, &mark, [&mark](bool on) {
        if (!on)
            mark.clear();
    });
    // Reading is the context object, so these lambdas are disconnected if the controller is
    // destroyed; the view draws and clears the mark.
    QObject::connect(&mark, &SpokenWordMark::wordMarked, &reading,
                     [&view](int start, int length) { view.markWord(start, length); });
    QObject::connect(&mark, &SpokenWordMark::wordCleared, &reading, [&view] { view.clearWordMark(); });

    // Its switch on the settings page.
    auto *box = new QCheckBox(QStringLiteral("朗读时逐词高亮正在读的词"));
    box->setObjectName(QStringLiteral("逐词高亮"));
    box->setChecked(mark.isEnabled());
    // A toggle stores the key and switches the mark at once, so the choice also holds after a
    // restart.
    QObject::connect(box, &QCheckBox::toggled, &mark, [&mark, &settings](bool on) {
        settings.set(keys::WordHighlight, on);
        mark.setEnabled(on);
    });
    window.pageLayout(MainWindow::SettingsPage)->addWidget(box);
}

ReadingWiring::~ReadingWiring() = default;

ReadingController &ReadingWiring::controller()
{
    return m_ui->controller();
}

void ReadingWiring::connectVoices(VoiceWiring &voices)
{
    controller().setVoiceApplier(voices.applier());
}

void ReadingWiring::connectDocuments(DocumentsWiring &documents)
{
    DocumentController &docs = documents.controller();
    ReadingController &reading = controller();
    // Held here so that the adapters it hands both controllers live as long as this wiring.
    m_documentLink = std::make_unique<ReadingDocumentLink>(reading, docs);

    // A read-aloud request first switches back to the normal mode if another mode is chosen, then
    // starts reading; chooseMode takes the mode as an int.
    QObject::connect(&documents, &DocumentsWiring::readAloudRequested, &reading, [&reading] {
        if (reading.mode() != ReadMode::Normal)
            reading.chooseMode(int(ReadMode::Normal));
        reading.startReading();
    });
}

void ReadingWiring::addTrayItems(TrayIcon &tray)
{
    m_ui->addTrayItems(tray.menu());
}

void ReadingWiring::resetProgress()
{
    m_ui->resetProgress();
}

void ReadingWiring::applySettings()
{
    m_ui->applySettings();
    // The double-click check is refreshed after the UI's own settings have been applied.
    m_commandHandlers->showSettings();
}

} // namespace vellora

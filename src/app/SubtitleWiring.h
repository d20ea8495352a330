#pragma once

#include "core/subtitle/CompositingProbe.h"
#include "gui/subtitle/SubtitleDialogs.h"

#include <QObject>
#include <memory>

namespace vellora {

class Clock;
class CommandRegistry;
class MainWindow;
class ReadingController;
class Settings;
class SpeechEngine;
class SpokenWordMark;
class SubtitleEditorPreview;
class SubtitleHighlight;
class SubtitleSettings;
class SubtitleWindow;
class TimerFactory;
struct VoiceState;

// The desktop subtitle in the program: "打开/关闭 显示桌面字幕" in the reading menu, the
// editor pop-up and its hotkey; every sentence shown as it starts, its read part
// following the words heard; the editor's first line while nothing is read.
class SubtitleWiring : public QObject {
    Q_OBJECT
public:
    struct Parts {
        MainWindow &window;
        Settings &settings;
        CommandRegistry &commands;
        ReadingController &reading;
        SpeechEngine &mainEngine;
        SpeechEngine &secondEngine;
        // The subtitle pace of the reading voice, set when it is applied.
        const VoiceState &voice;
    };
    // clock/timers/compositing/dialogs may be null: the system's ones.
    SubtitleWiring(Parts parts, Clock *clock = nullptr, TimerFactory *timers = nullptr,
                   std::unique_ptr<CompositingProbe> compositing = nullptr,
                   std::unique_ptr<SubtitleDialogs> dialogs = nullptr, QObject *parent = nullptr);
    ~SubtitleWiring() override;

    // Start-up: opens the subtitle when it was open at the last exit.
    void startUp();
    void toggle();
    // Null while the subtitle is closed.
    SubtitleWindow *window() const { return m_window.get(); }
    SubtitleHighlight *highlight() const { return m_highlight.get(); }

private:
    void open();
    void close();
    void sentenceStarted(int start, const QString &text);
    void editorTextChanged();

    Parts m_parts;
    std::unique_ptr<Clock> m_ownClock;
    std::unique_ptr<TimerFactory> m_ownTimers;
    Clock *m_clock = nullptr;
    TimerFactory *m_timers = nullptr;
    std::unique_ptr<CompositingProbe> m_compositing;
    std::unique_ptr<SubtitleDialogs> m_dialogs;
    std::unique_ptr<SubtitleSettings> m_settings;
    std::unique_ptr<SpokenWordMark> m_words;
    std::unique_ptr<SubtitleEditorPreview> m_preview;
    std::unique_ptr<SubtitleHighlight> m_highlight;
    std::unique_ptr<SubtitleWindow> m_window;
    int m_sentenceStart = 0;
};

} // namespace vellora

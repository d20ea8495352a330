#pragma once

#include <memory>

namespace vellora {

class CommandRegistry;
class DocumentsWiring;
class MainWindow;
class PauseSymbolTable;
class QtTimerFactory;
class ReadingCommandHandlers;
class ReadingController;
class ReadingDocumentLink;
class ReadingUi;
class Settings;
class SpokenWordMark;
class SpeechEngine;
class TrayIcon;
class VoiceWiring;
class WindowState;

// Puts the reading control into the program: its panel, menus and views on the main
// window (ReadingUi), and the hooks between reading and the voices and documents.
class ReadingWiring {
public:
    ReadingWiring(MainWindow &window, WindowState &windowState, Settings &settings, CommandRegistry &commands,
                  const PauseSymbolTable &table,
                  SpeechEngine &mainEngine, SpeechEngine &secondEngine);
    ~ReadingWiring();

    ReadingUi &ui() { return *m_ui; }
    ReadingController &controller();

    // ApplyReadingVoice before every sentence and notice, and the special voices.
    void connectVoices(VoiceWiring &voices);
    // New documents, file names and the page view one way; start, stop, highlight and
    // progress the other way.
    void connectDocuments(DocumentsWiring &documents);
    void addTrayItems(TrayIcon &tray);

    // Start-up: the reading progress over the editor text.
    void resetProgress();
    // ApplySettings: the reading mode with its count; the scroll settings; the menus.
    void applySettings();

private:
    // "逐词高亮": the word being heard marked inside the sentence, and its switch.
    void markSpokenWords(MainWindow &window, Settings &settings, SpeechEngine &mainEngine, SpeechEngine &secondEngine);

    std::unique_ptr<QtTimerFactory> m_timers;
    std::unique_ptr<ReadingUi> m_ui;
    std::unique_ptr<ReadingCommandHandlers> m_commandHandlers;
    std::unique_ptr<ReadingDocumentLink> m_documentLink;
    std::unique_ptr<SpokenWordMark> m_wordMark;
};

} // namespace vellora

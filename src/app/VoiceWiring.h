#pragma once

#include "core/reading/voices/VoiceSettings.h"

#include <memory>

namespace vellora {

class BackgroundVoice;
class MandarinTextPanel;
class MandarinTextSwitch;
class ChineseConverter;
class MainWindow;
class MessageBoxNotifier;
class MixedReadingPanel;
class MixedReadingPanelModel;
class ReadingVoice;
class Settings;
class SpeechEngine;
class UserNotifier;
class VoicePanel;
class VoicePanelModel;
class VoiceApplier;

// Puts the voice box, rate and volume sliders on the reading page and the mixed-reading
// settings (the background voice) on the settings page, and owns the voice steps
// (ApplyReadingVoice, ApplyBackgroundVoice) with the names last applied to the engines
// and the simplified-to-traditional conversion.
class VoiceWiring {
public:
    // notifier: how a broken engine is reported; a message box over the window when null.
    VoiceWiring(MainWindow &window, Settings &settings, SpeechEngine &mainEngine, SpeechEngine &secondEngine,
                UserNotifier *notifier = nullptr);
    ~VoiceWiring();

    VoicePanelModel &panelModel() { return *m_model; }
    ReadingVoice &readingVoice() { return *m_readingVoice; }
    BackgroundVoice &backgroundVoice() { return *m_backgroundVoice; }
    VoiceState &state() { return m_state; }
    VoicePanel *panel() const { return m_panel; }
    MixedReadingPanelModel &mixedModel() { return *m_mixedModel; }
    MixedReadingPanel *mixedPanel() const { return m_mixedPanel; }
    MandarinTextSwitch &mandarinSwitch() { return *m_mandarinSwitch; }
    const ChineseConverter &converter() const { return *m_converter; }
    // The reading voice as reading sees it.
    VoiceApplier &applier() { return *m_applier; }

    // ApplySettings: sliders from the stored rate and volume, the voices listed,
    // the stored voice chosen; then the mixed-reading settings and the Mandarin text switch.
    void applySettings();

private:
    VoiceState m_state;
    std::unique_ptr<MessageBoxNotifier> m_messageBox;
    std::unique_ptr<VoicePanelModel> m_model;
    std::unique_ptr<ReadingVoice> m_readingVoice;
    std::unique_ptr<MixedReadingPanelModel> m_mixedModel;
    std::unique_ptr<BackgroundVoice> m_backgroundVoice;
    std::unique_ptr<ChineseConverter> m_converter;
    std::unique_ptr<VoiceApplier> m_applier;
    std::unique_ptr<MandarinTextSwitch> m_mandarinSwitch;
    VoicePanel *m_panel = nullptr;                 // owned by the reading page
    MixedReadingPanel *m_mixedPanel = nullptr;     // owned by the settings page
    MandarinTextPanel *m_mandarinPanel = nullptr;  // owned by the settings page
};

} // namespace vellora

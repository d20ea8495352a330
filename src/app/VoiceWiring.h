#pragma once

#include "core/reading/voices/VoiceSettings.h"

#include <memory>

namespace vellora {

class MainWindow;
class MessageBoxNotifier;
class ReadingVoice;
class Settings;
class SpeechEngine;
class UserNotifier;
class VoicePanel;
class VoicePanelModel;
class VoiceApplier;

// Puts the voice box, rate and volume sliders on the reading page and owns the
// reading voice step (ApplyReadingVoice) with the names last applied to the engines.
class VoiceWiring {
public:
    // notifier: how a broken engine is reported; a message box over the window when null.
    VoiceWiring(MainWindow &window, Settings &settings, SpeechEngine &mainEngine, SpeechEngine &secondEngine,
                UserNotifier *notifier = nullptr);
    ~VoiceWiring();

    VoicePanelModel &panelModel() { return *m_model; }
    ReadingVoice &readingVoice() { return *m_readingVoice; }
    VoiceState &state() { return m_state; }
    VoicePanel *panel() const { return m_panel; }
    // The reading voice as reading sees it.
    VoiceApplier &applier() { return *m_applier; }

    // ApplySettings: sliders from the stored rate and volume, the voices listed,
    // the stored voice chosen.
    void applySettings();

private:
    VoiceState m_state;
    std::unique_ptr<MessageBoxNotifier> m_messageBox;
    std::unique_ptr<VoicePanelModel> m_model;
    std::unique_ptr<ReadingVoice> m_readingVoice;
    std::unique_ptr<VoiceApplier> m_applier;
    VoicePanel *m_panel = nullptr; // owned by the reading page
};

} // namespace vellora

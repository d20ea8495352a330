#pragma once

#include "core/reading/voices/VoiceSettings.h"

#include <QObject>

namespace vellora {

class Settings;
class SpeechEngine;
class UserNotifier;

// The role page's share of the voice controls: while that page is shown, the voice
// box and the sliders set the voice, rate and volume of the role row that is selected.
class RoleVoiceTarget {
public:
    virtual ~RoleVoiceTarget() = default;
    virtual bool rolePageShown() const = 0;
    virtual void setSelectedRoleVoice(const QString &voice) = 0;
    virtual void setSelectedRoleRate(int rate) = 0;
    virtual void setSelectedRoleVolume(int volume) = 0;
};

// Rules of the voice box, the rate and volume sliders and the refresh key of the
// reading panel. The panel widget shows this state and forwards the user's actions.
class VoicePanelModel : public QObject {
    Q_OBJECT
public:
    static constexpr int RateSliderMax = 20;
    static constexpr int VolumeSliderMax = 100;

    VoicePanelModel(SpeechEngine &mainEngine, Settings &settings, UserNotifier &notifier, QObject *parent = nullptr);

    void setRoleTarget(RoleVoiceTarget *target) { m_role = target; }

    const VoiceBox &box() const { return m_box; }
    int rateSliderValue() const { return m_rateSlider; }
    int volumeSliderValue() const { return m_volumeSlider; }
    QString rateLabelText() const { return QString::number(m_rateSlider - 10); }
    QString volumeLabelText() const { return QString::number(m_volumeSlider); }

    // RefreshVoices: the box gets the engine's voices, item 0 chosen; the stored
    // "音库" stays. A broken engine or an empty list is reported by a message box.
    void refreshVoices();
    // The user picks item index of the voice box.
    void chooseVoice(int index);
    // Slider changes (0..20 for the rate, 0..100 for the volume).
    void changeRate(int sliderValue);
    void changeVolume(int sliderValue);

    // Start-up: sliders from the stored rate and volume with their change handling,
    // the voices listed, and the box set to the stored "音库".
    void startUp();
    // One of the two reading pages was shown: the sliders and the box show the role
    // page's last values ("角色语速", "角色音量" with 0 or none as 50, "角色音库") or the
    // stored reading voice's. Only shown: no role and no engine is changed by it.
    void showPage(bool rolePage);

signals:
    void changed();
    void statusMessage(const QString &text);
    // The voice box hands the focus to the refresh key after a choice.
    void focusRefreshKeyRequested();

private:
    bool rolePageShown() const;

    SpeechEngine &m_main;
    Settings &m_settings;
    UserNotifier &m_notifier;
    RoleVoiceTarget *m_role = nullptr;
    VoiceBox m_box;
    int m_rateSlider = 10;
    int m_volumeSlider = 100;
};

} // namespace vellora

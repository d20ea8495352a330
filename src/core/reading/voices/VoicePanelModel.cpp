/*
 * Holds the state of the reading panel's voice box and its rate and volume sliders, and sends each
 * change to one of two places. When a role target is attached and says its page is shown, the
 * change goes to the selected role and to the "角色…" keys. Otherwise it goes to the main speech
 * engine and to the normal keys. Every change emits changed() so the widget can redraw. A voice
 * index is only accepted once refreshVoices has filled the box items it is checked against, which
 * is why startUp lists the voices before choosing one.
 */
#include "core/reading/voices/VoicePanelModel.h"

#include "core/reading/voices/HelpPages.h"
#include "core/reading/speech/SpeechEngine.h"
#include "core/reading/voices/UserNotifier.h"
#include "core/shell/Settings.h"

#include <algorithm>

namespace vellora {

VoicePanelModel::VoicePanelModel(SpeechEngine &mainEngine, Settings &settings, UserNotifier &notifier,
                                 QObject *parent)
    : QObject(parent), m_main(mainEngine), m_settings(settings), m_notifier(notifier)
{
}

bool VoicePanelModel::rolePageShown() const
{
    // With no role target attached, every change goes to normal reading.
    return m_role && m_role->rolePageShown();
}

void VoicePanelModel::refreshVoices()
{
    // The whole list is replaced, so any earlier choice is lost and item 0 (or -1 for an empty
    // list) becomes current.
    m_box.items = m_main.listVoices();
    m_box.current = m_box.items.isEmpty() ? -1 : 0;
    emit changed();
    // The warning also fires when voices are listed but the engine is not ready; the box is filled
    // and changed() emitted first, so the widget still shows what the engine reported.
    if (!m_main.isReady() || m_box.items.isEmpty()) {
        m_notifier.showInformation(QStringLiteral("语音引擎无法正常工作!"),
                                   QStringLiteral("系统语音引擎可能已经损坏，可能无法正常使用Vellora，请尝试修复语音引擎!"));
        m_notifier.openUrl(SpeechEngineRepairPageUrl);
    }
}

void VoicePanelModel::chooseVoice(int index)
{
    // Any index outside the list becomes -1, and that -1 is what gets stored. For example, 7 with
    // five items stores -1 and shows an empty voice text.
    if (index < -1 || index >= m_box.items.size())
        index = -1;
    m_box.current = index;
    const QString text = m_box.itemText(index);
    if (rolePageShown()) {
        m_role->setSelectedRoleVoice(text);
        // The role branch stores under its own key and does not hand the focus to the refresh key.
        m_settings.setInteger(QStringLiteral("角色音库"), index);
    } else {
        emit focusRefreshKeyRequested();
        m_settings.setInteger(QStringLiteral("音库"), index);
    }
    emit changed();
    emit statusMessage(QStringLiteral("  语音库：") + text);
}

void VoicePanelModel::changeRate(int sliderValue)
{
    // The slider runs 0..20 and the rate runs -10..10. For example, slider 13 gives rate 3, and
    // slider 25 is clamped to 20, giving rate 10.
    m_rateSlider = std::clamp(sliderValue, 0, RateSliderMax);
    const int rate = m_rateSlider - 10;
    if (rolePageShown()) {
        m_role->setSelectedRoleRate(rate);
        m_settings.setInteger(QStringLiteral("角色语速"), rate);
        emit statusMessage(QStringLiteral("  调节当前选中 角色 朗读语速快慢！"));
    } else {
        m_settings.setInteger(QStringLiteral("语速"), rate);
        // Only normal reading sets the engine's rate; a role's rate goes to the role target alone.
        m_main.setRate(rate);
        emit statusMessage(QStringLiteral("  调节朗读语速快慢，注意如果正在朗读时调节，要读到下一句时才生效！"));
    }
    emit changed();
}

void VoicePanelModel::changeVolume(int sliderValue)
{
    m_volumeSlider = std::clamp(sliderValue, 0, VolumeSliderMax);
    const int volume = m_volumeSlider;
    if (rolePageShown()) {
        m_role->setSelectedRoleVolume(volume);
        m_settings.setInteger(QStringLiteral("角色音量"), volume);
        emit statusMessage(QStringLiteral("  调节当前选中 角色 朗读语音量大小！"));
    } else {
        m_settings.setInteger(QStringLiteral("音量"), volume);
        m_main.setVolume(volume);
        emit statusMessage(QStringLiteral("  调节朗读音量，注意如果正在朗读时调节，要读到下一句时才生效！"));
    }
    emit changed();
}

void VoicePanelModel::startUp()
{
    const VoiceSettings stored = VoiceSettings::fromSettings(m_settings);
    // The stored rate is shifted back to the slider scale, so stored -4 becomes slider 6. Going
    // through the change handlers writes both values back to the settings and applies them.
    changeRate(stored.rate + 10);
    changeVolume(stored.volume);
    refreshVoices();
    // A stored voice beyond the list (voices removed since) shows no choice but is
    // kept in the settings, so the choice comes back when the voices do.
    if (stored.voiceIndex >= 0 && stored.voiceIndex < m_box.items.size()) {
        // chooseVoice also writes the index back and emits the status message.
        chooseVoice(stored.voiceIndex);
    } else {
        m_box.current = -1;
        emit changed();
    }
}

void VoicePanelModel::showPage(bool rolePage)
{
    int rate = 0;
    int volume = 0;
    int voice = -1;
    if (rolePage) {
        rate = m_settings.get(keys::RoleRate);
        volume = m_settings.get(keys::RoleVolume);
        // A stored role volume of 0 counts as unset, so a role can never be shown as muted.
        if (volume == 0)
            volume = 50;
        voice = m_settings.get(keys::RoleVoice);
    } else {
        const VoiceSettings stored = VoiceSettings::fromSettings(m_settings);
        rate = stored.rate;
        volume = stored.volume;
        voice = stored.voiceIndex;
    }
    // Only the slider fields are set, not changeRate/changeVolume, so nothing is written to the
    // settings or applied to an engine.
    m_rateSlider = std::clamp(rate + 10, 0, RateSliderMax);
    m_volumeSlider = std::clamp(volume, 0, VolumeSliderMax);
    m_box.current = voice >= 0 && voice < m_box.items.size() ? voice : -1;
    emit changed();
}

} // namespace vellora

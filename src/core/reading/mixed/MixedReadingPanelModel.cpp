/*
 * Keeps the mixed-reading panel's state and writes each user action straight to the settings, then
 * emits changed so the widget can redraw. The note text depends on the mixed switch, the kind the
 * background voice reads and the chosen voice. The actions that choose the mode, the kind or a
 * voice rebuild it through refreshNote, and startUp restores these values in an order that lets
 * the note see the stored ones.
 */
#include "core/reading/mixed/MixedReadingPanelModel.h"

#include "core/common/TextNumber.h"
#include "core/reading/speech/SpeechEngine.h"
#include "core/shell/Settings.h"

#include <algorithm>

namespace vellora {

namespace {
// Set as the note whenever mixed reading is switched off.
const QString CoveredNote = QStringLiteral("注意：用这个语音库来读：英文，前台的语音库就只能读中文。\r\n\r\n"
                                           "      用这个语音库来读：中文，前台的语音库就只能读英文。");
}

MixedReadingPanelModel::MixedReadingPanelModel(SpeechEngine &mainEngine, Settings &settings, QObject *parent)
    : QObject(parent), m_main(mainEngine), m_settings(settings)
{
}

void MixedReadingPanelModel::showMixedReading(bool on)
{
    m_mixed = on;
    if (on)
        refreshNote();
    else
        m_note = CoveredNote;
}

void MixedReadingPanelModel::refreshNote()
{
    // Names the voice currently chosen in the box, so it has to run after m_box.current and
    // m_readsChinese are set.
    m_note = QStringLiteral("注意：你以设定使用：\r\n") + m_box.itemText(m_box.current)
             + (m_readsChinese ? QStringLiteral("\r\n语音库来读所有的中文内容。前台的语音库就只能读英文。")
                               : QStringLiteral("\r\n语音库来读所有的英文内容。前台的语音库就只能读中文。"));
}

void MixedReadingPanelModel::setMixedReading(bool on)
{
    m_settings.set(keys::MixedLanguageReading, on);
    showMixedReading(on);
    emit changed();
}

void MixedReadingPanelModel::showReadsChinese(bool readsChinese)
{
    m_readsChinese = readsChinese;
}

void MixedReadingPanelModel::chooseReadsChinese()
{
    // The two keys are always written together, exactly one of them "真".
    m_settings.set(keys::SecondVoiceReadsChinese, true);
    m_settings.set(keys::SecondVoiceReadsEnglish, false);
    showReadsChinese(true);
    refreshNote();
    emit changed();
    emit focusDownloadKeyRequested();
}

void MixedReadingPanelModel::chooseReadsEnglish()
{
    m_settings.set(keys::SecondVoiceReadsEnglish, true);
    m_settings.set(keys::SecondVoiceReadsChinese, false);
    showReadsChinese(false);
    refreshNote();
    emit changed();
    emit focusDownloadKeyRequested();
}

void MixedReadingPanelModel::chooseVoice(int index)
{
    if (index < 0 || index >= m_box.items.size())
        return;
    // The stored index is the position in the box, so it follows the order of the engine's voice
    // list.
    m_box.current = index;
    m_settings.set(keys::SecondVoice, index);
    refreshNote();
    emit changed();
    emit focusThresholdRequested();
}

void MixedReadingPanelModel::refreshVoices()
{
    m_box.items = m_main.listVoices();
    m_box.current = m_box.items.isEmpty() ? -1 : 0;
    emit changed();
}

void MixedReadingPanelModel::changeVolume(int sliderValue)
{
    m_volumeSlider = std::clamp(sliderValue, 0, VolumeSliderMax);
    m_settings.set(keys::SecondVolume, m_volumeSlider);
    emit changed();
}

void MixedReadingPanelModel::changeRate(int sliderValue)
{
    m_rateSlider = std::clamp(sliderValue, 0, RateSliderMax);
    // The slider runs 0..20 and is stored as -10..10; e.g. slider 15 stores 5, and startUp adds
    // the 10 back.
    m_settings.set(keys::SecondRate, m_rateSlider - 10);
    emit changed();
}

void MixedReadingPanelModel::setLongNumbersAsDigits(bool on)
{
    m_longNumbers = on;
    m_settings.set(keys::LongNumbersAsDigits, on);
    emit changed();
}

void MixedReadingPanelModel::editThreshold(const QString &text)
{
    // Text that is no number gives 0: every digit string is read digit by digit.
    m_thresholdText = text;
    // m_thresholdText keeps the text as typed, while the settings get its integer value.
    m_settings.set(keys::LongNumberLength, truncatedInteger(text));
    emit changed();
}

void MixedReadingPanelModel::setDigitsAfterLetters(bool on)
{
    m_digitsAfterLetters = on;
    m_settings.set(keys::NumbersInEnglish, on);
    emit changed();
}

void MixedReadingPanelModel::startUp()
{
    // The reads flag and the voice are restored before showMixedReading, which builds the note
    // from them; the stored index overrides the item 0 that refreshVoices shows.
    showReadsChinese(m_settings.get(keys::SecondVoiceReadsChinese));
    refreshVoices();
    // A stored voice beyond the list shows no choice but stays stored.
    const int stored = m_settings.get(keys::SecondVoice);
    m_box.current = stored >= 0 && stored < m_box.items.size() ? stored : -1;
    m_volumeSlider = std::clamp(m_settings.get(keys::SecondVolume), 0, VolumeSliderMax);
    // A stored rate of -15 would give -5, which is clamped to slider 0.
    m_rateSlider = std::clamp(m_settings.get(keys::SecondRate) + 10, 0, RateSliderMax);
    showMixedReading(m_settings.get(keys::MixedLanguageReading));
    m_longNumbers = m_settings.get(keys::LongNumbersAsDigits);
    m_thresholdText = m_settings.text(keys::LongNumberLength);
    m_digitsAfterLetters = m_settings.get(keys::NumbersInEnglish);
    emit changed();
}

} // namespace vellora

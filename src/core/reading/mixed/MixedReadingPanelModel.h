#pragma once

#include "core/reading/voices/VoiceSettings.h"

#include <QObject>

namespace vellora {

class Settings;
class SpeechEngine;

// Rules of the mixed-reading settings: the switch "选择框允许中英混读", the group
// "后台语音库分组框" below it (which kind the background voice reads, its voice, volume
// and rate) and the number options. Every change is stored at once; the group is
// covered (its controls blocked) while mixed reading is off. The widget shows this
// state and forwards the user's actions.
class MixedReadingPanelModel : public QObject {
    Q_OBJECT
public:
    static constexpr int RateSliderMax = 20;
    static constexpr int VolumeSliderMax = 100;

    MixedReadingPanelModel(SpeechEngine &mainEngine, Settings &settings, QObject *parent = nullptr);

    bool mixedReading() const { return m_mixed; }
    // The group is covered while mixed reading is off.
    bool covered() const { return !m_mixed; }
    // Which radio button is checked: the background voice reads Chinese (else English).
    bool readsChinese() const { return m_readsChinese; }
    // The background voice box "语音库列表组合框1".
    const VoiceBox &box() const { return m_box; }
    int volumeSliderValue() const { return m_volumeSlider; }
    int rateSliderValue() const { return m_rateSlider; }
    QString volumeLabelText() const { return QString::number(m_volumeSlider); }
    QString rateLabelText() const { return QString::number(m_rateSlider - 10); }
    bool longNumbersAsDigits() const { return m_longNumbers; }
    QString thresholdText() const { return m_thresholdText; }
    bool digitsAfterLetters() const { return m_digitsAfterLetters; }
    // The note "透明标签5", with "\r\n" line breaks.
    QString noteText() const { return m_note; }

    // --- the user's actions ---
    void setMixedReading(bool on);
    void chooseReadsChinese();
    void chooseReadsEnglish();
    void chooseVoice(int index);
    // The box gets the engine's voices, item 0 shown; the stored choice stays.
    void refreshVoices();
    void changeVolume(int sliderValue);
    void changeRate(int sliderValue);
    void setLongNumbersAsDigits(bool on);
    void editThreshold(const QString &text);
    void setDigitsAfterLetters(bool on);

    // Start-up: every control from the stored settings.
    void startUp();

signals:
    void changed();
    // After a radio button: the focus goes to the download key.
    void focusDownloadKeyRequested();
    // After a voice choice: the focus goes to the threshold box.
    void focusThresholdRequested();

private:
    void showMixedReading(bool on);
    void refreshNote();
    void showReadsChinese(bool readsChinese);

    SpeechEngine &m_main;
    Settings &m_settings;
    bool m_mixed = false;
    bool m_readsChinese = false;
    VoiceBox m_box;
    int m_volumeSlider = 100;
    int m_rateSlider = 10;
    bool m_longNumbers = false;
    QString m_thresholdText;
    bool m_digitsAfterLetters = false;
    QString m_note;
};

} // namespace vellora

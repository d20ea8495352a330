#pragma once

#include <QString>
#include <QStringList>

namespace vellora {

class Settings;

// Voices that get special treatment by their exact names.
// Spoken on the SecondEngine, every text with one blank appended.
inline const QString SecondEngineVoiceName = QStringLiteral("iFlyCathy_InterPhonic_CN10");
// Every text converted from simplified to traditional characters before speaking.
inline const QString TraditionalVoiceName = QStringLiteral("ScanSoft Sin-Ji_Full_22kHz");

// Voice, rate and volume of normal reading, as stored under "音库", "语速", "音量".
struct VoiceSettings {
    static constexpr int MinRate = -10;
    static constexpr int MaxRate = 10;
    static constexpr int MinVolume = 0;
    static constexpr int MaxVolume = 100;

    int voiceIndex = 0;
    int rate = 0;
    int volume = 100;

    static VoiceSettings fromSettings(const Settings &settings);
};

// The voice box's items and its chosen item (-1: none).
struct VoiceBox {
    QStringList items;
    int current = -1;

    // The item's text, or an empty string when index lies outside the list.
    QString itemText(int index) const { return index >= 0 && index < items.size() ? items.at(index) : QString(); }
};

// The names last applied to the engines for reading; empty forces a fresh application.
struct VoiceState {
    QString foregroundVoiceName;  // by ApplyReadingVoice
    QString backgroundVoiceName;  // by the second voice of mixed reading and by sound-file generation
    bool secondEngineSelected = false; // the reading voice went to the SecondEngine
    double subtitlePace = 4.75;        // characters per second of the subtitle highlight

    void forgetAppliedNames()
    {
        foregroundVoiceName.clear();
        backgroundVoiceName.clear();
    }
};

// Characters per second of the subtitle highlight for base pace B ("字幕速度") and rate R.
double SubtitlePace(double base, int rate);

} // namespace vellora

#pragma once

#include "core/reading/mixed/MixedRuns.h"
#include "core/reading/segmentation/PauseSymbolTable.h"

#include <QList>
#include <QString>
#include <QStringView>

namespace vellora {

// The run cutter as sound-file generation uses it. Unlike reading it knows only two
// labels (a digit that opens a run opens a Chinese one), and symbols in front of the
// first run belong to no run.

// The voice markup that switches to a voice: voice, volume and rate tags in a row.
// volume and rate are the setting texts as stored.
QString voiceSwitchMarkup(const QString &voice, const QString &volume, const QString &rate);
// The markup of a silence of seconds (whole milliseconds, rounded down).
QString silenceMarkup(double seconds);

struct MixedMarkupOptions {
    NumberRule numbers;
    QString chineseSwitch; // voiceSwitchMarkup of the voice of the Chinese runs
    QString lettersSwitch; // ... of the letter runs
    // The pause table's entries; those of one character and a pause above 0 get a
    // silence after them (music markers never do).
    QList<PauseSymbol> pauses;
    bool keepPauseSymbol = true; // "朗读时包含尾部符号": the symbol stays in front of its silence
};

// The whole text with a voice switch in front of every run, long digit strings of
// Chinese runs in Chinese digits, and a silence at every pause symbol. Leading
// symbols stay in front of the first switch.
QString buildMixedMarkup(QStringView text, const MixedMarkupOptions &options);

// The text cut into segments for one voice each, for generation without markup:
// neighbours of the same kind are joined, long digit strings of Chinese segments are
// in Chinese digits, and symbols in front of the first segment are not spoken.
RunList splitIntoSegments(QStringView text, const NumberRule &numbers);

} // namespace vellora

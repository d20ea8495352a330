#pragma once

#include "platform/espeak/EspeakVoiceCatalog.h"



#include <QByteArray>
#include <QList>
#include <QString>

namespace vellora {

class MandarinFrontEnd;

// Samples per second of everything espeak-ng produces.
constexpr int SpeechSampleRate = 22050;

// espeak-ng speed for a SAPI rate -10..10: 0 is 175 words per minute, each step
// multiplies by 3^(1/10), so +10 is three times and -10 a third as fast. espeak
// goes no slower than 80 words per minute; below that, pauses between words
// make up the rest.
struct EspeakSpeed {
    int wordsPerMinute = 175;
    int wordGap = 0; // units of 10 ms
};
EspeakSpeed espeakSpeedFor(int sapiRate);

// One call of the synthesizer: words with a voice, speed and volume, or silence.
struct SpeechPiece {
    QString text;           // empty for silence
    QByteArray voice;       // espeak voice name
    int rate = 0;           // SAPI rate -10..10
    int volume = 100;       // 0..100, applied to the samples
    int silenceMs = 0;
    int textOffset = -1;    // where text starts in the text that was spoken; -1 when unknown (markup)
    // When the words were rewritten for the voice: where the words at text[k] start,
    // counted from textOffset (one more entry for the end); empty when text is as written.
    QList<int> sourceOf{};
    bool endPause = true;   // ends with the voice's own sentence pause
};

// What an engine hands over at speak time: the voice, rate and volume in force.
struct SpeechSettings {
    EspeakVoice voice;
    int rate = 0;
    int volume = 100;
};

// Breaks text (plain, or markup when isMarkup) into pieces: markup changes the
// voice (by description, unknown names are ignored), volume and rate and adds
// silences; a Chinese voice gives its Latin runs to its English partner. Pieces of
// plain text know where they stand in it, so their words can be placed. A piece
// ends with the voice's sentence pause only where a sentence ends: at the end of
// the text, or where its words close with a sentence mark; the runs of a mixed
// sentence and the pieces that markup splits it into follow each other without one.
// With mandarin, what a Mandarin voice speaks is first prepared by it (numbers,
// symbols, polyphones); the Latin runs it leaves go to the partner voice.
QList<SpeechPiece> buildSpeechPieces(const QString &text, bool isMarkup, const SpeechSettings &settings,
                                     const EspeakVoiceCatalog &catalog, const MandarinFrontEnd *mandarin = nullptr);

// The text is a piece of a sentence: its last words end with their last sound.
void withoutClosingPause(QList<SpeechPiece> &pieces);

} // namespace vellora

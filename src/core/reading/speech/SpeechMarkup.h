#pragma once

#include <QList>
#include <QString>

namespace vellora {

// One step of a SAPI-style markup text: text to speak, or a change of voice,
// volume or rate, or a silence.
struct SpeechMarkupItem {
    enum Kind { Text, Voice, Volume, Rate, Silence };
    Kind kind = Text;
    QString text;       // Text: the words; Voice: the voice description (empty = back to the engine's own)
    int value = 0;      // Volume 0..100, Rate -10..10, Silence milliseconds
    bool reset = false; // Volume/Rate: back to the engine's own setting (closing tag)

    bool operator==(const SpeechMarkupItem &other) const = default;
};

// The longest one silence element may ask for, and the most silence one markup text
// may hold in all: markup comes from documents too, and the one synthesis thread
// must never spend long on a single utterance. A longer silence is cut to the limit;
// silences beyond the total are cut short or left out.
constexpr int MaxSilenceMs = 60'000;
constexpr int MaxSilenceMsPerMarkup = 600'000;

// Parses the SAPI elements voice (required="NAME=…"), volume (level), rate
// (absspeed) and silence (msec). Other SAPI elements are skipped; anything that
// is not a SAPI element, such as a stray "<" or "&" of document text, stays text.
// The entities &lt; &gt; &amp; &quot; &apos; and numeric references become text.
// Neighbouring text is merged; the parser never fails, and its time grows in step
// with the length of the markup whatever the markup holds.
QList<SpeechMarkupItem> parseSpeechMarkup(const QString &markup);

// SAPI's own rule for plain speaking: a text whose first non-blank character is
// "<" is taken as markup.
bool looksLikeSpeechMarkup(const QString &text);

} // namespace vellora

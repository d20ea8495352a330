#pragma once

#include <QString>
#include <QStringView>

namespace vellora {

// espeak-ng 1.51 reads freed memory, and may crash, when a voice meets certain
// characters of a script that its language does not read itself (Hangul jamo
// U+1180-U+11A7 and U+11C3-U+11FF, the digits of Bengali, Tamil, Kannada and other
// Indic scripts, a few Greek and Georgian code points): the library switches to the
// script's own language to name the character and goes on with the dictionary it
// has just freed. Every text therefore passes through here on its way to the engine.
//
// Returns text with each such character replaced by a space. They are all single
// UTF-16 units, so every position in the result is the same as in text and the
// words the engine reports still point into the reader's text. language is the
// voice's language code ("en", "cmn", "ko"; letter case ignored): the characters
// its own language reads stay.
QString sanitizeSpeechText(const QString &text, QStringView language);

// Whether the engine must not be given c with a voice of language.
bool isUnsafeSpeechCharacter(char16_t c, QStringView language);

} // namespace vellora

#pragma once

#include <QList>
#include <QString>

namespace vellora {

// A piece of text for one voice: a run of Latin-script words, or anything else.
struct ScriptRun {
    QString text;
    bool latin = false;

    bool operator==(const ScriptRun &other) const = default;
};

// Cuts text for a Chinese voice that cannot read English: a Latin run starts at
// a Latin letter and goes on over Latin letters, digits, blanks and ASCII
// punctuation, so "Hello, world." stays one phrase with English intonation.
// Everything else (Chinese characters, Chinese punctuation, leading digits)
// forms the other runs. Concatenating the runs gives the text back.
QList<ScriptRun> splitLatinRuns(const QString &text);

} // namespace vellora

#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace vellora {

class Settings;

// The command-line options handed to the MP3 encoder, as the settings tab chooses
// them, and the forms they are stored and passed in.
namespace encoder_options {

// One entry of the "MP3 size" choice: its label and the options it stands for (the
// custom entry's options are whatever the user typed).
struct SizeEntry {
    QString label;
    QString options;
};

inline constexpr int CustomEntry = 3;
inline constexpr int DefaultEntry = 1;

// The four entries in their order; the last is the custom one (no options of its own).
const QList<SizeEntry> &sizeEntries();
// The preset of an entry; empty for the custom entry and an index out of range.
QString presetOf(int entry);
// An index read back from the settings, kept inside the list (out of range: the default).
int validEntry(int entry);

// The stored form: every "-" is written as "+" and every space as "#" (so a typed
// "+" or "#" reads back as "-" or a space).
QString toStored(const QString &options);
QString fromStored(const QString &stored);

// The options split the way a shell would split them into words, but never run by
// one: quotes group, and ";", "|", "$(...)" are plain characters of an argument.
QStringList toArguments(const QString &options);

// The options in use as the settings hold them: the preset of the chosen entry, or
// the custom options when the custom entry is chosen.
QString inUse(const Settings &settings);

} // namespace encoder_options

// Where the MP3 of a WAV file goes: its last four characters replaced by ".mp3".
QString mp3PathFor(const QString &wavPath);

} // namespace vellora

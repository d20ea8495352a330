/*
 * Maps the MP3 size choice to encoder options, converts options to and from their stored form, and
 * splits them into arguments; inUse combines the settings with these steps.
 */
#include "core/soundfile/EncoderOptions.h"

#include "core/shell/Settings.h"

#include <QProcess>

namespace vellora {

namespace encoder_options {

const QList<SizeEntry> &sizeEntries()
{
    static const QList<SizeEntry> entries{
        {QStringLiteral("较小（音质一般）"), QStringLiteral("-b 16 --resample 16")},
        {QStringLiteral("适中（音质适中）"), QStringLiteral("-b 128 --resample 16")},
        {QStringLiteral("较大（音质较好）"), QStringLiteral("-b 160 --resample 16")},
        {QStringLiteral("自义定设置"), QString()},
    };
    return entries;
}

QString presetOf(int entry)
{
    // The custom entry and any index out of range give no options.
    if (entry < 0 || entry >= CustomEntry)
        return {};
    return sizeEntries().at(entry).options;
}

int validEntry(int entry)
{
    // A stored 7 or -1 becomes DefaultEntry, 1.
    return entry >= 0 && entry < sizeEntries().size() ? entry : DefaultEntry;
}

QString toStored(const QString &options)
{
    QString stored = options;
    // "-b 128" is stored as "+b#128".
    stored.replace(u'-', u'+').replace(u' ', u'#');
    return stored;
}

QString fromStored(const QString &stored)
{
    QString options = stored;
    options.replace(u'+', u'-').replace(u'#', u' ');
    return options;
}

QStringList toArguments(const QString &options)
{
    return QProcess::splitCommand(options);
}

QString inUse(const Settings &settings)
{
    // A stored index out of range falls back to the default preset.
    const int entry = validEntry(settings.get(keys::Mp3Size));
    if (entry == CustomEntry)
        return fromStored(settings.get(keys::Mp3CustomBitrate));
    return presetOf(entry);
}

} // namespace encoder_options

QString mp3PathFor(const QString &wavPath)
{
    // At most four characters go: "a.wav" gives "a.mp3", and a path shorter than four is just
    // ".mp3".
    return wavPath.chopped(qMin<qsizetype>(4, wavPath.size())) + QStringLiteral(".mp3");
}

} // namespace vellora

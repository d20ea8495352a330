/*
 * Reads and writes the recording window's choices in the shared Settings store, with nothing
 * cached, so every read reflects the current store. The three format choices are kept as indexes
 * into fixed entry lists; storedIndex turns a missing or out-of-range index into that list's
 * default, which lets format() look up the entry texts without further checks. The check boxes,
 * the size box and the save folder are passed straight through to their keys.
 */
#include "core/audio/recording/RecordingSettings.h"

#include "core/shell/Settings.h"

namespace vellora {

namespace {

// A key never loaded (settings made without LoadSettings) reads as its default too.
int storedIndex(const Settings &settings, IntegerKey key, const QStringList &entries, int fallback)
{
    // A key absent from the store gives the default without reading it, so what get() returns for
    // an unloaded key never matters.
    if (!settings.contains(key.toString()))
        return fallback;
    const int stored = settings.get(key);
    // Out-of-range indexes fall back as well: a stored sample-rate index of 7 reads as 2, the
    // "22050" entry.
    return stored >= 0 && stored < entries.size() ? stored : fallback;
}

// The load-time defaults of the three keys.
constexpr int DefaultChannels = 1;
// With these defaults an untouched store gives 立体声双声道 (2 channels), 22050 Hz and 16 bits.
constexpr int DefaultSampleRate = 2;
constexpr int DefaultSampleSize = 1;

} // namespace

RecordingSettings::RecordingSettings(Settings &settings) : m_settings(settings) {}

const QStringList &RecordingSettings::channelEntries()
{
    static const QStringList entries{QStringLiteral("单声道"), QStringLiteral("立体声双声道")};
    return entries;
}

const QStringList &RecordingSettings::sampleRateEntries()
{
    static const QStringList entries{QStringLiteral("8000"), QStringLiteral("11025"), QStringLiteral("22050"),
                                     QStringLiteral("44100")};
    return entries;
}

const QStringList &RecordingSettings::sampleSizeEntries()
{
    static const QStringList entries{QStringLiteral("8"), QStringLiteral("16")};
    return entries;
}

int RecordingSettings::channelIndex() const
{
    return storedIndex(m_settings, keys::RecordingChannels, channelEntries(), DefaultChannels);
}

int RecordingSettings::sampleRateIndex() const
{
    return storedIndex(m_settings, keys::RecordingSampleRate, sampleRateEntries(), DefaultSampleRate);
}

int RecordingSettings::sampleSizeIndex() const
{
    return storedIndex(m_settings, keys::RecordingSampleSize, sampleSizeEntries(), DefaultSampleSize);
}

bool RecordingSettings::chooseChannels(int index)
{
    if (index < 0 || index >= channelEntries().size())
        return false;
    m_settings.set(keys::RecordingChannels, index);
    return true;
}

bool RecordingSettings::chooseSampleRate(int index)
{
    if (index < 0 || index >= sampleRateEntries().size())
        return false;
    m_settings.set(keys::RecordingSampleRate, index);
    return true;
}

bool RecordingSettings::chooseSampleSize(int index)
{
    if (index < 0 || index >= sampleSizeEntries().size())
        return false;
    m_settings.set(keys::RecordingSampleSize, index);
    return true;
}

RecordingFormat RecordingSettings::format() const
{
    RecordingFormat format;
    // Any index other than 0 means two channels; only two entries exist, so this covers both.
    format.channels = channelIndex() == 0 ? 1 : 2;
    // The index is always within the list because storedIndex falls back, and the entry text is
    // the number itself, so "44100" becomes 44100 Hz.
    format.sampleRate = sampleRateEntries().at(sampleRateIndex()).toInt();
    format.bitsPerSample = sampleSizeEntries().at(sampleSizeIndex()).toInt();
    return format;
}

bool RecordingSettings::autoRecord() const
{
    return m_settings.get(keys::AutoRecord);
}

void RecordingSettings::setAutoRecord(bool on)
{
    m_settings.set(keys::AutoRecord, on);
}

bool RecordingSettings::saveAfterAutoRecord() const
{
    return m_settings.get(keys::SaveAfterAutoRecord);
}

void RecordingSettings::setSaveAfterAutoRecord(bool on)
{
    m_settings.set(keys::SaveAfterAutoRecord, on);
}

QString RecordingSettings::pieceSize() const
{
    // An emptied box stays empty.
    return m_settings.contains(keys::RecordingPieceSize.toString()) ? m_settings.text(keys::RecordingPieceSize)
                                                                     : QStringLiteral("200");
}

void RecordingSettings::setPieceSize(const QString &megabytes)
{
    // Stored under the key's text through setText, matching the contains() and text() lookups in
    // pieceSize().
    m_settings.setText(keys::RecordingPieceSize.toString(), megabytes);
}

QString RecordingSettings::saveFolder() const
{
    return m_settings.get(keys::RecordingFolder);
}

void RecordingSettings::setSaveFolder(const QString &folder)
{
    m_settings.set(keys::RecordingFolder, folder);
}

} // namespace vellora

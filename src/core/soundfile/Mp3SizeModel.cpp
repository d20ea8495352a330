#include "core/soundfile/Mp3SizeModel.h"

#include "core/shell/Settings.h"
#include "core/soundfile/EncoderOptions.h"

namespace vellora {

namespace eo = encoder_options;

Mp3SizeModel::Mp3SizeModel(Settings &settings, QObject *parent) : QObject(parent), m_settings(settings) {}

void Mp3SizeModel::load()
{
    m_options = eo::fromStored(m_settings.get(keys::Mp3Bitrate));
    // The custom options are known before the entry is chosen again, so choosing the
    // custom entry shows them rather than an empty box.
    m_custom = eo::fromStored(m_settings.get(keys::Mp3CustomBitrate));
    chooseEntry(eo::validEntry(m_settings.get(keys::Mp3Size)));
}

bool Mp3SizeModel::editable() const
{
    return m_entry == eo::CustomEntry;
}

void Mp3SizeModel::chooseEntry(int entry)
{
    if (entry < 0 || entry >= eo::sizeEntries().size())
        return;
    m_entry = entry;
    m_options = entry == eo::CustomEntry ? m_custom : eo::presetOf(entry);
    m_settings.set(keys::Mp3Size, entry);
    m_settings.set(keys::Mp3Bitrate, eo::toStored(m_options));
    emit changed();
}

void Mp3SizeModel::typeOptions(const QString &options)
{
    if (!editable() || options == m_options)
        return;
    m_options = options;
    m_custom = options;
    m_settings.set(keys::Mp3CustomBitrate, eo::toStored(options));
    emit changed();
}

} // namespace vellora

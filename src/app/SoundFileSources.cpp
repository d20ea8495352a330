/*
 * Builds the encoder and text preparer for a sound-file generation on request, from references
 * held since construction. Each call reads the settings, pauses, voices and roles as they are at
 * that moment. Voice and role pointers that are null give empty names and an empty role list.
 */
#include "app/SoundFileSources.h"

#include "core/reading/roles/RoleBook.h"
#include "core/reading/segmentation/PauseSymbolTable.h"
#include "core/reading/voices/BackgroundVoice.h"
#include "core/reading/voices/ReadingVoice.h"
#include "core/soundfile/EncoderOptions.h"
#include "core/soundfile/MarkupGenerationText.h"
#include "platform/lame/LameEncoder.h"

namespace vellora {

SoundFileSources::SoundFileSources(const Settings &settings, QString dataDir, const PauseSymbolTable &pauses,
                                   const ReadingVoice *readingVoice, const BackgroundVoice *backgroundVoice,
                                   const RoleBook *roles)
    : m_settings(settings), m_dataDir(std::move(dataDir)), m_pauses(pauses), m_readingVoice(readingVoice),
      m_backgroundVoice(backgroundVoice), m_roles(roles)
{
}

std::unique_ptr<Mp3Encoder> SoundFileSources::makeEncoder() const
{
    // The program location comes from the data directory, and the options are read from the
    // settings at this call.
    return std::make_unique<LameEncoder>(LameEncoder::programFor(m_dataDir), encoder_options::inUse(m_settings));
}

std::unique_ptr<GenerationTextPreparer> SoundFileSources::makeTextPreparer() const
{
    return std::make_unique<MarkupGenerationText>(markupSettings());
}

GenerationMarkupSettings SoundFileSources::markupSettings() const
{
    // Role rows are numbered from 1 through count: a table of 3 rows copies rows 1, 2 and 3. A
    // null role book leaves the list empty.
    QList<RoleRow> roles;
    if (m_roles)
        for (int number = 1; number <= m_roles->table().count(); ++number)
            roles.append(m_roles->table().row(number));
    return GenerationMarkupSettings::from(m_settings, m_readingVoice ? m_readingVoice->readingVoiceName() : QString(),
                                          m_backgroundVoice ? m_backgroundVoice->name() : QString(), m_pauses.entries(),
                                          roles);
}

} // namespace vellora

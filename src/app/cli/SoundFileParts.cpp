/*
 * Both factories ignore their arguments and return a newly owned NullMp3Encoder and
 * PlainGenerationText.
 */
#include "app/cli/SoundFileParts.h"

namespace vellora {

std::unique_ptr<Mp3Encoder> makeMp3Encoder(const Settings &, const DataPaths &)
{
    return std::make_unique<NullMp3Encoder>();
}

std::unique_ptr<GenerationTextPreparer> makeGenerationTextPreparer(const Settings &, const DataPaths &, const QStringList &)
{
    return std::make_unique<PlainGenerationText>();
}

} // namespace vellora

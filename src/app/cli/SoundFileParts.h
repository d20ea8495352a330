#pragma once

#include "core/soundfile/GenerationText.h"
#include "core/soundfile/Mp3Encoder.h"

#include <QStringList>
#include <memory>

namespace vellora {

class Settings;
struct DataPaths;

// The parts of sound-file generation that come from the data directory, for the
// window and for --convert alike: the MP3 encoder with the stored options, and the
// preparer that writes the stored voices and pauses into the text.
std::unique_ptr<Mp3Encoder> makeMp3Encoder(const Settings &settings, const DataPaths &paths);
// voices: the engine's voice list, in which the stored voice indexes point.
std::unique_ptr<GenerationTextPreparer> makeGenerationTextPreparer(const Settings &settings, const DataPaths &paths,
                                                                   const QStringList &voices);

} // namespace vellora

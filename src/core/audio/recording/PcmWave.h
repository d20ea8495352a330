#pragma once

#include "core/audio/recording/Recorder.h"

#include <QByteArray>
#include <QtGlobal>

#include <optional>

class QIODevice;

namespace vellora {

// The canonical PCM WAV layout that recordings are kept in: "RIFF", the size of what
// follows, "WAVE", a 16-byte "fmt " chunk, "data" and its size, then the samples from
// byte 44 on. Segment files are written this way and joined recordings too.
namespace pcm_wave {

inline constexpr int HeaderSize = 44;
// The most sample bytes the 32-bit sizes can count (the RIFF size holds 36 more).
inline constexpr qint64 MaxDataBytes = 0xFFFFFFFFLL - (HeaderSize - 8);

// The header for dataBytes bytes of samples (at most MaxDataBytes) in format; the byte
// rate and block alignment follow from the format.
QByteArray header(const RecordingFormat &format, qint64 dataBytes);

// Where the samples of a PCM WAV file lie, and their format.
struct Layout {
    RecordingFormat format;
    qint64 dataOffset = 0;
    qint64 dataBytes = 0;
    int blockAlign() const { return format.channels * format.bitsPerSample / 8; }
};

// Reads the header of an open PCM WAV file by its chunks (a canonical file has its
// samples at byte 44; a longer format chunk or extra chunks are also read). The
// samples run to the size the data chunk gives; when that is 0 or more than the file
// holds (a header its writer never finished), to the end of the file. Whole sample
// frames only. Nothing for what is not a PCM WAV. Leaves the file position anywhere.
std::optional<Layout> read(QIODevice &file);

} // namespace pcm_wave

} // namespace vellora

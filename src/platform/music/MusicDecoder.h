#pragma once

#include "platform/audio/AudioSource.h"

#include <QString>
#include <QtGlobal>
#include <memory>
#include <vector>

typedef struct sf_private_tag SNDFILE;
typedef struct SRC_STATE_tag SRC_STATE;

namespace vellora {

// Reads a music file as the mixer plays it: 44,100 Hz interleaved stereo float. Mono is
// heard on both sides, of more channels the first two (front left and right); other
// rates are converted with libsamplerate. Frames here are frames at the mixer's rate,
// counted from the start of the file, so a frame names the same moment whatever the
// file's own rate. Used by one thread at a time.
class MusicDecoder {
public:
    static constexpr int Rate = AudioSource::SampleRate;

    // The file at path (as Qt names files), or null with the reason in error. Only a
    // regular file is opened, and only to be read: a pipe or a device would hold the
    // caller, and nothing in it is ever run.
    static std::unique_ptr<MusicDecoder> open(const QString &path, QString *error = nullptr);
    ~MusicDecoder();
    MusicDecoder(const MusicDecoder &) = delete;
    MusicDecoder &operator=(const MusicDecoder &) = delete;

    int fileRate() const { return m_fileRate; }
    int fileChannels() const { return m_channels; }
    qint64 lengthMs() const;
    qint64 lengthFrames() const;

    // Reading goes on from frame, reached by seeking in the file, not by decoding up to it.
    bool seek(qint64 frame);
    // Up to frames frames into out (frames * 2 floats); fewer only at the end of the file
    // or when it cannot be read further.
    int read(float *out, int frames);
    // Frames of the file itself decoded since it was opened.
    qint64 fileFramesDecoded() const { return m_decoded; }

private:
    MusicDecoder(int fd, SNDFILE *file, int rate, int channels, qint64 frames);
    // Frames of the file at its own rate, as stereo; 0 at its end.
    int readFile(float *out, int frames);
    int readConverted(float *out, int frames);

    static constexpr int ChunkFrames = 1024;
    // File frames a seek decodes before the one asked for when converting: more than
    // half the converter's filter.
    static constexpr qint64 ConverterLeadIn = 64;
    // Likewise for MP3: after a seek, libsndfile's decoder gives silence for up to about
    // three MP3 frames (what the bit reservoir of the skipped ones held), then exactly
    // what reading from the start gives. Ten frames of 1,152 leave room for low bit rates.
    static constexpr qint64 MpegSeekLeadIn = 10 * 1152;

    int m_fd;
    SNDFILE *m_file;
    const int m_fileRate;
    const int m_channels;
    const qint64 m_fileFrames;
    SRC_STATE *m_converter = nullptr;
    std::vector<float> m_raw;    // one chunk as the file has it
    std::vector<float> m_stereo; // one chunk of the file's frames in stereo, to convert
    int m_stereoAt = 0;
    int m_stereoCount = 0;
    bool m_fileEnded = false;
    qint64 m_seekLeadIn = 0;
    qint64 m_skip = 0; // frames read before the one a seek asked for, to be dropped
    qint64 m_decoded = 0;
};

} // namespace vellora

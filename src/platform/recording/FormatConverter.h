#pragma once

#include "core/audio/recording/Recorder.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <vector>

typedef struct SRC_STATE_tag SRC_STATE;

namespace vellora {

// Turns the mixer's 44.1 kHz stereo float frames into the PCM bytes of a recording
// format: mono as the mean of both channels, a lower rate through libsamplerate, and
// samples rounded to 16-bit signed little-endian or 8-bit unsigned. Its buffers are
// made once, so converting any length takes the same memory.
class FormatConverter {
public:
    static constexpr int InputRate = 44100;
    // The most frames one convert() takes.
    static constexpr int MaxFrames = 4096;

    explicit FormatConverter(const RecordingFormat &format);
    ~FormatConverter();
    FormatConverter(const FormatConverter &) = delete;
    FormatConverter &operator=(const FormatConverter &) = delete;

    // False, with errorString(), when the resampler could not be made or failed.
    bool isValid() const { return m_error.isEmpty(); }
    const QString &errorString() const { return m_error; }

    // Converts count (at most MaxFrames) interleaved stereo frames; the bytes stay valid
    // until the next call. False when the resampler failed.
    bool convert(const float *frames, int count, QByteArrayView *bytes);
    // What the resampler still holds, so that the output lasts exactly as long as all
    // the input did (rounded to whole output frames).
    bool finish(QByteArrayView *bytes);

private:
    bool resample(int inputFrames, bool last, int *outputFrames);
    QByteArrayView quantize(const float *samples, int frames);

    RecordingFormat m_format;
    int m_blockAlign;
    SRC_STATE *m_resampler = nullptr;
    double m_ratio = 1.0;
    std::vector<float> m_mixed;     // the input with the output's channels
    std::vector<float> m_resampled; // the same at the output's rate
    QByteArray m_bytes;
    qint64 m_inputFrames = 0;
    qint64 m_outputFrames = 0;
    QString m_error;
};

} // namespace vellora

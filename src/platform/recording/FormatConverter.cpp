#include "platform/recording/FormatConverter.h"

#include "platform/recording/SampleValues.h"

#include <samplerate.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace vellora {

namespace {
// Room for what the resampler hands out beyond the exact ratio at once.
constexpr int SpareFrames = 64;
// libsamplerate's fastest band-limited converter: it lowers the rate without folding
// what lies above the new Nyquist frequency back down as noise.
constexpr int Quality = SRC_SINC_FASTEST;
} // namespace

FormatConverter::FormatConverter(const RecordingFormat &format)
    : m_format(format), m_blockAlign(format.channels * format.bitsPerSample / 8)
{
    if (!format.isValid()) {
        m_error = QStringLiteral("unsupported recording format");
        return;
    }
    const int capacity = MaxFrames + SpareFrames;
    m_mixed.resize(size_t(MaxFrames) * size_t(format.channels));
    m_bytes.resize(qsizetype(capacity) * m_blockAlign);
    if (format.sampleRate == InputRate)
        return;
    m_ratio = double(format.sampleRate) / InputRate;
    m_resampled.resize(size_t(capacity) * size_t(format.channels));
    int error = 0;
    m_resampler = src_new(Quality, format.channels, &error);
    if (!m_resampler)
        m_error = QString::fromUtf8(src_strerror(error));
}

FormatConverter::~FormatConverter()
{
    if (m_resampler)
        src_delete(m_resampler);
}

bool FormatConverter::convert(const float *frames, int count, QByteArrayView *bytes)
{
    *bytes = {};
    if (!isValid())
        return false;
    count = std::clamp(count, 0, MaxFrames);
    m_inputFrames += count;
    if (m_format.channels == 2) {
        std::memcpy(m_mixed.data(), frames, size_t(count) * 2 * sizeof(float));
    } else {
        for (int i = 0; i < count; ++i)
            m_mixed[size_t(i)] = (frames[2 * i] + frames[2 * i + 1]) * 0.5f;
    }
    if (!m_resampler) {
        *bytes = quantize(m_mixed.data(), count);
        return true;
    }
    int produced = 0;
    if (!resample(count, false, &produced))
        return false;
    *bytes = quantize(m_resampled.data(), produced);
    return true;
}

bool FormatConverter::finish(QByteArrayView *bytes)
{
    *bytes = {};
    if (!isValid())
        return false;
    if (!m_resampler)
        return true;
    const qint64 expected = qint64(std::llround(double(m_inputFrames) * m_ratio));
    int produced = 0;
    if (!resample(0, true, &produced))
        return false;
    // The resampler's tail may end a frame short or long of the exact length; the
    // segments are cut by output length, so it is made exact here, with silence.
    const int wanted = int(std::clamp<qint64>(expected - m_outputFrames, 0, MaxFrames + SpareFrames));
    const size_t channels = size_t(m_format.channels);
    if (wanted > produced)
        std::fill(m_resampled.begin() + qsizetype(size_t(produced) * channels),
                  m_resampled.begin() + qsizetype(size_t(wanted) * channels), 0.0f);
    *bytes = quantize(m_resampled.data(), wanted);
    return true;
}

bool FormatConverter::resample(int inputFrames, bool last, int *outputFrames)
{
    const long capacity = long(m_resampled.size() / size_t(m_format.channels));
    SRC_DATA data{};
    data.src_ratio = m_ratio;
    data.end_of_input = last ? 1 : 0;
    long used = 0;
    long produced = 0;
    // It takes all the input in one call when the output has room; the loop is for a
    // call that stops early, and for the tail, which may come in pieces.
    for (int round = 0; round < 16; ++round) {
        data.data_in = m_mixed.data() + used * m_format.channels;
        data.input_frames = inputFrames - used;
        data.data_out = m_resampled.data() + produced * m_format.channels;
        data.output_frames = capacity - produced;
        if (const int error = src_process(m_resampler, &data)) {
            m_error = QString::fromUtf8(src_strerror(error));
            return false;
        }
        used += data.input_frames_used;
        produced += data.output_frames_gen;
        const bool inputDone = used >= inputFrames;
        if ((inputDone && !last) || (last && data.output_frames_gen == 0) || produced >= capacity)
            break;
    }
    *outputFrames = int(produced);
    return true;
}

QByteArrayView FormatConverter::quantize(const float *samples, int frames)
{
    m_outputFrames += frames;
    const int count = frames * m_format.channels;
    char *out = m_bytes.data();
    if (m_format.bitsPerSample == 16) {
        for (int i = 0; i < count; ++i) {
            const quint16 value = quint16(toSigned16(samples[i]));
            out[2 * i] = char(value & 0xff);
            out[2 * i + 1] = char(value >> 8);
        }
    } else {
        for (int i = 0; i < count; ++i)
            out[i] = char(toUnsigned8(samples[i]));
    }
    return QByteArrayView(out, qsizetype(frames) * m_blockAlign);
}

} // namespace vellora

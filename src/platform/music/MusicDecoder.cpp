#include "platform/music/MusicDecoder.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <samplerate.h>
#include <sndfile.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vellora {

namespace {

void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

} // namespace

std::unique_ptr<MusicDecoder> MusicDecoder::open(const QString &path, QString *error)
{
    if (path.isEmpty()) {
        setError(error, QStringLiteral("no file named"));
        return nullptr;
    }
    const QByteArray name = QFile::encodeName(path);
    // Not blocking: opening a pipe for reading would otherwise wait for a writer.
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        setError(error, systemError());
        return nullptr;
    }
    struct stat status {};
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        setError(error, QStringLiteral("not a regular file"));
        ::close(fd);
        return nullptr;
    }
    const int flags = fcntl(fd, F_GETFL);
    if (flags >= 0)
        fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    SF_INFO info{};
    // The descriptor stays ours: closed once, by us, whatever libsndfile makes of it.
    SNDFILE *file = sf_open_fd(fd, SFM_READ, &info, SF_FALSE);
    if (!file) {
        setError(error, QString::fromUtf8(sf_strerror(nullptr)));
        ::close(fd);
        return nullptr;
    }
    if (info.channels < 1 || info.samplerate < 1 || info.frames < 0) {
        setError(error, QStringLiteral("no sound in the file"));
        sf_close(file);
        ::close(fd);
        return nullptr;
    }
    // A length libsndfile does not know comes as its largest count: kept within what
    // times in milliseconds can be computed from.
    const qint64 frames = std::min<qint64>(info.frames, qint64(1) << 40);
    std::unique_ptr<MusicDecoder> decoder(new MusicDecoder(fd, file, info.samplerate, info.channels, frames));
    if ((info.format & SF_FORMAT_TYPEMASK) == SF_FORMAT_MPEG)
        decoder->m_seekLeadIn = MpegSeekLeadIn;
    if (info.samplerate != Rate) {
        int failure = 0;
        // The fastest of the band-limited converters: clean enough for music under a
        // voice, and a small part of the mixer's budget.
        decoder->m_converter = src_new(SRC_SINC_FASTEST, AudioSource::Channels, &failure);
        if (!decoder->m_converter) {
            setError(error, QString::fromUtf8(src_strerror(failure)));
            return nullptr;
        }
    }
    return decoder;
}

MusicDecoder::MusicDecoder(int fd, SNDFILE *file, int rate, int channels, qint64 frames)
    : m_fd(fd), m_file(file), m_fileRate(rate), m_channels(channels), m_fileFrames(frames),
      m_raw(size_t(ChunkFrames) * size_t(channels)), m_stereo(size_t(ChunkFrames) * AudioSource::Channels)
{
}

MusicDecoder::~MusicDecoder()
{
    if (m_converter)
        src_delete(m_converter);
    sf_close(m_file);
    ::close(m_fd);
}

qint64 MusicDecoder::lengthMs() const
{
    return m_fileFrames * 1000 / m_fileRate;
}

qint64 MusicDecoder::lengthFrames() const
{
    return m_fileRate == Rate ? m_fileFrames : m_fileFrames * Rate / m_fileRate;
}

bool MusicDecoder::seek(qint64 frame)
{
    frame = std::max<qint64>(frame, 0);
    const qint64 wanted = m_converter ? frame * m_fileRate / Rate : frame;
    // A converter starts from silence and rings until its filter has seen the sound, and
    // an MP3 decoder is silent until it has the frames a seek skipped: reading starts
    // early, and what comes before the frame asked for (also a fraction of a file frame
    // when converting) is dropped.
    const qint64 from = std::max<qint64>(0, wanted - m_seekLeadIn - (m_converter ? ConverterLeadIn : 0));
    m_fileEnded = false;
    m_stereoAt = m_stereoCount = 0;
    if (m_converter) {
        src_reset(m_converter);
        m_skip = std::max<qint64>(0, std::llround(double(frame) - double(from) * Rate / m_fileRate));
    } else {
        m_skip = frame - from;
    }
    if (from >= m_fileFrames) {
        m_fileEnded = true; // nothing left to read; some decoders refuse to seek there
        return true;
    }
    if (sf_seek(m_file, from, SEEK_SET) < 0) {
        m_fileEnded = true;
        return false;
    }
    return true;
}

int MusicDecoder::read(float *out, int frames)
{
    if (frames <= 0)
        return 0;
    while (m_skip > 0) {
        const int count = int(std::min<qint64>(m_skip, frames));
        const int skipped = m_converter ? readConverted(out, count) : readFile(out, count);
        if (skipped == 0)
            return 0;
        m_skip -= skipped;
    }
    return m_converter ? readConverted(out, frames) : readFile(out, frames);
}

int MusicDecoder::readFile(float *out, int frames)
{
    int done = 0;
    while (done < frames && !m_fileEnded) {
        const int want = std::min(ChunkFrames, frames - done);
        float *target = out + qsizetype(done) * AudioSource::Channels;
        const sf_count_t got = sf_readf_float(m_file, m_channels == 2 ? target : m_raw.data(), want);
        if (got <= 0) {
            m_fileEnded = true; // the end, or a file that cannot be read further
            break;
        }
        if (m_channels == 1) {
            for (sf_count_t i = 0; i < got; ++i)
                target[2 * i] = target[2 * i + 1] = m_raw[size_t(i)];
        } else if (m_channels > 2) {
            for (sf_count_t i = 0; i < got; ++i) {
                target[2 * i] = m_raw[size_t(i * m_channels)];
                target[2 * i + 1] = m_raw[size_t(i * m_channels + 1)];
            }
        }
        m_decoded += got;
        done += int(got);
    }
    return done;
}

int MusicDecoder::readConverted(float *out, int frames)
{
    int done = 0;
    while (done < frames) {
        if (m_stereoAt == m_stereoCount && !m_fileEnded) {
            m_stereoCount = readFile(m_stereo.data(), ChunkFrames);
            m_stereoAt = 0;
        }
        SRC_DATA data{};
        data.data_in = m_stereo.data() + qsizetype(m_stereoAt) * AudioSource::Channels;
        data.input_frames = m_stereoCount - m_stereoAt;
        data.data_out = out + qsizetype(done) * AudioSource::Channels;
        data.output_frames = frames - done;
        data.end_of_input = m_fileEnded ? 1 : 0;
        data.src_ratio = double(Rate) / m_fileRate;
        if (src_process(m_converter, &data) != 0)
            break;
        m_stereoAt += int(data.input_frames_used);
        done += int(data.output_frames_gen);
        if (m_fileEnded && data.input_frames_used == 0 && data.output_frames_gen == 0)
            break; // all of it converted
    }
    return done;
}

} // namespace vellora

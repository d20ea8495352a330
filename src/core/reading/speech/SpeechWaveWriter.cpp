/*
 * Streams 16-bit mono samples through an AtomicFileWriter, in the order open, any number of
 * writes, then finish or discard. open writes a header with zero sizes. write converts samples to
 * little-endian into a pending buffer and flushes it once it reaches BlockBytes. finish flushes
 * the rest, rewrites the header at offset 0 with the real sizes and commits. Each failure goes
 * through fail, which sets m_failed so later calls return false; only open clears it.
 */
#include "core/reading/speech/SpeechWaveWriter.h"

#include "core/common/LittleEndianBytes.h"

#include <QtEndian>

namespace vellora {

SpeechWaveWriter::SpeechWaveWriter() = default;

SpeechWaveWriter::SpeechWaveWriter(DiskOperations &disk, qint64 dataLimit) : m_file(disk), m_dataLimit(dataLimit) {}

SpeechWaveWriter::~SpeechWaveWriter()
{
    discard();
}

// With 44,100 data bytes (one second), the RIFF size is 38 + 44,100 = 44,138, the byte rate is
// 44,100 and the block align is 2.
QByteArray SpeechWaveWriter::header(quint32 dataBytes)
{
    constexpr quint16 channels = 1;
    constexpr quint16 bits = 16;
    constexpr quint16 blockAlign = channels * bits / 8;
    QByteArray out;
    out.reserve(HeaderSize);
    out.append("RIFF", 4);
    appendLittleEndian32(out, HeaderSize - 8 + dataBytes);
    out.append("WAVEfmt ", 8);
    // The format chunk is 18 bytes because it includes the zero extra-size word, which puts "data"
    // at offset 38.
    appendLittleEndian32(out, 18);
    appendLittleEndian16(out, 1); // PCM
    appendLittleEndian16(out, channels);
    appendLittleEndian32(out, SampleRate);
    appendLittleEndian32(out, SampleRate * blockAlign);
    appendLittleEndian16(out, blockAlign);
    appendLittleEndian16(out, bits);
    appendLittleEndian16(out, 0); // no extra format bytes
    out.append("data", 4);
    appendLittleEndian32(out, dataBytes);
    return out;
}

bool SpeechWaveWriter::open(const QString &path)
{
    // Drops any file left unfinished by the previous open before the new one starts.
    discard();
    m_dataBytes = 0;
    m_failed = false;
    m_error.clear();
    if (!m_file.open(path)) {
        m_error = m_file.errorString();
        return false;
    }
    m_open = true;
    m_pending.reserve(BlockBytes + 64 * 1024);
    // The placeholder header holds the place of the sizes that finish writes later.
    if (!m_file.write(header(0)))
        return fail(m_file.errorString());
    return true;
}

bool SpeechWaveWriter::write(const qint16 *samples, qsizetype count)
{
    if (!m_open || m_failed)
        return false;
    // The limit is checked before anything is buffered, in 64-bit arithmetic, so samples past the
    // limit never reach the buffer.
    if (m_dataBytes + 2 * qint64(count) > m_dataLimit)
        return fail(QStringLiteral("the speech is too long for one WAV file (its sizes count at most 4 GiB)"));
    const qsizetype at = m_pending.size();
    m_pending.resize(at + count * 2);
    qToLittleEndian<qint16>(samples, count, m_pending.data() + at);
    m_dataBytes += 2 * qint64(count);
    // Written in large blocks: one system call per synthesizer callback made long
    // texts noticeably slower; a failure still shows within a block.
    return m_pending.size() < BlockBytes || writePending();
}

bool SpeechWaveWriter::writePending()
{
    if (m_pending.isEmpty())
        return true;
    if (!m_file.write(m_pending))
        return fail(m_file.errorString());
    m_pending.resize(0);
    return true;
}

bool SpeechWaveWriter::finish()
{
    if (!m_open)
        return false;
    // Clearing this first makes a second finish return false.
    m_open = false;
    if (m_failed)
        return false;
    if (!writePending())
        return false;
    if (!m_file.writeAt(0, header(quint32(m_dataBytes))) || !m_file.commit()) {
        m_error = m_file.errorString();
        m_failed = true;
        return false;
    }
    return true;
}

void SpeechWaveWriter::discard()
{
    m_pending.resize(0);
    m_file.discard();
    m_open = false;
}

// m_open stays true here, so write and finish refuse by m_failed until open or discard.
bool SpeechWaveWriter::fail(const QString &error)
{
    // Nothing half-written stays on the disk; the writer stays open until finished or
    // discarded, as its owner expects.
    m_pending.resize(0);
    m_file.discard();
    m_failed = true;
    m_error = error;
    return false;
}

} // namespace vellora

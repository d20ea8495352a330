#include "core/reading/speech/SpeechWaveWriter.h"

#include <QtEndian>

namespace vellora {

namespace {

void put32(QByteArray &out, quint32 value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

void put16(QByteArray &out, quint16 value)
{
    char bytes[2];
    qToLittleEndian(value, bytes);
    out.append(bytes, 2);
}

} // namespace

SpeechWaveWriter::~SpeechWaveWriter()
{
    if (m_file.isOpen())
        finish();
}

QByteArray SpeechWaveWriter::header(quint32 dataBytes)
{
    constexpr quint16 channels = 1;
    constexpr quint16 bits = 16;
    constexpr quint16 blockAlign = channels * bits / 8;
    QByteArray out;
    out.reserve(HeaderSize);
    out.append("RIFF", 4);
    put32(out, HeaderSize - 8 + dataBytes);
    out.append("WAVEfmt ", 8);
    put32(out, 18);
    put16(out, 1); // PCM
    put16(out, channels);
    put32(out, SampleRate);
    put32(out, SampleRate * blockAlign);
    put16(out, blockAlign);
    put16(out, bits);
    put16(out, 0); // no extra format bytes
    out.append("data", 4);
    put32(out, dataBytes);
    return out;
}

bool SpeechWaveWriter::open(const QString &path)
{
    if (m_file.isOpen())
        m_file.close();
    m_file.setFileName(path);
    m_dataBytes = 0;
    m_failed = false;
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const QByteArray head = header(0);
    m_failed = m_file.write(head) != head.size();
    return !m_failed;
}

bool SpeechWaveWriter::write(const qint16 *samples, qsizetype count)
{
    if (!m_file.isOpen() || m_failed)
        return false;
    QByteArray bytes(count * 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < count; ++i)
        qToLittleEndian(samples[i], bytes.data() + 2 * i);
    if (m_file.write(bytes) != bytes.size()) {
        m_failed = true;
        return false;
    }
    m_dataBytes += quint32(bytes.size());
    return true;
}

bool SpeechWaveWriter::finish()
{
    if (!m_file.isOpen())
        return false;
    bool ok = !m_failed && m_file.seek(0);
    if (ok) {
        const QByteArray head = header(m_dataBytes);
        ok = m_file.write(head) == head.size();
    }
    ok = m_file.flush() && ok;
    m_file.close();
    return ok;
}

void SpeechWaveWriter::discard()
{
    if (m_file.isOpen())
        m_file.close();
    m_file.remove();
}

} // namespace vellora

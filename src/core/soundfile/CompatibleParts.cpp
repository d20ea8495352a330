/*
 * Turns the sentences of a compatible generation into MP3 parts and their lyric files. addSentence
 * opens an encoder stream on the pending path when none is open, feeds the speech and then the
 * pause as zero samples, records the lyric time and closes the part once its size passes the split
 * size. closePart finishes the stream, renames the pending MP3 to its numbered or unnumbered name
 * and writes the LRC beside it, while finish closes whatever part is still open. The first failure
 * is kept in m_error and each later addSentence or finish returns false.
 */
#include "core/soundfile/CompatibleParts.h"

#include "core/common/AtomicFile.h"
#include "core/soundfile/Mp3Encoder.h"

#include <QFile>

#include <cstdio>
#include <vector>

namespace vellora {

qint64 compatibleSplitBytes(const QString &megabytes)
{
    bool ok = false;
    const double value = megabytes.trimmed().toDouble(&ok);
    // !(value > 0) also turns a NaN into 0, and the 1e12 cap keeps value × 1048576 inside qint64;
    // "1.5" gives 1572864 bytes, "-2" or "abc" gives 0.
    if (!ok || !(value > 0) || value > 1e12)
        return 0;
    return qint64(value * 1048576.0);
}

QString CompatibleOutput::mp3Path(const QString &base, int partNumber)
{
    // Part 0 carries no number: base "/dir/x" with 0 gives "/dir/x.mp3", with 2 gives
    // "/dir/x2.mp3".
    return base + (partNumber > 0 ? QString::number(partNumber) : QString()) + QStringLiteral(".mp3");
}

QString CompatibleOutput::lrcPath(const QString &base, int partNumber)
{
    return base + (partNumber > 0 ? QString::number(partNumber) : QString()) + QStringLiteral(".lrc");
}

CompatibleParts::CompatibleParts(Mp3Encoder &encoder, CompatibleOutput output, int sampleRate)
    : m_encoder(encoder), m_output(std::move(output)), m_sampleRate(sampleRate)
{
}

CompatibleParts::~CompatibleParts()
{
    abort();
}

bool CompatibleParts::ensureStream()
{
    // One stream stays open across sentences until closePart resets m_sink; only then does the
    // next sentence open a new one.
    if (m_sink)
        return true;
    QString error;
    m_sink = m_encoder.startStream(CompatibleOutput::pendingMp3Path(m_output.base), m_sampleRate, &error);
    if (!m_sink)
        return fail(error);
    // A new part counts its samples and lyric times from zero again.
    m_partSamples = 0;
    m_lrc = LrcText();
    return true;
}

bool CompatibleParts::feed(const qint16 *samples, qsizetype count)
{
    if (count <= 0)
        return true;
    // feed needs an open sink; addSentence calls ensureStream before it.
    if (!m_sink->write(samples, count))
        return fail(QStringLiteral("MP3 编码器出错"));
    m_partSamples += count;
    return true;
}

bool CompatibleParts::feedSilence(qint64 count)
{
    // The pause goes in blocks of at most 8192 zeros from one shared buffer: 20000 samples are fed
    // as 8192, 8192 and 3616.
    static const std::vector<qint16> zeros(8192, 0);
    while (count > 0) {
        const qsizetype block = qsizetype(std::min<qint64>(count, qint64(zeros.size())));
        if (!feed(zeros.data(), block))
            return false;
        count -= block;
    }
    return true;
}

bool CompatibleParts::addSentence(const qint16 *speech, qsizetype count, qint64 pauseSamples, const QString &lyric)
{
    if (!m_error.isEmpty() || !ensureStream() || !feed(speech, count))
        return false;
    // The lyric time is taken before the pause is fed: 44100 samples of speech at 22050 Hz give
    // 2.0 seconds.
    const qint64 speechEnd = m_partSamples;
    if (!feedSilence(pauseSamples))
        return false;
    m_lrc.addSentence(lyric, double(speechEnd) / m_sampleRate);

    // The encoder holds back a few frames, so a size it cannot tell yet is taken as
    // the PCM it got: a split size of 0 still gives every sentence its own part.
    const qint64 encoded = m_sink->encodedBytes();
    const qint64 size = encoded > 0 ? encoded : m_partSamples * qint64(sizeof(qint16));
    // An empty part never closes; a closed part takes the next number, so the first split writes
    // part 1.
    if (m_partSamples > 0 && size > m_output.splitBytes)
        return closePart(m_partNumber + 1);
    return true;
}

bool CompatibleParts::closePart(int number)
{
    QString error;
    // The sink is dropped whether or not finishing worked, so the next sentence opens a fresh
    // stream.
    const bool encoded = m_sink->finish(&error);
    m_sink.reset();
    if (!encoded)
        return fail(error);
    const QString mp3 = CompatibleOutput::mp3Path(m_output.base, number);
    const QString pending = CompatibleOutput::pendingMp3Path(m_output.base);
    // rename() puts the part in place of an older file in one step.
    if (std::rename(QFile::encodeName(pending).constData(), QFile::encodeName(mp3).constData()) != 0) {
        QFile::remove(pending);
        return fail(QStringLiteral("无法写入 %1").arg(mp3));
    }
    m_written.append(mp3);
    if (m_output.lrc) {
        const QString lrc = CompatibleOutput::lrcPath(m_output.base, number);
        const FileWriteResult lyrics = AtomicFileWriter::writeFile(lrc, {m_lrc.fileBytes()});
        if (!lyrics)
            return fail(QStringLiteral("无法写入 %1：%2").arg(lrc, lyrics.error));
        m_written.append(lrc);
    }
    // Number 0, the only part written by finish, leaves m_partNumber at 0.
    if (number > 0)
        m_partNumber = number;
    return true;
}

bool CompatibleParts::finish()
{
    if (!m_error.isEmpty())
        return false;
    if (!m_sink)
        return true; // the last sentence closed its part, or nothing was spoken
    // With no numbered part yet, the last part is the only one and gets the unnumbered name; after
    // parts 1 and 2 it becomes part 3.
    return closePart(m_partNumber == 0 ? 0 : m_partNumber + 1);
}

void CompatibleParts::abort()
{
    if (m_sink) {
        m_sink->abort();
        m_sink.reset();
    }
}

bool CompatibleParts::fail(const QString &error)
{
    abort();
    // Only the first error is kept; an empty one becomes the generic encoder message.
    if (m_error.isEmpty())
        m_error = error.isEmpty() ? QStringLiteral("MP3 编码器出错") : error;
    return false;
}

} // namespace vellora

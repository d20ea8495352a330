/*
 * Writes and reads the canonical PCM WAV header of recordings. header() lays out the RIFF, fmt and
 * data fields little-endian from a format and a count of sample bytes. read() walks an open file's
 * chunks to find its format and where its samples lie.
 */
#include "core/audio/recording/PcmWave.h"

#include "core/common/LittleEndianBytes.h"

#include <QIODevice>
#include <QtEndian>

namespace vellora::pcm_wave {

QByteArray header(const RecordingFormat &format, qint64 dataBytes)
{
    Q_ASSERT(dataBytes >= 0 && dataBytes <= MaxDataBytes);
    // Bytes per frame: 2 channels at 16 bits give 4, so 22050 Hz gives a byte rate of 88200 a
    // second.
    const quint16 blockAlign = quint16(format.channels * format.bitsPerSample / 8);
    QByteArray out;
    out.reserve(HeaderSize);
    out.append("RIFF", 4);
    // The RIFF size counts everything after its own 8 bytes: the 36 header bytes that follow plus
    // the samples.
    appendLittleEndian32(out, quint32(dataBytes + HeaderSize - 8));
    out.append("WAVEfmt ", 8);
    appendLittleEndian32(out, 16);
    appendLittleEndian16(out, 1); // PCM
    appendLittleEndian16(out, quint16(format.channels));
    appendLittleEndian32(out, quint32(format.sampleRate));
    appendLittleEndian32(out, quint32(format.sampleRate) * blockAlign);
    appendLittleEndian16(out, blockAlign);
    appendLittleEndian16(out, quint16(format.bitsPerSample));
    out.append("data", 4);
    appendLittleEndian32(out, quint32(dataBytes));
    return out;
}

std::optional<Layout> read(QIODevice &file)
{
    if (!file.seek(0))
        return std::nullopt;
    const QByteArray riff = file.read(12);
    if (riff.size() < 12 || !riff.startsWith("RIFF") || riff.mid(8, 4) != "WAVE")
        return std::nullopt;
    const qint64 fileSize = file.size();
    Layout layout;
    bool haveFormat = false;
    qint64 at = 12;
    while (at + 8 <= fileSize) {
        if (!file.seek(at))
            return std::nullopt;
        const QByteArray chunk = file.read(8);
        if (chunk.size() < 8)
            return std::nullopt;
        const quint32 size = qFromLittleEndian<quint32>(chunk.constData() + 4);
        const qint64 body = at + 8;
        if (chunk.startsWith("fmt ")) {
            const QByteArray fmt = file.read(16);
            if (size < 16 || fmt.size() < 16 || qFromLittleEndian<quint16>(fmt.constData()) != 1)
                return std::nullopt;
            layout.format.channels = qFromLittleEndian<quint16>(fmt.constData() + 2);
            layout.format.sampleRate = int(qFromLittleEndian<quint32>(fmt.constData() + 4));
            layout.format.bitsPerSample = qFromLittleEndian<quint16>(fmt.constData() + 14);
            // A zero block alignment is refused here because the data chunk below divides by it.
            haveFormat = layout.format.sampleRate > 0 && layout.blockAlign() > 0;
            if (!haveFormat)
                return std::nullopt;
        } else if (chunk.startsWith("data")) {
            if (!haveFormat)
                return std::nullopt;
            const qint64 rest = fileSize - body;
            // Example: a data chunk at byte 36 with size 0 in a 1000-byte file takes the 956 bytes
            // from byte 44 on.
            const qint64 bytes = (size == 0 || size > rest) ? rest : qint64(size);
            layout.dataOffset = body;
            // Drops a partial frame: 957 bytes at block alignment 4 leave 956.
            layout.dataBytes = bytes - bytes % layout.blockAlign();
            return layout;
        }
        // RIFF chunks are padded to an even length, so an odd size skips one byte more.
        at = body + size + (size & 1);
    }
    return std::nullopt;
}

} // namespace vellora::pcm_wave

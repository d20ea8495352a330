/*
 * Lengthens PCM WAV speech with trailing silence. WaveLayout::read walks the RIFF chunks to find
 * the format and the samples. silenceFrames turns a pause into a count of frames in tenths of a
 * second. appendSilence adds zero bytes and rewrites both size fields, and appendSilenceToFile
 * does the same to a file on disk through an atomic write.
 */
#include "core/soundfile/WaveSilence.h"

#include "core/common/AtomicFile.h"

#include <QFile>
#include <QtEndian>

#include <cmath>

namespace vellora {

std::optional<WaveLayout> WaveLayout::read(QByteArrayView file)
{
    // The first 12 bytes are the RIFF tag, the overall size and the form type.
    if (file.size() < 12 || !file.startsWith("RIFF") || file.sliced(8, 4) != "WAVE")
        return std::nullopt;
    WaveLayout layout;
    bool haveFormat = false;
    qint64 at = 12;
    // Each chunk starts with an 8-byte header (a four-byte id and a little-endian size); the loop
    // stops when no full header is left.
    while (at + 8 <= file.size()) {
        const QByteArrayView id = file.sliced(at, 4);
        const quint32 size = qFromLittleEndian<quint32>(file.data() + at + 4);
        const qint64 body = at + 8;
        // A fmt chunk too short for the 16 bytes read here is skipped like any other chunk.
        if (id == "fmt " && size >= 16 && body + 16 <= file.size()) {
            const char *fmt = file.data() + body;
            // Format code 1 is PCM; any other encoding is refused.
            if (qFromLittleEndian<quint16>(fmt) != 1)
                return std::nullopt;
            layout.channels = qFromLittleEndian<quint16>(fmt + 2);
            layout.sampleRate = int(qFromLittleEndian<quint32>(fmt + 4));
            layout.blockAlign = qFromLittleEndian<quint16>(fmt + 12);
            layout.bitsPerSample = qFromLittleEndian<quint16>(fmt + 14);
            // Zero channels, rate or block size leave haveFormat false, so a data chunk that
            // follows is refused.
            haveFormat = layout.channels > 0 && layout.sampleRate > 0 && layout.blockAlign > 0;
        } else if (id == "data") {
            if (!haveFormat)
                return std::nullopt;
            layout.dataOffset = body;
            // The size is capped at what the file holds, so a header that claims more does not
            // send later offsets past the end.
            layout.dataBytes = std::min<qint64>(size, file.size() - body);
            return layout;
        }
        // Chunks are padded to an even length, so an odd size skips one more byte.
        at = body + size + (size & 1);
    }
    return std::nullopt;
}

int pauseTenths(double seconds)
{
    if (!(seconds > 0))
        return 0;
    return int(std::llround(seconds * 10.0));
}

qint64 silenceFrames(double seconds, int sampleRate)
{
    // Whole seconds, then tenths: a rate that is no multiple of ten loses no more than
    // the blocks themselves do.
    const int tenths = pauseTenths(seconds);
    // For example, 1.57 s at 22050 Hz is 16 tenths, which gives 1*22050 + 6*2205 = 35280 frames.
    return qint64(tenths / 10) * sampleRate + qint64(tenths % 10) * (sampleRate / 10);
}

bool appendSilence(QByteArray &wave, double seconds)
{
    const std::optional<WaveLayout> layout = WaveLayout::read(wave);
    if (!layout)
        return false;
    const qint64 silence = silenceFrames(seconds, layout->sampleRate) * layout->blockAlign;
    const qint64 dataBytes = layout->dataBytes + silence;
    // The RIFF size field (the file length minus 8) must still fit in 32 bits.
    if (layout->dataOffset + dataBytes - 8 > 0xFFFFFFFFLL)
        return false;
    // Whatever stood behind the samples (other chunks) is dropped, as the header then
    // ends with the samples.
    wave.truncate(layout->dataOffset + layout->dataBytes);
    wave.append(QByteArray(silence, '\0'));
    // Offset 4 holds the RIFF size, and the four bytes just before the samples hold the data
    // chunk's size.
    qToLittleEndian<quint32>(quint32(wave.size() - 8), wave.data() + 4);
    qToLittleEndian<quint32>(quint32(dataBytes), wave.data() + layout->dataOffset - 4);
    return true;
}

bool appendSilenceToFile(const QString &path, double seconds, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    QByteArray wave = file.readAll();
    file.close();
    if (!appendSilence(wave, seconds)) {
        if (error)
            *error = QStringLiteral("不是 WAV 文件：%1").arg(path);
        return false;
    }
    // The whole file is written back in one step, so a failure leaves the old file in place.
    const FileWriteResult written = AtomicFileWriter::writeFile(path, {wave});
    if (!written && error)
        *error = written.error;
    return bool(written);
}

} // namespace vellora

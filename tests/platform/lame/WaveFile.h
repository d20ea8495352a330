/*
 * Reads 16-bit PCM WAV files by walking their RIFF chunks, and measures the result. WaveFile holds
 * the rate, channel count and samples; read parses a file, and decodeMp3 runs the lame program to
 * turn an MP3 into a WAV and then reads that. longestInnerSilence scans a WaveFile for the longest
 * quiet stretch between its first and last loud sample. The time helpers return 0 while sampleRate
 * is 0, which is the case when no fmt chunk was found.
 */
#pragma once

#include <QDebug>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QtEndian>

#include <vector>

namespace vellora::test {

// The samples of a 16-bit mono WAV file, found by its chunks (any header size).
struct WaveFile {
    int sampleRate = 0;
    int channels = 0;
    std::vector<qint16> samples;

    // Example: 24000 samples at 16000 Hz give 1.5 s.
    double seconds() const { return sampleRate > 0 ? double(samples.size()) / sampleRate : 0; }
    double msAt(qsizetype sample) const { return sampleRate > 0 ? 1000.0 * double(sample) / sampleRate : 0; }

    static WaveFile read(const QString &path)
    {
        WaveFile wave;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return wave;
        const QByteArray bytes = file.readAll();
        if (bytes.size() < 12 || !bytes.startsWith("RIFF"))
            return wave;
        // Skips the 12-byte RIFF header: the tag, the size and the form type, which is not
        // checked.
        qsizetype at = 12;
        while (at + 8 <= bytes.size()) {
            const QByteArray id = bytes.mid(at, 4);
            // Each chunk starts with a 4-byte id and a 4-byte little-endian body size.
            const quint32 size = qFromLittleEndian<quint32>(bytes.constData() + at + 4);
            const char *body = bytes.constData() + at + 8;
            if (id == "fmt ") {
                // In the fmt body the channel count is at offset 2 and the sample rate at offset
                // 4.
                wave.channels = qFromLittleEndian<quint16>(body + 2);
                wave.sampleRate = int(qFromLittleEndian<quint32>(body + 4));
            } else if (id == "data") {
                // Clamps to the bytes really present, so a data chunk whose size field runs past
                // the end of the file yields only the samples that exist.
                const qsizetype available = qMin<qsizetype>(size, bytes.size() - at - 8);
                // An odd trailing byte is dropped.
                for (qsizetype i = 0; i + 1 < available; i += 2)
                    wave.samples.push_back(qFromLittleEndian<qint16>(body + i));
                // Chunks after data are ignored, so sampleRate is only set when fmt comes before
                // data.
                break;
            }
            // Odd-sized chunks carry one pad byte: a 7-byte body advances 8 + 7 + 1 = 16 bytes.
            at += 8 + size + (size & 1);
        }
        return wave;
    }

    // An MP3 decoded by the real lame.
    static WaveFile decodeMp3(const QString &mp3Path, const QString &wavPath)
    {
        QProcess lame;
        lame.start(QStringLiteral("lame"), {QStringLiteral("--quiet"), QStringLiteral("--decode"), mp3Path, wavPath});
        if (!lame.waitForFinished(60'000) || lame.exitCode() != 0)
            return {};
        return read(wavPath);
    }
};

// Start and length in ms of the longest stretch below a level, not touching either end.
struct Gap {
    double startMs = 0;
    double lengthMs = 0;
};

inline Gap longestInnerSilence(const WaveFile &wave, int level = 300)
{
    const auto &s = wave.samples;
    qsizetype first = 0;
    // If every sample is quiet, first ends at size and last starts below it, so the loop never
    // runs and a zero Gap comes back; the same holds for no samples.
    while (first < qsizetype(s.size()) && qAbs(int(s[first])) < level)
        ++first;
    qsizetype last = qsizetype(s.size()) - 1;
    while (last > first && qAbs(int(s[last])) < level)
        --last;
    Gap best;
    qsizetype runStart = -1;
    // s[last] is loud, so a run still open at the end is never counted; strict > keeps the
    // earliest of equal runs.
    for (qsizetype i = first; i <= last; ++i) {
        if (qAbs(int(s[i])) < level) {
            if (runStart < 0)
                runStart = i;
        } else if (runStart >= 0) {
            // Example: at 16000 Hz a quiet run from sample 8000 to 24000 gives 1000 ms starting at
            // 500 ms.
            const double length = wave.msAt(i - runStart);
            if (length > best.lengthMs)
                best = {wave.msAt(runStart), length};
            runStart = -1;
        }
    }
    return best;
}

} // namespace vellora::test

#pragma once

// What the timing harnesses share: recording the PulseAudio null sink that
// ./scripts/headless-env.sh starts, and finding sound and silence in 22,050 Hz
// mono samples.

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QtGlobal>
#include <vector>

namespace vellora::bench {

constexpr int Rate = 22050;
// |sample| at or below is silence (espeak's pauses are exact zeros).
constexpr int SilentLevel = 8;

using Samples = std::vector<qint16>;

inline double ms(qint64 samples)
{
    return samples * 1000.0 / Rate;
}

struct SilentRun {
    qint64 start;
    qint64 length;
};

// Silent runs of at least `shortest` samples.
std::vector<SilentRun> silentRuns(const Samples &s, qint64 shortest);
// The part from the first to the last sound.
Samples trimmed(const Samples &s);
// The sound cut at silences of `shortestGap` samples and more, each part trimmed.
std::vector<Samples> sentencesOf(const Samples &s, qint64 shortestGap);
// 16-bit little-endian samples from offset on.
Samples fromPcm(const QByteArray &pcm, qsizetype offset = 0);
// The samples of a finished WAV file the engine wrote (its 46-byte header skipped).
Samples waveFileSamples(const QString &path);
// Runs the event loop for milliseconds.
void waitMs(int milliseconds);
void print(const QString &line);
// "1.0 2.5 …"
QString list(const std::vector<double> &values);

// What the null sink plays, as 22,050 Hz mono.
class SinkRecorder {
public:
    bool start();
    Samples stop();

private:
    QProcess m_process;
    QByteArray m_pcm;
};

} // namespace vellora::bench

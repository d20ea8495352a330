/*
 * Finds sound and silence in 16-bit mono samples and records what the test sink plays. silentRuns
 * walks the samples once to find quiet stretches; trimmed cuts the quiet ends; sentencesOf trims
 * first and then cuts at the long quiet runs. fromPcm turns little-endian bytes into samples, both
 * for WAV files and for what SinkRecorder collects. SinkRecorder runs parec on testsink.monitor
 * and appends its output to m_pcm whenever the event loop runs; start must come before stop, which
 * decodes everything gathered.
 */
#include "SinkRecording.h"

#include <QEventLoop>
#include <QFile>
#include <QStandardPaths>
#include <QStringList>
#include <QTimer>
#include <QtEndian>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace vellora::bench {

std::vector<SilentRun> silentRuns(const Samples &s, qint64 shortest)
{
    std::vector<SilentRun> runs;
    // i either steps past one loud sample or jumps to the end of a whole quiet run, so each sample
    // is looked at once; e.g. {100, 0, 0, 0, 50} with shortest 3 gives one run {1, 3}.
    for (qint64 i = 0; i < qint64(s.size());) {
        if (std::abs(s[size_t(i)]) > SilentLevel) {
            ++i;
            continue;
        }
        qint64 j = i;
        while (j < qint64(s.size()) && std::abs(s[size_t(j)]) <= SilentLevel)
            ++j;
        // Shorter quiet runs are dropped, but i still skips past them, so they stay inside the
        // sound.
        if (j - i >= shortest)
            runs.push_back({i, j - i});
        i = j;
    }
    return runs;
}

Samples trimmed(const Samples &s)
{
    const auto loud = [](qint16 v) { return std::abs(v) > SilentLevel; };
    const auto first = std::find_if(s.begin(), s.end(), loud);
    if (first == s.end())
        return {};
    // base() of the reverse iterator points one past the last loud sample, so the copy keeps that
    // sample; all-quiet input has already returned empty.
    const auto last = std::find_if(s.rbegin(), s.rend(), loud).base();
    return Samples(first, last);
}

std::vector<Samples> sentencesOf(const Samples &s, qint64 shortestGap)
{
    const Samples t = trimmed(s);
    std::vector<Samples> sentences;
    qint64 from = 0;
    // t begins and ends loud, so no run starts at 0 and no part is empty; each part ends before a
    // run and the next starts at the loud sample that ends it.
    for (const SilentRun &run : silentRuns(t, shortestGap)) {
        sentences.emplace_back(t.begin() + from, t.begin() + run.start);
        from = run.start + run.length;
    }
    // With no long run this is the whole trimmed sound, and empty input gives one empty part.
    sentences.emplace_back(t.begin() + from, t.end());
    return sentences;
}

Samples fromPcm(const QByteArray &pcm, qsizetype offset)
{
    Samples s;
    // i + 1 < size needs both bytes of a sample, so an odd last byte is dropped: 5 bytes from
    // offset 0 give 2 samples.
    for (qsizetype i = offset; i + 1 < pcm.size(); i += 2)
        s.push_back(qFromLittleEndian<qint16>(pcm.constData() + i));
    return s;
}

Samples waveFileSamples(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // An unreadable file gives no samples, the same as a silent one.
    return fromPcm(file.readAll(), 46);
}

void waitMs(int milliseconds)
{
    QEventLoop loop;
    // While the loop waits, queued events run, so a running SinkRecorder keeps appending parec
    // output to m_pcm.
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

void print(const QString &line)
{
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

QString list(const std::vector<double> &values)
{
    QStringList parts;
    for (double v : values)
        parts << QString::number(v, 'f', 1);
    return parts.join(QStringLiteral(" "));
}

bool SinkRecorder::start()
{
    const QString parec = QStandardPaths::findExecutable(QStringLiteral("parec"));
    if (parec.isEmpty())
        return false;
    // Each chunk parec writes is appended as soon as the event loop delivers it.
    QObject::connect(&m_process, &QProcess::readyReadStandardOutput, [this] { m_pcm += m_process.readAllStandardOutput(); });
    // A roomy buffer: a busy machine must not lose recorded samples.
    m_process.start(parec, {QStringLiteral("-d"), QStringLiteral("testsink.monitor"), QStringLiteral("--format=s16le"),
                            QStringLiteral("--rate=22050"), QStringLiteral("--channels=1"),
                            QStringLiteral("--latency-msec=200")});
    // Fails if parec does not start or sends nothing for 10 s.
    if (!m_process.waitForStarted() || !m_process.waitForReadyRead(10000))
        return false;
    // Keeps the event loop running 300 ms before returning, so the recording is already flowing.
    waitMs(300);
    return true;
}

Samples SinkRecorder::stop()
{
    waitMs(800); // the way through the sound server
    m_process.terminate();
    m_process.waitForFinished(5000);
    // Takes the output left after the process ended that the handler has not yet appended.
    m_pcm += m_process.readAllStandardOutput();
    // parec writes raw samples with no header, so decoding starts at byte 0.
    return fromPcm(m_pcm);
}

} // namespace vellora::bench

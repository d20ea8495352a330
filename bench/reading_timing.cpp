// What a listener hears while the program reads: the pauses between sentences and
// the holes inside them. Reads text through the reading control, the espeak-ng
// engines and the mixer as the program wires them, records the PulseAudio null
// sink (./scripts/headless-env.sh) with parec, and compares with the synthesized
// WAV of the same sentence and with espeak-ng reading the same text on its own.
//
//   reading_timing pauses     six sentences, 。 = 1 s: every gap, and the gap less
//                             the voice's own end pause
//   reading_timing gaps       six sentences with the default pauses (0), against
//                             espeak-ng reading them in one go
//   reading_timing dropouts   about 60 s of reading: holes inside sentences (silences
//                             heard that the synthesized sentence does not have),
//                             against espeak-ng's own playback of the same text
//
// Run through bench/reading_timing.sh, which also runs each with the other core busy.

#include "SinkRecording.h"
#include "core/common/Timer.h"
#include "core/reading/control/ReadingController.h"
#include "core/reading/segmentation/PauseSymbolTable.h"
#include "core/shell/Settings.h"
#include "core/shell/WindowState.h"
#include "fakes/FakeReadingView.h"
#include "fakes/FreshDataDefaults.h"
#include "platform/audio/AudioMixer.h"
#include "platform/espeak/EspeakSpeech.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QtEndian>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <vector>

using namespace vellora;
using namespace vellora::bench;
using namespace vellora::test;

namespace {

constexpr int ShortestHole = Rate * 3 / 1000; // silent runs shorter than 3 ms are part of the sound
constexpr int ShortestGap = Rate * 150 / 1000; // the longest pause inside these sentences is 40 ms
// Sentences are cut at silences of 300 ms and more (the voice's sentence pause is
// 340 ms, a comma's at most 190 ms).
constexpr int SentenceGap = Rate * 300 / 1000;

// No comma: the only long silences are between the sentences.
const QString Sentence = QStringLiteral("今天的天气很好我们去公园散步。");
// Longer sentences of both voices for the dropout reading.
const QStringList DropoutSentences = {
    QStringLiteral("今天的天气很好，我们一起去公园散步，看看湖边新开的花。"),
    QStringLiteral("他说这本书写得很有意思，每一章都有新的故事和人物。"),
    QStringLiteral("下午三点钟，我们在图书馆门口见面，然后一起去喝茶。"),
};

// Sound lost inside a sentence as heard, against the same sentence as
// synthesized: silent runs heard that the synthesis does not have, and silences
// heard longer than synthesized. espeak-ng does not render a text twice quite
// alike (a comma's pause may be 150 or 190 ms), so the silences are lined up
// by their order, not by their place: the least loss over every way of pairing
// heard silences with synthesized ones, a silence paired only with one of about
// its length.
struct Holes {
    int count = 0;
    qint64 lost = 0;
};
Holes holesIn(const Samples &heard, const Samples &synthesized)
{
    static constexpr qint64 Slack = Rate * 5 / 1000; // the sound server's resampler blurs edges
    const std::vector<SilentRun> a = silentRuns(heard, ShortestHole);
    const std::vector<SilentRun> b = silentRuns(synthesized, ShortestHole);
    const auto pairs = [](const SilentRun &x, const SilentRun &y) {
        return std::abs(x.length - y.length) <= std::max<qint64>(Slack, y.length * 3 / 10);
    };
    struct Cell {
        qint64 lost = 0;
        int count = 0;
    };
    // best[i][j]: the least loss lining up the first i heard with the first j synthesized.
    std::vector<std::vector<Cell>> best(a.size() + 1, std::vector<Cell>(b.size() + 1));
    for (size_t i = 0; i <= a.size(); ++i) {
        for (size_t j = 0; j <= b.size(); ++j) {
            if (i == 0 && j == 0)
                continue;
            Cell cell{std::numeric_limits<qint64>::max(), 0};
            const auto consider = [&cell](Cell c) {
                if (c.lost < cell.lost)
                    cell = c;
            };
            if (i > 0) // a hole: heard silence where the sound should be
                consider({best[i - 1][j].lost + a[i - 1].length, best[i - 1][j].count + 1});
            if (j > 0) // a short silence the resampler filled in
                consider(best[i][j - 1]);
            if (i > 0 && j > 0 && pairs(a[i - 1], b[j - 1])) {
                // A pause (100 ms and more) comes out a little longer or shorter
                // from one rendering to the next; a short silence does not.
                const bool pause = b[j - 1].length >= Rate / 10;
                const qint64 longer = pause ? 0 : std::max<qint64>(0, a[i - 1].length - b[j - 1].length - 2 * Slack);
                consider({best[i - 1][j - 1].lost + longer, best[i - 1][j - 1].count + (longer > 0 ? 1 : 0)});
            }
            best[i][j] = cell;
        }
    }
    return {best[a.size()][b.size()].count, best[a.size()][b.size()].lost};
}

// Holes over a whole reading: each heard sentence against its synthesis.
QString holesReport(const Samples &heard, const std::vector<Samples> &synthesized)
{
    const std::vector<Samples> sentences = sentencesOf(heard, SentenceGap);
    if (sentences.size() != synthesized.size())
        return QStringLiteral("cannot compare: %1 sentences heard, %2 synthesized (a hole of 300 ms or more?)")
            .arg(sentences.size()).arg(synthesized.size());
    Holes total;
    for (size_t i = 0; i < sentences.size(); ++i) {
        const Holes h = holesIn(sentences[i], trimmed(synthesized[i]));
        total.count += h.count;
        total.lost += h.lost;
    }
    return QStringLiteral("%1 ms in %2 holes").arg(ms(total.lost), 0, 'f', 1).arg(total.count);
}

// Pauses between sentences: silent runs of 150 ms and more inside the sound.
std::vector<double> gapsMs(const Samples &s)
{
    std::vector<double> gaps;
    for (const SilentRun &run : silentRuns(trimmed(s), ShortestGap))
        gaps.push_back(ms(run.length));
    return gaps;
}

// The program's reading parts on the real engines and mixer; the editor and the
// panel are stand-ins, the timers are the program's.
class ReadingPath {
public:
    explicit ReadingPath(double pauseSeconds) : m_speech(m_mixer)
    {
        m_mixer.start();
        m_speech.mainEngine().create();
        m_speech.secondEngine().create();
        setDefaultSettings(m_settings);
        QList<PauseSymbol> symbols = defaultPauseSymbols();
        for (PauseSymbol &symbol : symbols)
            if (symbol.symbol == QStringLiteral("。"))
                symbol.pauseTime = QString::number(pauseSeconds);
        m_table.setUserEntries(symbols);
        m_reading = std::make_unique<ReadingController>(m_editor, m_panel, m_window, m_settings, m_table,
                                                        m_speech.mainEngine(), m_speech.secondEngine(), m_timers);
        m_reading->modes().loadFromSettings();
        m_reading->modes().choose(int(ReadMode::Normal));
        m_reading->modes().editRepeatText(QStringLiteral("1"));
    }
    bool hasSound() const { return !m_mixer.isSilent(); }
    // Where holes come from: sound not synthesized in time, or a device callback late.
    QString holeCauses()
    {
        return QStringLiteral("waiting for synthesis %1 ms, longest time between device callbacks %2 ms")
            .arg(double(m_speech.mainEngine().starvedFrames()) * 1000.0 / 44100.0, 0, 'f', 1)
            .arg(double(m_mixer.longestCallbackGapNs()) / 1e6, 0, 'f', 1);
    }
    QString deviceError() const { return m_mixer.deviceError(); }

    // Reads text to its end.
    void read(const QString &text)
    {
        m_editor.setText(text);
        m_reading->resetProgress();
        m_editor.select(0, 0);
        QEventLoop loop;
        QObject::connect(m_reading.get(), &ReadingController::documentFinished, &loop, &QEventLoop::quit);
        m_reading->startReading();
        loop.exec();
    }

    // The sentence as the engine writes it to a file.
    Samples wave(const QString &text)
    {
        const std::unique_ptr<SpeechFileJob> job =
            m_speech.mainEngine().startFileJob({{text, SpeechFilePiece::PlainText}}, m_dir.filePath(QStringLiteral("s.wav")));
        if (!job->waitForFinished())
            return {};
        return waveFileSamples(job->path());
    }

private:
    AudioMixer m_mixer;
    EspeakSpeech m_speech;
    Settings m_settings;
    PauseSymbolTable m_table;
    FakeReadingEditor m_editor;
    FakeReadingPanel m_panel;
    WindowState m_window;
    QtTimerFactory m_timers;
    std::unique_ptr<ReadingController> m_reading;
    QTemporaryDir m_dir;
};

// espeak-ng on its own, playing through the same sound server, and its WAV.
Samples espeakPlays(const QString &text)
{
    SinkRecorder recorder;
    if (!recorder.start())
        return {};
    QProcess::execute(QStringLiteral("espeak-ng"), {QStringLiteral("-v"), QStringLiteral("cmn-latn-pinyin"), text});
    return recorder.stop();
}

Samples espeakWave(const QString &text)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("e.wav"));
    QProcess::execute(QStringLiteral("espeak-ng"),
                      {QStringLiteral("-v"), QStringLiteral("cmn-latn-pinyin"), QStringLiteral("-w"), path, text});
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return fromPcm(file.readAll(), 44);
}

double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

int measurePauses()
{
    ReadingPath path(1.0);
    if (!path.hasSound())
        return print(QStringLiteral("no sound device: ") + path.deviceError()), 1;
    const Samples wave = path.wave(Sentence);
    const Samples sound = trimmed(wave);
    const auto lead = std::find_if(wave.begin(), wave.end(), [](qint16 v) { return std::abs(v) > SilentLevel; }) - wave.begin();
    const double voicePause = ms(qint64(wave.size() - sound.size()));
    print(QStringLiteral("voice's own pause around a sentence: %1 ms (%2 before, %3 after)")
              .arg(voicePause, 0, 'f', 1).arg(ms(lead), 0, 'f', 1).arg(voicePause - ms(lead), 0, 'f', 1));
    SinkRecorder recorder;
    if (!recorder.start())
        return print(QStringLiteral("parec cannot record the null sink")), 1;
    path.read(Sentence.repeated(6));
    const std::vector<double> gaps = gapsMs(recorder.stop());
    std::vector<double> errors;
    for (double gap : gaps)
        errors.push_back(gap - voicePause - 1000.0);
    const auto [low, high] = std::minmax_element(gaps.begin(), gaps.end());
    print(QStringLiteral("gaps (ms): %1").arg(list(gaps)));
    print(QStringLiteral("gap - voice pause - 1000 (ms): %1").arg(list(errors)));
    if (gaps.size() != 5)
        return print(QStringLiteral("expected 5 gaps, found %1").arg(gaps.size())), 1;
    const double spread = *high - *low;
    const double worst = std::max(std::abs(*std::min_element(errors.begin(), errors.end())),
                                  std::abs(*std::max_element(errors.begin(), errors.end())));
    print(QStringLiteral("spread %1 ms (want <= 15 from the median: %2), worst pause error %3 ms (want <= 20)")
              .arg(spread, 0, 'f', 1).arg(std::max(*high - median(gaps), median(gaps) - *low), 0, 'f', 1)
              .arg(worst, 0, 'f', 1));
    return 0;
}

int measureGaps()
{
    std::vector<double> ours;
    {
        ReadingPath path(0.0);
        if (!path.hasSound())
            return print(QStringLiteral("no sound device: ") + path.deviceError()), 1;
        SinkRecorder recorder;
        if (!recorder.start())
            return print(QStringLiteral("parec cannot record the null sink")), 1;
        path.read(Sentence.repeated(6));
        ours = gapsMs(recorder.stop());
    }
    const std::vector<double> theirs = gapsMs(espeakPlays(Sentence.repeated(6)));
    print(QStringLiteral("our gaps (ms): %1").arg(list(ours)));
    print(QStringLiteral("espeak-ng's gaps (ms): %1").arg(list(theirs)));
    print(QStringLiteral("median: ours %1 ms, espeak-ng %2 ms, difference %3 ms (want within 30)")
              .arg(median(ours), 0, 'f', 1).arg(median(theirs), 0, 'f', 1).arg(median(ours) - median(theirs), 0, 'f', 1));
    return 0;
}

int measureDropouts()
{
    // About 60 s: the three sentences (7 s each), three times.
    constexpr int Rounds = 3;
    const QString text = DropoutSentences.join(QString()).repeated(Rounds);
    std::vector<Samples> synthesized;
    Samples heard;
    {
        ReadingPath path(0.0);
        if (!path.hasSound())
            return print(QStringLiteral("no sound device: ") + path.deviceError()), 1;
        std::vector<Samples> waves;
        for (const QString &sentence : DropoutSentences)
            waves.push_back(path.wave(sentence));
        for (int round = 0; round < Rounds; ++round)
            synthesized.insert(synthesized.end(), waves.begin(), waves.end());
        SinkRecorder recorder;
        if (!recorder.start())
            return print(QStringLiteral("parec cannot record the null sink")), 1;
        QElapsedTimer clock;
        clock.start();
        path.read(text);
        print(QStringLiteral("read for %1 s").arg(clock.elapsed() / 1000.0, 0, 'f', 1));
        print(path.holeCauses());
        heard = recorder.stop();
    }
    print(QStringLiteral("sound lost inside sentences, ours: ") + holesReport(heard, synthesized));
    const std::vector<Samples> espeakSynthesized = sentencesOf(espeakWave(text), SentenceGap);
    print(QStringLiteral("sound lost inside sentences, espeak-ng's own playback: ")
          + holesReport(espeakPlays(text), espeakSynthesized));
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    qputenv("SDL_AUDIODRIVER", "pulseaudio");
    const QString what = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (what == QStringLiteral("pauses"))
        return measurePauses();
    if (what == QStringLiteral("gaps"))
        return measureGaps();
    if (what == QStringLiteral("dropouts"))
        return measureDropouts();
    std::fprintf(stderr, "usage: reading_timing pauses|gaps|dropouts\n");
    return 2;
}

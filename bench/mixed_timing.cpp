// The silence a voice change adds in mixed reading. Reads a sentence of Chinese and
// English runs through the reading control with mixed reading on (Mandarin reading
// voice, an English background voice), on the espeak-ng engines and the mixer as the
// program wires them, records the PulseAudio null sink (./scripts/headless-env.sh)
// with parec, and compares each heard sentence with the same sentence rendered as
// one utterance whose voice markup switches the voices: there the voices follow each
// other with nothing but their own leading and trailing silence.
//
//   mixed_timing            four readings of the sentence, 。 = 1 s
//
// Run: ./scripts/headless-env.sh build-bench/bench/mixed_timing

#include "core/common/ChineseConverter.h"
#include "core/common/Timer.h"
#include "core/reading/control/ReadingController.h"
#include "core/reading/mixed/GenerationRuns.h"
#include "core/reading/segmentation/PauseSymbolTable.h"
#include "core/reading/voices/BackgroundVoice.h"
#include "core/reading/voices/EngineVoices.h"
#include "core/reading/voices/ReadingVoice.h"
#include "core/shell/Settings.h"
#include "core/shell/WindowState.h"
#include "fakes/FakeReadingView.h"
#include "fakes/FreshDataDefaults.h"
#include "platform/audio/AudioMixer.h"
#include "platform/espeak/EspeakSpeech.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QtEndian>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace vellora;
using namespace vellora::test;

namespace {

constexpr int Rate = 22050;
constexpr int SilentLevel = 8; // |sample| at or below is silence
constexpr int Readings = 4;
// No comma: the only long silences are between the sentences; four voice changes.
const QString Sentence = QStringLiteral("我用iPhone拍照然后用Android手机发给朋友。");
constexpr int VoiceChanges = 4;

using Samples = std::vector<qint16>;

double ms(qint64 samples)
{
    return samples * 1000.0 / Rate;
}

struct Silence {
    qint64 start;
    qint64 length;
};

std::vector<Silence> silences(const Samples &s, qint64 shortest)
{
    std::vector<Silence> found;
    for (qint64 i = 0; i < qint64(s.size());) {
        if (std::abs(s[size_t(i)]) > SilentLevel) {
            ++i;
            continue;
        }
        qint64 j = i;
        while (j < qint64(s.size()) && std::abs(s[size_t(j)]) <= SilentLevel)
            ++j;
        if (j - i >= shortest)
            found.push_back({i, j - i});
        i = j;
    }
    return found;
}

Samples trimmed(const Samples &s)
{
    const auto loud = [](qint16 v) { return std::abs(v) > SilentLevel; };
    const auto first = std::find_if(s.begin(), s.end(), loud);
    if (first == s.end())
        return {};
    const auto last = std::find_if(s.rbegin(), s.rend(), loud).base();
    return Samples(first, last);
}

// The sentences of a reading: cut at silences of 600 ms and more, each trimmed.
std::vector<Samples> sentencesOf(const Samples &s)
{
    const Samples t = trimmed(s);
    std::vector<Samples> sentences;
    qint64 from = 0;
    for (const Silence &gap : silences(t, Rate * 600 / 1000)) {
        sentences.emplace_back(t.begin() + from, t.begin() + gap.start);
        from = gap.start + gap.length;
    }
    sentences.emplace_back(t.begin() + from, t.end());
    return sentences;
}

Samples fromPcm(const QByteArray &pcm, qsizetype offset = 0)
{
    Samples s;
    for (qsizetype i = offset; i + 1 < pcm.size(); i += 2)
        s.push_back(qFromLittleEndian<qint16>(pcm.constData() + i));
    return s;
}

void waitMs(int milliseconds)
{
    QEventLoop loop;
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

// Silences of 10 ms and more inside a sentence, in ms.
std::vector<double> innerSilencesMs(const Samples &s)
{
    std::vector<double> out;
    for (const Silence &silence : silences(s, Rate / 100))
        out.push_back(ms(silence.length));
    return out;
}

// What the null sink plays, as 22,050 Hz mono.
class SinkRecorder {
public:
    bool start()
    {
        const QString parec = QStandardPaths::findExecutable(QStringLiteral("parec"));
        if (parec.isEmpty())
            return false;
        QObject::connect(&m_process, &QProcess::readyReadStandardOutput, [this] { m_pcm += m_process.readAllStandardOutput(); });
        m_process.start(parec, {QStringLiteral("-d"), QStringLiteral("testsink.monitor"), QStringLiteral("--format=s16le"),
                                QStringLiteral("--rate=22050"), QStringLiteral("--channels=1"),
                                QStringLiteral("--latency-msec=200")});
        if (!m_process.waitForStarted() || !m_process.waitForReadyRead(10000))
            return false;
        waitMs(300);
        return true;
    }
    Samples stop()
    {
        waitMs(800);
        m_process.terminate();
        m_process.waitForFinished(5000);
        m_pcm += m_process.readAllStandardOutput();
        return fromPcm(m_pcm);
    }

private:
    QProcess m_process;
    QByteArray m_pcm;
};

// Mixed reading on the real engines and mixer; the editor and the panel are stand-ins.
class MixedReadingPath {
public:
    MixedReadingPath() : m_speech(m_mixer)
    {
        m_mixer.start();
        m_speech.mainEngine().create();
        m_speech.secondEngine().create();
        setDefaultSettings(m_settings);
        QList<PauseSymbol> symbols = defaultPauseSymbols();
        for (PauseSymbol &symbol : symbols)
            if (symbol.symbol == QStringLiteral("。"))
                symbol.pauseTime = QStringLiteral("1");
        m_table.setUserEntries(symbols);

        m_box.items = m_speech.mainEngine().listVoices();
        m_chinese = m_box.items.value(0);
        const qsizetype english = m_box.items.indexOf(m_box.items.filter(QStringLiteral("English")).value(0));
        m_english = m_box.items.value(english);
        m_settings.set(keys::Voice, 0);
        m_settings.set(keys::SecondVoice, int(english));
        m_settings.set(keys::MixedLanguageReading, true);
        m_settings.set(keys::SecondVoiceReadsEnglish, true);
        m_settings.set(keys::SecondVoiceReadsChinese, false);

        m_reading = std::make_unique<ReadingController>(m_editor, m_panel, m_window, m_settings, m_table,
                                                        m_speech.mainEngine(), m_speech.secondEngine(), m_timers);
        m_reading->setVoiceApplier(m_voices);
        m_reading->modes().loadFromSettings();
        m_reading->modes().choose(int(ReadMode::Normal));
        m_reading->modes().editRepeatText(QStringLiteral("1"));
    }
    bool hasSound() const { return !m_mixer.isSilent(); }
    QString deviceError() const { return m_mixer.deviceError(); }
    QString chineseVoice() const { return m_chinese; }
    QString englishVoice() const { return m_english; }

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

    // The sentence as one utterance that switches voices by markup.
    Samples switchedByMarkup(const QString &sentence)
    {
        MixedMarkupOptions options;
        options.chineseSwitch = voiceSwitchMarkup(m_chinese, QStringLiteral("100"), QStringLiteral("0"));
        options.lettersSwitch = voiceSwitchMarkup(m_english, QStringLiteral("100"), QStringLiteral("0"));
        const QString markup = buildMixedMarkup(sentence, options);
        const std::unique_ptr<SpeechFileJob> job = m_speech.mainEngine().startFileJob(
            {{markup, SpeechFilePiece::Markup}}, m_dir.filePath(QStringLiteral("m.wav")));
        if (!job->waitForFinished())
            return {};
        QFile file(job->path());
        file.open(QIODevice::ReadOnly);
        return fromPcm(file.readAll(), 46);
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
    VoiceBox m_box;
    VoiceState m_state;
    ChineseConverter m_converter;
    ReadingVoice m_readingVoice{m_speech.mainEngine(), m_speech.secondEngine(), m_settings, m_box, m_state};
    BackgroundVoice m_backgroundVoice{m_speech.mainEngine(), m_speech.secondEngine(), m_settings, m_box, m_state};
    EngineVoices m_voices{m_readingVoice, m_backgroundVoice, m_state, m_converter};
    std::unique_ptr<ReadingController> m_reading;
    QString m_chinese;
    QString m_english;
    QTemporaryDir m_dir;
};

int measureVoiceChanges()
{
    MixedReadingPath path;
    if (!path.hasSound())
        return print(QStringLiteral("no sound device: ") + path.deviceError()), 1;
    print(QStringLiteral("reading voice %1, background voice %2").arg(path.chineseVoice(), path.englishVoice()));
    const Samples reference = trimmed(path.switchedByMarkup(Sentence));
    SinkRecorder recorder;
    if (!recorder.start())
        return print(QStringLiteral("parec cannot record the null sink")), 1;
    path.read(Sentence.repeated(Readings));
    const std::vector<Samples> heard = sentencesOf(recorder.stop());
    if (heard.size() != size_t(Readings))
        return print(QStringLiteral("expected %1 sentences, heard %2").arg(Readings).arg(heard.size())), 1;

    print(QStringLiteral("one utterance switching voices: %1 ms; silences of 10 ms and more inside (ms): %2")
              .arg(ms(qint64(reference.size())), 0, 'f', 1).arg(list(innerSilencesMs(reference))));
    std::vector<double> added;
    for (const Samples &sentence : heard) {
        const double extra = ms(qint64(sentence.size()) - qint64(reference.size()));
        added.push_back(extra / VoiceChanges);
        print(QStringLiteral("heard: %1 ms (%2 ms more); silences inside (ms): %3")
                  .arg(ms(qint64(sentence.size())), 0, 'f', 1).arg(extra, 0, 'f', 1)
                  .arg(list(innerSilencesMs(sentence))));
    }
    const double worst = *std::max_element(added.begin(), added.end());
    print(QStringLiteral("added per voice change (ms): %1; worst %2 ms (want <= 20)").arg(list(added)).arg(worst, 0, 'f', 1));
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    qputenv("SDL_AUDIODRIVER", "pulseaudio");
    return measureVoiceChanges();
}

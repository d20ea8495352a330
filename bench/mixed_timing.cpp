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

#include "SinkRecording.h"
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
using namespace vellora::bench;
using namespace vellora::test;

namespace {

constexpr int Readings = 4;
// No comma: the only long silences are between the sentences; four voice changes.
const QString Sentence = QStringLiteral("我用iPhone拍照然后用Android手机发给朋友。");
constexpr int VoiceChanges = 4;

// Silences of 10 ms and more inside a sentence, in ms.
std::vector<double> innerSilencesMs(const Samples &s)
{
    std::vector<double> out;
    for (const SilentRun &silence : silentRuns(s, Rate / 100))
        out.push_back(ms(silence.length));
    return out;
}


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
    const std::vector<Samples> heard = sentencesOf(recorder.stop(), Rate * 600 / 1000);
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

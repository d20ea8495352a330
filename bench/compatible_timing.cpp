// Compatible-mode generation against direct mode on the real espeak-ng engine and the
// real lame, and the lyric times against the decoded audio.
//
//   compatible_timing [KB] [options] [--per-sentence N]
//
// Direct mode: the whole text with pause markup in file jobs of about 4,000 characters,
// their samples streamed into one lame (as direct-mode generation does). Compatible
// mode: CompatibleRun with lyric files. The per-sentence way of the old program (one
// WAV, silence appended to the file, one lame process per sentence) is timed on the
// first N sentences and scaled to the whole text. The lyric error is the largest
// distance between a lyric time and the same place found in the decoded MP3 by
// matching the speech just before it.

#include "core/reading/segmentation/PauseSymbolTable.h"
#include "core/soundfile/CompatibleRun.h"
#include "core/soundfile/CompatibleSentences.h"
#include "core/soundfile/GenerationMarkup.h"
#include "core/soundfile/WaveSilence.h"
#include "platform/audio/AudioMixer.h"
#include "platform/espeak/EspeakSpeech.h"
#include "platform/lame/LameEncoder.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cmath>
#include <cstdio>
#include <mutex>
#include <vector>

using namespace vellora;

namespace {

QString sampleText(int kilobytes)
{
    const QStringList sentences = {
        QStringLiteral("春天来了，河边的柳树发出了新芽。"), QStringLiteral("他每天早上六点起床，先跑步再读书！"),
        QStringLiteral("这本书一共有三百二十页，我已经读完了一半。"), QStringLiteral("你明天有空吗？"),
        QStringLiteral("城市的夜晚很安静，只有远处传来几声汽笛。"), QStringLiteral("我们约好下午三点在图书馆门口见面。")};
    QString text;
    for (int i = 0; text.size() * 2 < kilobytes * 1024; ++i) {
        text += sentences.at(i % sentences.size());
        if (i % 5 == 4)
            text += u'\n';
    }
    return text;
}

QList<PauseSymbol> pauses()
{
    return {{QStringLiteral("。"), QStringLiteral("0.5")}, {QStringLiteral("！"), QStringLiteral("0.5")},
            {QStringLiteral("？"), QStringLiteral("0.5")}, {QStringLiteral("，"), QStringLiteral("0.2")},
            {QStringLiteral("\n"), QStringLiteral("0.3")}};
}

// Records what is fed to the real encoder, so lyric times can be checked against it.
class TeeEncoder final : public Mp3Encoder {
public:
    explicit TeeEncoder(Mp3Encoder &inner) : m_inner(inner) {}
    std::vector<qint16> fed;
    bool encodeFile(const QString &w, const QString &m, std::stop_token s, QString *e) override
    {
        return m_inner.encodeFile(w, m, s, e);
    }
    std::unique_ptr<PcmSink> startStream(const QString &path, int rate, QString *error) override
    {
        auto sink = m_inner.startStream(path, rate, error);
        return sink ? std::make_unique<Sink>(std::move(sink), fed) : nullptr;
    }

private:
    class Sink final : public PcmSink {
    public:
        Sink(std::unique_ptr<PcmSink> inner, std::vector<qint16> &fed) : m_inner(std::move(inner)), m_fed(fed) {}
        bool write(const qint16 *s, qsizetype n) override
        {
            m_fed.insert(m_fed.end(), s, s + n);
            return m_inner->write(s, n);
        }
        bool finish(QString *e) override { return m_inner->finish(e); }
        void abort() override { m_inner->abort(); }
        qint64 encodedBytes() const override { return m_inner->encodedBytes(); }

    private:
        std::unique_ptr<PcmSink> m_inner;
        std::vector<qint16> &m_fed;
    };
    Mp3Encoder &m_inner;
};

std::vector<qint16> decode(const QString &mp3, const QString &wav, int *rate)
{
    QProcess lame;
    lame.start(QStringLiteral("lame"), {QStringLiteral("--quiet"), QStringLiteral("--decode"), mp3, wav});
    lame.waitForFinished(-1);
    QFile file(wav);
    file.open(QIODevice::ReadOnly);
    const QByteArray bytes = file.readAll();
    const auto layout = WaveLayout::read(bytes);
    if (!layout)
        return {};
    *rate = layout->sampleRate;
    std::vector<qint16> samples(size_t(layout->dataBytes / 2));
    memcpy(samples.data(), bytes.constData() + layout->dataOffset, samples.size() * 2);
    return samples;
}

// Where the sound around `at` in fed lies in decoded (same rate): the lag with the
// least squared difference over the 4,096 samples before it and 1,024 after (speech
// is nearly periodic, so plain correlation would pick a neighbouring pitch period).
qint64 lagAt(const std::vector<qint16> &fed, const std::vector<qint16> &decoded, qint64 at)
{
    const qint64 before = 4096, after = 1024, reach = 1500;
    double best = 1e300;
    qint64 bestLag = 0;
    for (qint64 lag = -reach; lag <= reach; ++lag) {
        double sum = 0;
        for (qint64 i = at - before; i < at + after; ++i) {
            const qint64 j = i + lag;
            if (i < 0 || j < 0 || j >= qint64(decoded.size()) || i >= qint64(fed.size()))
                continue;
            const double d = double(fed[size_t(i)]) - double(decoded[size_t(j)]);
            sum += d * d;
        }
        if (sum < best) {
            best = sum;
            bestLag = lag;
        }
    }
    return bestLag;
}

bool runJob(SpeechEngine &engine, const QList<SpeechFilePiece> &pieces, const QString &path)
{
    auto job = engine.startFileJob(pieces, path);
    return job->waitForFinished();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int kilobytes = args.value(1, QStringLiteral("200")).toInt();
    const QString options = args.value(2, QStringLiteral("-b 64"));
    const int perSentence = args.indexOf(QStringLiteral("--per-sentence")) > 0
                                ? args.value(args.indexOf(QStringLiteral("--per-sentence")) + 1).toInt()
                                : 100;
    QTemporaryDir dir;
    AudioMixer mixer;
    EspeakSpeech speech(mixer);
    EspeakSpeechEngine &engine = speech.mainEngine();
    engine.create();
    engine.selectVoice(engine.listVoices().value(0));
    LameEncoder lame(QStringLiteral("lame"), options);
    const bool mixed = args.contains(QStringLiteral("--mixed"));
    QString text = sampleText(kilobytes);
    if (mixed) {
        // A hundred sentences that switch between Chinese and English.
        const QStringList words = {QStringLiteral("Hello"), QStringLiteral("Good morning"), QStringLiteral("OK"),
                                   QStringLiteral("Thank you very much")};
        text.clear();
        for (int i = 0; i < 100; ++i)
            text += QStringLiteral("第%1句，").arg(i + 1) + words.at(i % words.size()) + QStringLiteral("你好吗？");
    }
    std::printf("text: %lld characters, options %s\n", qlonglong(text.size()), qPrintable(options));

    // Direct mode: markup file jobs of about 4,000 characters streamed into one encoder.
    QElapsedTimer timer;
    timer.start();
    {
        const QString marked = buildPauseMarkup(text, pauses(), true);
        QString error;
        auto sink = lame.startStream(dir.filePath(QStringLiteral("direct.mp3")), 22050, &error);
        for (qsizetype at = 0; at < marked.size();) {
            qsizetype end = std::min(marked.size(), at + 4000);
            // never inside an element
            while (end < marked.size() && marked.lastIndexOf(u'<', end - 1) > marked.lastIndexOf(u'>', end - 1))
                ++end;
            const QString wav = dir.filePath(QStringLiteral("direct.wav"));
            runJob(engine, {{marked.mid(at, end - at), SpeechFilePiece::Markup}}, wav);
            QFile file(wav);
            file.open(QIODevice::ReadOnly);
            const QByteArray bytes = file.readAll();
            sink->write(reinterpret_cast<const qint16 *>(bytes.constData() + 46), (bytes.size() - 46) / 2);
            at = end;
        }
        sink->finish(&error);
    }
    const double directSeconds = timer.nsecsElapsed() / 1e9;
    std::printf("direct mode to MP3:          %.1f s\n", directSeconds);

    // Compatible mode with lyric files.
    GenerationMarkupSettings settings;
    settings.mixed.pauses = pauses();
    if (mixed) {
        const QStringList voices = engine.listVoices();
        settings.mixedReadingOn = true;
        settings.mixed.chineseSwitch = voiceSwitchMarkup(voices.value(0), QStringLiteral("100"), QStringLiteral("0"));
        settings.mixed.lettersSwitch = voiceSwitchMarkup(voices.filter(QStringLiteral("English")).value(0),
                                                         QStringLiteral("100"), QStringLiteral("0"));
    }
    const CompatiblePlan plan = planCompatibleSentences(text, ReadingKind::Normal, settings, true);
    TeeEncoder tee(lame);
    timer.restart();
    {
        CompatibleRun run(engine, tee, plan.sentences, {dir.filePath(QStringLiteral("compat")), 1LL << 40, true});
        QEventLoop loop;
        QObject::connect(&run, &CompatibleRun::finished, &loop, &QEventLoop::quit);
        run.start();
        loop.exec();
        if (!run.outcome().succeeded())
            std::printf("compatible run failed: %s\n", qPrintable(run.outcome().error));
    }
    const double compatibleSeconds = timer.nsecsElapsed() / 1e9;
    std::printf("compatible mode with LRC:    %.1f s  (%.2f x direct), %lld sentences\n", compatibleSeconds,
                compatibleSeconds / directSeconds, qlonglong(plan.sentences.size()));

    // The old way, sentence by sentence, on the first sentences.
    timer.restart();
    const int oldCount = int(std::min<qsizetype>(perSentence, plan.sentences.size()));
    QByteArray accumulated;
    for (int i = 0; i < oldCount; ++i) {
        const QString wav = dir.filePath(QStringLiteral("s_tarvo.wav"));
        const QString mp3 = dir.filePath(QStringLiteral("s_tarvo.mp3"));
        runJob(engine, {plan.sentences.at(i).piece}, wav);
        appendSilenceToFile(wav, plan.sentences.at(i).pauseSeconds, nullptr);
        lame.encodeFile(wav, mp3, {}, nullptr);
        QFile file(mp3);
        file.open(QIODevice::ReadOnly);
        accumulated += file.readAll();
    }
    const double oldSeconds = timer.nsecsElapsed() / 1e9 * double(plan.sentences.size()) / std::max(1, oldCount);
    std::printf("per-sentence encoder (old):  %.1f s scaled from %d sentences (%.1f x compatible)\n", oldSeconds,
                oldCount, oldSeconds / compatibleSeconds);

    // Lyric error against the decoded audio.
    int rate = 0;
    const std::vector<qint16> decoded = decode(dir.filePath(QStringLiteral("compat.mp3")), dir.filePath(QStringLiteral("d.wav")), &rate);
    QFile lrc(dir.filePath(QStringLiteral("compat.lrc")));
    lrc.open(QIODevice::ReadOnly);
    const QString lyrics = QString::fromLatin1(lrc.readAll());
    static const QRegularExpression tag(QStringLiteral("\\[(\\d\\d):(\\d+(?:\\.\\d+)?)\\]"));
    double worstMs = 0;
    int checked = 0;
    int matched = 0;
    for (auto it = tag.globalMatch(lyrics); it.hasNext();) {
        const auto match = it.next();
        const double seconds = match.captured(1).toInt() * 60 + match.captured(2).toDouble();
        if (seconds <= 0 || rate != 22050)
            continue;
        const qint64 at = qint64(std::llround(seconds * rate));
        // Only every 20th tag: matching is slow.
        if (checked++ % 20 != 0)
            continue;
        ++matched;
        // A window of silence matches anywhere: only speech is matched.
        double energy = 0;
        for (qint64 i = std::max<qint64>(0, at - 4096); i < at && i < qint64(tee.fed.size()); ++i)
            energy += double(tee.fed[size_t(i)]) * tee.fed[size_t(i)];
        if (energy < 4096.0 * 200 * 200) {
            --matched;
            continue;
        }
        const qint64 lag = lagAt(tee.fed, decoded, at);
        if (qEnvironmentVariableIsSet("SHOW_LAGS"))
            std::printf("tag %.2f lag %lld\n", seconds, qlonglong(lag));
        worstMs = std::max(worstMs, std::abs(double(lag)) * 1000.0 / rate + 5.0 /* tag rounding */);
    }
    std::printf("decoded rate %d Hz; LRC error, largest (incl. 5 ms rounding): %.1f ms over %d tags checked\n", rate,
                worstMs, matched);
    return 0;
}

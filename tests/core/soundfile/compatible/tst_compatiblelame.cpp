/*
 * Checks, end to end with the lame encoder, that lyric times match the encoded audio. The fake
 * engine speaks "你好。再见。" with a one-second pause after each "。". CompatibleRun encodes the result
 * at a constant and at a variable bit rate. The mp3 is then decoded back, the stretches of silence
 * in it are found, and each lyric tag must land within 30 ms of the silence that follows its
 * sentence.
 */
#include "fakes/FakeClock.h"
#include "fakes/FakeSpeechEngine.h"
#include "core/common/GbkCodec.h"
#include "core/soundfile/CompatibleRun.h"
#include "core/soundfile/CompatibleSentences.h"
#include "platform/lame/LameEncoder.h"
#include "platform/lame/WaveFile.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace vellora;
using namespace vellora::test;

namespace {

// The lyric tags of a file, in seconds, in order (the first is 0).
QList<double> tagsOf(const QString &lrcPath)
{
    QFile file(lrcPath);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QString text = GbkCodec::decode(file.readAll());
    QList<double> tags;
    // For example, "[01:02.5]" gives 1·60 + 2.5 = 62.5 seconds. Minutes are two digits, and the
    // fraction is optional.
    static const QRegularExpression tag(QStringLiteral("\\[(\\d\\d):(\\d+(?:\\.\\d+)?)\\]"));
    for (auto it = tag.globalMatch(text); it.hasNext();) {
        const auto match = it.next();
        tags.append(match.captured(1).toInt() * 60 + match.captured(2).toDouble());
    }
    return tags;
}

// Where each stretch of at least minMs of (near) silence starts, in ms.
QList<double> silenceStarts(const WaveFile &wave, int minMs)
{
    // A stretch is recorded only when its running count reaches minRun exactly, so each quiet
    // stretch is reported once. Its start is i − minRun + 1. For example, at 22050 Hz and 500 ms,
    // minRun is 11025 samples.
    QList<double> starts;
    const qsizetype minRun = qsizetype(wave.sampleRate) * minMs / 1000;
    qsizetype run = 0;
    for (qsizetype i = 0; i < qsizetype(wave.samples.size()); ++i) {
        // Any sample with a magnitude under 300 counts as silence.
        if (std::abs(int(wave.samples[size_t(i)])) < 300) {
            if (++run == minRun)
                starts.append(wave.msAt(i - minRun + 1));
        } else {
            run = 0;
        }
    }
    return starts;
}

} // namespace

class TestCompatibleLame : public QObject {
    Q_OBJECT
private slots:
    void lyricTimesMeetTheDecodedAudio_data()
    {
        QTest::addColumn<QString>("options");
        QTest::newRow("constant bit rate") << QStringLiteral("-b 64");
        QTest::newRow("variable bit rate") << QStringLiteral("-V 2");
    }
    void lyricTimesMeetTheDecodedAudio()
    {
        QFETCH(QString, options);
        QTemporaryDir dir;
        FakeClock clock;
        FakeSpeechEngine engine(clock);
        engine.create();
        // 2000 samples per character over the 3 characters of a sentence gives 6000 samples, which
        // is 0.272 s at 22050 Hz.
        engine.setWaveSamplesPerChar(2000); // 0.27 s of buzz per sentence
        LameEncoder encoder(QStringLiteral("lame"), options);

        GenerationMarkupSettings settings;
        // Each "。" is followed by a pause of "1", which the duration check below reads as one
        // second.
        settings.mixed.pauses = {{QStringLiteral("。"), QStringLiteral("1")}};
        settings.mixed.keepPauseSymbol = false; // LRC keeps the symbols all the same
        const CompatiblePlan plan =
            planCompatibleSentences(QStringLiteral("你好。再见。"), ReadingKind::Normal, settings, true);
        const QString base = dir.filePath(QStringLiteral("书"));
        // A 200 MiB split size keeps both sentences in one unnumbered part.
        CompatibleRun run(engine, encoder, plan.sentences, {base, 200LL * 1048576, true});
        QSignalSpy finished(&run, &CompatibleRun::finished);
        run.start();
        QDeadlineTimer deadline(60'000);
        // The fake clock advances 5 ms per loop, giving up after 60 s of real time.
        while (finished.isEmpty() && !deadline.hasExpired()) {
            clock.advance(5);
            QTest::qWait(1); // lame encodes on the run's own thread
        }
        QCOMPARE(finished.size(), 1);
        const auto outcome = finished.first().first().value<CompatibleOutcome>();
        QVERIFY2(outcome.succeeded(), qPrintable(outcome.error));

        const WaveFile decoded = WaveFile::decodeMp3(base + QStringLiteral(".mp3"), dir.filePath(QStringLiteral("d.wav")));
        QVERIFY(decoded.sampleRate > 0);
        // Two sentences of 0.27 s, each followed by one second of silence.
        QVERIFY2(std::abs(decoded.seconds() - 2 * (6000.0 / 22050 + 1)) < 0.06, qPrintable(QString::number(decoded.seconds())));
        const QList<double> silences = silenceStarts(decoded, 500);
        QCOMPARE(silences.size(), 2);
        const QList<double> tags = tagsOf(base + QStringLiteral(".lrc"));
        QCOMPARE(tags.size(), 3); // 0, after the first sentence, the caption after the second
        QCOMPARE(tags.at(0), 0.0);
        for (int i = 0; i < 2; ++i)
            qInfo("%s: tag %.2f s, silence found at %.1f ms", qPrintable(options), tags.at(i + 1), silences.at(i));
        for (int i = 0; i < 2; ++i)
            QVERIFY2(std::abs(tags.at(i + 1) * 1000 - silences.at(i)) <= 30,
                     qPrintable(QStringLiteral("tag %1 s, silence at %2 ms").arg(tags.at(i + 1)).arg(silences.at(i))));
        QFile lrc(base + QStringLiteral(".lrc"));
        QVERIFY(lrc.open(QIODevice::ReadOnly));
        const QString text = GbkCodec::decode(lrc.readAll());
        // The first lyric line keeps the sentence's "。" even though keepPauseSymbol is off.
        QVERIFY2(text.contains(QStringLiteral("[00:00.00]你好。\r\n[")), qPrintable(text));
    }
};

QTEST_GUILESS_MAIN(TestCompatibleLame)
#include "tst_compatiblelame.moc"

/*
 * Tests CompatibleRun, which speaks a list of sentences through the fake engine and writes parts
 * through an encoder. Rig puts the engine, a FakeClock, a RawPcmEncoder and a temporary folder
 * together. runToEnd starts the run and advances the fake time until finished is emitted. The run
 * asks for file jobs whose pieces are the sentences, in batches of SentencesPerBatch. It adds each
 * sentence's pause as silence and reports progress, partWritten and a final CompatibleOutcome. The
 * tests count samples and lyric tags exactly, and check that no files are left after a failure or
 * a cancel.
 */
#include "RawPcmEncoder.h"

#include "fakes/FakeClock.h"
#include "fakes/FakeSpeechEngine.h"
#include "core/common/GbkCodec.h"
#include "core/soundfile/CompatibleRun.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace vellora;
using namespace vellora::test;

namespace {

constexpr int Rate = 22050;
constexpr int SamplesPerChar = 100; // what the fake engine speaks

// The piece is spoken as plain text, the same text is used as the lyric, and the pause is in
// seconds.
CompatibleSentence sentence(const QString &text, double pause)
{
    return {{text, SpeechFilePiece::PlainText}, text, pause};
}

QString lrcOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? GbkCodec::decode(file.readAll()) : QString();
}

struct Rig {
    QTemporaryDir dir;
    FakeClock clock;
    FakeSpeechEngine engine{clock};
    RawPcmEncoder encoder;
    // Declared after dir, so dir's folder exists when this path is built.
    QString base = dir.filePath(QStringLiteral("书"));

    Rig()
    {
        engine.create();
        engine.setWaveSamplesPerChar(SamplesPerChar);
    }

    // Drives the fake engine's time until the run has ended (the encoder works on a
    // thread of its own, so this waits for it too).
    bool runToEnd(CompatibleRun &run, QSignalSpy &finished)
    {
        run.start();
        QDeadlineTimer deadline(60'000);
        while (finished.isEmpty() && !deadline.hasExpired()) {
            clock.advance(5);
            // The encoder's thread reports back through the event loop.
            QTest::qWait(1);
        }
        return finished.size() == 1;
    }

    // Sorted by name, so the test can compare exact file lists and catch leftover temporary files.
    QStringList filesLeft() const { return QDir(dir.path()).entryList(QDir::Files, QDir::Name); }
};

} // namespace

class TestCompatibleRun : public QObject {
    Q_OBJECT
private slots:
    void sentencesAreSpokenOneByOneWithTheirPauses()
    {
        Rig rig;
        // Each sentence is 3 characters × 100 = 300 samples of speech, then one second (22050
        // samples) of silence.
        CompatibleRun run(rig.engine, rig.encoder,
                          {sentence(QStringLiteral("你好。"), 1.0), sentence(QStringLiteral("再见。"), 1.0)},
                          {rig.base, 200LL * 1048576, true});
        QSignalSpy finished(&run, &CompatibleRun::finished);
        QSignalSpy progress(&run, &CompatibleRun::progress);
        QVERIFY(rig.runToEnd(run, finished));

        const auto outcome = finished.first().first().value<CompatibleOutcome>();
        QVERIFY2(outcome.succeeded(), qPrintable(outcome.error));
        QCOMPARE(outcome.written, (QStringList{rig.base + QStringLiteral(".mp3"), rig.base + QStringLiteral(".lrc")}));
        QCOMPARE(rig.filesLeft(), (QStringList{QStringLiteral("书.lrc"), QStringLiteral("书.mp3")}));

        // One file job, a piece per sentence, so each sentence's start is exact.
        const auto jobs = std::count_if(rig.engine.calls().cbegin(), rig.engine.calls().cend(),
                                        [](const FakeSpeechCall &call) { return call.kind == FakeSpeechCall::StartFileJob; });
        QCOMPARE(jobs, 1);
        const auto job = std::find_if(rig.engine.calls().cbegin(), rig.engine.calls().cend(),
                                      [](const FakeSpeechCall &call) { return call.kind == FakeSpeechCall::StartFileJob; });
        QCOMPARE(job->pieces, (QList<SpeechFilePiece>{{QStringLiteral("你好。"), SpeechFilePiece::PlainText},
                                                      {QStringLiteral("再见。"), SpeechFilePiece::PlainText}}));
        const std::vector<qint16> audio = RawPcmEncoder::samplesOf(rig.base + QStringLiteral(".mp3"));
        const size_t spoken = 3 * SamplesPerChar;
        QCOMPARE(audio.size(), 2 * (spoken + Rate));
        const auto silent = [&](size_t from, size_t count) {
            return std::all_of(audio.begin() + qsizetype(from), audio.begin() + qsizetype(from + count),
                               [](qint16 s) { return s == 0; });
        };
        // These four checks mark the boundaries: the last speech sample is not zero, the pause is
        // all zeros, and the second sentence starts right after the pause.
        QVERIFY(!silent(spoken - 1, 1));
        QVERIFY(silent(spoken, Rate));
        QVERIFY(!silent(spoken + Rate, 1));
        QVERIFY(silent(2 * spoken + Rate, Rate));
        // 300 samples: 0.0136 s; the second sentence's speech ends at 22650 samples.
        QCOMPARE(lrcOf(rig.base + QStringLiteral(".lrc")),
                 LrcText::head() + QStringLiteral("你好。\r\n[00:00.01]再见。\r\n[00:01.03]Vellora"));
        QCOMPARE(progress.last(), (QVariantList{2, 2}));
        // finish and abort ran on the thread that started the stream.
        QVERIFY(!rig.encoder.wrongThread);
    }

    // 2·SentencesPerBatch + 17 sentences means two full batches plus a partial third. The texts
    // are 2 to 8 characters long, and the pauses cycle through 0, 0.1 and 0.2 s (0, 2205 and 4410
    // samples).
    void longTextIsSpokenInBatchesWithoutLosingASample()
    {
        Rig rig;
        QList<CompatibleSentence> sentences;
        size_t expectedSamples = 0;
        for (int i = 0; i < 2 * CompatibleRun::SentencesPerBatch + 17; ++i) {
            const QString text = QString(1 + i % 7, QChar(u'字')) + QStringLiteral("。");
            sentences.append(sentence(text, (i % 3) / 10.0));
            expectedSamples += size_t(text.size() * SamplesPerChar) + size_t((i % 3) * (Rate / 10));
        }
        // A split limit of 2^40 bytes keeps everything in one part, so all samples land in one
        // file.
        CompatibleRun run(rig.engine, rig.encoder, sentences, {rig.base, 1LL << 40, true});
        QSignalSpy finished(&run, &CompatibleRun::finished);
        QVERIFY(rig.runToEnd(run, finished));
        QVERIFY(finished.first().first().value<CompatibleOutcome>().succeeded());

        QCOMPARE(RawPcmEncoder::samplesOf(rig.base + QStringLiteral(".mp3")).size(), expectedSamples);
        const QStringList lines = lrcOf(rig.base + QStringLiteral(".lrc")).split(QStringLiteral("\r\n"));
        // head (3 lines), then a line per sentence, the last holding the caption.
        QCOMPARE(lines.size(), 3 + sentences.size() + 1);
        // Each line's tag is where the speech of the sentence before it ended.
        qint64 at = 0;
        QString tag = QStringLiteral("00:00.00");
        for (int i = 0; i < sentences.size(); ++i) {
            QCOMPARE(lines.at(3 + i), QStringLiteral("[") + tag + QStringLiteral("]") + sentences.at(i).lyric);
            at += sentences.at(i).lyric.size() * SamplesPerChar;
            // Each tag is taken when the previous sentence's speech ends, before its pause is
            // added to at.
            tag = lrcTime(double(at) / Rate);
            at += (i % 3) * (Rate / 10);
        }
        QCOMPARE(lines.last(), QStringLiteral("[") + tag + QStringLiteral("]Vellora"));
        QCOMPARE(rig.filesLeft().size(), 2); // no speech of a batch left behind
    }

    void everyPassedSplitSizeIsAPartTold()
    {
        Rig rig;
        QList<CompatibleSentence> sentences;
        for (int i = 0; i < 5; ++i)
            sentences.append(sentence(QStringLiteral("第%1句。").arg(i), 0));
        // A limit of 0 with lyrics off makes each of the five sentences its own numbered .mp3,
        // with no .lrc files.
        CompatibleRun run(rig.engine, rig.encoder, sentences, {rig.base, 0, false});
        QSignalSpy finished(&run, &CompatibleRun::finished);
        QSignalSpy parts(&run, &CompatibleRun::partWritten);
        QVERIFY(rig.runToEnd(run, finished));
        QCOMPARE(parts.size(), 5);
        // The first argument of partWritten is the part's number, so the fifth report carries 5.
        QCOMPARE(parts.last().first().toInt(), 5);
        QCOMPARE(rig.filesLeft(), (QStringList{QStringLiteral("书1.mp3"), QStringLiteral("书2.mp3"), QStringLiteral("书3.mp3"),
                                               QStringLiteral("书4.mp3"), QStringLiteral("书5.mp3")}));
    }

    void nothingToSpeakWritesNothing()
    {
        Rig rig;
        // An empty sentence list succeeds without starting an encoder stream or writing any file.
        CompatibleRun run(rig.engine, rig.encoder, {}, {rig.base, 0, true});
        QSignalSpy finished(&run, &CompatibleRun::finished);
        QVERIFY(rig.runToEnd(run, finished));
        const auto outcome = finished.first().first().value<CompatibleOutcome>();
        QVERIFY(outcome.succeeded());
        QVERIFY(outcome.written.isEmpty());
        QCOMPARE(rig.filesLeft(), QStringList());
        QCOMPARE(rig.encoder.streamsStarted.load(), 0);
    }

    void engineFailureEndsTheRunWithItsMessage()
    {
        Rig rig;
        // A failing file job ends the run as a failure with a message, not as a cancel, and leaves
        // no files.
        rig.engine.setFileJobsFail(true);
        CompatibleRun run(rig.engine, rig.encoder, {sentence(QStringLiteral("你好。"), 1.0)}, {rig.base, 0, true});
        QSignalSpy finished(&run, &CompatibleRun::finished);
        QVERIFY(rig.runToEnd(run, finished));
        const auto outcome = finished.first().first().value<CompatibleOutcome>();
        QVERIFY(!outcome.succeeded());
        QVERIFY(!outcome.cancelled);
        QVERIFY(!outcome.error.isEmpty());
        QCOMPARE(rig.filesLeft(), QStringList());
    }

    void cancelStopsAtOnceAndLeavesNoSpeechBehind()
    {
        Rig rig;
        // Each piece takes 1000 ms of fake time, so after 3000 ms the run is still busy with its
        // first batch.
        rig.engine.setFileMsPerPiece(1000);
        QList<CompatibleSentence> sentences;
        for (int i = 0; i < 50; ++i)
            sentences.append(sentence(QStringLiteral("句子。"), 0.5));
        CompatibleRun run(rig.engine, rig.encoder, sentences, {rig.base, 1 << 30, true});
        QSignalSpy finished(&run, &CompatibleRun::finished);
        run.start();
        rig.clock.advance(3000);
        QVERIFY(run.isRunning());
        run.cancel();
        // cancel emits finished before it returns, and the outcome is marked as cancelled.
        QCOMPARE(finished.size(), 1);
        QVERIFY(finished.first().first().value<CompatibleOutcome>().cancelled);
        QVERIFY(!run.isRunning());
        // Advancing time long afterwards and processing events brings no second finished and
        // leaves no files.
        rig.clock.advance(100000);
        QCoreApplication::processEvents();
        QCOMPARE(finished.size(), 1);
        QCOMPARE(rig.filesLeft(), QStringList());
    }
};

QTEST_GUILESS_MAIN(TestCompatibleRun)
#include "tst_compatiblerun.moc"

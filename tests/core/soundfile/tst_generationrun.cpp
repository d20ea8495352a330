/*
 * Tests GenerationRun, which turns a text request into WAV and MP3 files using a fake speech
 * engine driven by a fake clock, plus a fake encoder. The run prepares its text on its own thread,
 * starts one engine file job per text chunk, and feeds each chunk's samples to the encoder while
 * the WAV is written. The cases check which files stay in each format choice and how chunks are
 * numbered. They also cover rising progress, encoder failures, cancelling half-way and an
 * unwritable folder. Rig holds the shared fakes and a temporary output folder.
 */
#include "core/soundfile/GenerationChunks.h"
#include "core/soundfile/GenerationRun.h"
#include "fakes/FakeClock.h"
#include "fakes/FakeMp3Encoder.h"
#include "fakes/FakeSpeechEngine.h"

#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace vellora;
using namespace vellora::test;

namespace {

// Two chunks of lines, the second half as long as the first.
QString twoChunkText()
{
    // Lines are added until the GBK size reaches 1.5 × SpeakChunkSize. The text then fills one
    // whole chunk and about half of a second one.
    QString text;
    while (generation_chunks::gbkSize(text) < generation_chunks::SpeakChunkSize * 3 / 2)
        text += QStringLiteral("第一章，天地玄黄，宇宙洪荒。\r\n");
    return text;
}

// Each test builds its own Rig, so clock, engine, encoder and folder are new every time.
struct Rig {
    FakeClock clock;
    FakeSpeechEngine engine{clock};
    FakeMp3Encoder encoder;
    PlainGenerationText preparer;
    QTemporaryDir dir;

    Rig()
    {
        engine.setReady(true);
        // One wave sample per character keeps the written audio small and in proportion to the
        // text.
        engine.setWaveSamplesPerChar(1);
    }
    QString path(const QString &name) const { return dir.filePath(name); }
    QStringList files() const { return QDir(dir.path()).entryList(QDir::Files, QDir::Name); }
    // The run is given the rig's engine, encoder and preparer, so it must not outlive the Rig.
    std::unique_ptr<GenerationRun> run(const QString &text, const QString &output, bool wav, bool mp3)
    {
        GenerationRequest request;
        request.text = text;
        request.outputPath = path(output);
        request.wav = wav;
        request.mp3 = mp3;
        return std::make_unique<GenerationRun>(engine, encoder, preparer, request);
    }
    // The run prepares its text on a thread of its own, then starts the engine's jobs.
    bool waitForJob(int jobs = 1)
    {
        // This waits on the real event loop, not on the fake clock, because text preparation runs
        // on another thread before any job starts.
        return QTest::qWaitFor([&] { return engine.callsOf(FakeSpeechCall::StartFileJob).size() >= jobs; });
    }
};

} // namespace

class GenerationRunTest : public QObject {
    Q_OBJECT

private slots:
    void formatsDecideTheFilesKept_data();
    void formatsDecideTheFilesKept();
    void twoChunksMakeTwoNumberedFiles();
    void encoderFailureKeepsTheWav_data();
    void encoderFailureKeepsTheWav();
    void cancelMidRunKeepsFinishedFilesOnly();
    void unwritableFolderIsRefused();
};

void GenerationRunTest::formatsDecideTheFilesKept_data()
{
    QTest::addColumn<QString>("output");
    QTest::addColumn<bool>("wav");
    QTest::addColumn<bool>("mp3");
    QTest::addColumn<QStringList>("files");
    // The WAV is always written first as the encoder's source. Only when MP3 alone is chosen is it
    // removed afterwards.
    QTest::newRow("mp3 only: the wav goes once the mp3 is made")
        << QStringLiteral("书.mp3") << false << true << QStringList{QStringLiteral("书.mp3")};
    QTest::newRow("both") << QStringLiteral("书.wav") << true << true
                          << QStringList{QStringLiteral("书.mp3"), QStringLiteral("书.wav")};
    QTest::newRow("wav only") << QStringLiteral("书.wav") << true << false << QStringList{QStringLiteral("书.wav")};
    // When neither format is chosen, the WAV written along the way is kept, so some file is always
    // produced.
    QTest::newRow("neither: the wav stays") << QStringLiteral("书.wav") << false << false
                                            << QStringList{QStringLiteral("书.wav")};
}

void GenerationRunTest::formatsDecideTheFilesKept()
{
    QFETCH(QString, output);
    QFETCH(bool, wav);
    QFETCH(bool, mp3);
    QFETCH(QStringList, files);
    Rig rig;
    auto run = rig.run(QStringLiteral("一段话。\nA line.\n"), output, wav, mp3);
    // The spies are attached before start() so that no emission is missed.
    QSignalSpy finished(run.get(), &GenerationRun::finished);
    QSignalSpy written(run.get(), &GenerationRun::fileWritten);
    QSignalSpy progress(run.get(), &GenerationRun::progress);
    run->start();
    QVERIFY(rig.waitForJob());
    // Speech happens on the fake clock, and runUntilIdle plays it through to the end.
    rig.clock.runUntilIdle();
    QCOMPARE(finished.size(), 1);
    QVERIFY(run->outcome().succeeded());
    QCOMPARE(rig.files(), files);
    QCOMPARE(written.size(), files.size());
    // The final progress value is 1000, the top of the range that twoChunksMakeTwoNumberedFiles
    // also checks.
    QCOMPARE(progress.last().first().toInt(), 1000);
    if (mp3) {
        // The encoder was fed the very samples of the WAV while it was written.
        QFile wavFile(rig.path(QStringLiteral("书.wav")));
        QFile mp3File(rig.path(QStringLiteral("书.mp3")));
        QVERIFY(mp3File.open(QIODevice::ReadOnly));
        QVERIFY(mp3File.size() > 0);
        if (wav) {
            QVERIFY(wavFile.open(QIODevice::ReadOnly));
            QCOMPARE(wavFile.readAll().mid(46), mp3File.readAll()); // after the 46-byte header
        }
    }
}

void GenerationRunTest::twoChunksMakeTwoNumberedFiles()
{
    Rig rig;
    auto run = rig.run(twoChunkText(), QStringLiteral("书.mp3"), true, true);
    QSignalSpy written(run.get(), &GenerationRun::fileWritten);
    QSignalSpy progress(run.get(), &GenerationRun::progress);
    run->start();
    QVERIFY(rig.waitForJob());
    rig.clock.runUntilIdle();
    QVERIFY(run->outcome().succeeded());
    // When there are several chunks, the chunk number is added to the base name before the
    // extension ("书1", "书2"). The list is sorted by name, so each MP3 comes before its WAV.
    QCOMPARE(rig.files(), (QStringList{QStringLiteral("书1.mp3"), QStringLiteral("书1.wav"), QStringLiteral("书2.mp3"),
                                       QStringLiteral("书2.wav")}));
    QCOMPARE(written.size(), 4);
    // Progress grows with the text spoken, through values between the ends.
    int last = -1;
    bool between = false;
    // Values must never go down. At least one must lie strictly between 0 and 1000, which shows
    // progress is reported within the run and not only at its ends.
    for (const QList<QVariant> &signal : std::as_const(progress)) {
        const int value = signal.first().toInt();
        QVERIFY(value >= last);
        between = between || (value > 0 && value < 1000);
        last = value;
    }
    QVERIFY(between);
    QCOMPARE(last, 1000);
}

void GenerationRunTest::encoderFailureKeepsTheWav_data()
{
    QTest::addColumn<int>("failure");
    QTest::newRow("encoder cannot start") << int(FakeMp3Encoder::Failure::AtStart);
    QTest::newRow("encoder fails at the end") << int(FakeMp3Encoder::Failure::AtFinish);
}

void GenerationRunTest::encoderFailureKeepsTheWav()
{
    QFETCH(int, failure);
    Rig rig;
    // The data column stores the failure mode as an int. It is turned back into the fake encoder's
    // enum here.
    rig.encoder.failure = FakeMp3Encoder::Failure(failure);
    auto run = rig.run(QStringLiteral("一段话。"), QStringLiteral("书.mp3"), false, true);
    run->start();
    QVERIFY(rig.waitForJob());
    rig.clock.runUntilIdle();
    QVERIFY(!run->outcome().succeeded());
    // The WAV is listed as written even though the request did not ask for WAV. It stays as the
    // fallback when the MP3 cannot be made.
    QCOMPARE(run->outcome().written, QStringList{rig.path(QStringLiteral("书.wav"))});
    QCOMPARE(run->outcome().failures.size(), 1);
    QVERIFY(run->outcome().failures.first().contains(QStringLiteral("书.mp3")));
    QCOMPARE(rig.files(), QStringList{QStringLiteral("书.wav")});
}

void GenerationRunTest::cancelMidRunKeepsFinishedFilesOnly()
{
    Rig rig;
    // Each spoken piece takes 10 ms of fake time, so the test can stop the run part-way through.
    rig.engine.setFileMsPerPiece(10);
    auto run = rig.run(twoChunkText(), QStringLiteral("书.mp3"), true, true);
    QSignalSpy finished(run.get(), &GenerationRun::finished);
    run->start();
    QVERIFY(rig.waitForJob());
    // The first chunk completes, the second is cut off half-way.
    while (rig.engine.callsOf(FakeSpeechCall::StartFileJob).size() < 2)
        rig.clock.advance(10);
    // The second job has just started. 30 ms more lets it speak a few pieces but not finish.
    rig.clock.advance(30);
    // The run is still going at this point, so cancel() interrupts live work and not a finished
    // run.
    QVERIFY(run->isRunning());
    run->cancel();
    rig.clock.runUntilIdle();
    QCOMPARE(finished.size(), 1);
    QVERIFY(run->outcome().cancelled);
    // Only the second chunk's MP3 stream is aborted. The first chunk's stream had already finished
    // normally.
    QCOMPARE(rig.encoder.streamsAborted, 1);
    // The second chunk's partial WAV and MP3 are removed, and the files of the finished first
    // chunk remain.
    QCOMPARE(rig.files(), (QStringList{QStringLiteral("书1.mp3"), QStringLiteral("书1.wav")}));
}

void GenerationRunTest::unwritableFolderIsRefused()
{
    Rig rig;
    GenerationRequest request;
    request.text = QStringLiteral("一段话。");
    // No folder can be created under /proc, so the output path cannot be written.
    request.outputPath = QStringLiteral("/proc/no-such-folder/书.wav");
    GenerationRun run(rig.engine, rig.encoder, rig.preparer, request);
    QSignalSpy finished(&run, &GenerationRun::finished);
    run.start();
    // QTRY waits on the event loop, since finished may be emitted after start() returns and not
    // inside it.
    QTRY_COMPARE(finished.size(), 1);
    QCOMPARE(run.outcome().failures.size(), 1);
    QVERIFY(run.outcome().written.isEmpty());
    // The folder check happens before any engine job is started.
    QVERIFY(rig.engine.callsOf(FakeSpeechCall::StartFileJob).isEmpty());
}

// Factory that hands a new test object to the caller, who takes ownership of it.
QObject *createGenerationRunTest()
{
    return new GenerationRunTest;
}

#include "tst_generationrun.moc"

/*
 * Tests the SpeechFileJob base class through ManualJob, which exposes the protected note and fail
 * calls so each test plays the work's part by hand. It checks that pieceWritten and progress
 * follow the notes in order and that finished is emitted only once. A cancel made before the end
 * overrides the work's own result and removes the file, while a cancel made after the end changes
 * nothing.
 */
#include "core/reading/speech/SpeechFileJob.h"
#include "fakes/TestFiles.h"

#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace vellora;
using namespace vellora::test;

namespace {

// A job whose work the test plays by hand.
class ManualJob final : public SpeechFileJob {
public:
    ManualJob(const QString &path, int pieces) : SpeechFileJob(path, pieces) {}
    using SpeechFileJob::failSoon;
    using SpeechFileJob::noteFinished;
    using SpeechFileJob::notePieceWritten;
    int cancelsRequested = 0;

private:
    // Counting calls lets the tests check that the base forwards at most one cancel, and none once
    // the job has ended.
    void requestCancel() override { ++cancelsRequested; }
};

} // namespace

class TestSpeechFileJob : public QObject {
    Q_OBJECT
private slots:
    void reportsPiecesAndProgressInOrder();
    void cancelBeforeTheWorkHasToldItsEnd_data();
    void cancelBeforeTheWorkHasToldItsEnd();
    void cancelAfterTheEndChangesNothing();
    void cancelledFileGoesButTheLinkToItStays();
    void failSoonWaitsForTheEventLoop();
};

void TestSpeechFileJob::reportsPiecesAndProgressInOrder()
{
    ManualJob job(QStringLiteral("x.wav"), 2);
    QSignalSpy written(&job, &SpeechFileJob::pieceWritten);
    QSignalSpy progress(&job, &SpeechFileJob::progress);
    QSignalSpy finished(&job, &SpeechFileJob::finished);
    // The two notes give the pieces offsets 0 and 700.
    job.notePieceWritten(0);
    job.notePieceWritten(700);
    job.noteFinished(true, QString());
    job.noteFinished(false, QStringLiteral("again")); // told once only
    // The second pieceWritten gives index 1 and offset 700, and progress reports 2 of 2 pieces
    // done.
    QCOMPARE(written.at(1), (QList<QVariant>{1, qint64(700)}));
    QCOMPARE(progress.at(1), (QList<QVariant>{2, 2}));
    QCOMPARE(finished.size(), 1);
    QVERIFY(job.succeeded());
    QCOMPARE(job.pieceOffsets(), (QList<qint64>{0, 700}));
    // After a successful end, waitForFinished returns true.
    QVERIFY(job.waitForFinished());
}

void TestSpeechFileJob::cancelBeforeTheWorkHasToldItsEnd_data()
{
    QTest::addColumn<bool>("workSucceeded");
    QTest::newRow("the work had written the whole file") << true;
    QTest::newRow("the work gave up") << false;
}

void TestSpeechFileJob::cancelBeforeTheWorkHasToldItsEnd()
{
    QFETCH(bool, workSucceeded);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("x.wav"));
    ManualJob job(path, 1);
    QSignalSpy finished(&job, &SpeechFileJob::finished);
    // In the success row a finished file exists at the path, which shows that a cancel removes
    // even completed output.
    if (workSucceeded)
        QVERIFY(writeFileBytes(path, {}));
    job.cancel();
    // A repeated cancel is not forwarded again.
    job.cancel();
    QCOMPARE(job.cancelsRequested, 1);
    // The work's own result and message are ignored: finished reports false with cancelledError.
    job.noteFinished(workSucceeded, QStringLiteral("disk full"));
    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished.first(), (QList<QVariant>{false, SpeechFileJob::cancelledError()}));
    QVERIFY(!QFile::exists(path));
}

void TestSpeechFileJob::cancelAfterTheEndChangesNothing()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("x.wav"));
    QVERIFY(writeFileBytes(path, {}));
    ManualJob job(path, 1);
    job.noteFinished(true, QString());
    // After the end, cancel is not forwarded, and both the success and the file remain.
    job.cancel();
    QCOMPARE(job.cancelsRequested, 0);
    QVERIFY(job.succeeded());
    QVERIFY(QFile::exists(path));
}

void TestSpeechFileJob::cancelledFileGoesButTheLinkToItStays()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("real.wav"));
    const QString link = dir.filePath(QStringLiteral("link.wav"));
    // The link is made before its target exists; the job is given the link path.
    QVERIFY(QFile::link(file, link));
    ManualJob job(link, 1);
    // The content is written through the real file's path.
    QVERIFY(writeFileBytes(file, "written through the link"));
    job.cancel();
    job.noteFinished(true, QString());
    QVERIFY(!job.succeeded());
    // Cancelling deletes the file the link points to but keeps the link itself.
    QVERIFY(!QFileInfo::exists(file));
    QVERIFY(QFileInfo(link).isSymLink());
}

void TestSpeechFileJob::failSoonWaitsForTheEventLoop()
{
    ManualJob job(QStringLiteral("x.wav"), 3);
    // failSoon does not finish the job at once; waitForFinished then returns false with the given
    // message as the error.
    job.failSoon(QStringLiteral("no engine"));
    QVERIFY(!job.isFinished()); // the caller can still connect
    QVERIFY(!job.waitForFinished());
    QCOMPARE(job.errorString(), QStringLiteral("no engine"));
}

QObject *createSpeechFileJobTest() { return new TestSpeechFileJob; }
#include "tst_speechfilejob.moc"

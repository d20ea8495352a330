/*
 * Exercises SpeechWaveWriter, which writes 16-bit mono samples to a WAV file through open, write
 * and finish, with discard to give the file up. The tests read back the header field by field.
 * They force disk-full, file-size-limit and size-cap failures through FailingDisk, setrlimit and a
 * small data cap. They then check that the file already at the path survives byte for byte, with
 * nothing left beside it. Further tests confirm that only regular files are opened and that the
 * largest allowed data size still fits the 32-bit size fields.
 */
#include "core/reading/speech/SpeechWaveWriter.h"
#include "fakes/FailingDisk.h"
#include "fakes/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

using namespace vellora;
using namespace vellora::test;

class TestSpeechWaveWriter : public QObject {
    Q_OBJECT
private slots:
    void writesEighteenByteFormatChunk();
    void failsOnUnwritablePath();
    void failedWriteKeepsWhatWasAtThePath_data();
    void failedWriteKeepsWhatWasAtThePath();
    void onlyRegularFilesAreWritten_data();
    void onlyRegularFilesAreWritten();
    void sizesNeverWrap();
};

namespace {

// Lists every file in dir, hidden and system ones included and sorted by name, so any leftover
// temporary file shows up in the comparisons.
QStringList filesIn(const QString &dir)
{
    return QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

} // namespace

void TestSpeechWaveWriter::writesEighteenByteFormatChunk()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.wav"));
    SpeechWaveWriter writer;
    QVERIFY(writer.open(path));
    const qint16 samples[] = {0, 1000, -1000, 32767, -32768};
    QVERIFY(writer.write(samples, 5));
    QVERIFY(writer.write(samples, 2));
    QVERIFY(writer.finish());

    const QByteArray bytes = readFileBytes(path);
    // Seven samples of 2 bytes give 14 data bytes after a 46-byte header: 12 bytes of RIFF/WAVE
    // tags, 26 for the format chunk with its 18-byte body, and 8 for the data chunk header.
    QCOMPARE(bytes.size(), 46 + 14);
    const auto u32 = [&](int offset) { return qFromLittleEndian<quint32>(bytes.constData() + offset); };
    const auto u16 = [&](int offset) { return qFromLittleEndian<quint16>(bytes.constData() + offset); };
    QCOMPARE(bytes.left(4), QByteArray("RIFF"));
    // The RIFF size counts everything after its own first 8 bytes: 60 - 8 = 52.
    QCOMPARE(u32(4), quint32(bytes.size() - 8));
    QCOMPARE(bytes.mid(8, 8), QByteArray("WAVEfmt "));
    QCOMPARE(u32(16), 18u);
    QCOMPARE(u16(20), quint16(1));
    QCOMPARE(u16(22), quint16(1));
    QCOMPARE(u32(24), 22050u);
    // Byte rate is 22050 frames per second times a 2-byte frame, which matches the block align of
    // 2 checked next.
    QCOMPARE(u32(28), 44100u);
    QCOMPARE(u16(32), quint16(2));
    QCOMPARE(u16(34), quint16(16));
    // The zero extension-size field ends the 18-byte format body, which is why the header is 46
    // bytes and not 44.
    QCOMPARE(u16(36), quint16(0));
    QCOMPARE(bytes.mid(38, 4), QByteArray("data")); // bytes 39-42 counted from 1
    QCOMPARE(u32(42), 14u);
    // The fourth sample of the first write, 32767, starts 6 bytes into the data.
    QCOMPARE(qFromLittleEndian<qint16>(bytes.constData() + 46 + 6), qint16(32767));
    // header(n) must rebuild exactly the bytes the writer put before 14 bytes of data.
    QCOMPARE(SpeechWaveWriter::header(14), bytes.left(46));
}

void TestSpeechWaveWriter::failsOnUnwritablePath()
{
    SpeechWaveWriter writer;
    QVERIFY(!writer.open(QStringLiteral("/nonexistent-dir/x.wav")));
    const qint16 sample = 1;
    // After a failed open, write and finish both refuse as well.
    QVERIFY(!writer.write(&sample, 1));
    QVERIFY(!writer.finish());
}

void TestSpeechWaveWriter::failedWriteKeepsWhatWasAtThePath_data()
{
    QTest::addColumn<QString>("failure");
    QTest::addColumn<QString>("error");
    // Each row names the way the write fails and the error text the writer must then report; for
    // the disk and rlimit rows it is the system text for that errno.
    QTest::newRow("disk full") << QStringLiteral("disk") << qt_error_string(ENOSPC);
    QTest::newRow("file-size limit of the process") << QStringLiteral("rlimit") << qt_error_string(EFBIG);
    QTest::newRow("past the WAV size limit") << QStringLiteral("size")
                                             << QStringLiteral("the speech is too long for one WAV file (its sizes count at most 4 GiB)");
}

void TestSpeechWaveWriter::failedWriteKeepsWhatWasAtThePath()
{
    QFETCH(QString, failure);
    QFETCH(QString, error);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.wav"));
    // The path already holds unrelated content that every failure must leave untouched.
    QVERIFY(writeFileBytes(path, "the user's own file"));
    // Each lets in the header and 100 samples, and no more.
    FailingDisk disk(failure == QLatin1String("disk") ? FailingDisk::Write : FailingDisk::Nothing, ENOSPC,
                     SpeechWaveWriter::HeaderSize + 200);
    // In the size row the data cap is 200 bytes, exactly the 100 samples written below, so the
    // very next sample is over it; the other rows keep the real cap.
    SpeechWaveWriter writer(disk, failure == QLatin1String("size") ? 200 : SpeechWaveWriter::MaxDataBytes);
    QVERIFY(writer.open(path));
    const std::vector<qint16> samples(100, 1000);
    QVERIFY(writer.write(samples.data(), 100));

    // A disk failure shows at the end of a block at the latest.
    const auto writeUntilRefused = [&] {
        // BlockBytes / 2 two-byte samples fill one block, and the loop writes one sample more than
        // that.
        for (qsizetype i = 0; i <= SpeechWaveWriter::BlockBytes / 2; ++i)
            if (!writer.write(samples.data(), 1))
                return false;
        return true;
    };
    bool written = true;
    if (failure == QLatin1String("rlimit")) {
        rlimit old{};
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &old), 0);
        // With SIGXFSZ ignored, a write past the limit fails with EFBIG instead of the signal
        // ending the test process.
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = old;
        // The process may then write only the header and 100 samples to any file, the same point
        // at which FailingDisk cuts off.
        small.rlim_cur = SpeechWaveWriter::HeaderSize + 200;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
        written = writeUntilRefused();
        // The old limit and SIGXFSZ handling are restored right after the writes, before the
        // checks below run.
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, oldHandler);
    } else if (failure == QLatin1String("size")) {
        written = writer.write(samples.data(), 1); // the size is known at once
    } else {
        written = writeUntilRefused();
    }
    QVERIFY(!written);
    QCOMPARE(writer.errorString(), error);
    QVERIFY(!writer.write(samples.data(), 1)); // nothing more goes in
    // A failed writer stays open until discard, and finish still refuses to produce a file.
    QVERIFY(writer.isOpen());
    QVERIFY(!writer.finish());
    writer.discard();
    QCOMPARE(readFileBytes(path), QByteArray("the user's own file"));
    // Only the original out.wav may remain, with no temporary file beside it.
    QCOMPARE(filesIn(dir.path()), QStringList{QStringLiteral("out.wav")});
}

void TestSpeechWaveWriter::onlyRegularFilesAreWritten_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("null device") << QStringLiteral("device");
    QTest::newRow("named pipe") << QStringLiteral("pipe");
    QTest::newRow("folder") << QStringLiteral("folder");
}

void TestSpeechWaveWriter::onlyRegularFilesAreWritten()
{
    QFETCH(QString, kind);
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("target"));
    // Each kind sets the file type that lstat must still report after the refused open, showing
    // the entry was neither replaced nor removed.
    mode_t type = S_IFDIR;
    if (kind == QLatin1String("device")) {
        type = S_IFCHR;
        // Root could remove the system's /dev/null: it gets a null device of its own.
        if (::geteuid() != 0)
            path = QStringLiteral("/dev/null");
        else
            QCOMPARE(::mknod(QFile::encodeName(path).constData(), S_IFCHR | 0666, makedev(1, 3)), 0);
    } else if (kind == QLatin1String("pipe")) {
        type = S_IFIFO;
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else {
        QVERIFY(QDir().mkdir(path));
    }
    SpeechWaveWriter writer;
    QVERIFY(!writer.open(path));
    QVERIFY2(writer.errorString().contains(QStringLiteral("not a regular file")), qPrintable(writer.errorString()));
    QVERIFY(!writer.isOpen());
    writer.discard();
    QVERIFY(!writer.finish());
    struct stat status {};
    QCOMPARE(::lstat(QFile::encodeName(path).constData(), &status), 0);
    QCOMPARE(status.st_mode & S_IFMT, type);
    // For /dev/null the temporary directory must stay empty; otherwise only the target itself may
    // be in it.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).size(),
             path.startsWith(dir.path()) ? 1 : 0);
}

void TestSpeechWaveWriter::sizesNeverWrap()
{
    // The largest file the writer lets through still has sizes that fit.
    const QByteArray head = SpeechWaveWriter::header(quint32(SpeechWaveWriter::MaxDataBytes));
    // The RIFF size is the data plus 38, the header bytes after the first 8 (46 - 8); at
    // MaxDataBytes it must still read back exactly.
    QCOMPARE(qint64(qFromLittleEndian<quint32>(head.constData() + 4)), SpeechWaveWriter::MaxDataBytes + 38);
    QCOMPARE(qint64(qFromLittleEndian<quint32>(head.constData() + 42)), SpeechWaveWriter::MaxDataBytes);
    // Two more data bytes would push the RIFF size past 0xFFFFFFFF, and an even cap keeps whole
    // 2-byte samples.
    QVERIFY(SpeechWaveWriter::MaxDataBytes + 2 + 38 > qint64(0xFFFFFFFFu)); // one sample more would wrap
    QCOMPARE(SpeechWaveWriter::MaxDataBytes % 2, 0);

    // A file that reaches the limit exactly is whole; one sample more is refused.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.wav"));
    DiskOperations disk;
    // A data cap of 8 bytes allows exactly 4 samples.
    SpeechWaveWriter writer(disk, 8);
    QVERIFY(writer.open(path));
    const qint16 samples[] = {1, 2, 3, 4, 5};
    QVERIFY(writer.write(samples, 4));
    QVERIFY(writer.finish());
    QCOMPARE(readFileBytes(path).size(), 46 + 8);
    // Reopening the finished file and then overflowing the cap must fail without harming the
    // 54-byte file already written.
    QVERIFY(writer.open(path));
    // Five samples are 10 bytes, over the 8-byte cap, so the whole write is refused.
    QVERIFY(!writer.write(samples, 5));
    QVERIFY(!writer.finish());
    QCOMPARE(readFileBytes(path).size(), 46 + 8); // the finished one stays
    QCOMPARE(filesIn(dir.path()), QStringList{QStringLiteral("a.wav")});
}

QObject *createSpeechWaveWriterTest() { return new TestSpeechWaveWriter; }
#include "tst_speechwavewriter.moc"

#include "core/audio/recording/RecordingSaver.h"
#include "fakes/FailingDisk.h"
#include "fakes/FakeMp3Encoder.h"
#include "fakes/FakeRecorder.h"
#include "fakes/TestFiles.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QtEndian>

using namespace vellora;
using namespace vellora::test;

namespace {

const RecordingFormat Stereo8000{2, 8000, 16};

// The canonical header, put together field by field as the format describes it.
QByteArray canonicalHeader(const RecordingFormat &format, quint32 dataBytes)
{
    QByteArray out;
    const auto u32 = [&](quint32 value) {
        char bytes[4];
        qToLittleEndian(value, bytes);
        out.append(bytes, 4);
    };
    const auto u16 = [&](quint16 value) {
        char bytes[2];
        qToLittleEndian(value, bytes);
        out.append(bytes, 2);
    };
    const quint16 align = quint16(format.channels * format.bitsPerSample / 8);
    out.append("RIFF");
    u32(dataBytes + 36);
    out.append("WAVE");
    out.append("fmt ");
    u32(16);
    u16(1);
    u16(quint16(format.channels));
    u32(quint32(format.sampleRate));
    u32(quint32(format.sampleRate) * align);
    u16(align);
    u16(quint16(format.bitsPerSample));
    out.append("data");
    u32(dataBytes);
    return out;
}

// A folder of segment files and the outputs saved from it.
struct Rig {
    QTemporaryDir dir;
    QString segments = dir.filePath(QStringLiteral("录音"));
    QString out = dir.filePath(QStringLiteral("out"));
    QHash<int, QByteArray> data; // of each segment written

    Rig()
    {
        QDir().mkpath(segments);
        QDir().mkpath(out);
    }
    bool writeSegment(int number, qint64 bytes, const RecordingFormat &format = Stereo8000)
    {
        data[number] = recordedBytes(bytes, number + 1);
        return writeSegmentFile(segments + u'/' + QString::number(number) + QStringLiteral(".wav"), format,
                                data[number]);
    }
    QString output(const QString &name) const { return out + u'/' + name; }
    // The expected bytes of a file joined from these segments.
    QByteArray joined(const QList<int> &numbers, const RecordingFormat &format = Stereo8000) const
    {
        QByteArray samples;
        for (int number : numbers)
            samples += data.value(number);
        return canonicalHeader(format, quint32(samples.size())) + samples;
    }
    QStringList outputs() const
    {
        return QDir(out).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    }
};

struct Captions {
    QStringList seen;
    explicit Captions(RecordingSaver &saver)
    {
        QObject::connect(&saver, &RecordingSaver::captionChanged, [this](const QString &caption) { seen << caption; });
    }
};

// "X1.wav=1,2,0": the file and the segments it is joined from.
QPair<QString, QList<int>> expectedFile(const QString &text)
{
    const QStringList sides = text.split(u'=');
    QList<int> numbers;
    for (const QString &number : sides.at(1).split(u',', Qt::SkipEmptyParts))
        numbers << number.toInt();
    return {sides.at(0), numbers};
}

const QStringList DoneCaptions{RecordingSaver::savingCaption(), RecordingSaver::doneCaption()};
const QStringList FailedCaptions{RecordingSaver::savingCaption(), RecordingSaver::failedCaption()};

} // namespace

class RecordingSaverTest : public QObject {
    Q_OBJECT

private slots:
    void join_data()
    {
        QTest::addColumn<int>("segmentCount");
        QTest::addColumn<QList<int>>("files");      // segment files there, each of 400 bytes
        QTest::addColumn<qint64>("splitBytes");
        QTest::addColumn<QString>("output");
        QTest::addColumn<QStringList>("expected");  // file=segments, in the order written
        QTest::addColumn<bool>("failed");

        const qint64 big = 524'288'000;
        QTest::newRow("rest only") << 0 << QList<int>{0} << big << "X.wav" << QStringList{"X.wav=0"} << false;
        QTest::newRow("one segment and the rest")
            << 1 << QList<int>{1, 0} << big << "X.wav" << QStringList{"X.wav=1,0"} << false;
        QTest::newRow("several segments")
            << 3 << QList<int>{1, 2, 3, 0} << big << "X.wav" << QStringList{"X.wav=1,2,3,0"} << false;
        QTest::newRow("no rest: a failed stop")
            << 2 << QList<int>{1, 2} << big << "X.wav" << QStringList{"X.wav=1,2"} << false;
        QTest::newRow("a missing segment ends the join and is told")
            << 3 << QList<int>{1, 3, 0} << big << "X.wav" << QStringList{"X.wav=1"} << true;
        QTest::newRow("the first segment missing")
            << 2 << QList<int>{2, 0} << big << "X.wav" << QStringList{} << true;
        QTest::newRow("segments left over from before are not joined")
            << 1 << QList<int>{1, 2, 0} << big << "X.wav" << QStringList{"X.wav=1,0"} << false;
        QTest::newRow("nothing recorded") << 0 << QList<int>{} << big << "X.wav" << QStringList{} << false;
        // 400 + 400 passes 500 after the second file; 400 + 400 passes it again.
        QTest::newRow("split after the file that passes the limit")
            << 4 << QList<int>{1, 2, 3, 4, 0} << qint64(500) << "X.wav"
            << QStringList{"X1.wav=1,2", "X2.wav=3,4", "X3.wav=0"} << false;
        QTest::newRow("exactly the limit is no split")
            << 1 << QList<int>{1, 0} << qint64(800) << "X.wav" << QStringList{"X.wav=1,0"} << false;
        QTest::newRow("nothing left after the last part")
            << 1 << QList<int>{1, 0} << qint64(500) << "X.wav" << QStringList{"X1.wav=1,0"} << false;
        QTest::newRow("each file a part") << 2 << QList<int>{1, 2, 0} << qint64(0) << "X.wav"
                                          << QStringList{"X1.wav=1", "X2.wav=2", "X3.wav=0"} << false;
        QTest::newRow("name without extension keeps all of it")
            << 0 << QList<int>{0} << big << "录音" << QStringList{"录音.wav=0"} << false;
        QTest::newRow("upper-case extension") << 0 << QList<int>{0} << big << "X.WAV" << QStringList{"X.wav=0"}
                                              << false;
    }
    void join()
    {
        QFETCH(int, segmentCount);
        QFETCH(QList<int>, files);
        QFETCH(qint64, splitBytes);
        QFETCH(QString, output);
        QFETCH(QStringList, expected);
        QFETCH(bool, failed);
        Rig rig;
        for (int number : files)
            QVERIFY(rig.writeSegment(number, 400));
        FakeMp3Encoder encoder;
        RecordingSaver saver(encoder);
        Captions captions(saver);

        const RecordingSaveOutcome outcome =
            saver.save({rig.segments, segmentCount, rig.output(output), splitBytes});

        QStringList names;
        for (const QString &file : expected) {
            const auto [name, numbers] = expectedFile(file);
            names << name;
            QCOMPARE(readFileBytes(rig.output(name)).toHex(), rig.joined(numbers).toHex());
        }
        QStringList sorted = names;
        sorted.sort();
        QCOMPARE(rig.outputs(), sorted);
        QStringList written;
        for (const QString &name : names)
            written << rig.output(name);
        QCOMPARE(outcome.written, written);
        QCOMPARE(outcome.failures.isEmpty(), !failed);
        QCOMPARE(captions.seen, failed ? FailedCaptions : DoneCaptions);
        QVERIFY(encoder.encodedFiles.isEmpty());
    }

    // The header is written in the segments' format.
    void formatOfTheSegments_data()
    {
        QTest::addColumn<int>("channels");
        QTest::addColumn<int>("rate");
        QTest::addColumn<int>("bits");
        QTest::newRow("mono 8000 8 bits") << 1 << 8000 << 8;
        QTest::newRow("stereo 44100 16 bits") << 2 << 44100 << 16;
        QTest::newRow("mono 11025 16 bits") << 1 << 11025 << 16;
    }
    void formatOfTheSegments()
    {
        QFETCH(int, channels);
        QFETCH(int, rate);
        QFETCH(int, bits);
        const RecordingFormat format{channels, rate, bits};
        Rig rig;
        QVERIFY(rig.writeSegment(1, 300, format));
        QVERIFY(rig.writeSegment(0, 100, format));
        FakeMp3Encoder encoder;
        RecordingSaver saver(encoder);
        QVERIFY(saver.save({rig.segments, 1, rig.output(QStringLiteral("X.wav"))}).succeeded());
        QCOMPARE(readFileBytes(rig.output(QStringLiteral("X.wav"))).toHex(), rig.joined({1, 0}, format).toHex());
    }

    // Samples of another format, or a file that is no WAV, would be joined as noise.
    void unusableSegmentEndsTheJoin_data()
    {
        QTest::addColumn<bool>("otherFormat");
        QTest::newRow("another format") << true;
        QTest::newRow("not a WAV") << false;
    }
    void unusableSegmentEndsTheJoin()
    {
        QFETCH(bool, otherFormat);
        Rig rig;
        QVERIFY(rig.writeSegment(1, 400));
        if (otherFormat)
            QVERIFY(rig.writeSegment(2, 400, RecordingFormat{1, 8000, 16}));
        else
            QVERIFY(writeFileBytes(rig.segments + QStringLiteral("/2.wav"), QByteArray(100, 'z')));
        QVERIFY(rig.writeSegment(0, 400));
        FakeMp3Encoder encoder;
        RecordingSaver saver(encoder);
        const RecordingSaveOutcome outcome = saver.save({rig.segments, 2, rig.output(QStringLiteral("X.wav"))});
        QCOMPARE(readFileBytes(rig.output(QStringLiteral("X.wav"))), rig.joined({1}));
        QCOMPARE(outcome.failures.size(), 1);
        QVERIFY(outcome.failures.first().contains(QStringLiteral("2.wav")));
    }

    void mp3_data()
    {
        QTest::addColumn<int>("failure");           // FakeMp3Encoder::Failure
        QTest::addColumn<int>("tinyBytes");         // -1: a real "MP3"
        QTest::addColumn<int>("segmentCount");
        QTest::addColumn<qint64>("splitBytes");
        QTest::addColumn<QStringList>("expected");  // files left, in the order written
        QTest::addColumn<bool>("failed");

        const int none = int(FakeMp3Encoder::Failure::None);
        const qint64 big = 524'288'000;
        QTest::newRow("converted, the WAV removed")
            << none << -1 << 1 << big << QStringList{"X.mp3=1,0"} << false;
        QTest::newRow("each part converted")
            << none << -1 << 2 << qint64(500) << QStringList{"X1.mp3=1,2", "X2.mp3=0"} << false;
        QTest::newRow("encoder fails: the WAV stays")
            << int(FakeMp3Encoder::Failure::AtStart) << -1 << 1 << big << QStringList{"X.wav=1,0"} << true;
        QTest::newRow("MP3 of 10 bytes: the WAV stays") << none << 10 << 1 << big << QStringList{"X.wav=1,0"}
                                                        << true;
        QTest::newRow("MP3 of 11 bytes is enough") << none << 11 << 1 << big << QStringList{"X.mp3="} << false;
    }
    void mp3()
    {
        QFETCH(int, failure);
        QFETCH(int, tinyBytes);
        QFETCH(int, segmentCount);
        QFETCH(qint64, splitBytes);
        QFETCH(QStringList, expected);
        QFETCH(bool, failed);
        Rig rig;
        QVERIFY(rig.writeSegment(1, 400));
        QVERIFY(rig.writeSegment(2, 400));
        QVERIFY(rig.writeSegment(0, 200));
        FakeMp3Encoder encoder;
        encoder.failure = FakeMp3Encoder::Failure(failure);
        encoder.tinyOutputBytes = tinyBytes;
        RecordingSaver saver(encoder);
        Captions captions(saver);
        const RecordingSaveOutcome outcome =
            saver.save({rig.segments, segmentCount, rig.output(QStringLiteral("X.mp3")), splitBytes});

        QStringList names;
        for (const QString &file : expected) {
            const auto [name, numbers] = expectedFile(file);
            names << name;
            const QByteArray bytes = readFileBytes(rig.output(name));
            if (name.endsWith(QStringLiteral(".wav")))
                QCOMPARE(bytes.toHex(), rig.joined(numbers).toHex());
            else if (tinyBytes < 0)
                QCOMPARE(bytes.toHex(), (QByteArray("MP3:") + rig.joined(numbers)).toHex());
            else
                QCOMPARE(bytes.size(), tinyBytes);
        }
        QStringList sorted = names;
        sorted.sort();
        QCOMPARE(rig.outputs(), sorted);
        QStringList written;
        for (const QString &name : names)
            written << rig.output(name);
        QCOMPARE(outcome.written, written);
        QCOMPARE(outcome.failures.isEmpty(), !failed);
        if (failed)
            QVERIFY(outcome.failures.first().contains(rig.output(QStringLiteral("X.wav"))));
        QCOMPARE(captions.seen, QStringList({RecordingSaver::savingCaption(), RecordingSaver::convertingCaption(),
                                             failed ? RecordingSaver::failedCaption()
                                                    : RecordingSaver::doneCaption()}));
    }

    // The WAV an MP3 is made from is removed afterwards: a file of the user's with its
    // name must not be overwritten and then removed with it.
    void mp3SparesAWavThatWasThere()
    {
        Rig rig;
        QVERIFY(rig.writeSegment(0, 400));
        QVERIFY(writeFileBytes(rig.output(QStringLiteral("X.wav")), "the user's own"));
        FakeMp3Encoder encoder;
        RecordingSaver saver(encoder);
        const RecordingSaveOutcome outcome = saver.save({rig.segments, 0, rig.output(QStringLiteral("X.mp3"))});
        QVERIFY(outcome.succeeded());
        QCOMPARE(encoder.encodedFiles, QStringList{rig.output(QStringLiteral("X (1).wav"))});
        QCOMPARE(readFileBytes(rig.output(QStringLiteral("X.wav"))), QByteArray("the user's own"));
        QCOMPARE(readFileBytes(rig.output(QStringLiteral("X.mp3"))), QByteArray("MP3:") + rig.joined({0}));
        QCOMPARE(rig.outputs(), QStringList({QStringLiteral("X.mp3"), QStringLiteral("X.wav")}));
    }

    // A full disk while writing the second part: the first part stays whole, nothing
    // of the second is left, and the end is a failure, never "完毕".
    void fullDisk_data()
    {
        QTest::addColumn<QString>("output");
        QTest::newRow("wav") << QStringLiteral("X.wav");
        QTest::newRow("mp3") << QStringLiteral("X.mp3");
    }
    void fullDisk()
    {
        QFETCH(QString, output);
        Rig rig;
        QVERIFY(rig.writeSegment(1, 400));
        QVERIFY(rig.writeSegment(2, 400));
        QVERIFY(rig.writeSegment(0, 400));
        // Room for the first part and half of the second.
        FailingDisk disk(FailingDisk::Write, ENOSPC, 44 + 800 + 200);
        FakeMp3Encoder encoder;
        RecordingSaver saver(encoder, disk);
        Captions captions(saver);
        const RecordingSaveOutcome outcome = saver.save({rig.segments, 2, rig.output(output), 500});

        QCOMPARE(rig.outputs(), QStringList{QStringLiteral("X1.wav")});
        QCOMPARE(readFileBytes(rig.output(QStringLiteral("X1.wav"))), rig.joined({1, 2}));
        QCOMPARE(outcome.written, QStringList{rig.output(QStringLiteral("X1.wav"))});
        QCOMPARE(outcome.failures.size(), 1);
        QVERIFY(outcome.failures.first().contains(QStringLiteral("X2.wav")));
        QCOMPARE(captions.seen, FailedCaptions);
        QVERIFY(encoder.encodedFiles.isEmpty());
    }

    void outputFolderMissing()
    {
        Rig rig;
        QVERIFY(rig.writeSegment(0, 400));
        FakeMp3Encoder encoder;
        RecordingSaver saver(encoder);
        Captions captions(saver);
        const RecordingSaveOutcome outcome =
            saver.save({rig.segments, 0, rig.dir.filePath(QStringLiteral("gone/X.wav"))});
        QVERIFY(outcome.written.isEmpty());
        QCOMPARE(outcome.failures.size(), 1);
        QCOMPARE(captions.seen, FailedCaptions);
    }

    // On its worker, the captions and the end arrive on the saver's own thread.
    void startRunsOnAWorker()
    {
        Rig rig;
        QVERIFY(rig.writeSegment(1, 4000));
        QVERIFY(rig.writeSegment(0, 400));
        FakeMp3Encoder encoder;
        RecordingSaver saver(encoder);
        QStringList captions;
        QList<bool> onOwnThread;
        connect(&saver, &RecordingSaver::captionChanged, this, [&](const QString &caption) {
            captions << caption;
            onOwnThread << (QThread::currentThread() == saver.thread());
        });
        QSignalSpy finished(&saver, &RecordingSaver::finished);

        QVERIFY(saver.start({rig.segments, 1, rig.output(QStringLiteral("X.mp3"))}));
        QVERIFY(saver.isRunning());
        QVERIFY(!saver.start({rig.segments, 1, rig.output(QStringLiteral("Y.wav"))}));
        QVERIFY(finished.wait(10000));

        QVERIFY(!saver.isRunning());
        const auto outcome = finished.first().first().value<RecordingSaveOutcome>();
        QVERIFY(outcome.succeeded());
        QCOMPARE(outcome.written, QStringList{rig.output(QStringLiteral("X.mp3"))});
        QCOMPARE(captions, QStringList({RecordingSaver::savingCaption(), RecordingSaver::convertingCaption(),
                                        RecordingSaver::doneCaption()}));
        QVERIFY(!onOwnThread.contains(false));
        QCOMPARE(readFileBytes(rig.output(QStringLiteral("X.mp3"))), QByteArray("MP3:") + rig.joined({1, 0}));
        // A second saving once the first is over.
        QVERIFY(saver.start({rig.segments, 1, rig.output(QStringLiteral("Y.wav"))}));
        QVERIFY(finished.wait(10000));
        QCOMPARE(readFileBytes(rig.output(QStringLiteral("Y.wav"))), rig.joined({1, 0}));
    }

    // Going away while saving waits for the worker; whatever it was writing is either
    // complete or gone, never a cut-off file or a temporary.
    void destroyedWhileSaving()
    {
        Rig rig;
        QVERIFY(rig.writeSegment(1, 3 * RecordingSaver::CopyBlockBytes));
        QVERIFY(rig.writeSegment(0, 400));
        FakeMp3Encoder encoder;
        {
            RecordingSaver saver(encoder);
            QVERIFY(saver.start({rig.segments, 1, rig.output(QStringLiteral("X.wav"))}));
        }
        const QStringList left = rig.outputs();
        QVERIFY2(left.isEmpty() || left == QStringList{QStringLiteral("X.wav")}, qPrintable(left.join(u' ')));
        if (!left.isEmpty())
            QCOMPARE(readFileBytes(rig.output(QStringLiteral("X.wav"))), rig.joined({1, 0}));
    }
};

QObject *createRecordingSaverTest()
{
    return new RecordingSaverTest;
}

#include "tst_recordingsaver.moc"

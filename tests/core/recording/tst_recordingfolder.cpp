#include "core/audio/recording/RecordingFolder.h"
#include "core/common/AtomicFile.h"
#include "fakes/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace vellora;
using namespace vellora::test;

class RecordingFolderTest : public QObject {
    Q_OBJECT

private slots:
    void paths()
    {
        const RecordingFolder folder(QStringLiteral("/data/Velloraini"));
        QCOMPARE(folder.path(), QStringLiteral("/data/Velloraini/录音"));
        QCOMPARE(folder.segmentPath(0), QStringLiteral("/data/Velloraini/录音/0.wav"));
        QCOMPARE(folder.segmentPath(12), QStringLiteral("/data/Velloraini/录音/12.wav"));
    }

    void segmentNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("segment");
        QTest::newRow("rest") << QStringLiteral("0.wav") << true;
        QTest::newRow("two digits") << QStringLiteral("12.wav") << true;
        QTest::newRow("letter in front") << QStringLiteral("a1.wav") << false;
        QTest::newRow("other extension") << QStringLiteral("1.mp3") << false;
        QTest::newRow("upper case") << QStringLiteral("1.WAV") << false;
        QTest::newRow("something after") << QStringLiteral("1.wav.bak") << false;
        QTest::newRow("no digits") << QStringLiteral(".wav") << false;
        QTest::newRow("line break after") << QStringLiteral("1.wav\n") << false;
        QTest::newRow("full-width digit") << QStringLiteral("１.wav") << false;
    }
    void segmentNames()
    {
        QFETCH(QString, name);
        QTEST(RecordingFolder::isSegmentName(name), "segment");
    }

    // Only the program's own segment files (and the temporaries left of them) go; the
    // user's files, folders and what they hold stay, whatever their names.
    void clearRemovesOnlySegments()
    {
        QTemporaryDir data;
        const RecordingFolder folder(data.path());
        QDir dir(folder.path());
        QVERIFY(QDir().mkpath(folder.path()));
        const QStringList ours{QStringLiteral("0.wav"), QStringLiteral("1.wav"), QStringLiteral("12.wav"),
                               QStringLiteral(".3.wav.vellora-tmp-Ab12Cd")};
        const QStringList foreign{QStringLiteral("说明.txt"), QStringLiteral("1.wav.bak"), QStringLiteral("a1.wav"),
                                  QStringLiteral("1.mp3"), QStringLiteral(".x.txt.vellora-tmp-Ab12Cd"),
                                  QStringLiteral("2.wav/1.wav"), QStringLiteral("子文件夹/0.wav")};
        QVERIFY(dir.mkpath(QStringLiteral("2.wav")));
        QVERIFY(dir.mkpath(QStringLiteral("子文件夹")));
        for (const QString &name : ours + foreign)
            QVERIFY(writeFileBytes(dir.filePath(name), "x"));
        // A link named like a segment goes; the file it points to stays.
        QTemporaryDir elsewhere;
        const QString target = elsewhere.filePath(QStringLiteral("keep.wav"));
        QVERIFY(writeFileBytes(target, "keep"));
        QVERIFY(QFile::link(target, dir.filePath(QStringLiteral("5.wav"))));
        // A segment being written now keeps its temporary.
        AtomicFileWriter writing;
        QVERIFY(writing.open(dir.filePath(QStringLiteral("4.wav"))));

        QCOMPARE(folder.clear(), ours.size() + 1);

        for (const QString &name : ours)
            QVERIFY2(!QFileInfo::exists(dir.filePath(name)), qPrintable(name));
        QVERIFY(!QFileInfo(dir.filePath(QStringLiteral("5.wav"))).isSymLink());
        for (const QString &name : foreign)
            QVERIFY2(QFileInfo::exists(dir.filePath(name)), qPrintable(name));
        QCOMPARE(readFileBytes(target), QByteArray("keep"));
        QVERIFY(dir.exists());
        const QStringList left = dir.entryList({QStringLiteral(".4.wav.vellora-tmp-*")}, QDir::Files | QDir::Hidden);
        QCOMPARE(left.size(), 1);
        writing.discard();
    }

    void clearWithoutFolder()
    {
        QTemporaryDir data;
        const RecordingFolder folder(data.path());
        QCOMPARE(folder.clear(), 0);
        QVERIFY(!QFileInfo::exists(folder.path()));
    }
};

QObject *createRecordingFolderTest()
{
    return new RecordingFolderTest;
}

#include "tst_recordingfolder.moc"

/*
 * Tests AtomicFileWriter, which replaces a file through a temporary written next to it and leaves
 * the old file in place when any step fails. Each test ends by listing the folder, hidden entries
 * included, so a temporary left behind after success, failure or discard shows up. Failures are
 * either injected through FailingDisk at the write, sync or rename step, or come from a real tmpfs
 * filled by SmallTmpfs. The static helpers are checked too: isTemporaryName, which recognizes a
 * target's temporary by its name, and removeStaleTemporaries.
 */
#include "core/common/AtomicFile.h"
#include "fakes/FailingDisk.h"
#include "fakes/SmallTmpfs.h"
#include "fakes/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <sys/stat.h>

using namespace vellora;
using namespace vellora::test;

namespace {

// Every name in the folder, hidden ones too.
QStringList namesIn(const QString &dir)
{
    // Hidden and system entries are listed so dot-prefixed temporaries are seen, and sorting by
    // name makes the list comparable with QCOMPARE.
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

class TestAtomicFile : public QObject {
    Q_OBJECT
private slots:
    void writesThePiecesAndKeepsPermissions();
    void failedStepKeepsTheOldFile_data();
    void failedStepKeepsTheOldFile();
    void fullTmpfsKeepsTheOldFile_data();
    void fullTmpfsKeepsTheOldFile();
    void onlyRegularFilesAreReplaced_data();
    void onlyRegularFilesAreReplaced();
    void linkIsFollowedAndKept();
    void streamedWriteWithHeaderFilledInLast();
    void discardLeavesTheTargetAlone();
    void temporaryNames_data();
    void temporaryNames();
    void staleTemporariesGoAndNothingElse();
};

// The empty middle piece adds nothing, giving abcd. Replacing a file set to mode 0640 keeps 0640
// on the new file, and only a.txt is left in the folder.
void TestAtomicFile::writesThePiecesAndKeepsPermissions()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.txt"));
    QVERIFY(AtomicFileWriter::writeFile(path, {"ab", "", "cd"}));
    QCOMPARE(readFileBytes(path), QByteArray("abcd"));

    QCOMPARE(::chmod(QFile::encodeName(path).constData(), 0640), 0);
    const FileWriteResult again = AtomicFileWriter::writeFile(path, {"new"});
    QVERIFY(again.ok);
    QVERIFY(again.error.isEmpty());
    QCOMPARE(readFileBytes(path), QByteArray("new"));
    struct stat status {};
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &status), 0);
    // Masking with 07777 keeps the permission, setuid, setgid and sticky bits and drops the
    // file-type bits.
    QCOMPARE(status.st_mode & 07777, mode_t(0640));
    QCOMPARE(namesIn(dir.path()), QStringList{QStringLiteral("a.txt")});
}

// step is the FailingDisk step that fails, error the errno it reports, and oldFile whether a
// previous file exists. ENOSPC at Sync without an old file checks that no new file appears either.
void TestAtomicFile::failedStepKeepsTheOldFile_data()
{
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("error");
    QTest::addColumn<bool>("oldFile");
    QTest::newRow("disk fills during the write") << int(FailingDisk::Write) << ENOSPC << true;
    QTest::newRow("disk full from the first byte, no old file") << int(FailingDisk::Write) << ENOSPC << false;
    QTest::newRow("sync reports an I/O error") << int(FailingDisk::Sync) << EIO << true;
    QTest::newRow("sync reports a full disk") << int(FailingDisk::Sync) << ENOSPC << false;
    QTest::newRow("rename fails") << int(FailingDisk::Rename) << EXDEV << true;
}

void TestAtomicFile::failedStepKeepsTheOldFile()
{
    QFETCH(int, step);
    QFETCH(int, error);
    QFETCH(bool, oldFile);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ini.ini"));
    if (oldFile)
        QVERIFY(writeFileBytes(path, "old contents"));
    // Room for part of the first piece when the old file is there, none otherwise.
    FailingDisk disk(FailingDisk::Step(step), error, oldFile ? 3 : 0);
    const FileWriteResult result = AtomicFileWriter::writeFile(path, {"new contents", "more"}, disk);
    QVERIFY(!result);
    // The error text is the system's message for the injected errno.
    QCOMPARE(result.error, qt_error_string(error));
    if (oldFile)
        QCOMPARE(readFileBytes(path), QByteArray("old contents"));
    else
        QVERIFY(!QFileInfo::exists(path)); // no empty file left behind
    // Either only the old file or nothing remains, so the temporary is removed on every failing
    // step, rename included.
    QCOMPARE(namesIn(dir.path()), oldFile ? QStringList{QStringLiteral("ini.ini")} : QStringList());
}

void TestAtomicFile::fullTmpfsKeepsTheOldFile_data()
{
    QTest::addColumn<bool>("oldFile");
    QTest::newRow("old file kept") << true;
    QTest::newRow("no file made") << false;
}

// Uses a real, tiny tmpfs and skips with its reason when none can be mounted. After fill, the
// 10000-byte write fails with ENOSPC, and the folder holds only the filler plus the old file if
// there was one.
void TestAtomicFile::fullTmpfsKeepsTheOldFile()
{
    QFETCH(bool, oldFile);
    SmallTmpfs disk;
    if (!disk.isMounted())
        QSKIP(qPrintable(disk.whyNot()));
    const QString path = disk.filePath(QStringLiteral("ini.ini"));
    if (oldFile)
        QVERIFY(writeFileBytes(path, "old contents"));
    QVERIFY(disk.fill());
    const FileWriteResult result = AtomicFileWriter::writeFile(path, {QByteArray(10000, 'n')});
    QVERIFY(!result);
    QCOMPARE(result.error, qt_error_string(ENOSPC));
    if (oldFile)
        QCOMPARE(readFileBytes(path), QByteArray("old contents"));
    QStringList expected{QStringLiteral("filler")};
    if (oldFile)
        expected << QStringLiteral("ini.ini");
    QCOMPARE(namesIn(disk.path()), expected);
}

void TestAtomicFile::onlyRegularFilesAreReplaced_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("folder") << QStringLiteral("folder");
    QTest::newRow("named pipe") << QStringLiteral("pipe");
}

// A folder or a named pipe at the target makes the write fail with an error containing "not a
// regular file". lstat then shows the target still of the same kind, and no temporary is left.
void TestAtomicFile::onlyRegularFilesAreReplaced()
{
    QFETCH(QString, kind);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("target"));
    if (kind == QLatin1String("folder"))
        QVERIFY(QDir().mkdir(path));
    else
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    const FileWriteResult result = AtomicFileWriter::writeFile(path, {"x"});
    QVERIFY(!result);
    QVERIFY2(result.error.contains(QStringLiteral("not a regular file")), qPrintable(result.error));
    struct stat status {};
    QCOMPARE(::lstat(QFile::encodeName(path).constData(), &status), 0);
    QVERIFY(kind == QLatin1String("folder") ? S_ISDIR(status.st_mode) : S_ISFIFO(status.st_mode));
    QCOMPARE(namesIn(dir.path()), QStringList{QStringLiteral("target")});
}

// Writing through a link replaces the file the link points to and leaves the link a link; the real
// folder then holds only ini.ini.
void TestAtomicFile::linkIsFollowedAndKept()
{
    QTemporaryDir dir;
    QVERIFY(QDir().mkdir(dir.filePath(QStringLiteral("real"))));
    const QString file = dir.filePath(QStringLiteral("real/ini.ini"));
    const QString link = dir.filePath(QStringLiteral("link.ini"));
    QVERIFY(writeFileBytes(file, "old"));
    QVERIFY(QFile::link(file, link));
    QVERIFY(AtomicFileWriter::writeFile(link, {"new"}));
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(readFileBytes(file), QByteArray("new"));
    QCOMPARE(namesIn(dir.filePath(QStringLiteral("real"))), QStringList{QStringLiteral("ini.ini")});

    // A dangling link gets the file it names.
    const QString dangling = dir.filePath(QStringLiteral("dangling.ini"));
    QVERIFY(QFile::link(dir.filePath(QStringLiteral("real/made.ini")), dangling));
    QVERIFY(AtomicFileWriter::writeFile(dangling, {"made"}));
    QVERIFY(QFileInfo(dangling).isSymLink());
    QCOMPARE(readFileBytes(dir.filePath(QStringLiteral("real/made.ini"))), QByteArray("made"));
}

// Until commit the target keeps its old bytes. writeAt(0, "head") overwrites the four placeholder
// bytes HHHH in place, and the next write still appends at the end, giving headbody!. commit also
// closes the writer.
void TestAtomicFile::streamedWriteWithHeaderFilledInLast()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.wav"));
    QVERIFY(writeFileBytes(path, "old"));
    AtomicFileWriter writer;
    QVERIFY(writer.open(path));
    QVERIFY(writer.write("HHHH"));
    QVERIFY(writer.write("body"));
    // Nothing of the new file is seen before the commit.
    QCOMPARE(readFileBytes(path), QByteArray("old"));
    QVERIFY(writer.writeAt(0, "head"));
    QVERIFY(writer.write("!")); // still appended
    QVERIFY(writer.commit());
    QVERIFY(!writer.isOpen());
    QCOMPARE(readFileBytes(path), QByteArray("headbody!"));
    QCOMPARE(namesIn(dir.path()), QStringList{QStringLiteral("a.wav")});
}

void TestAtomicFile::discardLeavesTheTargetAlone()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.wav"));
    QVERIFY(writeFileBytes(path, "someone else's file"));
    {
        AtomicFileWriter writer;
        QVERIFY(writer.open(path));
        QVERIFY(writer.write("partial"));
        // Two entries while writing: the target and the temporary.
        QCOMPARE(namesIn(dir.path()).size(), 2);
        writer.discard();
        QVERIFY(!writer.isOpen());
        // After discard there is nothing to commit, so commit fails.
        QVERIFY(!writer.commit());
    }
    {
        // A writer destroyed while open drops its temporary as well.
        AtomicFileWriter writer;
        QVERIFY(writer.open(path));
        QVERIFY(writer.write("partial")); // dropped with the writer
    }
    QCOMPARE(readFileBytes(path), QByteArray("someone else's file"));
    QCOMPARE(namesIn(dir.path()), QStringList{QStringLiteral("out.wav")});
}

// A temporary name is a dot, the target's full name, ".vellora-tmp-" and exactly six letters or
// digits. So a five-character suffix or one with a hyphen is rejected, and ".xini.ini..." is
// rejected because what follows the dot must be exactly ini.ini.
void TestAtomicFile::temporaryNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("temporary");
    QTest::newRow("ours") << QStringLiteral(".ini.ini.vellora-tmp-Ab12Cd") << true;
    QTest::newRow("digits only") << QStringLiteral(".ini.ini.vellora-tmp-000000") << true;
    QTest::newRow("the file itself") << QStringLiteral("ini.ini") << false;
    QTest::newRow("a user's backup") << QStringLiteral("ini.ini.backup") << false;
    QTest::newRow("another file's temporary") << QStringLiteral(".sj.ini.vellora-tmp-Ab12Cd") << false;
    QTest::newRow("a longer name that ends alike") << QStringLiteral(".xini.ini.vellora-tmp-Ab12Cd") << false;
    QTest::newRow("suffix too short") << QStringLiteral(".ini.ini.vellora-tmp-Ab12C") << false;
    QTest::newRow("suffix too long") << QStringLiteral(".ini.ini.vellora-tmp-Ab12Cde") << false;
    QTest::newRow("suffix with other characters") << QStringLiteral(".ini.ini.vellora-tmp-Ab-2Cd") << false;
    QTest::newRow("something appended") << QStringLiteral(".ini.ini.vellora-tmp-Ab12Cd.txt") << false;
}

void TestAtomicFile::temporaryNames()
{
    QFETCH(QString, name);
    QFETCH(bool, temporary);
    QCOMPARE(AtomicFileWriter::isTemporaryName(name, QStringLiteral("ini.ini")), temporary);
}

// Of the matching leftovers, only the two regular files for ini.ini and sj.ini are removed, so the
// call returns 2. The temporary of doc.txt, which is not in names, stays, as do the matching
// folder and the matching link. The link's target outside the folder keeps its contents.
void TestAtomicFile::staleTemporariesGoAndNothingElse()
{
    QTemporaryDir dir;
    QTemporaryDir outside;
    const auto at = [&](const char *name) { return dir.filePath(QString::fromLatin1(name)); };
    // Left by a program killed between write and rename: nobody holds them.
    QVERIFY(writeFileBytes(at(".ini.ini.vellora-tmp-aaaaaa"), "[ini]"));
    QVERIFY(writeFileBytes(at(".sj.ini.vellora-tmp-bbbbbb"), "+\\+"));
    // Not ours to remove.
    const QStringList kept{QStringLiteral(".doc.txt.vellora-tmp-cccccc"), QStringLiteral(".ini.ini.vellora-tmp-dir000"),
                           QStringLiteral(".ini.ini.vellora-tmp-link00"), QStringLiteral("ini.ini"),
                           QStringLiteral("ini.ini.backup"), QStringLiteral("ini.ini.Ab12Cd")};
    QVERIFY(writeFileBytes(at(".doc.txt.vellora-tmp-cccccc"), "a document's"));
    QVERIFY(QDir().mkdir(at(".ini.ini.vellora-tmp-dir000")));
    QVERIFY(writeFileBytes(outside.filePath(QStringLiteral("precious")), "keep"));
    QVERIFY(QFile::link(outside.filePath(QStringLiteral("precious")), at(".ini.ini.vellora-tmp-link00")));
    QVERIFY(writeFileBytes(at("ini.ini"), "[ini]"));
    QVERIFY(writeFileBytes(at("ini.ini.backup"), "mine"));
    QVERIFY(writeFileBytes(at("ini.ini.Ab12Cd"), "mine too"));
    // A write in progress, by this or another program.
    AtomicFileWriter inProgress;
    QVERIFY(inProgress.open(at("sj.ini")));
    QVERIFY(inProgress.write("new"));

    const QStringList names{QStringLiteral("ini.ini"), QStringLiteral("sj.ini")};
    QCOMPARE(AtomicFileWriter::removeStaleTemporaries(dir.path(), names), 2);
    QStringList left = namesIn(dir.path());
    // The one extra entry is the in-progress writer's temporary for sj.ini, which must survive
    // even though its name matches.
    QCOMPARE(left.size(), kept.size() + 1);
    for (const QString &name : kept)
        QVERIFY2(left.contains(name), qPrintable(name));
    QCOMPARE(readFileBytes(outside.filePath(QStringLiteral("precious"))), QByteArray("keep"));
    // The write in progress goes on undisturbed.
    QVERIFY(inProgress.commit());
    QCOMPARE(readFileBytes(at("sj.ini")), QByteArray("new"));
    // A second pass finds nothing left to remove.
    QCOMPARE(AtomicFileWriter::removeStaleTemporaries(dir.path(), names), 0);
}

QTEST_GUILESS_MAIN(TestAtomicFile)
#include "tst_atomicfile.moc"

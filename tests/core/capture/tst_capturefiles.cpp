/*
 * Checks how CaptureFiles turns captured text into a file name and writes it into the capture
 * folder. The name cases call the static fileNameFor with an explicit date. Each save case builds
 * a fresh Rig: a temporary directory, settings that turn saving on and point at an "ntxt" folder
 * inside it, a clock fixed at 9:00 on 2026-3-7, and a list that records every path sent by the
 * saved signal. The checks compare the returned path, the bytes on disk, what the folder holds and
 * that list.
 */
#include "core/capture/CaptureFiles.h"
#include "core/common/GbkCodec.h"
#include "core/shell/Settings.h"
#include "fakes/FakeClock.h"

#include <QtTest>

using namespace vellora;
using namespace vellora::test;

namespace {

// Members are built in declaration order, so settings and clock already exist when files is built
// from them.
struct Rig {
    QTemporaryDir dir;
    QString folder;
    Settings settings;
    FakeClock clock{QDateTime(QDate(2026, 3, 7), QTime(9, 0))};
    CaptureFiles files{settings, clock};
    QStringList saved;

    Rig()
    {
        // The folder is not created here. savedInsideTheFolder relies on this to show that save
        // makes the folder when it is missing.
        folder = dir.filePath(u"ntxt"_qs);
        settings.set(keys::SaveCapturedText, true);
        settings.set(keys::CaptureFolder, folder);
        // Paths are appended in emission order, so a test can check both how many saves were
        // signalled and what each one reported.
        QObject::connect(&files, &CaptureFiles::saved, [this](const QString &path) { saved << path; });
    }
};

// A file that cannot be opened yields a "<missing>" marker instead of empty bytes, so saving empty
// text can't pass when no file was written.
QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Creates or truncates the file, then writes the bytes. Tests use it to plant files that save must
// leave untouched.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

class CaptureFilesTest : public QObject {
    Q_OBJECT
private slots:
    void names_data();
    void names();
    void savedInsideTheFolder_data();
    void savedInsideTheFolder();
    void savedOnlyWhenOnOrForced_data();
    void savedOnlyWhenOnOrForced();
    void existingFileIsNeverReplaced_data();
    void existingFileIsNeverReplaced();
    void sameCaptureAgainReusesItsFile();
    void emptyChoiceOfFolderIsTheDefault();
};

void CaptureFilesTest::names_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("name");

    // The date part is year, month and day with no zero padding, followed by ".txt".
    const QString day = u"-2026-3-7.txt"_qs;
    QTest::newRow("short text") << u"Hello"_qs << u"Hello"_qs + day;
    // The 12-byte limit is applied before spaces are removed. The first 12 bytes are "a b c d e f
    // ", which leaves "abcdef".
    QTest::newRow("spaces go, counted first") << u"a b c d e f g h"_qs << u"abcdef"_qs + day;
    QTest::newRow("twelve bytes") << u"12345678901234"_qs << u"123456789012"_qs + day;
    // Nine characters at two bytes each make 18 bytes, so only the first six characters fit in 12
    // bytes.
    QTest::newRow("Chinese, two bytes each") << u"中文字符测试一二三"_qs << u"中文字符测试"_qs + day;
    // "abcdefghijk" is 11 bytes, and the next character would bring it to 13. That character is
    // dropped whole rather than split.
    QTest::newRow("no half character") << u"abcdefghijk中"_qs << u"abcdefghijk"_qs + day;
    QTest::newRow("four-byte character") << u"😀x"_qs << u"😀x"_qs + day;
    QTest::newRow("colon") << u"a:b"_qs << u"ab"_qs + day;
    // The slash is removed and so are the leading dots, which leaves "x" with no way to climb out
    // of the folder.
    QTest::newRow("parent folder") << u"../x"_qs << u"x"_qs + day;
    QTest::newRow("slashes") << u"a/b\\c"_qs << u"abc"_qs + day;
    QTest::newRow("characters other file systems refuse") << u"<a*?|\">"_qs << u"a"_qs + day;
    QTest::newRow("line breaks and tabs") << u"\r\nx\ty"_qs << u"xy"_qs + day;
    QTest::newRow("control character") << u"a\u0001b"_qs << u"ab"_qs + day;
    QTest::newRow("leading dots") << u"...hidden"_qs << u"hidden"_qs + day;
    // When nothing usable remains, the same fallback word is used for only dots, only spaces and
    // empty text.
    QTest::newRow("only dots") << u".."_qs << u"本文"_qs + day;
    QTest::newRow("only spaces") << u"      "_qs << u"本文"_qs + day;
    QTest::newRow("empty") << QString() << u"本文"_qs + day;
}

void CaptureFilesTest::names()
{
    QFETCH(QString, text);
    QFETCH(QString, name);
    QCOMPARE(CaptureFiles::fileNameFor(text, QDate(2026, 3, 7)), name);
}

void CaptureFilesTest::savedInsideTheFolder_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("plain") << u"hello"_qs;
    QTest::newRow("colon") << u"a:b"_qs;
    QTest::newRow("parent folder") << u"../x"_qs;
    QTest::newRow("spaces") << u"a b"_qs;
    QTest::newRow("empty") << QString();
    QTest::newRow("Chinese with line breaks") << u"第一行\n第二行"_qs;
}

void CaptureFilesTest::savedInsideTheFolder()
{
    QFETCH(QString, text);
    Rig rig;
    const QString path = rig.files.save(text);
    QVERIFY(!path.isEmpty());
    // The file's own folder must be the capture folder itself, even for "../x" or "a:b".
    QCOMPARE(QFileInfo(path).absolutePath(), QFileInfo(rig.folder).absoluteFilePath());
    QCOMPARE(rig.saved, QStringList{path});
    // GB18030 with CR LF line breaks, like every document the program writes.
    QByteArray expected = GbkCodec::encode(text);
    expected.replace("\n", "\r\n");
    QCOMPARE(contents(path), expected);
    // Hidden files are counted too, so any stray extra file would make the count differ from one.
    QCOMPARE(QDir(rig.folder).entryList(QDir::Files | QDir::Hidden).size(), 1);
    // The temporary directory holds only the capture folder, so nothing was written beside it.
    QCOMPARE(QDir(rig.dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{u"ntxt"_qs});
}

void CaptureFilesTest::savedOnlyWhenOnOrForced_data()
{
    QTest::addColumn<bool>("on");
    QTest::addColumn<bool>("force");
    QTest::addColumn<bool>("written");
    QTest::newRow("on") << true << false << true;
    QTest::newRow("off") << false << false << false;
    QTest::newRow("off, forced") << false << true << true;
}

void CaptureFilesTest::savedOnlyWhenOnOrForced()
{
    QFETCH(bool, on);
    QFETCH(bool, force);
    QFETCH(bool, written);
    Rig rig;
    rig.settings.set(keys::SaveCapturedText, on);
    // The second argument forces a write even when the setting is off. With the setting off and no
    // force, nothing is written or signalled.
    const QString path = rig.files.save(u"text"_qs, force);
    QCOMPARE(!path.isEmpty(), written);
    QCOMPARE(QFileInfo::exists(rig.folder + u"/text-2026-3-7.txt"_qs), written);
    QCOMPARE(rig.saved.size(), written ? 1 : 0);
}

void CaptureFilesTest::existingFileIsNeverReplaced_data()
{
    // What stands at the names, in order: "file:<bytes>", "dir", "link".
    QTest::addColumn<QStringList>("existing");
    QTest::addColumn<QString>("expectedName");

    QTest::newRow("other text") << QStringList{u"file:other"_qs} << u"text-2026-3-7(2).txt"_qs;
    // A file whose content only begins with the captured text still counts as different and is
    // kept.
    QTest::newRow("longer text with the same beginning")
        << QStringList{u"file:text and more"_qs} << u"text-2026-3-7(2).txt"_qs;
    // When the plain name and "(2)" are both taken by other text, numbering moves on to "(3)".
    QTest::newRow("two taken") << QStringList{u"file:other"_qs, u"file:another"_qs} << u"text-2026-3-7(3).txt"_qs;
    QTest::newRow("a folder of that name") << QStringList{u"dir"_qs} << u"text-2026-3-7(2).txt"_qs;
    // The link's target holds exactly "text", yet save still picks "(2)" and never writes through
    // the link.
    QTest::newRow("a link to a file elsewhere") << QStringList{u"link"_qs} << u"text-2026-3-7(2).txt"_qs;
}

void CaptureFilesTest::existingFileIsNeverReplaced()
{
    QFETCH(QStringList, existing);
    QFETCH(QString, expectedName);
    Rig rig;
    QVERIFY(QDir().mkpath(rig.folder));
    const QString outside = rig.dir.filePath(u"outside.txt"_qs);
    writeFile(outside, "text");
    const QString name = u"text-2026-3-7.txt"_qs;
    // Entry i of existing is planted at the i-th candidate name: first the plain name, then "(2)",
    // "(3)" and so on.
    QStringList names{name};
    for (int n = 2; n <= existing.size(); ++n)
        names << u"text-2026-3-7("_qs + QString::number(n) + u").txt"_qs;
    for (int i = 0; i < existing.size(); ++i) {
        const QString path = rig.folder + u'/' + names.at(i);
        // The five characters of "file:" are skipped, and the rest becomes the planted file's
        // bytes.
        if (existing.at(i).startsWith(u"file:"))
            writeFile(path, existing.at(i).mid(5).toUtf8());
        else if (existing.at(i) == u"dir")
            QVERIFY(QDir().mkpath(path));
        else
            QVERIFY(QFile::link(outside, path));
    }

    const QString path = rig.files.save(u"text"_qs);
    QCOMPARE(path, rig.folder + u'/' + expectedName);
    QCOMPARE(contents(path), QByteArray("text"));
    for (int i = 0; i < existing.size(); ++i) {
        if (existing.at(i).startsWith(u"file:"))
            QCOMPARE(contents(rig.folder + u'/' + names.at(i)), existing.at(i).mid(5).toUtf8());
    }
    // The link target keeps its bytes, which shows that save did not write through the link.
    QCOMPARE(contents(outside), QByteArray("text"));
    QVERIFY(!QFileInfo(path).isSymLink());
}

// Saving the same text twice on one day returns the same path and keeps one file, yet saved is
// still emitted both times.
void CaptureFilesTest::sameCaptureAgainReusesItsFile()
{
    Rig rig;
    const QString first = rig.files.save(u"same text"_qs);
    const QString second = rig.files.save(u"same text"_qs);
    QCOMPARE(second, first);
    QCOMPARE(rig.saved, (QStringList{first, first}));
    QCOMPARE(QDir(rig.folder).entryList(QDir::Files).size(), 1);
}

void CaptureFilesTest::emptyChoiceOfFolderIsTheDefault()
{
    // An empty choice falls back to the default folder. A non-empty choice is returned exactly as
    // given.
    QCOMPARE(CaptureFiles::chosenFolder(QString(), u"/d/ntxt"_qs), u"/d/ntxt"_qs);
    QCOMPARE(CaptureFiles::chosenFolder(u"/home/u/caps"_qs, u"/d/ntxt"_qs), u"/home/u/caps"_qs);
}

QObject *createCaptureFilesTest()
{
    return new CaptureFilesTest;
}

#include "tst_capturefiles.moc"

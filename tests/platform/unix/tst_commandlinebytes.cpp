/*
 * Tests that command-line argument bytes survive a trip through a QString and that paths whose
 * bytes are not UTF-8 can still be opened, created and reported. argument_bytes::decode turns
 * bytes into text, and encode must give back exactly those bytes. hasUndecodableBytes says whether
 * any byte was kept rather than decoded, and readable gives a form with U+FFFD in place of such
 * bytes. PathAlias::forArgument takes that decoded text and returns a path that QFile can use. The
 * file helpers use raw POSIX calls on byte paths, so the tests can create and check names without
 * any conversion by Qt.
 */
#include "platform/unix/ArgumentBytes.h"
#include "platform/unix/PathAlias.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace vellora;

namespace {

// "你好" in GBK: a name from an old archive, not UTF-8.
const QByteArray GbkName("\xc4\xe3\xba\xc3");

// Opens and writes through the byte path itself, with no QString in between; returns true only if
// one write call stored the whole buffer.
bool writeRaw(const QByteArray &path, const QByteArray &bytes)
{
    const int file = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (file < 0)
        return false;
    const bool ok = ::write(file, bytes.constData(), size_t(bytes.size())) == bytes.size();
    ::close(file);
    return ok;
}

// Makes a single read of at most 4096 bytes, which is enough for the short contents these tests
// write; a failed open or read gives an empty array, the same as an empty file.
QByteArray readRaw(const QByteArray &path)
{
    const int file = ::open(path.constData(), O_RDONLY);
    if (file < 0)
        return {};
    QByteArray bytes(4096, '\0');
    const ssize_t n = ::read(file, bytes.data(), size_t(bytes.size()));
    ::close(file);
    return n < 0 ? QByteArray() : bytes.left(n);
}

// False both for a path that stat cannot reach and for one that exists but is not a directory.
bool isFolder(const QByteArray &path)
{
    struct stat info = {};
    return ::stat(path.constData(), &info) == 0 && S_ISDIR(info.st_mode);
}

} // namespace

class TestCommandLineBytes : public QObject {
    Q_OBJECT
private slots:
    void bytesComeBackAsGiven_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("undecodable");
        QTest::newRow("ascii") << QByteArray("/tmp/a b.txt") << false;
        QTest::newRow("utf-8 Chinese and emoji") << QByteArray("/tmp/你好\xf0\x9f\x98\x80.txt") << false;
        QTest::newRow("gbk") << QByteArray("/tmp/" + GbkName + ".txt") << true;
        // The last byte starts a multi-byte sequence, but the string ends before any continuation
        // byte arrives.
        QTest::newRow("lone continuation and lead at the end") << QByteArray("\x80x\xe4") << true;
        QTest::newRow("overlong slash") << QByteArray("a\xc0\xaf" "b") << true;
        // An encoded surrogate is no character: it must not be mistaken for a kept byte.
        QTest::newRow("encoded surrogate") << QByteArray("\xed\xb2\x80") << true;
        QTest::newRow("beyond U+10FFFF") << QByteArray("\xf4\x90\x80\x80") << true;
        // All byte values from 1 to 255 in order, with 0 left out.
        QTest::newRow("every byte") << [] {
            QByteArray all;
            for (int b = 1; b < 256; ++b)
                all += char(b);
            return all;
        }() << true;
    }
    void bytesComeBackAsGiven()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, undecodable);
        // The round trip must restore every byte, whether or not it decoded, and the flag must
        // match the row.
        const QString text = argument_bytes::decode(bytes);
        QCOMPARE(argument_bytes::encode(text), bytes);
        QCOMPARE(argument_bytes::hasUndecodableBytes(text), undecodable);
        // Valid UTF-8 decodes as Qt decodes it; the rest reads as U+FFFD where unreadable.
        if (!undecodable)
            QCOMPARE(text, QString::fromUtf8(bytes));
        // The readable form has no kept bytes left, and it shows U+FFFD exactly in the undecodable
        // rows.
        const QString readable = argument_bytes::readable(text);
        QVERIFY(!argument_bytes::hasUndecodableBytes(readable));
        QCOMPARE(readable.contains(QChar::ReplacementCharacter), undecodable);
    }

    void utf8PathsAreNotAliased()
    {
        const QString path = QStringLiteral("/tmp/不存在的文件夹/a.txt");
        // A path that is already valid UTF-8 comes back unchanged for both kinds.
        QCOMPARE(PathAlias::forArgument(path, PathAlias::Kind::File), std::optional<QString>(path));
        QCOMPARE(PathAlias::forArgument(path, PathAlias::Kind::Folder), std::optional<QString>(path));
    }

    void fileWithUndecodableNameIsReadThroughAlias()
    {
        QTemporaryDir dir;
        // The name is built from bytes: the temporary folder's encoded path, then the GBK bytes.
        const QByteArray raw = QFile::encodeName(dir.path()) + '/' + GbkName + ".txt";
        QVERIFY(writeRaw(raw, "the right file"));
        // The lossy decoding names a file that does not exist, or worse, another one.
        QVERIFY(writeRaw(QFile::encodeName(dir.path()) + "/\xef\xbf\xbd\xef\xbf\xbd.txt", "a wrong file"));

        // Decoding and then aliasing must lead to the GBK-named file, not to the decoy written
        // just above.
        const std::optional<QString> alias = PathAlias::forArgument(argument_bytes::decode(raw), PathAlias::Kind::File);
        QVERIFY(alias);
        QFile file(*alias);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("the right file"));
    }

    void newFileInUndecodableFolderIsMadeThere()
    {
        QTemporaryDir dir;
        const QByteArray folder = QFile::encodeName(dir.path()) + '/' + GbkName;
        // The folder is created by its raw bytes, so only the alias can reach it.
        QCOMPARE(::mkdir(folder.constData(), 0755), 0);
        const std::optional<QString> alias =
            PathAlias::forArgument(argument_bytes::decode(folder + "/新.wav"), PathAlias::Kind::File);
        QVERIFY(alias);
        // The readable last part stays in the alias, and the file written through it is then read
        // back by its byte path.
        QVERIFY(alias->endsWith(QStringLiteral("/新.wav")));
        QFile file(*alias);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("made");
        file.close();
        QCOMPARE(readRaw(folder + "/新.wav"), QByteArray("made"));
    }

    void undecodableFolderIsMadeAndUsable()
    {
        QTemporaryDir dir;
        // Neither level exists yet, so the Folder kind has to create both before isFolder can find
        // them by their bytes.
        const QByteArray folder = QFile::encodeName(dir.path()) + '/' + GbkName + "/数据/";
        const std::optional<QString> alias = PathAlias::forArgument(argument_bytes::decode(folder), PathAlias::Kind::Folder);
        QVERIFY(alias);
        QVERIFY(isFolder(folder));
        QFile file(*alias + QStringLiteral("/ini.ini"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[ini]");
        file.close();
        QCOMPARE(readRaw(folder + "ini.ini"), QByteArray("[ini]"));
    }

    void unreachablePathFailsWithItsName()
    {
        QTemporaryDir dir;
        const QString missing = argument_bytes::decode(QFile::encodeName(dir.path()) + '/' + GbkName + "/a.txt");
        QString error;
        QVERIFY(!PathAlias::forArgument(missing, PathAlias::Kind::File, &error));
        // Each of the four GBK bytes appears as U+FFFD in the message, followed by the rest of the
        // path and the system's reason.
        QVERIFY2(error.contains(QStringLiteral("\uFFFD\uFFFD\uFFFD\uFFFD/a.txt")), qPrintable(error));
        QVERIFY2(error.contains(QStringLiteral("No such file")), qPrintable(error));
    }
};

QTEST_GUILESS_MAIN(TestCommandLineBytes)
#include "tst_commandlinebytes.moc"

/*
 * Tests XdgAutostart, which is built from a program path, its arguments and an optional config
 * home, and keeps an autostart desktop file at <config home>/autostart/vellora.desktop. The tests
 * check that add() writes the entry only when none exists and that remove() succeeds whether or
 * not the file is there. They also check that a relative XDG_CONFIG_HOME falls back to ~/.config,
 * and that a failed add() leaves no file behind. Tests that change XDG_CONFIG_HOME unset it at
 * their end so the tests after them see the default.
 */
#include "fakes/SmallTmpfs.h"
#include "fakes/TestFiles.h"
#include "platform/autostart/XdgAutostart.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/resource.h>

using namespace vellora;
using namespace vellora::test;

class TestXdgAutostart : public QObject {
    Q_OBJECT
private slots:
    void addAndRemoveUnderXdgConfigHome()
    {
        QTemporaryDir config;
        // Without an explicit config home, the entry's folder follows XDG_CONFIG_HOME, so it
        // points at the temporary directory.
        qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
        XdgAutostart entry(QStringLiteral("/opt/v/vellora"), {QStringLiteral("--data-dir"), QStringLiteral("/d")});
        const QString path = config.path() + QStringLiteral("/autostart/vellora.desktop");
        QCOMPARE(entry.filePath(), path);
        QVERIFY(!entry.exists());

        QVERIFY(entry.add());
        QVERIFY(entry.exists());
        QCOMPARE(readFileBytes(path), autostartDesktopFile(QStringLiteral("/opt/v/vellora"),
                                                           {QStringLiteral("--data-dir"), QStringLiteral("/d")}));

        // An entry that exists is left as it is.
        QVERIFY(writeFileBytes(path, "[Desktop Entry]\nExec=mine\n"));
        // add() on an existing entry reports success and keeps the user's own contents.
        QVERIFY(entry.add());
        QCOMPARE(readFileBytes(path), QByteArray("[Desktop Entry]\nExec=mine\n"));

        QVERIFY(entry.remove());
        QVERIFY(!QFile::exists(path));
        // Removing an entry that is already gone still succeeds.
        QVERIFY(entry.remove());
        qunsetenv("XDG_CONFIG_HOME");
    }

    void relativeConfigHomeIsIgnored()
    {
        qputenv("XDG_CONFIG_HOME", "relative/dir");
        QCOMPARE(XdgAutostart::defaultConfigHome(), QDir::homePath() + QStringLiteral("/.config"));
        qunsetenv("XDG_CONFIG_HOME");
    }

    void addFailsWhereNoFolderCanBeMade()
    {
        QTemporaryDir tmp;
        const QString blocker = tmp.filePath(QStringLiteral("blocker"));
        // A plain file stands where the config home should be, so no autostart folder can be made
        // under it.
        QVERIFY(writeFileBytes(blocker, {}));
        XdgAutostart entry(QStringLiteral("/opt/v/vellora"), {}, blocker);
        QVERIFY(!entry.add());
        QVERIFY(!entry.exists());
    }

    void addOnAFullDiskFailsAndLeavesNoEntry_data()
    {
        QTest::addColumn<bool>("realDisk");
        QTest::newRow("file-size limit of 0 bytes") << false;
        QTest::newRow("full 64 KiB tmpfs") << true;
    }

    void addOnAFullDiskFailsAndLeavesNoEntry()
    {
        QFETCH(bool, realDisk);
        SmallTmpfs disk;
        // The tmpfs case needs the small filesystem; when it could not be mounted, the reason it
        // gives is reported.
        if (realDisk && !disk.isMounted())
            QSKIP(qPrintable(disk.whyNot()));
        QTemporaryDir tmp;
        const QString configHome = realDisk ? disk.path() : tmp.path();
        QVERIFY(QDir().mkpath(configHome + QStringLiteral("/autostart")));
        XdgAutostart entry(QStringLiteral("/opt/v/vellora"), {}, configHome);

        bool added = true;
        if (realDisk) {
            QVERIFY(disk.fill());
            added = entry.add();
        } else {
            rlimit old{};
            QCOMPARE(getrlimit(RLIMIT_FSIZE, &old), 0);
            // SIGXFSZ is ignored so that going over the zero-byte file-size limit makes the write
            // fail instead of killing the test. Both settings are restored right after add().
            const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
            rlimit none = old;
            none.rlim_cur = 0;
            QCOMPARE(setrlimit(RLIMIT_FSIZE, &none), 0);
            added = entry.add();
            setrlimit(RLIMIT_FSIZE, &old);
            std::signal(SIGXFSZ, oldHandler);
        }
        QVERIFY(!added);
        QVERIFY(!entry.exists()); // no empty entry that would start nothing at login
        // Hidden files are listed too, so no temporary file may remain beside the entry.
        QCOMPARE(QDir(configHome + QStringLiteral("/autostart")).entryList(QDir::Files | QDir::Hidden), QStringList());
    }
};

QTEST_GUILESS_MAIN(TestXdgAutostart)
#include "tst_xdgautostart.moc"

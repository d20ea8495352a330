#include "fakes/TestFiles.h"
#include "platform/autostart/XdgAutostart.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace vellora;
using namespace vellora::test;

class TestXdgAutostart : public QObject {
    Q_OBJECT
private slots:
    void addAndRemoveUnderXdgConfigHome()
    {
        QTemporaryDir config;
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
        QVERIFY(entry.add());
        QCOMPARE(readFileBytes(path), QByteArray("[Desktop Entry]\nExec=mine\n"));

        QVERIFY(entry.remove());
        QVERIFY(!QFile::exists(path));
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
        QVERIFY(writeFileBytes(blocker, {}));
        XdgAutostart entry(QStringLiteral("/opt/v/vellora"), {}, blocker);
        QVERIFY(!entry.add());
        QVERIFY(!entry.exists());
    }
};

QTEST_GUILESS_MAIN(TestXdgAutostart)
#include "tst_xdgautostart.moc"

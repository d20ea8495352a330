#include "platform/autostart/XdgAutostart.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace vellora;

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
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray content = file.readAll();
        file.close();
        QCOMPARE(content, autostartDesktopFile(QStringLiteral("/opt/v/vellora"),
                                               {QStringLiteral("--data-dir"), QStringLiteral("/d")}));

        // An entry that exists is left as it is.
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[Desktop Entry]\nExec=mine\n");
        file.close();
        QVERIFY(entry.add());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("[Desktop Entry]\nExec=mine\n"));
        file.close();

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
        QFile file(blocker);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        XdgAutostart entry(QStringLiteral("/opt/v/vellora"), {}, blocker);
        QVERIFY(!entry.add());
        QVERIFY(!entry.exists());
    }
};

QTEST_GUILESS_MAIN(TestXdgAutostart)
#include "tst_xdgautostart.moc"

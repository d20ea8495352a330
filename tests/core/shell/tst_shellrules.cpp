/*
 * Checks three shell rules with Qt Test data-driven cases: how placeMainWindow fits a saved window
 * geometry onto a screen, that firstRunNoticeText has its expected paragraphs and content, and
 * that autostartDesktopFile quotes and escapes its Exec line. Each *_data function fills rows that
 * the test function of the same name without "_data" fetches by column name and compares.
 */
#include "core/shell/Autostart.h"
#include "core/shell/FirstRunNotice.h"
#include "core/shell/WindowPlacement.h"

#include <QTest>

using namespace vellora;

// Registers the struct with Qt's meta-type system so addColumn and QFETCH can carry it as a column
// value.
Q_DECLARE_METATYPE(vellora::SavedWindowGeometry)

class TestShellRules : public QObject {
    Q_OBJECT
private slots:
    void windowPlacement_data()
    {
        QTest::addColumn<SavedWindowGeometry>("saved");
        QTest::addColumn<QRect>("screen");
        QTest::addColumn<QRect>("expected");
        // The rows below give the geometry as x, y, width, height and trace the rule on this
        // 1920x1080 screen: a size under 700x560 is raised to it, a size over the screen is cut to
        // it, and a negative left or top, or one whose far edge passes the screen, is replaced by
        // centring on that axis, e.g. 1500 + 800 = 2300 > 1920 gives (1920 - 800) / 2 = 560.
        const QRect screen(0, 0, 1920, 1080);
        QTest::newRow("inside kept") << SavedWindowGeometry{100, 50, 800, 600} << screen << QRect(100, 50, 800, 600);
        QTest::newRow("right edge off screen centres horizontally")
            << SavedWindowGeometry{1500, 50, 800, 600} << screen << QRect(560, 50, 800, 600);
        QTest::newRow("bottom edge off screen centres vertically")
            << SavedWindowGeometry{100, 700, 800, 600} << screen << QRect(100, 240, 800, 600);
        QTest::newRow("negative left centres") << SavedWindowGeometry{-10, 50, 800, 600} << screen << QRect(560, 50, 800, 600);
        QTest::newRow("negative top centres") << SavedWindowGeometry{100, -1, 800, 600} << screen << QRect(100, 240, 800, 600);
        QTest::newRow("right edge exactly at screen kept")
            << SavedWindowGeometry{1120, 0, 800, 600} << screen << QRect(1120, 0, 800, 600);
        QTest::newRow("size below minimum raised") << SavedWindowGeometry{10, 20, 300, 200} << screen << QRect(10, 20, 700, 560);
        QTest::newRow("width only below minimum") << SavedWindowGeometry{10, 20, 699, 900} << screen << QRect(10, 20, 700, 900);
        // An all-zero geometry gets the minimum size and is centred: (1920 - 700) / 2 = 610, (1080
        // - 560) / 2 = 260.
        QTest::newRow("nothing saved: minimum size, centred")
            << SavedWindowGeometry{0, 0, 0, 0} << screen << QRect(610, 260, 700, 560);
        QTest::newRow("0,0 centres both ways") << SavedWindowGeometry{0, 0, 1000, 800} << screen << QRect(460, 140, 1000, 800);
        // A zero left alone is kept when top is non-zero; only both zero triggers centring.
        QTest::newRow("left 0 with top set kept") << SavedWindowGeometry{0, 30, 1000, 800} << screen << QRect(0, 30, 1000, 800);
        QTest::newRow("raised size pushes past edge")
            << SavedWindowGeometry{1300, 10, 100, 100} << screen << QRect(610, 10, 700, 560);
        // Saved coordinates count from the screen origin, so top 50 on a screen starting at 30
        // becomes 80.
        QTest::newRow("screen with offset origin")
            << SavedWindowGeometry{100, 50, 800, 600} << QRect(0, 30, 1920, 1050) << QRect(100, 80, 800, 600);
        // Too large for the screen: cut to it, then placed on it.
        QTest::newRow("wider than the screen cut and centred")
            << SavedWindowGeometry{100, 50, 2600, 600} << screen << QRect(0, 50, 1920, 600);
        QTest::newRow("taller than the screen cut and centred")
            << SavedWindowGeometry{100, 50, 800, 1400} << screen << QRect(100, 0, 800, 1080);
        QTest::newRow("larger both ways fills the screen")
            << SavedWindowGeometry{300, 200, 4000, 3000} << QRect(0, 30, 1366, 738) << QRect(0, 30, 1366, 738);
        // The 700x560 minimum is capped at the screen size, so a 640x480 screen is filled.
        QTest::newRow("screen below the minimum size")
            << SavedWindowGeometry{0, 0, 0, 0} << QRect(0, 0, 640, 480) << QRect(0, 0, 640, 480);
        QTest::newRow("width exactly the screen kept")
            << SavedWindowGeometry{0, 30, 1920, 700} << screen << QRect(0, 30, 1920, 700);
    }
    void windowPlacement()
    {
        QFETCH(SavedWindowGeometry, saved);
        QFETCH(QRect, screen);
        QFETCH(QRect, expected);
        QCOMPARE(placeMainWindow(saved, screen), expected);
    }

    void firstRunNoticeHasNineParagraphsAboutVoices()
    {
        const QString notice = firstRunNoticeText();
        // Paragraphs are separated by one blank line, so splitting on a double newline counts
        // them.
        QCOMPARE(notice.split(QStringLiteral("\n\n")).size(), 9);
        QVERIFY(notice.contains(QStringLiteral("espeak-ng")));
        QVERIFY(notice.contains(QStringLiteral("apt install espeak-ng-data")));
        QVERIFY(notice.contains(QStringLiteral("下载语音库")));
    }

    void desktopFileQuotesExec_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("execLine");
        // The program and each argument are quoted separately.
        QTest::newRow("plain") << "/opt/v/vellora" << QStringList{} << "Exec=\"/opt/v/vellora\"";
        QTest::newRow("blank and data dir") << "/opt/my v/vellora" << QStringList{"--data-dir", "/d/x y"}
                                            << "Exec=\"/opt/my v/vellora\" \"--data-dir\" \"/d/x y\"";
        // Inside quotes, $ and " each get a backslash, and the value's own escaping then doubles
        // that backslash, leaving two in the file text; % is doubled.
        QTest::newRow("reserved characters") << "/a$b/v\"q" << QStringList{"100%"}
                                             << "Exec=\"/a\\\\$b/v\\\\\"q\" \"100%%\"";
        // By the same two steps one backslash becomes four in the file text.
        QTest::newRow("backslash") << "/a\\b" << QStringList{} << "Exec=\"/a\\\\\\\\b\"";
    }
    void desktopFileQuotesExec()
    {
        QFETCH(QString, program);
        QFETCH(QStringList, arguments);
        QFETCH(QString, execLine);
        const QString file = QString::fromUtf8(autostartDesktopFile(program, arguments));
        QVERIFY(file.startsWith(QStringLiteral("[Desktop Entry]\n")));
        QVERIFY(file.contains(QStringLiteral("\nType=Application\n")));
        // Comparing whole lines keeps a partial match from passing; on failure the whole file is
        // printed.
        const QStringList lines = file.split(u'\n');
        QVERIFY2(lines.contains(execLine), qPrintable(file));
    }
};

// Runs the tests with a core application, without GUI; the moc include is needed because the
// Q_OBJECT class is declared in this .cpp.
QTEST_GUILESS_MAIN(TestShellRules)
#include "tst_shellrules.moc"

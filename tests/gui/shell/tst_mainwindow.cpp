/*
 * Tests MainWindow's layout limits. A long status text must be cut when drawn rather than widen
 * the window or its minimum size. A very tall widget added to the timed reading, settings or help
 * page must scroll inside that page rather than raise the window's minimum height.
 */
#include "gui/shell/MainWindow.h"

#include <QLabel>
#include <QTest>

using namespace vellora;

class TestMainWindow : public QObject {
    Q_OBJECT
private slots:
    void longStatusTextIsCutNotWidened_data()
    {
        QTest::addColumn<QString>("text");
        // 154 wide characters plus a prefix and a suffix, far wider than a 700-pixel window.
        QTest::newRow("long file name") << QStringLiteral("  已保存：") + QString(154, u'长') + QStringLiteral(".txt");
        // Eighty repeats of a five-character word, 400 characters in all, with no file name.
        QTest::newRow("long hover hint") << QStringLiteral("  ") + QStringLiteral("hint ").repeated(80);
    }
    void longStatusTextIsCutNotWidened()
    {
        QFETCH(QString, text);
        MainWindow window;
        window.resize(700, 451);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Taken before the status is set, to show that the text leaves the minimum unchanged.
        const int minimumWidth = window.minimumSizeHint().width();

        window.showStatus(text);
        QCoreApplication::processEvents();

        QCOMPARE(window.width(), 700);
        QCOMPARE(window.minimumSizeHint().width(), minimumWidth);
        QVERIFY(window.minimumSizeHint().width() <= 700);
        // The label keeps the whole text for whoever reads it; only the drawing is cut.
        QCOMPARE(window.statusLabel()->text(), text);
        QVERIFY(window.statusLabel()->width() <= 700);
    }

    // However many settings the pages below the reading pages hold, they scroll: the
    // window never needs more height than a small screen has.
    void tallSettingsPagesScrollInsteadOfGrowingTheWindow_data()
    {
        QTest::addColumn<int>("page");
        QTest::newRow("timed reading") << int(MainWindow::TimedPage);
        QTest::newRow("settings") << int(MainWindow::SettingsPage);
        QTest::newRow("help") << int(MainWindow::HelpPage);
    }
    void tallSettingsPagesScrollInsteadOfGrowingTheWindow()
    {
        QFETCH(int, page);
        MainWindow window;
        auto *tall = new QLabel(QStringLiteral("设置"));
        // 2000 pixels, well beyond the 600 the minimum height must stay under.
        tall->setMinimumHeight(2000);
        window.pageLayout(MainWindow::Page(page))->addWidget(tall);
        window.tabs()->setCurrentIndex(page);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        QVERIFY2(window.minimumSizeHint().height() < 600, qPrintable(QString::number(window.minimumSizeHint().height())));
        QVERIFY(window.height() < 1000);
        // Confirms that pageLayout put the label inside the tab's own widget.
        QVERIFY(window.tabs()->widget(page)->isAncestorOf(tall));
    }
};

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"

#include "core/reading/PauseSymbolTable.h"
#include "core/reading/ReadingController.h"
#include "core/shell/Settings.h"
#include "core/shell/SettingsTable.h"
#include "fakes/FakeClock.h"
#include "fakes/FakeSpeechEngine.h"
#include "gui/reading/ReadingUi.h"
#include "gui/shell/MainWindow.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QtTest>

using namespace vellora;
using namespace vellora::test;

class TestReadingPanel : public QObject {
    Q_OBJECT
private slots:
    void startKeyReadsWithMovingHighlight();
    void pauseKeyTipFollowsPause();
    void modeBoxAndRepeatBoxWriteTheirKeys();
};

namespace {
struct Rig {
    FakeClock clock;
    FakeSpeechEngine mainEngine{clock};
    FakeSpeechEngine secondEngine{clock};
    Settings settings;
    PauseSymbolTable table;
    MainWindow window;
    std::unique_ptr<ReadingUi> ui;

    Rig()
    {
        for (const SettingDefinition &definition : settingsTable())
            settings.setInMemory(definition.key, definition.defaultValue);
        settings.setInMemory(QStringLiteral("单句朗读次"), QStringLiteral("4"));
        QList<PauseSymbol> symbols{{QStringLiteral("。"), QStringLiteral("0")}};
        table.setUserEntries(symbols);
        for (FakeSpeechEngine *engine : {&mainEngine, &secondEngine}) {
            engine->create();
            engine->setFixedMs(100);
            engine->setMsPerChar(0);
        }
        ui = std::make_unique<ReadingUi>(window, settings, table, mainEngine, secondEngine, clock);
        ui->applySettings();
        window.show();
    }
    template<typename T> T *find(const QString &name) { return window.findChild<T *>(name); }
    QPair<int, int> highlight() const
    {
        const QList<QTextEdit::ExtraSelection> selections = window.editor()->extraSelections();
        if (selections.isEmpty())
            return {-1, -1};
        return {selections.first().cursor.selectionStart(), selections.first().cursor.selectionEnd()};
    }
};
} // namespace

void TestReadingPanel::startKeyReadsWithMovingHighlight()
{
    Rig rig;
    rig.window.editor()->setPlainText(QStringLiteral("你好。世界。"));
    rig.ui->resetProgress();
    auto *start = rig.find<QPushButton>(QStringLiteral("朗读播放键"));
    auto *stop = rig.find<QPushButton>(QStringLiteral("朗读停止键"));
    auto *pause = rig.find<QPushButton>(QStringLiteral("朗读暂停键"));
    auto *progress = rig.find<QSlider>(QStringLiteral("进度条"));
    QVERIFY(start && stop && pause && progress);
    QVERIFY(start->isEnabled());
    QVERIFY(!stop->isEnabled());
    QCOMPARE(progress->maximum(), 6);

    QTest::mouseClick(start, Qt::LeftButton);
    QVERIFY(!start->isEnabled());
    QVERIFY(stop->isEnabled());
    QVERIFY(pause->isEnabled());
    QVERIFY(!rig.window.tabs()->isTabEnabled(MainWindow::RolePage));
    QCOMPARE(rig.highlight(), qMakePair(0, 3));
    const QList<QTextEdit::ExtraSelection> selections = rig.window.editor()->extraSelections();
    QCOMPARE(selections.first().format.foreground().color(), QColor(0, 0, 255)); // 16711680 is blue

    rig.clock.advance(100);
    QCOMPARE(rig.highlight(), qMakePair(3, 6));
    QCOMPARE(progress->value(), 3);
    // The highlight is neither an edit nor an undo step.
    QVERIFY(!rig.window.editor()->document()->isModified());
    QVERIFY(!rig.window.editor()->document()->isUndoAvailable());

    rig.clock.runUntilIdle();
    QVERIFY(start->isEnabled());
    QVERIFY(!stop->isEnabled());
    QCOMPARE(rig.highlight(), qMakePair(-1, -1));
    QVERIFY(rig.window.tabs()->isTabEnabled(MainWindow::RolePage));
    QCOMPARE(rig.mainEngine.spokenTexts(), (QStringList{QStringLiteral("你好。"), QStringLiteral("世界。")}));
}

void TestReadingPanel::pauseKeyTipFollowsPause()
{
    Rig rig;
    rig.window.editor()->setPlainText(QStringLiteral("你好。世界。"));
    rig.ui->resetProgress();
    auto *pause = rig.find<QPushButton>(QStringLiteral("朗读暂停键"));
    QTest::mouseClick(rig.find<QPushButton>(QStringLiteral("朗读播放键")), Qt::LeftButton);
    QCOMPARE(pause->toolTip(), QStringLiteral("暂停朗读"));
    QTest::mouseClick(pause, Qt::LeftButton);
    QCOMPARE(pause->toolTip(), QStringLiteral("恢复朗读"));
    QVERIFY(rig.mainEngine.isPaused());
    QTest::mouseClick(pause, Qt::LeftButton);
    QCOMPARE(pause->toolTip(), QStringLiteral("暂停朗读"));
    QTest::mouseClick(pause, Qt::LeftButton);
    QTest::mouseClick(rig.find<QPushButton>(QStringLiteral("朗读停止键")), Qt::LeftButton);
    QCOMPARE(pause->toolTip(), QStringLiteral("暂停朗读"));
    QVERIFY(!rig.mainEngine.isPaused());
}

void TestReadingPanel::modeBoxAndRepeatBoxWriteTheirKeys()
{
    Rig rig;
    auto *mode = rig.find<QComboBox>(QStringLiteral("朗读模式组合框"));
    auto *repeat = rig.find<QLineEdit>(QStringLiteral("次编辑框"));
    QVERIFY(mode && repeat);
    QCOMPARE(mode->count(), 4);
    QCOMPARE(mode->itemText(2), QStringLiteral("从光标位置开始朗读"));
    QCOMPARE(repeat->text(), QStringLiteral("1"));
    mode->setCurrentIndex(1);
    emit mode->activated(1);
    QCOMPARE(repeat->text(), QStringLiteral("4"));
    QCOMPARE(rig.settings.text(QStringLiteral("朗读模式")), QStringLiteral("1"));
    repeat->selectAll();
    QTest::keyClicks(repeat, QStringLiteral("9"));
    QCOMPARE(rig.settings.text(QStringLiteral("单句朗读次")), QStringLiteral("9"));
}

QTEST_MAIN(TestReadingPanel)
#include "tst_readingpanel.moc"

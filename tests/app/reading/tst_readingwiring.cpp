/*
 * Tests the reading operations as the program joins documents and reading on the main window. Each
 * Rig wires DocumentsWiring into ReadingWiring, then resets progress and applies settings. The
 * tests then check several things: the reading, edit and tray menus carry the expected items; a
 * menu item and its command id run the same command; enabling a command in the registry reaches
 * its items in every menu; the double-click option follows its settings key; a new document stops
 * reading; and a read argument on the command line reads in Normal mode.
 */
#include "app/DocumentsWiring.h"
#include "app/ReadingWiring.h"
#include "core/documents/DocumentController.h"
#include "core/reading/control/ReadingController.h"
#include "fakes/TestFiles.h"
#include "fakes/gui/MainWindowRig.h"
#include "gui/shell/TrayIcon.h"

#include <QAction>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSlider>
#include <QtTest>

using namespace vellora;
using namespace vellora::test;

class ReadingWiringTest : public QObject {
    Q_OBJECT
private slots:
    void menusCarryTheReadingOperations();
    void menuItemsAndIdsRunTheSameCommands_data();
    void menuItemsAndIdsRunTheSameCommands();
    void disablingACommandDisablesItsItemsInEveryMenu();
    void doubleClickOptionFollowsItsKey();
    void newDocumentStopsReadingAndResetsProgress();
    void readArgumentReadsInModeRead();
};

namespace {
struct Rig : MainWindowRig {
    std::unique_ptr<DocumentsWiring> documents;
    std::unique_ptr<ReadingWiring> reading;

    // connectDocuments comes first, so resetting progress and applying settings act on a reading
    // wiring already tied to the documents.
    Rig()
    {
        documents = std::make_unique<DocumentsWiring>(window, settings, windowState, commands);
        reading = std::make_unique<ReadingWiring>(window, windowState, settings, commands, table, mainEngine,
                                                  secondEngine);
        reading->connectDocuments(*documents);
        reading->resetProgress();
        reading->applySettings();
    }
    // Separators are skipped, so only item texts are compared.
    QStringList texts(QMenu *menu) const
    {
        QStringList result;
        for (QAction *action : menu->actions())
            if (!action->isSeparator())
                result << action->text();
        return result;
    }
    // Finds an item by object name, not by its shown text; doubleClickOptionFollowsItsKey matches
    // on text instead.
    QAction *item(QMenu *menu, const QString &name) const { return menu->findChild<QAction *>(name); }
};
} // namespace

void ReadingWiringTest::menusCarryTheReadingOperations()
{
    Rig rig;
    TrayIcon tray(rig.commands);
    rig.reading->addTrayItems(tray);
    const QStringList reading = rig.texts(rig.window.readingMenu());
    for (const char *item : {"朗读", "暂停/继续", "停止", "从光标处开始朗读", "只朗读选中文本", "粘贴并朗读",
                             "跳到当前朗读位置", "允许滚动条自动向下滚动", "允许双击内容处-从光标处开始朗读"})
        QVERIFY2(reading.contains(QString::fromUtf8(item)), item);
    const QStringList editor = rig.texts(rig.window.editMenu());
    for (const char *item : {"朗读", "暂停/恢复 朗读", "停止朗读", "从光标处开始朗读", "只朗读选中文本",
                             "跳到当前朗读位置", "允许双击内容处-从光标处开始朗读"})
        QVERIFY2(editor.contains(QString::fromUtf8(item)), item);
    const QStringList trayItems = rig.texts(tray.menu());
    for (const char *item : {"开始朗读", "暂停/继续朗读", "停止朗读", "粘贴并朗读"})
        QVERIFY2(trayItems.contains(QString::fromUtf8(item)), item);

    // "停止" of the reading menu acts only while reading; "朗读" restarts.
    rig.window.editor()->setPlainText(QStringLiteral("一。二。"));
    rig.window.readingMenu()->findChild<QAction *>(QStringLiteral("朗读"))->trigger();
    QVERIFY(rig.reading->controller().isReading());
    rig.window.readingMenu()->findChild<QAction *>(QStringLiteral("停止"))->trigger();
    QVERIFY(!rig.reading->controller().isReading());
}

// How each menu runs the reading operations; the tray's items show other texts.
void ReadingWiringTest::menuItemsAndIdsRunTheSameCommands_data()
{
    // Columns: the command id, the menu's object name ("菜单" stands for the tray menu), the item's
    // object name, and whether the command acts while nothing is being read.
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("actsWhenIdle");
    QTest::newRow("reading menu 暂停/继续") << "reading.pause" << "朗读" << "暂停/继续" << false;
    QTest::newRow("tray 暂停/继续朗读") << "reading.pause" << "菜单" << "暂停/继续朗读" << false;
    QTest::newRow("editor menu 暂停/恢复 朗读") << "reading.pauseAlways" << "编辑" << "暂停/恢复 朗读" << true;
    QTest::newRow("编辑b 暂停/恢复 朗读") << "reading.pauseAlways" << "编辑b" << "暂停/恢复 朗读" << true;
    QTest::newRow("reading menu 停止") << "reading.stop" << "朗读" << "停止" << false;
    QTest::newRow("tray 停止朗读") << "reading.stop" << "菜单" << "停止朗读" << false;
    QTest::newRow("editor menu 停止朗读") << "reading.stopAlways" << "编辑" << "停止朗读" << true;
    QTest::newRow("编辑b 停止朗读") << "reading.stopAlways" << "编辑b" << "停止朗读" << true;
}

void ReadingWiringTest::menuItemsAndIdsRunTheSameCommands()
{
    QFETCH(QString, id);
    QFETCH(QString, menu);
    QFETCH(QString, name);
    QFETCH(bool, actsWhenIdle);
    // Pause rows are known by "暂停" in the item name; all the others are stop rows.
    const bool pauses = name.contains(QStringLiteral("暂停"));
    // Each row runs twice on a fresh rig, once through the menu item and once through the command
    // id, so both paths must give the same results.
    for (const bool byMenu : {true, false}) {
        Rig rig;
        TrayIcon tray(rig.commands);
        rig.reading->addTrayItems(tray);
        QMenu *shown = menu == QStringLiteral("菜单") ? tray.menu() : rig.window.findChild<QMenu *>(menu);
        QAction *action = shown ? rig.item(shown, name) : nullptr;
        QVERIFY(action);
        const auto run = [&] {
            if (byMenu)
                action->trigger();
            else
                QCOMPARE(rig.commands.trigger(id), CommandRegistry::Outcome::Ran);
        };
        ReadingController &reading = rig.reading->controller();
        rig.window.editor()->setPlainText(QStringLiteral("一。二。"));
        rig.reading->resetProgress();

        // Nothing read: a pause that acts holds the engines; a stop that acts lets
        // engines held that way go again.
        if (!pauses)
            rig.commands.trigger(command_ids::ReadingPauseAlways);
        QVERIFY(!reading.isReading());
        run();
        QCOMPARE(reading.isPaused(), pauses ? actsWhenIdle : !actsWhenIdle);
        // The pause is undone, so the reading phase below starts unpaused.
        if (reading.isPaused())
            reading.togglePause();

        // While reading every item acts.
        reading.startReading();
        run();
        // While reading, a pause leaves reading on and paused, and a stop turns both off.
        QCOMPARE(reading.isPaused(), pauses);
        QCOMPARE(reading.isReading(), pauses);
    }
}

void ReadingWiringTest::disablingACommandDisablesItsItemsInEveryMenu()
{
    Rig rig;
    TrayIcon tray(rig.commands);
    rig.reading->addTrayItems(tray);
    // The command is disabled in the registry only, yet all three items follow it.
    rig.commands.setEnabled(command_ids::ReadingStart, false);
    QAction *readingItem = rig.item(rig.window.readingMenu(), QStringLiteral("朗读"));
    QAction *editorItem = rig.item(rig.window.editMenu(), QStringLiteral("朗读"));
    QAction *trayItem = rig.item(tray.menu(), QStringLiteral("开始朗读"));
    for (QAction *action : {readingItem, editorItem, trayItem})
        QVERIFY(!action->isEnabled());
    rig.window.editor()->setPlainText(QStringLiteral("一。二。"));
    // A disabled QAction ignores trigger(), so reading does not start until the command is enabled
    // again.
    trayItem->trigger();
    QVERIFY(!rig.reading->controller().isReading());
    rig.commands.setEnabled(command_ids::ReadingStart, true);
    for (QAction *action : {readingItem, editorItem, trayItem})
        QVERIFY(action->isEnabled());
    trayItem->trigger();
    QVERIFY(rig.reading->controller().isReading());
}

void ReadingWiringTest::doubleClickOptionFollowsItsKey()
{
    const QString key = QStringLiteral("双击内容从光标处开始朗读");
    const QString text = QStringLiteral("允许双击内容处-从光标处开始朗读");
    Rig rig;
    const auto option = [&rig, &text](QMenu *menu) {
        for (QAction *action : menu->actions())
            if (action->text() == text)
                return action;
        return static_cast<QAction *>(nullptr);
    };
    QAction *inReadingMenu = option(rig.window.readingMenu());
    QAction *inEditorMenu = option(rig.window.editMenu());
    QVERIFY(inReadingMenu && inEditorMenu);
    // The key is set to "真" in memory and applied, so both items begin checked; the edit-menu item
    // then writes "假", and the command writes "真" back.
    rig.settings.setInMemory(key, QStringLiteral("真"));
    rig.reading->applySettings();
    QVERIFY(inReadingMenu->isChecked() && inEditorMenu->isChecked());

    inEditorMenu->trigger();
    QCOMPARE(rig.settings.text(key), QStringLiteral("假"));
    QVERIFY(!inReadingMenu->isChecked() && !inEditorMenu->isChecked());
    rig.commands.trigger(command_ids::ReadingDoubleClickFromCursor);
    QCOMPARE(rig.settings.text(key), QStringLiteral("真"));
    QVERIFY(inReadingMenu->isChecked() && inEditorMenu->isChecked());
}

void ReadingWiringTest::newDocumentStopsReadingAndResetsProgress()
{
    Rig rig;
    rig.window.editor()->setPlainText(QStringLiteral("一。二。三。"));
    rig.reading->controller().startReading();
    rig.clock.advance(150);
    QVERIFY(rig.reading->controller().isReading());
    rig.documents->controller().newDocument();
    QVERIFY(!rig.reading->controller().isReading());
    // Besides stopping, the new document clears the reading highlights, which are the editor's
    // extra selections.
    QVERIFY(rig.window.editor()->extraSelections().isEmpty());
    QCOMPARE(rig.reading->controller().progressValue(), 0);
    auto *progress = rig.window.findChild<QSlider *>(QStringLiteral("进度条"));
    QVERIFY(progress);
    QCOMPARE(progress->value(), 0);
    // The slider is left at value 0 with maximum 1.
    QCOMPARE(progress->maximum(), 1);
}

void ReadingWiringTest::readArgumentReadsInModeRead()
{
    Rig rig;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.txt"));
    QVERIFY(writeFileBytes(path, "Hello. World."));
    // Single-sentence mode is chosen first, to show that the read argument switches the mode back
    // to Normal.
    rig.reading->controller().modes().choose(int(ReadMode::SingleSentence));
    rig.documents->openFromCommandLine({}, path);
    QVERIFY(rig.reading->controller().isReading());
    QCOMPARE(rig.reading->controller().mode(), ReadMode::Normal);
    rig.clock.advance(1);
    // One millisecond is enough, and the whole file comes out as one spoken text.
    QCOMPARE(rig.mainEngine.spokenTexts(), QStringList{QStringLiteral("Hello. World.")});
}

QTEST_MAIN(ReadingWiringTest)
#include "tst_readingwiring.moc"

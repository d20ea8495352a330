/*
 * Tests CommandAction, a menu item bound to one command of a CommandRegistry. The Menus fixture
 * builds a registry from two definitions, a plain command and a checkable option. It puts an item
 * for each into two menus whose object names differ. The tests check that an item's text follows
 * its menu, that every item mirrors the command's enabled and checked state, and that triggering
 * an item runs the same handler as triggering the registry. Registry changes flow out to every
 * item, and item clicks flow in through the registry, which may refuse them.
 */
#include "core/commands/CommandRegistry.h"
#include "gui/shell/CommandAction.h"

#include <QMenu>
#include <QtTest>

using namespace vellora;

namespace {

const QString Start = QStringLiteral("reading.start");
const QString Option = QStringLiteral("reading.option");

// The start command has the default text 朗读 plus a text for menus named 菜单; the option's trailing
// true makes it checkable, which its items take over.
QList<CommandDefinition> sampleCommands()
{
    return {
        {Start, QStringLiteral("朗读"), {{QStringLiteral("菜单"), QStringLiteral("开始朗读")}}},
        {Option, QStringLiteral("允许双击"), {}, true},
    };
}

// Two menus showing the same commands, as the reading menu and the tray do.
struct Menus {
    // Declared before the menus, so the menus and their items are destroyed first and no item here
    // outlives the registry.
    CommandRegistry commands{sampleCommands()};
    QMenu reading;
    QMenu tray;
    CommandAction *readingStart = nullptr;
    CommandAction *trayStart = nullptr;
    CommandAction *readingOption = nullptr;
    CommandAction *trayOption = nullptr;

    Menus()
    {
        reading.setObjectName(QStringLiteral("朗读"));
        tray.setObjectName(QStringLiteral("菜单"));
        readingStart = CommandAction::addTo(&reading, commands, Start);
        // Unnamed gives this item an empty object name, as the first test checks.
        readingOption = CommandAction::addTo(&reading, commands, Option, CommandAction::Naming::Unnamed);
        trayStart = CommandAction::addTo(&tray, commands, Start);
        trayOption = CommandAction::addTo(&tray, commands, Option);
    }
};

} // namespace

class TestCommandAction : public QObject {
    Q_OBJECT
private slots:
    void itemShowsItsMenusTextAndName();
    void itemAndTriggerRunTheSameCommand();
    void disablingTheCommandDisablesEveryItem();
    void optionItemsFollowTheCommandsCheck();
    void refusedOptionKeepsTheItemsCheck();
    void insertedItemTakesItsPlace();
    void itemOutlivingTheRegistryDoesNothing();
};

void TestCommandAction::itemShowsItsMenusTextAndName()
{
    Menus m;
    QCOMPARE(m.readingStart->text(), QStringLiteral("朗读"));
    QCOMPARE(m.readingStart->objectName(), QStringLiteral("朗读"));
    // The tray menu's object name matches the start command's per-menu entry, so it gets that
    // text; the reading menu has no entry and keeps the default.
    QCOMPARE(m.trayStart->text(), QStringLiteral("开始朗读"));
    QCOMPARE(m.trayStart->objectName(), QStringLiteral("开始朗读"));
    QCOMPARE(m.readingOption->objectName(), QString());
    QCOMPARE(m.readingStart->commandId(), Start);
    // addTo appends, so items keep the order they were added in.
    QCOMPARE(m.reading.actions(), (QList<QAction *>{m.readingStart, m.readingOption}));
    QCOMPARE(m.reading.findChild<QAction *>(QStringLiteral("朗读")), m.readingStart);
    QVERIFY(!m.readingStart->isCheckable());
    QVERIFY(m.readingOption->isCheckable());
    QVERIFY(!m.readingOption->isChecked());
}

void TestCommandAction::itemAndTriggerRunTheSameCommand()
{
    Menus m;
    int runs = 0;
    m.commands.setHandler(Start, [&runs] { ++runs; });
    m.readingStart->trigger();
    QCOMPARE(runs, 1);
    m.trayStart->trigger();
    QCOMPARE(runs, 2);
    QCOMPARE(m.commands.trigger(Start), CommandRegistry::Outcome::Ran);
    QCOMPARE(runs, 3);
}

void TestCommandAction::disablingTheCommandDisablesEveryItem()
{
    Menus m;
    int runs = 0;
    m.commands.setHandler(Start, [&runs] { ++runs; });
    // Disabling reaches every item for the command and makes triggering them do nothing, while the
    // other command's items stay enabled.
    m.commands.setEnabled(Start, false);
    QVERIFY(!m.readingStart->isEnabled());
    QVERIFY(!m.trayStart->isEnabled());
    QVERIFY(m.readingOption->isEnabled());
    m.readingStart->trigger();
    QCOMPARE(runs, 0);

    m.commands.setEnabled(Start, true);
    QVERIFY(m.readingStart->isEnabled());
    QVERIFY(m.trayStart->isEnabled());
    m.trayStart->trigger();
    QCOMPARE(runs, 1);

    // An item made while the command is disabled starts disabled.
    m.commands.setEnabled(Start, false);
    QVERIFY(!CommandAction::addTo(&m.tray, m.commands, Start)->isEnabled());
}

void TestCommandAction::optionItemsFollowTheCommandsCheck()
{
    Menus m;
    QList<bool> handed;
    m.commands.setOptionHandler(Option, [&handed](bool on) { handed << on; });

    // The item starts unchecked, so the click checks it, the handler gets true, and the registry's
    // new state is copied to the other menu's item.
    m.readingOption->trigger();
    QCOMPARE(handed, QList<bool>{true});
    QVERIFY(m.commands.isChecked(Option));
    QVERIFY(m.readingOption->isChecked());
    QVERIFY(m.trayOption->isChecked());

    QCOMPARE(m.commands.trigger(Option), CommandRegistry::Outcome::Ran);
    QCOMPARE(handed, (QList<bool>{true, false}));
    QVERIFY(!m.readingOption->isChecked());
    QVERIFY(!m.trayOption->isChecked());

    // The owner shows its state: the items follow, nothing runs.
    m.commands.setChecked(Option, true);
    QVERIFY(m.readingOption->isChecked());
    QVERIFY(m.trayOption->isChecked());
    QCOMPARE(handed.size(), 2);
}

void TestCommandAction::refusedOptionKeepsTheItemsCheck()
{
    Menus m;
    // Nothing attached: the click flips the item, but the command keeps its state.
    m.readingOption->trigger();
    QVERIFY(!m.commands.isChecked(Option));
    // The registry pushes its unchanged state back, so the flipped item is set unchecked again.
    QVERIFY(!m.readingOption->isChecked());

    // A handler that resets the state refuses the change, so both items end up unchecked.
    m.commands.setOptionHandler(Option, [&m](bool) { m.commands.setChecked(Option, false); });
    m.trayOption->trigger();
    QVERIFY(!m.trayOption->isChecked());
    QVERIFY(!m.readingOption->isChecked());
}

void TestCommandAction::insertedItemTakesItsPlace()
{
    Menus m;
    // insertInto puts the item before the given action; a null action appends it, as the last
    // check shows.
    QAction *inserted = CommandAction::insertInto(&m.reading, m.readingOption, m.commands, Start);
    QCOMPARE(m.reading.actions(), (QList<QAction *>{m.readingStart, inserted, m.readingOption}));
    QCOMPARE(inserted->objectName(), QStringLiteral("朗读"));
    QAction *appended = CommandAction::insertInto(&m.reading, nullptr, m.commands, Option);
    QCOMPARE(m.reading.actions().last(), appended);
}

void TestCommandAction::itemOutlivingTheRegistryDoesNothing()
{
    QMenu menu;
    QPointer<QAction> item;
    {
        // The registry dies at the end of this block; the item, owned by the menu, stays alive.
        CommandRegistry commands(sampleCommands());
        item = CommandAction::addTo(&menu, commands, Start);
    }
    QVERIFY(item);
    item->trigger(); // must not reach the registry that is gone
    QVERIFY(item->isEnabled());
}

QTEST_MAIN(TestCommandAction)
#include "tst_commandaction.moc"

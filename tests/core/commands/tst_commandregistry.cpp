/*
 * Tests CommandRegistry, which is built from a list of command definitions and answers by command
 * id. It serves menu-specific texts with a fallback to the command's own text, and keeps enabled
 * and checked state with change signals. trigger reports through Outcome whether a handler ran
 * and, if not, why. The three sample commands are a command with a text for one menu, a plain
 * command with no menu texts, and a checkable option. The last test walks the application's real
 * commandTable and checks its ids and texts.
 */
#include "core/commands/CommandRegistry.h"
#include "core/commands/CommandTable.h"

#include <QSet>
#include <QSignalSpy>
#include <QtTest>

using namespace vellora;

namespace {

using Outcome = CommandRegistry::Outcome;

// Each entry gives an id, the command's own text, and per-menu texts as menu and text pairs. For
// reading.option a fourth field is set to true, which isCheckable reports as checkable.
QList<CommandDefinition> sampleCommands()
{
    return {
        {QStringLiteral("reading.start"), QStringLiteral("朗读"), {{QStringLiteral("菜单"), QStringLiteral("开始朗读")}}},
        {QStringLiteral("reading.stop"), QStringLiteral("停止"), {}},
        {QStringLiteral("reading.option"), QStringLiteral("允许"), {}, true},
    };
}

} // namespace

class TestCommandRegistry : public QObject {
    Q_OBJECT
private slots:
    void textsFallBackToTheCommandText_data();
    void textsFallBackToTheCommandText();
    void triggerRunsOnlyAnEnabledKnownWiredCommand();
    void enabledChangesAreSignalledOnce();
    void optionFlipsItsCheckAndHandsItToTheHandler();
    void optionHandlerMayRefuseTheChange();
    void setCheckedShowsStateWithoutRunningTheHandler();
    void handlerMayReplaceItselfWhileRunning();
    void tableHasUniqueAsciiIdsWithTexts();
};

// Expected texts: the menu's own text when the command has one for that menu, otherwise the
// command's text, and a null QString for an id that was never defined.
void TestCommandRegistry::textsFallBackToTheCommandText_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("text");
    QTest::newRow("menu with its own text") << "reading.start" << "菜单" << "开始朗读";
    QTest::newRow("other menu") << "reading.start" << "朗读" << "朗读";
    QTest::newRow("no menu") << "reading.start" << QString() << "朗读";
    QTest::newRow("command without menu texts") << "reading.stop" << "菜单" << "停止";
    QTest::newRow("unknown command") << "reading.none" << "菜单" << QString();
}

void TestCommandRegistry::textsFallBackToTheCommandText()
{
    QFETCH(QString, id);
    QFETCH(QString, menu);
    QFETCH(QString, text);
    const CommandRegistry commands(sampleCommands());
    QCOMPARE(commands.text(id, menu), text);
}

// ids() keeps definition order. An unknown id gives UnknownCommand and a known one without a
// handler gives NoHandler. A disabled command gives Disabled without calling its handler, and
// re-enabling it makes trigger return Ran again.
void TestCommandRegistry::triggerRunsOnlyAnEnabledKnownWiredCommand()
{
    CommandRegistry commands(sampleCommands());
    QCOMPARE(commands.ids(), (QStringList{"reading.start", "reading.stop", "reading.option"}));
    QStringList ran;
    commands.setHandler(QStringLiteral("reading.start"), [&ran] { ran << QStringLiteral("start"); });

    QVERIFY(commands.isEnabled(QStringLiteral("reading.start")));
    QCOMPARE(commands.trigger(QStringLiteral("reading.start")), Outcome::Ran);
    QCOMPARE(ran, QStringList{"start"});

    // A command whose subsystem attached nothing, and an id nobody defined.
    QCOMPARE(commands.trigger(QStringLiteral("reading.stop")), Outcome::NoHandler);
    QCOMPARE(commands.trigger(QStringLiteral("reading.none")), Outcome::UnknownCommand);
    QVERIFY(!commands.contains(QStringLiteral("reading.none")));
    QVERIFY(!commands.isEnabled(QStringLiteral("reading.none")));

    commands.setEnabled(QStringLiteral("reading.start"), false);
    QCOMPARE(commands.trigger(QStringLiteral("reading.start")), Outcome::Disabled);
    QCOMPARE(ran, QStringList{"start"});
    commands.setEnabled(QStringLiteral("reading.start"), true);
    QCOMPARE(commands.trigger(QStringLiteral("reading.start")), Outcome::Ran);
    QCOMPARE(ran, (QStringList{"start", "start"}));
}

// Commands start enabled. enabledChanged carries the id and the new state and fires only on a real
// change, so setting false twice emits once.
void TestCommandRegistry::enabledChangesAreSignalledOnce()
{
    CommandRegistry commands(sampleCommands());
    QSignalSpy spy(&commands, &CommandRegistry::enabledChanged);
    commands.setEnabled(QStringLiteral("reading.stop"), true); // already enabled
    QCOMPARE(spy.count(), 0);
    commands.setEnabled(QStringLiteral("reading.stop"), false);
    commands.setEnabled(QStringLiteral("reading.stop"), false);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toString(), QStringLiteral("reading.stop"));
    QCOMPARE(spy.at(0).at(1).toBool(), false);
    QVERIFY(commands.isEnabled(QStringLiteral("reading.start"))); // others untouched
}

// Triggering an option flips its check first and then calls the option handler with the new state,
// so isChecked already reads true inside the handler. Each flip emits checkedChanged with the new
// state as its second argument.
void TestCommandRegistry::optionFlipsItsCheckAndHandsItToTheHandler()
{
    CommandRegistry commands(sampleCommands());
    const QString option = QStringLiteral("reading.option");
    QVERIFY(commands.isCheckable(option));
    QVERIFY(!commands.isCheckable(QStringLiteral("reading.start")));
    QList<bool> handed;
    bool checkedWhenRun = false;
    commands.setOptionHandler(option, [&](bool on) {
        handed << on;
        checkedWhenRun = commands.isChecked(option);
    });
    QSignalSpy spy(&commands, &CommandRegistry::checkedChanged);

    QCOMPARE(commands.trigger(option), Outcome::Ran);
    QCOMPARE(handed, QList<bool>{true});
    QVERIFY(checkedWhenRun);
    QVERIFY(commands.isChecked(option));
    QCOMPARE(commands.trigger(option), Outcome::Ran);
    QCOMPARE(handed, (QList<bool>{true, false}));
    QVERIFY(!commands.isChecked(option));
    QCOMPARE(spy.count(), 2);
    QCOMPARE(spy.at(0).at(1).toBool(), true);
    QCOMPARE(spy.at(1).at(1).toBool(), false);

    // A disabled option keeps its check.
    commands.setEnabled(option, false);
    QCOMPARE(commands.trigger(option), Outcome::Disabled);
    QVERIFY(!commands.isChecked(option));
    QCOMPARE(handed.size(), 2);
}

// A handler that calls setChecked(false) from inside trigger overrides the flip that trigger made,
// so the option ends unchecked.
void TestCommandRegistry::optionHandlerMayRefuseTheChange()
{
    CommandRegistry commands(sampleCommands());
    const QString option = QStringLiteral("reading.option");
    // The owner could not apply the change and shows its real state again.
    commands.setOptionHandler(option, [&](bool) { commands.setChecked(option, false); });
    QCOMPARE(commands.trigger(option), Outcome::Ran);
    QVERIFY(!commands.isChecked(option));
}

// setChecked only changes the shown state: the option handler never runs, and repeating the same
// value emits nothing more. A command that is not checkable ignores the call.
void TestCommandRegistry::setCheckedShowsStateWithoutRunningTheHandler()
{
    CommandRegistry commands(sampleCommands());
    int runs = 0;
    commands.setOptionHandler(QStringLiteral("reading.option"), [&runs](bool) { ++runs; });
    QSignalSpy spy(&commands, &CommandRegistry::checkedChanged);
    commands.setChecked(QStringLiteral("reading.option"), true);
    commands.setChecked(QStringLiteral("reading.option"), true);
    QCOMPARE(runs, 0);
    QCOMPARE(spy.count(), 1);
    QVERIFY(commands.isChecked(QStringLiteral("reading.option")));

    // A plain command has no check to show.
    commands.setChecked(QStringLiteral("reading.stop"), true);
    QVERIFY(!commands.isChecked(QStringLiteral("reading.stop")));
    QCOMPARE(spy.count(), 1);
}

// The handler replaces itself while it runs. word is a 500-character string held by the running
// closure, so reading it after setHandler only works if that closure still exists. The second
// trigger then runs the replacement.
void TestCommandRegistry::handlerMayReplaceItselfWhileRunning()
{
    CommandRegistry commands(sampleCommands());
    QStringList ran;
    const QString id = QStringLiteral("reading.start");
    commands.setHandler(id, [&commands, &ran, id, word = QStringLiteral("first").repeated(100)] {
        commands.setHandler(id, [&ran] { ran << QStringLiteral("second"); });
        ran << word.left(5); // the running handler's own captures are still there
    });
    commands.trigger(id);
    commands.trigger(id);
    QCOMPARE(ran, (QStringList{"first", "second"}));
}

void TestCommandRegistry::tableHasUniqueAsciiIdsWithTexts()
{
    QSet<QString> seen;
    for (const CommandDefinition &definition : commandTable()) {
        QVERIFY2(!seen.contains(definition.id), qPrintable(definition.id));
        seen.insert(definition.id);
        QVERIFY2(!definition.id.isEmpty(), "empty id");
        for (QChar c : definition.id)
            QVERIFY2(c.unicode() > 32 && c.unicode() < 127, qPrintable(definition.id));
        QVERIFY2(!definition.text.isEmpty(), qPrintable(definition.id));
    }
    // Every listed command_ids constant must have a definition in the table.
    for (const QString &id : {command_ids::ReadingStart, command_ids::ReadingPause, command_ids::ReadingStop,
                              command_ids::ReadingFromCursor, command_ids::ReadingSelectionOnly,
                              command_ids::ReadingPasteAndRead, command_ids::ReadingJumpToPosition,
                              command_ids::FileNew, command_ids::FileOpen, command_ids::FileSave,
                              command_ids::FileSaveAs, command_ids::FileImport, command_ids::FileImportAndRead,
                              command_ids::AppToggleWindow, command_ids::AppRestart, command_ids::AppExit})
        QVERIFY2(seen.contains(id), qPrintable(id));
}

// QTEST_GUILESS_MAIN builds a QCoreApplication and runs every private slot as a test.
QTEST_GUILESS_MAIN(TestCommandRegistry)
#include "tst_commandregistry.moc"

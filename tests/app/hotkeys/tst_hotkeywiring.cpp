// Hotkeys as the program joins them: registered in their scope, a pressed hotkey runs
// its action with its status text, and the same actions by name for the remote control.
#include "app/HotkeyWiring.h"
#include "app/ReadingWiring.h"
#include "app/VoiceWiring.h"
#include "core/reading/control/ReadingController.h"
#include "fakes/FakeHotkeyBackend.h"
#include "fakes/RecordingNotifier.h"
#include "fakes/gui/MainWindowRig.h"
#include "gui/hotkeys/HotkeySettingsPanel.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QtTest>

using namespace vellora;
using namespace vellora::test;

namespace {

// Builds the voice, reading and hotkey wiring over a main-window rig in the order each one needs:
// the scope goes into the settings before any wiring exists, VoiceWiring comes before
// ReadingWiring connects to it, and HotkeyWiring takes both. It then applies voice settings and
// starts the hotkeys, so the backend table is already filled when a test begins.
struct Rig : MainWindowRig {
    // Data folder handed to HotkeyWiring; QTemporaryDir removes it when the rig is destroyed, so
    // no test sees another's files.
    QTemporaryDir dataDir;
    RecordingNotifier notifier;
    std::unique_ptr<VoiceWiring> voices;
    std::unique_ptr<ReadingWiring> reading;
    // Non-owning pointer: the fake backend itself moves into HotkeyWiring, so this pointer is
    // valid only while hotkeys lives.
    FakeHotkeyBackend *backend = nullptr;
    std::unique_ptr<HotkeyWiring> hotkeys;

    explicit Rig(const QString &scope)
    {
        // The scope text comes from each test, for example "全局" for global hotkeys or "无" for
        // none.
        settings.set(keys::HotkeyScope, scope);
        // The program's own handler; here it only has to be there.
        commands.setHandler(command_ids::AppToggleWindow, [] {});
        voices = std::make_unique<VoiceWiring>(window, settings, mainEngine, secondEngine, &notifier);
        reading = std::make_unique<ReadingWiring>(window, windowState, settings, commands, table, mainEngine,
                                                  secondEngine);
        reading->connectVoices(*voices);
        // The raw pointer is taken before the unique_ptr is moved away; after the move, fake is
        // empty.
        auto fake = std::make_unique<FakeHotkeyBackend>();
        backend = fake.get();
        hotkeys = std::make_unique<HotkeyWiring>(window, settings, commands, dataDir.path(), std::move(fake), *reading,
                                                 *voices);
        voices->applySettings();
        hotkeys->startUp();
    }
    // The window's status label, where a hotkey action writes its message, for example
    // "热键操作：开始朗读".
    QString status() const { return window.statusLabel()->text(); }
};

} // namespace

class TestHotkeyWiring : public QObject {
    Q_OBJECT
private slots:
    void globalHotkeyStartsReadingAndSaysSo();
    void noScopeRegistersNothing();
    void remoteActionsRunAsHotkeys_data();
    void remoteActionsRunAsHotkeys();
    void settingsPanelIsOnTheSettingsPage();
};

// The table slot is read from index 0, while the activation ids sent below start at 1; id 1 starts
// reading and id 2 pauses it.
void TestHotkeyWiring::globalHotkeyStartsReadingAndSaysSo()
{
    Rig rig(QStringLiteral("全局"));
    QCOMPARE(rig.backend->tableTexts().value(0), QStringLiteral("Alt+ Z"));
    rig.window.editor()->setPlainText(QStringLiteral("你好。"));
    rig.reading->controller().resetProgress();

    emit rig.backend->activated(1); // Alt+Z, from whatever window has the focus
    QVERIFY(rig.reading->controller().isReading());
    QCOMPARE(rig.status(), QStringLiteral("热键操作：开始朗读"));
    emit rig.backend->activated(2); // Alt+X
    QVERIFY(rig.reading->controller().isPaused());
}

void TestHotkeyWiring::noScopeRegistersNothing()
{
    // "无": none of the twenty; the single hotkeys have switches of their own.
    Rig rig(QStringLiteral("无"));
    // Twenty slots are all empty strings, so the scope "无" leaves every table entry unregistered.
    QCOMPARE(rig.backend->tableTexts(), QStringList(20, QString()));
}

// Each row gives whether reading runs beforehand, the action name, the expected done flag, and a
// substring of the message; an empty substring always matches, because QString::contains("") is
// true.
void TestHotkeyWiring::remoteActionsRunAsHotkeys_data()
{
    QTest::addColumn<bool>("reading");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("done");
    QTest::addColumn<QString>("message");
    QTest::newRow("start") << false << "start" << true << "";
    QTest::newRow("pause while nothing is read") << false << "pause" << false << "not possible now";
    QTest::newRow("pause while reading") << true << "pause" << true << "";
    QTest::newRow("not yet in this version") << false << "desktop-subtitle" << false << "not available";
    QTest::newRow("not a hotkey") << false << "toggle-window" << true << "";
    QTest::newRow("unknown") << false << "shout" << false << "unknown action";
}

void TestHotkeyWiring::remoteActionsRunAsHotkeys()
{
    QFETCH(bool, reading);
    QFETCH(QString, name);
    QFETCH(bool, done);
    QFETCH(QString, message);
    // With the scope "无" nothing is registered, yet actions still run by name, so the remote path
    // does not depend on registration.
    Rig rig(QStringLiteral("无"));
    rig.window.editor()->setPlainText(QStringLiteral("你好。"));
    rig.reading->controller().resetProgress();
    if (reading)
        rig.reading->controller().startReading();

    const ActionResult result = rig.hotkeys->actions().run(name);
    QCOMPARE(result.done, done);
    // On failure QVERIFY2 prints the actual message, which shows which text the action produced.
    QVERIFY2(result.message.contains(message), qPrintable(result.message));
}

void TestHotkeyWiring::settingsPanelIsOnTheSettingsPage()
{
    Rig rig(QStringLiteral("无"));
    // findChild searches recursively, so the panel is found at any depth under the window.
    auto *panel = rig.window.findChild<HotkeySettingsPanel *>();
    QVERIFY(panel);
    QVERIFY(rig.window.tabs()->widget(MainWindow::SettingsPage)->isAncestorOf(panel));
}

QTEST_MAIN(TestHotkeyWiring)
#include "tst_hotkeywiring.moc"

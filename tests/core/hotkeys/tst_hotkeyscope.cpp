/*
 * Tests the hotkey settings model, which sits between stored settings, a registrar and a fake
 * backend, by checking which hotkeys end up registered under each scope and editing state. Each
 * test builds a Fixture, whose members are built in declaration order: the folder and settings
 * first, then the registrar over the backend, then the model over all three, and last the two
 * spies, so both signal sources exist when the spies attach. The Fixture constructor stores the
 * scope and the two single-hotkey settings before any test calls startUp, which reads them. After
 * startUp the table file in the folder holds the defaults. Tests then edit, apply, choose a scope
 * or switch window activation, and read back the backend's registrations, the model's enable
 * flags, the file bytes and the status signals.
 */
#include "core/hotkeys/HotkeyRegistrar.h"
#include "core/hotkeys/HotkeySettingsModel.h"
#include "core/hotkeys/HotkeyTable.h"
#include "core/shell/Settings.h"
#include "fakes/FakeHotkeyBackend.h"
#include "fakes/FailingDisk.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace vellora;
using vellora::test::FakeHotkeyBackend;

namespace {

// The settings part on a fake backend, over a temporary data folder, with the stored
// settings at their defaults unless a test sets them.
struct Fixture {
    // The model gets this folder's path, so the hotkey table file is created here and disappears
    // with the fixture.
    QTemporaryDir dir;
    Settings settings;
    FakeHotkeyBackend backend;
    HotkeyRegistrar registrar{backend};
    // Declared after dir, settings and registrar because it is built from all three.
    HotkeySettingsModel model{settings, registrar, dir.path()};
    // Catches the model's own messages, such as a failed save of the table file.
    QSignalSpy status{&model, &HotkeySettingsModel::statusMessage};
    // Catches the registrar's messages, which carry the backend's refusals to register a
    // combination.
    QSignalSpy refused{&registrar, &HotkeyRegistrar::statusMessage};

    // The default scope text is the one the startUp data pairs with the "none" row.
    explicit Fixture(const QString &scope = QStringLiteral("无"))
    {
        // These values must be in place before startUp reads them.
        settings.setInMemory(QStringLiteral("热键范围"), scope);
        // Read-selection is ticked ("真") on F1 and collect-selection is unticked ("假") on F8, so a
        // test that never touches them can expect F1 registered and collect-selection absent.
        settings.setInMemory(QStringLiteral("按某键朗读选中文本"), QStringLiteral("真"));
        settings.setInMemory(QStringLiteral("朗读选中文本热键"), QStringLiteral("F1"));
        settings.setInMemory(QStringLiteral("a收集选中文本选择框"), QStringLiteral("假"));
        settings.setInMemory(QStringLiteral("收集选中文本热键"), QStringLiteral("F8"));
    }

    // A file that cannot be opened reads as an empty array, so a missing file fails the comparison
    // instead of aborting the test.
    QByteArray fileBytes() const
    {
        QFile file(HotkeyTableFile::path(dir.path()));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Counts only ids 1 through 20, the twenty table hotkeys. The read-selection hotkey lies
    // outside that range: the "none" row expects zero here while it is registered.
    int tableRegistered() const
    {
        int count = 0;
        for (int id = 1; id <= 20; ++id)
            count += backend.registered.contains(id);
        return count;
    }
};

} // namespace

class TestHotkeyScope : public QObject {
    Q_OBJECT
private slots:
    void startUp_data();
    void startUp();
    void activation_data();
    void activation();
    void editingDropsTheTwentyUntilApplied();
    void emptyBoxRegistersNothing();
    void restoreDefaults_data();
    void restoreDefaults();
    void scopeIsStoredAtOnceAndAppliedLater();
    void singleHotkeys();
    void refusedCombinationIsReportedOnce();
    void failedSaveIsReported();
};

// Each row pairs a stored scope text with how many table hotkeys startUp should register; a text
// that is not a known scope behaves as none.
void TestHotkeyScope::startUp_data()
{
    QTest::addColumn<QString>("scope");
    QTest::addColumn<int>("registered");
    QTest::newRow("none") << "无" << 0;
    QTest::newRow("global") << "全局" << 20;
    QTest::newRow("local") << "局部" << 20;
    QTest::newRow("unknown text is none") << "别的" << 0;
}

void TestHotkeyScope::startUp()
{
    QFETCH(QString, scope);
    QFETCH(int, registered);
    Fixture f(scope);
    f.model.startUp();
    QCOMPARE(f.tableRegistered(), registered);
    // The backend's texts are compared only when the table was registered at all.
    if (registered)
        QCOMPARE(f.backend.tableTexts(), defaultHotkeyTexts());
    // The read-selection hotkey is ticked by default and works whatever the scope.
    QCOMPARE(hotkey_text::format(f.backend.registered.value(hotkey_ids::ReadSelection)), QStringLiteral("F1"));
    QVERIFY(!f.backend.registered.contains(hotkey_ids::CollectSelection));
    // After start the boxes are locked, Modify is available and Apply is not, until beginEditing
    // is called.
    QVERIFY(!f.model.boxesEnabled());
    QVERIFY(f.model.modifyEnabled());
    QVERIFY(!f.model.applyEnabled());
    QCOMPARE(f.model.texts(), defaultHotkeyTexts());
    // Start leaves the table file holding exactly the bytes of the default texts.
    QCOMPARE(f.fileBytes(), HotkeyTableFile::bytes(defaultHotkeyTexts()));
}

void TestHotkeyScope::activation_data()
{
    QTest::addColumn<QString>("scope");
    QTest::addColumn<bool>("editing");
    QTest::addColumn<int>("whileInactive");
    QTest::addColumn<int>("whileActive");
    // Only the local scope ties the table to the main window's activation, and editing keeps the
    // table dropped even under local.
    QTest::newRow("local follows the window") << "局部" << false << 0 << 20;
    QTest::newRow("global ignores it") << "全局" << false << 20 << 20;
    QTest::newRow("none ignores it") << "无" << false << 0 << 0;
    QTest::newRow("local while editing stays dropped") << "局部" << true << 0 << 0;
}

void TestHotkeyScope::activation()
{
    QFETCH(QString, scope);
    QFETCH(bool, editing);
    QFETCH(int, whileInactive);
    QFETCH(int, whileActive);
    Fixture f(scope);
    f.model.startUp();
    if (editing)
        f.model.beginEditing();
    // Two rounds check that the table is dropped and registered again on every change, not only on
    // the first.
    for (int round = 0; round < 2; ++round) {
        f.model.mainWindowActivated(false);
        QCOMPARE(f.tableRegistered(), whileInactive);
        // The read-selection hotkey stays registered whatever the window's state.
        QVERIFY(f.backend.registered.contains(hotkey_ids::ReadSelection));
        f.model.mainWindowActivated(true);
        QCOMPARE(f.tableRegistered(), whileActive);
        QVERIFY(f.backend.registered.contains(hotkey_ids::ReadSelection));
    }
}

void TestHotkeyScope::editingDropsTheTwentyUntilApplied()
{
    Fixture f(QStringLiteral("全局"));
    f.model.startUp();
    f.model.beginEditing();
    QCOMPARE(f.tableRegistered(), 0);
    QVERIFY(f.model.boxesEnabled());
    QVERIFY(!f.model.modifyEnabled());
    QVERIFY(f.model.applyEnabled());

    // Box texts use the table's form, with a blank after the last plus.
    f.model.setText(0, QStringLiteral("Ctrl+Shift+ Z"));
    f.model.apply();
    QVERIFY(!f.model.boxesEnabled());
    QVERIFY(f.model.modifyEnabled());
    QVERIFY(!f.model.applyEnabled());
    QCOMPARE(f.tableRegistered(), 20);
    // Box 0 registers as id 1: each box index is one less than its hotkey id.
    QCOMPARE(hotkey_text::format(f.backend.registered.value(1)), QStringLiteral("Ctrl+Shift+ Z"));
    // Applying also saves the boxes to the table file.
    QCOMPARE(HotkeyTableFile::load(f.dir.path()).first(), QStringLiteral("Ctrl+Shift+ Z"));
}

void TestHotkeyScope::emptyBoxRegistersNothing()
{
    // A box left empty holds no hotkey, as the next start reads it, rather than
    // keeping a combination nobody sees.
    Fixture f(QStringLiteral("全局"));
    f.model.startUp();
    f.model.beginEditing();
    // Box 2 is emptied and box 3 set to "无", ids 3 and 4, so 20 minus 2 leaves 18 registered.
    f.model.setText(2, QString());
    f.model.setText(3, QStringLiteral("无"));
    f.model.apply();
    QCOMPARE(f.tableRegistered(), 18);
    QVERIFY(!f.backend.registered.contains(3));
    QVERIFY(!f.backend.registered.contains(4));
}

void TestHotkeyScope::restoreDefaults_data()
{
    QTest::addColumn<bool>("yes");
    QTest::newRow("yes") << true;
    QTest::newRow("no") << false;
}

void TestHotkeyScope::restoreDefaults()
{
    QFETCH(bool, yes);
    Fixture f(QStringLiteral("全局"));
    f.model.startUp();
    f.model.beginEditing();
    f.model.setText(0, QStringLiteral("F2"));
    // With yes the boxes return to the defaults, whose first text is "Alt+ Z"; with no the edited
    // "F2" stays.
    f.model.restoreDefaults(yes);
    // Either answer applies the boxes.
    const QString first = yes ? QStringLiteral("Alt+ Z") : QStringLiteral("F2");
    QCOMPARE(f.model.texts().first(), first);
    QCOMPARE(hotkey_text::format(f.backend.registered.value(1)), first);
    QCOMPARE(HotkeyTableFile::load(f.dir.path()).first(), first);
    QVERIFY(!f.model.applyEnabled());
    QVERIFY(!f.model.boxesEnabled());
}

void TestHotkeyScope::scopeIsStoredAtOnceAndAppliedLater()
{
    Fixture f(QStringLiteral("全局"));
    f.model.startUp();
    QVERIFY(!f.model.applyEnabled());
    // Choosing a scope writes the setting at once and enables Apply, but the registrations change
    // only on apply.
    f.model.chooseScope(HotkeyScope::None);
    QCOMPARE(f.settings.text(QStringLiteral("热键范围")), QStringLiteral("无"));
    QVERIFY(f.model.applyEnabled());
    QCOMPARE(f.tableRegistered(), 20);
    f.model.apply();
    QCOMPARE(f.tableRegistered(), 0);
    // Local follows the window's activation; the fixture never deactivates it, so apply registers
    // all twenty.
    f.model.chooseScope(HotkeyScope::Local);
    QCOMPARE(f.settings.text(QStringLiteral("热键范围")), QStringLiteral("局部"));
    f.model.apply();
    QCOMPARE(f.tableRegistered(), 20);
}

void TestHotkeyScope::singleHotkeys()
{
    // The default scope is none, so nothing here depends on the table being registered.
    Fixture f;
    f.model.startUp();
    // Ticking registers the box's combination and stores the tick.
    f.model.setSingleChecked(1, true);
    QCOMPARE(f.settings.text(QStringLiteral("a收集选中文本选择框")), QStringLiteral("真"));
    QCOMPARE(hotkey_text::format(f.backend.registered.value(hotkey_ids::CollectSelection)), QStringLiteral("F8"));
    // A new combination is stored and takes the old one's place.
    f.model.setSingleText(1, QStringLiteral("Ctrl+ F8"));
    QCOMPARE(f.settings.text(QStringLiteral("收集选中文本热键")), QStringLiteral("Ctrl+ F8"));
    QCOMPARE(hotkey_text::format(f.backend.registered.value(hotkey_ids::CollectSelection)), QStringLiteral("Ctrl+ F8"));
    // Unticked: stored, dropped, and a new text is stored without registering.
    f.model.setSingleChecked(1, false);
    QCOMPARE(f.settings.text(QStringLiteral("a收集选中文本选择框")), QStringLiteral("假"));
    QVERIFY(!f.backend.registered.contains(hotkey_ids::CollectSelection));
    f.model.setSingleText(1, QStringLiteral("F7"));
    QCOMPARE(f.settings.text(QStringLiteral("收集选中文本热键")), QStringLiteral("F7"));
    QVERIFY(!f.backend.registered.contains(hotkey_ids::CollectSelection));
    // The other single hotkey was never touched.
    QVERIFY(f.backend.registered.contains(hotkey_ids::ReadSelection));
}

void TestHotkeyScope::refusedCombinationIsReportedOnce()
{
    Fixture f(QStringLiteral("局部"));
    // The fake backend refuses any combination in held; "Alt+ Z" is the first default text, so one
    // of the twenty fails.
    f.backend.held.insert(QStringLiteral("Alt+ Z"));
    f.model.startUp();
    QCOMPARE(f.tableRegistered(), 19);
    QCOMPARE(f.refused.size(), 1);
    // The refusal message names the combination.
    QCOMPARE(f.refused.first().first().toString(), QStringLiteral("热键 Alt+ Z 未能生效：已被其他程序占用"));
    // Every activation registers again; the same refusal is not told again.
    f.model.mainWindowActivated(false);
    f.model.mainWindowActivated(true);
    QCOMPARE(f.refused.size(), 1);
    // Applying is a new attempt, and a refusal is told again.
    f.model.beginEditing();
    f.model.apply();
    QCOMPARE(f.refused.size(), 2);
}

void TestHotkeyScope::failedSaveIsReported()
{
    Fixture f(QStringLiteral("全局"));
    f.model.startUp();
    const QByteArray before = f.fileBytes();
    // This disk fails at the rename step, after the new content has been written.
    test::FailingDisk disk(test::FailingDisk::Rename);
    f.model.setDisk(&disk);
    f.model.beginEditing();
    f.model.setText(0, QStringLiteral("F2"));
    // Apply still registers the new boxes; only the save fails.
    f.model.apply();
    QCOMPARE(f.status.size(), 1);
    QVERIFY(f.status.first().first().toString().startsWith(QStringLiteral("热键设置未能保存：")));
    // The file keeps the bytes it had before the failed save.
    QCOMPARE(f.fileBytes(), before);
    // The hotkeys still follow the boxes for this session.
    QCOMPARE(hotkey_text::format(f.backend.registered.value(1)), QStringLiteral("F2"));
}

// Runs the tests under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestHotkeyScope)
#include "tst_hotkeyscope.moc"

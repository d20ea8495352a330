/*
 * Drives HotkeySettingsPanel over a HotkeySettingsModel that uses in-memory Settings, a
 * FakeHotkeyBackend and a temporary directory for the hotkey table file. The Fixture stores a
 * scope and one enabled single hotkey set to F1, calls model.startUp(), then builds and shows the
 * panel with a scripted restore-defaults question. Tests press keys into HotkeyBox widgets and
 * click the panel's buttons, then compare three places: the box text, the model's texts, and what
 * the fake backend registered or the table file holds. Table boxes stay disabled until 修改热键
 * unlocks them, and 按钮热键生效设置 applies the edits.
 */
#include "fakes/FakeHotkeyBackend.h"
#include "core/hotkeys/HotkeyRegistrar.h"
#include "core/hotkeys/HotkeySettingsModel.h"
#include "core/hotkeys/HotkeyTable.h"
#include "core/shell/Settings.h"
#include "fakes/FindControl.h"
#include "gui/hotkeys/HotkeyBox.h"
#include "gui/hotkeys/HotkeySettingsPanel.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

using namespace vellora;
using namespace vellora::test;

namespace {

// Answers the restore question as told, and counts the questions.
class AnsweredQuestion final : public RestoreDefaultsQuestion {
public:
    // The panel is told whatever answer holds, asked counts each call, and the parent widget is
    // ignored.
    bool answer = true;
    int asked = 0;
    bool ask(QWidget *) override
    {
        ++asked;
        return answer;
    }
};

// Settings and backend come before registrar and model, which take them by reference; the table
// file lives under dir.
struct Fixture {
    QTemporaryDir dir;
    Settings settings;
    FakeHotkeyBackend backend;
    HotkeyRegistrar registrar{backend};
    HotkeySettingsModel model{settings, registrar, dir.path()};
    std::unique_ptr<HotkeySettingsPanel> panel;
    AnsweredQuestion question;

    // The panel is created only after startUp, so it opens on the model's started state and the
    // registered hotkeys.
    explicit Fixture(const QString &scope)
    {
        settings.setInMemory(QStringLiteral("热键范围"), scope);
        settings.setInMemory(QStringLiteral("按某键朗读选中文本"), QStringLiteral("真"));
        settings.setInMemory(QStringLiteral("朗读选中文本热键"), QStringLiteral("F1"));
        model.startUp();
        panel = std::make_unique<HotkeySettingsPanel>(model);
        panel->setQuestion(question);
        panel->show();
    }
    template<typename T> T *find(const char *name) const { return findControl<T>(*panel, name); }
};

} // namespace

class TestHotkeySettingsPanel : public QObject {
    Q_OBJECT
private slots:
    void startsLockedWithStoredScope();
    void typingIntoABoxAndApplying();
    void ctrlCLeavesTheBox();
    void restoreDefaults_data();
    void restoreDefaults();
    void scopeButtonStoresTheScope();
    void singleHotkeyBoxAndCheckBox();
};

// With the local scope, box t1 shows its default "Alt+ Z" and stays disabled until unlocked. Only
// the unlock button is enabled, and the single hotkey's check box and F1 box come from the
// Fixture's settings.
void TestHotkeySettingsPanel::startsLockedWithStoredScope()
{
    Fixture f(QStringLiteral("局部"));
    QVERIFY(f.find<QRadioButton>("当前程序被激活有效（局部热键）")->isChecked());
    auto *box = f.find<HotkeyBox>("编辑框t1");
    QCOMPARE(box->text(), QStringLiteral("Alt+ Z"));
    QCOMPARE(f.find<HotkeyBox>("编辑框t20")->text(), QStringLiteral("F11"));
    QVERIFY(!box->isEnabled());
    QVERIFY(f.find<QPushButton>("修改热键")->isEnabled());
    QVERIFY(!f.find<QPushButton>("按钮热键生效设置")->isEnabled());
    QVERIFY(f.find<QCheckBox>("按：")->isChecked());
    QCOMPARE(f.find<HotkeyBox>("编辑框f1")->text(), QStringLiteral("F1"));
}

// Unlocking clears every table entry in the backend until the changes are applied. Box t11 is
// model index 10. Held modifiers show as "Ctrl+Shift+ ", the arrow key adds "→", and releasing the
// keys keeps the text. Applying locks the box, disables apply, registers the entry and writes it
// to the table file.
void TestHotkeySettingsPanel::typingIntoABoxAndApplying()
{
    Fixture f(QStringLiteral("全局"));
    QTest::mouseClick(f.find<QPushButton>("修改热键"), Qt::LeftButton);
    QVERIFY(f.backend.tableTexts().join(QString()).isEmpty());
    auto *box = f.find<HotkeyBox>("编辑框t11");
    QVERIFY(box->isEnabled());
    box->setFocus();
    QTest::keyPress(box, Qt::Key_Control, Qt::ControlModifier);
    QTest::keyPress(box, Qt::Key_Shift, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(box->text(), QStringLiteral("Ctrl+Shift+ "));
    QTest::keyPress(box, Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(box->text(), QStringLiteral("Ctrl+Shift+ →"));
    QTest::keyRelease(box, Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyRelease(box, Qt::Key_Shift, Qt::ControlModifier);
    QTest::keyRelease(box, Qt::Key_Control, Qt::NoModifier);
    QCOMPARE(box->text(), QStringLiteral("Ctrl+Shift+ →"));
    QCOMPARE(f.model.texts().at(10), QStringLiteral("Ctrl+Shift+ →"));

    QTest::mouseClick(f.find<QPushButton>("按钮热键生效设置"), Qt::LeftButton);
    QVERIFY(!box->isEnabled());
    QVERIFY(!f.find<QPushButton>("按钮热键生效设置")->isEnabled());
    QCOMPARE(f.backend.tableTexts().at(10), QStringLiteral("Ctrl+Shift+ →"));
    QCOMPARE(HotkeyTableFile::load(f.dir.path()).at(10), QStringLiteral("Ctrl+Shift+ →"));

    // Alt pressed and released alone leaves "无": that hotkey is off after applying.
    QTest::mouseClick(f.find<QPushButton>("修改热键"), Qt::LeftButton);
    QTest::keyPress(box, Qt::Key_Alt, Qt::AltModifier);
    QTest::keyRelease(box, Qt::Key_Alt, Qt::NoModifier);
    QCOMPARE(box->text(), QStringLiteral("无"));
    QTest::mouseClick(f.find<QPushButton>("按钮热键生效设置"), Qt::LeftButton);
    QVERIFY(f.backend.tableTexts().at(10).isEmpty());
}

// Ctrl+C is not taken as a hotkey: both the box and the model keep the default "Alt+ Z".
void TestHotkeySettingsPanel::ctrlCLeavesTheBox()
{
    Fixture f(QStringLiteral("全局"));
    QTest::mouseClick(f.find<QPushButton>("修改热键"), Qt::LeftButton);
    auto *box = f.find<HotkeyBox>("编辑框t1");
    QTest::keyPress(box, Qt::Key_Control, Qt::ControlModifier);
    QTest::keyPress(box, Qt::Key_C, Qt::ControlModifier);
    QTest::keyRelease(box, Qt::Key_C, Qt::ControlModifier);
    QTest::keyRelease(box, Qt::Key_Control, Qt::NoModifier);
    QCOMPARE(box->text(), QStringLiteral("Alt+ Z"));
    QCOMPARE(f.model.texts().first(), QStringLiteral("Alt+ Z"));
}

void TestHotkeySettingsPanel::restoreDefaults_data()
{
    QTest::addColumn<bool>("answer");
    QTest::newRow("yes") << true;
    QTest::newRow("no") << false;
}

// F5 is typed into box t2, model index 1, before restoring. The question is asked once. "Yes"
// brings back the default "Alt+ X", while "no" keeps F5.
void TestHotkeySettingsPanel::restoreDefaults()
{
    QFETCH(bool, answer);
    Fixture f(QStringLiteral("全局"));
    QTest::mouseClick(f.find<QPushButton>("修改热键"), Qt::LeftButton);
    auto *box = f.find<HotkeyBox>("编辑框t2");
    QTest::keyPress(box, Qt::Key_F5, Qt::NoModifier);
    QTest::keyRelease(box, Qt::Key_F5, Qt::NoModifier);
    f.question.answer = answer;
    QTest::mouseClick(f.find<QPushButton>("恢复默认热键"), Qt::LeftButton);
    QCOMPARE(f.question.asked, 1);
    const QString expected = answer ? QStringLiteral("Alt+ X") : QStringLiteral("F5");
    QCOMPARE(box->text(), expected);
    // Applied either way.
    QVERIFY(!box->isEnabled());
    QCOMPARE(f.backend.tableTexts().at(1), expected);
}

// With scope "无" nothing is registered. Choosing the global radio stores "全局" at once and enables
// apply, and applying registers the full default table.
void TestHotkeySettingsPanel::scopeButtonStoresTheScope()
{
    Fixture f(QStringLiteral("无"));
    QCOMPARE(f.backend.tableTexts().join(QString()), QString());
    QVERIFY(!f.find<HotkeyBox>("编辑框t1")->isEnabled());
    f.find<QRadioButton>("当前程序还在运行就有效（全局热键）")->click();
    QCOMPARE(f.settings.text(QStringLiteral("热键范围")), QStringLiteral("全局"));
    QVERIFY(f.find<QPushButton>("按钮热键生效设置")->isEnabled());
    QTest::mouseClick(f.find<QPushButton>("按钮热键生效设置"), Qt::LeftButton);
    QCOMPARE(f.backend.tableTexts(), defaultHotkeyTexts());
}

// The single collect hotkey works without unlocking or applying. Ticking the box stores "真", and
// Alt+8 is both stored and registered under CollectSelection straight away. Unticking unregisters
// only that id, so ReadSelection stays registered.
void TestHotkeySettingsPanel::singleHotkeyBoxAndCheckBox()
{
    Fixture f(QStringLiteral("无"));
    auto *box = f.find<HotkeyBox>("编辑框f8");
    auto *check = f.find<QCheckBox>("收集选中文本热键：");
    check->click();
    QCOMPARE(f.settings.text(QStringLiteral("a收集选中文本选择框")), QStringLiteral("真"));
    QTest::keyPress(box, Qt::Key_Alt, Qt::AltModifier);
    QTest::keyPress(box, Qt::Key_8, Qt::AltModifier);
    QTest::keyRelease(box, Qt::Key_8, Qt::AltModifier);
    QCOMPARE(f.settings.text(QStringLiteral("收集选中文本热键")), QStringLiteral("Alt+ 8"));
    QCOMPARE(hotkey_text::format(f.backend.registered.value(hotkey_ids::CollectSelection)), QStringLiteral("Alt+ 8"));
    check->click();
    QVERIFY(!f.backend.registered.contains(hotkey_ids::CollectSelection));
    QVERIFY(f.backend.registered.contains(hotkey_ids::ReadSelection));
}

QTEST_MAIN(TestHotkeySettingsPanel)
#include "tst_hotkeysettingspanel.moc"

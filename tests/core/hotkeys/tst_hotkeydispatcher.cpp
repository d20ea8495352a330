/*
 * Tests HotkeyDispatcher, which runs a hotkey either by numeric id through activate() or by action
 * name through runAction(). Each call returns an Outcome (Ran, OutsideLimit, Inactive or Unknown)
 * and may emit statusMessage. The fixture wires the reading control of ReadingRig to a command
 * registry that holds the program's reading and hotkey handlers. The dispatcher checks a
 * ReadingHotkeyContext for the reading kind and the main tab before it runs a command. Time moves
 * only through rig.clock.advance, so each step's spoken sentences and reading position can be
 * checked exactly.
 */
#include "app/ReadingCommandHandlers.h"
#include "core/commands/CommandTable.h"
#include "core/hotkeys/HotkeyCommandHandlers.h"
#include "core/hotkeys/HotkeyDispatcher.h"
#include "core/hotkeys/HotkeyTable.h"
#include "core/reading/position/ReadingNavigator.h"
#include "core/reading/voices/VoicePanelModel.h"
#include "fakes/ReadingRig.h"
#include "fakes/RecordingNotifier.h"

#include <QSignalSpy>
#include <QTest>

using namespace vellora;
using namespace vellora::test;

namespace {

// The dispatcher over the reading control on fakes, with the program's own handlers of
// the reading and hotkey commands.
struct Fixture {
    ReadingRig rig;
    RecordingNotifier notifier;
    VoicePanelModel voice{rig.mainEngine, rig.settings, notifier};
    ReadingNavigator navigator{*rig.reading};
    // Built before the two handler objects below, which register their handlers on it; the
    // declaration order keeps this.
    CommandRegistry commands{commandTable()};
    ReadingCommandHandlers readingHandlers{commands, *rig.reading, *rig.commands, rig.settings};
    HotkeyCommandHandlers hotkeyHandlers{commands, *rig.reading, navigator, voice};
    ReadingHotkeyContext context{*rig.reading, voice};
    HotkeyDispatcher dispatcher{commands, context};
    // Records every statusMessage the dispatcher emits over the fixture's life.
    QSignalSpy status{&dispatcher, &HotkeyDispatcher::statusMessage};

    Fixture()
    {
        // Four sentences of nine characters: they start at 0, 9, 18 and 27.
        rig.setText(QStringLiteral("第一句话有九个字。第二句话有九个字。第三句话有九个字。第四句话有九个字。"));
    }
    // Collects the first argument of each recorded signal, the message text, in the order the
    // messages were emitted.
    QStringList texts() const
    {
        QStringList all;
        for (const QList<QVariant> &signal : status)
            all.append(signal.first().toString());
        return all;
    }
};

} // namespace

class TestHotkeyDispatcher : public QObject {
    Q_OBJECT
private slots:
    void readingKeys_data();
    void readingKeys();
    void rateAndVolume_data();
    void rateAndVolume();
    void limitedToNormalReading();
    void movingKeys_data();
    void movingKeys();
    void tabLimits();
    void inactiveFeaturesSaySo();
    void namesRunTheSameActions();
};

void TestHotkeyDispatcher::readingKeys_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("readingBefore");
    QTest::addColumn<bool>("readingAfter");
    QTest::addColumn<bool>("pausedAfter");
    QTest::addColumn<QString>("text"); // "" for nothing shown

    QTest::newRow("start idle") << "start" << false << true << false << "热键操作：开始朗读";
    QTest::newRow("start while reading begins afresh") << "start" << true << true << false << "热键操作：开始朗读";
    QTest::newRow("pause while reading") << "pause" << true << true << true << "热键操作：暂停/恢复朗读";
    QTest::newRow("pause idle does nothing") << "pause" << false << false << false << "";
    QTest::newRow("stop while reading") << "stop" << true << false << false << "热键操作：停止朗读";
    QTest::newRow("stop idle does nothing") << "stop" << false << false << false << "";
}

void TestHotkeyDispatcher::readingKeys()
{
    QFETCH(QString, name);
    QFETCH(bool, readingBefore);
    QFETCH(bool, readingAfter);
    QFETCH(bool, pausedAfter);
    QFETCH(QString, text);
    Fixture f;
    if (readingBefore) {
        f.rig.reading->startReading();
        f.rig.clock.advance(150); // the first sentence spoken, the second under way
    }
    const int id = hotkeyActionNamed(name)->id;
    const HotkeyDispatcher::Outcome outcome = f.dispatcher.activate(id);
    // An empty expected text marks the cases outside the limit: pause and stop with nothing being
    // read show no message and report OutsideLimit.
    QCOMPARE(outcome, text.isEmpty() ? HotkeyDispatcher::Outcome::OutsideLimit : HotkeyDispatcher::Outcome::Ran);
    QCOMPARE(f.rig.reading->isReading(), readingAfter);
    QCOMPARE(f.rig.reading->isPaused(), pausedAfter);
    QCOMPARE(f.texts(), text.isEmpty() ? QStringList() : QStringList{text});
    // A one-tick advance lets the restarted run speak. Three sentences spoken, with the third
    // equal to the second, show that the interrupted sentence was read again.
    if (name == QStringLiteral("start") && readingBefore) {
        // A new run: the sentence that was cut off is given again.
        f.rig.clock.advance(1);
        const QStringList spoken = f.rig.sentencesSpoken();
        QCOMPARE(spoken.size(), 3);
        QCOMPARE(spoken.at(2), spoken.at(1));
    }
}

void TestHotkeyDispatcher::rateAndVolume_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("stored");
    QTest::addColumn<QString>("text");

    // The sliders start at rate 0 (slider 10) and volume 100.
    QTest::newRow("faster") << "faster" << "语速" << 1 << "热键操作：加快语速,当前语速为：1";
    QTest::newRow("slower") << "slower" << "语速" << -1 << "热键操作：减慢语速,当前语速为：-1";
    QTest::newRow("quieter") << "quieter" << "音量" << 99 << "热键操作：减小音量,当前音量为：99";
    // At volume 100, "louder" stays at 100 but still reports Ran and shows the message.
    QTest::newRow("louder at the top stays") << "louder" << "音量" << 100 << "热键操作：增大音量,当前音量为：100";
}

void TestHotkeyDispatcher::rateAndVolume()
{
    QFETCH(QString, name);
    QFETCH(QString, key);
    QFETCH(int, stored);
    QFETCH(QString, text);
    Fixture f;
    QCOMPARE(f.dispatcher.runAction(name), HotkeyDispatcher::Outcome::Ran);
    QCOMPARE(f.rig.settings.integer(key), stored);
    // The value must reach the main engine as well as the stored setting.
    QCOMPARE(key == QStringLiteral("语速") ? f.rig.mainEngine.rate() : f.rig.mainEngine.volume(), stored);
    QCOMPARE(f.texts(), QStringList{text});
}

void TestHotkeyDispatcher::limitedToNormalReading()
{
    Fixture f;
    // The rate is set to 3 beforehand, so a change made outside the limit would show.
    f.rig.settings.setInteger(QStringLiteral("语速"), 3);
    f.rig.reading->setKind(ReadingKind::Role);
    // In role reading all five actions are refused, the stored rate stays 3, and no message is
    // shown.
    for (const char *name : {"faster", "slower", "louder", "quieter", "batch-sound-files"})
        QCOMPARE(f.dispatcher.runAction(QString::fromLatin1(name)), HotkeyDispatcher::Outcome::OutsideLimit);
    QCOMPARE(f.rig.settings.integer(QStringLiteral("语速")), 3);
    QVERIFY(f.texts().isEmpty());
}

void TestHotkeyDispatcher::movingKeys_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("from");
    QTest::addColumn<bool>("reading");
    QTest::addColumn<int>("to");
    QTest::addColumn<QString>("text");

    // Forward moves 10 characters: 5 becomes 15.
    QTest::newRow("forward idle") << "forward" << 5 << false << 15 << "热键操作：快进!";
    QTest::newRow("forward stops reading") << "forward" << 0 << true << 10 << "热键操作：快进!且朗读已经被停止!";
    // 36 is the end of the 36-character text, so forward stays there.
    QTest::newRow("forward at the end") << "forward" << 36 << false << 36 << "热键操作：快进!";
    QTest::newRow("rewind idle") << "rewind" << 25 << false << 15 << "热键操作：快退!";
    // Rewind moves 10 back but stops at 0: 4 becomes 0.
    QTest::newRow("rewind below the start") << "rewind" << 4 << false << 0 << "热键操作：快退!";
    // From -1: reading was stopped by hand in the second sentence (at 9).
    QTest::newRow("next sentence idle") << "next-sentence" << -1 << false << 18 << "热键操作：朗读下一句!";
    // From 0 while reading, next-sentence goes to the start of the second sentence at 9 and stops
    // reading.
    QTest::newRow("next sentence stops reading")
        << "next-sentence" << 0 << true << 9 << "热键操作：朗读下一句，且朗读已经被停止!";
    QTest::newRow("previous sentence idle") << "previous-sentence" << -1 << false << 0 << "热键操作：朗读上一句!";
    QTest::newRow("previous sentence stops reading")
        << "previous-sentence" << -1 << true << 0 << "热键操作：朗读上一句，且朗读已经被停止!";
}

void TestHotkeyDispatcher::movingKeys()
{
    QFETCH(QString, name);
    QFETCH(int, from);
    QFETCH(bool, reading);
    QFETCH(int, to);
    QFETCH(QString, text);
    Fixture f;
    // Reading for 150 ticks and then stopping leaves the position inside the second sentence, as
    // the rows starting from -1 need.
    if (from < 0) {
        f.rig.reading->startReading();
        f.rig.clock.advance(150);
        f.rig.reading->stopReading();
    } else {
        f.rig.reading->moveReadingPosition(from);
    }
    if (reading) {
        f.rig.reading->startReading();
        f.rig.clock.advance(1);
    }
    QCOMPARE(f.dispatcher.runAction(name), HotkeyDispatcher::Outcome::Ran);
    // Every moving key leaves reading stopped, whether it was reading before or not.
    QVERIFY(!f.rig.reading->isReading());
    QCOMPARE(f.rig.reading->progressValue(), to);
    QCOMPARE(f.texts(), QStringList{text});
}

void TestHotkeyDispatcher::tabLimits()
{
    Fixture f;
    int opened = 0;
    // The counting handler replaces the command, so the test sees whether the dispatcher ran it.
    f.commands.setHandler(command_ids::MusicInsert, [&opened] { ++opened; });
    // On tab 2 the music-insert key is outside the limit: the handler does not run and no message
    // is shown.
    f.context.setMainTabIndex(2);
    QCOMPARE(f.dispatcher.runAction(QStringLiteral("music-insert")), HotkeyDispatcher::Outcome::OutsideLimit);
    QCOMPARE(opened, 0);
    QVERIFY(f.texts().isEmpty());
    f.context.setMainTabIndex(1);
    QCOMPARE(f.dispatcher.runAction(QStringLiteral("music-insert")), HotkeyDispatcher::Outcome::Ran);
    QCOMPARE(opened, 1);
    QCOMPARE(f.texts(), QStringList{"热键操作：打开/关闭 插入音乐设置选项！"});
    // The list has nothing to say.
    int next = 0;
    f.commands.setHandler(command_ids::ListNextArticle, [&next] { ++next; });
    // next-article runs its handler but emits no message, so the spy still holds only the
    // music-insert message.
    QCOMPARE(f.dispatcher.runAction(QStringLiteral("next-article")), HotkeyDispatcher::Outcome::Ran);
    QCOMPARE(next, 1);
    QCOMPARE(f.status.size(), 1);
}

void TestHotkeyDispatcher::inactiveFeaturesSaySo()
{
    Fixture f;
    // Both inactive keys report Inactive and each shows a "not available" message, in the order
    // they were pressed.
    QCOMPARE(f.dispatcher.activate(19), HotkeyDispatcher::Outcome::Inactive);
    QCOMPARE(f.dispatcher.activate(hotkey_ids::ReadSelection), HotkeyDispatcher::Outcome::Inactive);
    QCOMPARE(f.texts(), (QStringList{"热键操作：打开/关闭 显示桌面字幕 暂不可用", "热键操作：朗读选中文本 暂不可用"}));
    QVERIFY(!f.commands.isEnabled(command_ids::SubtitleFullScreen));
    // An id of 0 and an unknown name both give Unknown; the message list checked above is not
    // extended by these calls.
    QCOMPARE(f.dispatcher.activate(0), HotkeyDispatcher::Outcome::Unknown);
    QCOMPARE(f.dispatcher.runAction(QStringLiteral("launch")), HotkeyDispatcher::Outcome::Unknown);
}

void TestHotkeyDispatcher::namesRunTheSameActions()
{
    Fixture f;
    // The stored rate reaches 2 only if id 11 raised it by one step, as "faster" did after it.
    QCOMPARE(f.dispatcher.activate(11), HotkeyDispatcher::Outcome::Ran);
    QCOMPARE(f.dispatcher.runAction(QStringLiteral("faster")), HotkeyDispatcher::Outcome::Ran);
    QCOMPARE(f.rig.settings.integer(QStringLiteral("语速")), 2);
}

// This file supplies its own main through QTEST_GUILESS_MAIN, which runs the tests under a
// QCoreApplication.
QTEST_GUILESS_MAIN(TestHotkeyDispatcher)
#include "tst_hotkeydispatcher.moc"

// The "定时" tab as the program joins it: a task read at its minute, a task whose file
// is gone, the spoken time, and the plan that reads the whole list and then shuts down.
#include "app/DocumentsWiring.h"
#include "app/LibraryWiring.h"
#include "app/ReadingDocumentLink.h"
#include "app/TimedWiring.h"
#include "core/documents/DocumentController.h"
#include "core/library/ReadingList.h"
#include "core/library/ReadingListController.h"
#include "core/library/ReadingListPorts.h"
#include "core/library/ReadingOrderController.h"
#include "core/reading/control/ReadingController.h"
#include "core/timed/ClockAnnouncement.h"
#include "core/timed/CurrentPlan.h"
#include "core/timed/TaskList.h"
#include "fakes/FakePower.h"
#include "fakes/gui/ReadingWindowRig.h"

#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QtTest>

using namespace vellora;
using namespace vellora::test;

namespace {

// Each override only counts its call, so the tests run silently and can check that a cue played
// exactly once.
struct CountingSounds final : CueSounds {
    int prompts = 0;
    int loops = 0;
    int stops = 0;
    void playPrompt() override { ++prompts; }
    void playReminderLoop() override { ++loops; }
    void stop() override { ++stops; }
};

// Returning an empty list means no file is ever chosen and no dialog can block the offscreen run.
struct NoDialogs final : ListDialogs {
    QStringList chooseFiles(const QString &) override { return {}; }
};

// Documents, reading and the reading list on one offscreen window, with the timed tab
// joined to them. The fake clock starts at 2026-01-01 08:00.
struct Rig : ReadingWindowRig {
    // Serves both as the library's data folder and as the place where the tests write their
    // documents; it is removed with the rig.
    QTemporaryDir dataDir;
    NoDialogs dialogs;
    // Raw views kept before ownership moves into TimedServices and on into TimedWiring, so tests
    // can still read the counts.
    CountingSounds *sounds = nullptr;
    FakePower *power = nullptr;
    std::unique_ptr<DocumentsWiring> documents;
    std::unique_ptr<ReadingDocumentLink> link;
    std::unique_ptr<LibraryWiring> library;
    std::unique_ptr<TimedWiring> timed;

    // The order matters: documents comes first because link and library take its controller, and
    // library is built and loaded before timed, which takes library->list() and library->order().
    Rig()
    {
        // With no per-character time, every utterance lasts exactly 200 ms, so runFor's one-second
        // steps finish each short text predictably.
        mainEngine.setMsPerChar(0);
        mainEngine.setFixedMs(200);
        documents = std::make_unique<DocumentsWiring>(window, settings, windowState, commands);
        link = std::make_unique<ReadingDocumentLink>(ui->controller(), documents->controller());
        library = std::make_unique<LibraryWiring>(window, settings, commands, dataDir.path(), documents->controller(),
                                                  &ui->controller(), nullptr, &dialogs, nullptr, &clock);
        library->load();
        TimedServices services;
        auto countingSounds = std::make_unique<CountingSounds>();
        // The pointer must be taken before std::move empties countingSounds.
        sounds = countingSounds.get();
        auto countingPower = std::make_unique<FakePower>();
        power = countingPower.get();
        services.sounds = std::move(countingSounds);
        services.power = std::move(countingPower);
        // The same fake clock is passed for both clock parameters, so every timer in the timed tab
        // advances together under runFor.
        timed = std::make_unique<TimedWiring>(
            TimedWiring::Parts{window, settings, commands, ui->controller(), ui->commands(), library->list(),
                               library->order(), dataDir.path()},
            std::move(services), &clock, &clock);
    }
    ReadingController &reading() { return ui->controller(); }
    QString editorText() const { return window.editor()->toPlainText(); }
    // Writes the text as UTF-8 and returns an empty string if the file cannot be opened.
    QString writeDocument(const QString &name, const QString &text)
    {
        const QString path = dataDir.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return {};
        file.write(text.toUtf8());
        return path;
    }
    // time must be "H:M"; hm.at(1) needs the colon, so "8:1" gives hour 8, minute 1. A failing
    // QVERIFY here returns only from this helper.
    void addTask(const QString &time, const QString &content)
    {
        const QStringList hm = time.split(QLatin1Char(':'));
        TaskFormValues form;
        form.everyDay = true;
        form.year = QStringLiteral("2026");
        form.month = QStringLiteral("1");
        form.dayOfMonth = QStringLiteral("1");
        form.hour = hm.at(0);
        form.minute = hm.at(1);
        form.content = content;
        QVERIFY(timed->tasks().add(form).added);
    }
    // Runs the clock in steps of a second.
    void runFor(qint64 ms)
    {
        // Rounds up to whole seconds: runFor(1500) advances twice, 2000 ms in all.
        for (qint64 done = 0; done < ms; done += 1000)
            clock.advance(1000);
    }
};

} // namespace

class TimedWiringTest : public QObject {
    Q_OBJECT
private slots:
    void taskReadsItsTextAtItsMinute();
    void taskWithAMissingFileSaysSo();
    void fileTaskOpensAndReadsTheFile();
    void timeIsSpokenOnlyWhenNotReading();
    void afterTheWholeListTheComputerShutsDown();
};

void TimedWiringTest::taskReadsItsTextAtItsMinute()
{
    Rig rig;
    // Ten seconds per utterance keeps the text being read when the checks run just after the
    // trigger.
    rig.mainEngine.setFixedMs(10'000);
    rig.addTask(QStringLiteral("8:1"), QStringLiteral("早上好。"));
    rig.timed->startUp();

    // The clock starts at 8:00:00, so after 59 s it is 8:00:59 and the 8:01 task is not yet due;
    // two more seconds reach 8:01:01.
    rig.runFor(59'000);
    QVERIFY(rig.editorText().isEmpty());
    rig.runFor(2000);
    QCOMPARE(rig.sounds->prompts, 1);
    QCOMPARE(rig.editorText(), QStringLiteral("早上好。"));
    QVERIFY(rig.reading().isReading());
    QCOMPARE(rig.window.windowTitle(), ReadingController::taskCaption());
    QVERIFY(rig.window.statusLabel()->text().contains(QStringLiteral("@朗读指定内容")));

    // Once in its minute, also after the task file is written again in that minute.
    rig.reading().stopReading();
    QVERIFY(rig.window.windowTitle() != ReadingController::taskCaption());
    // Moving row 0 onto itself changes nothing in the list, but it still makes the task file be
    // written again.
    rig.timed->tasks().move(0, 0);
    // 8:01:01 plus 30 s is still inside 8:01, so the task must not fire a second time.
    rig.runFor(30'000);
    QCOMPARE(rig.sounds->prompts, 1);
}

void TimedWiringTest::taskWithAMissingFileSaysSo()
{
    Rig rig;
    const QString gone = rig.dataDir.filePath(QStringLiteral("不在了.txt"));
    // The prompt still plays for a task whose file is gone; the status text then names the missing
    // path instead of starting to read.
    rig.addTask(QStringLiteral("8:1"), QStringLiteral("@指定朗读文件为：") + gone);
    rig.timed->startUp();
    rig.runFor(61'000);
    QCOMPARE(rig.sounds->prompts, 1);
    QVERIFY(!rig.reading().isReading());
    QVERIFY(rig.editorText().isEmpty());
    const QString status = rig.window.statusLabel()->text();
    QVERIFY2(status.contains(QStringLiteral("不存在")) && status.contains(gone), qPrintable(status));
}

void TimedWiringTest::fileTaskOpensAndReadsTheFile()
{
    Rig rig;
    const QString path = rig.writeDocument(QStringLiteral("新闻.txt"), QStringLiteral("今天的新闻。"));
    rig.addTask(QStringLiteral("8:1"), QStringLiteral("@指定朗读文件为：") + path);
    rig.timed->startUp();
    rig.runFor(62'000);
    QCOMPARE(rig.documents->controller().document().path, path);
    QCOMPARE(rig.editorText(), QStringLiteral("今天的新闻。"));
    // At 200 ms per utterance the text may already be finished by 8:01:02, so either ongoing
    // reading or a spoken record counts.
    QVERIFY(rig.reading().isReading() || rig.mainEngine.spokenTexts().contains(QStringLiteral("今天的新闻。")));
    // A file task also adds its file to the reading list.
    QVERIFY(rig.library->list().list().findRow(path) >= 0);
}

void TimedWiringTest::timeIsSpokenOnlyWhenNotReading()
{
    Rig rig;
    rig.timed->announcement().setEnabled(true);
    rig.timed->startUp();
    // 8:00 was not announced at start (the clock starts in that minute): it is now.
    rig.runFor(1000);
    QCOMPARE(rig.mainEngine.spokenTexts(), QStringList{QStringLiteral("整点报时，现在时间 8点整")});
    QVERIFY(!rig.reading().isReading()); // spoken past reading, nothing shown

    // At 8:30 a long text is being read: nothing is said, then or later.
    rig.runFor(29 * 60'000);
    rig.mainEngine.setFixedMs(10 * 60'000);
    rig.window.editor()->setPlainText(QStringLiteral("一句很长的话。"));
    rig.reading().startReading();
    // This drops the 8:00 announcement, so only what is said while reading is checked.
    rig.mainEngine.clearCalls();
    // This runs to 8:31:01, across the half hour.
    rig.runFor(2 * 60'000);
    QVERIFY(!rig.mainEngine.spokenTexts().contains(QStringLiteral("半点报时，现在时间 8点30分")));
}

void TimedWiringTest::afterTheWholeListTheComputerShutsDown()
{
    Rig rig;
    rig.library->list().addPaths({rig.writeDocument(QStringLiteral("1.txt"), QStringLiteral("第一篇。")),
                                  rig.writeDocument(QStringLiteral("2.txt"), QStringLiteral("第二篇。"))});
    rig.timed->startUp();
    CurrentPlan &plan = rig.timed->plan();
    plan.setTrigger(PlanTrigger::AfterReading);
    plan.setAfterReading(AfterReading::WholeList);
    plan.setChoice(PlanChoice::ShutDown);
    plan.arm();

    rig.library->list().selectRow(0);
    rig.library->order().loadSelectedEntryAndRead();
    // Each document takes one 200 ms utterance, so 3 s covers the end of the first and the start
    // of the second.
    rig.runFor(3000);
    // The first document ended; the second is read, not the shutdown yet.
    QVERIFY(rig.mainEngine.spokenTexts().contains(QStringLiteral("第一篇。")));
    QVERIFY(rig.mainEngine.spokenTexts().contains(QStringLiteral("第二篇。")));
    QCOMPARE(rig.library->list().list().selectedRow(), 1);
    rig.runFor(3000);
    // The countdown starts once the second document ends, and power is not called during it.
    QVERIFY(plan.shutdownCountdown() > 0);
    QCOMPARE(rig.power->calls, 0);
    QVERIFY(plan.promptText().contains(QStringLiteral("秒后将关闭计算机，取消请按：")));

    // The assertion below requires the countdown to have run out within these 40 s and shut down
    // exactly once.
    rig.runFor(40'000);
    QCOMPARE(rig.power->calls, 1);
    QVERIFY(!rig.reading().isReading());
    QVERIFY(plan.isArmed()); // until the user disarms
}

// QTEST_MAIN is used because the rig builds widgets.
QTEST_MAIN(TimedWiringTest)
#include "tst_timedwiring.moc"

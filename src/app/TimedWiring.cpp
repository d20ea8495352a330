/*
 * Builds the timed tab from a task list, a clock announcement and a CurrentPlan. The task list is
 * loaded from the data directory, and its scheduler runs due tasks through Runner. The
 * announcement is spoken through Speaker. The plan is driven by PlanClock, which also ticks the
 * announcement. The three private adapters all hold a reference to m_parts and turn the timed
 * classes' interfaces into calls on reading, the reading list, the reading order, the command
 * registry and the window. Null services, clock and timers get defaults, and PlanSide is installed
 * as the reading order's end task until destruction. startUp must follow construction to load the
 * tasks and start the clocks.
 */
#include "app/TimedWiring.h"

#include "core/commands/CommandRegistry.h"
#include "core/commands/CommandTable.h"
#include "core/common/Clock.h"
#include "core/common/Timer.h"
#include "core/library/ReadingList.h"
#include "core/library/ReadingListController.h"
#include "core/library/ReadingOrderController.h"
#include "core/reading/control/ReadMode.h"
#include "core/reading/control/ReadingCommands.h"
#include "core/reading/control/ReadingController.h"
#include "core/timed/ClockAnnouncement.h"
#include "core/timed/CurrentPlan.h"
#include "core/timed/PlanClock.h"
#include "core/timed/TaskList.h"
#include "core/timed/TaskRunner.h"
#include "core/timed/TaskScheduler.h"
#include "gui/documents/FileDialogs.h"
#include "gui/shell/MainWindow.h"
#include "gui/timed/CurrentPlanPanel.h"
#include "gui/timed/CurrentPlanPanelMessages.h"
#include "gui/timed/TaskListPanel.h"

#include <QTabWidget>
#include <QVBoxLayout>

namespace vellora {

// What a due task does.
class TimedWiring::Runner final : public TaskRunner {
public:
    // Keeps references to TimedWiring's own m_parts and sounds, so it is valid only as long as
    // TimedWiring, which owns it.
    Runner(Parts &parts, CueSounds &sounds) : m_parts(parts), m_sounds(sounds) {}
    void playPrompt() override { m_sounds.playPrompt(); }
    void readListFromTop() override { m_parts.order.readListFromTop(); }
    void openAndReadFile(const QString &path) override
    {
        // A busy reading is stopped first; if no list entry matches the path, nothing is loaded
        // and reading stays stopped.
        if (m_parts.reading.isBusy())
            m_parts.reading.stopReading();
        if (m_parts.list.selectEntryFor(path))
            m_parts.order.loadSelectedEntryAndRead();
    }
    void readText(const QString &text) override { m_parts.readingCommands.readText(text); }

private:
    Parts &m_parts;
    CueSounds &m_sounds;
};

// The spoken time, past whatever the editor shows.
class TimedWiring::Speaker final : public AnnouncementSpeaker {
public:
    explicit Speaker(Parts &parts) : m_parts(parts) {}
    bool isReading() const override { return m_parts.reading.isBusy(); }
    void speakAnnouncement(const QString &text) override
    {
        QTabWidget *tabs = m_parts.window.tabs();
        // The announcement is spoken by the reading controller; if the role page is in front, the
        // reading page is brought up instead.
        if (tabs->currentIndex() == MainWindow::RolePage)
            tabs->setCurrentIndex(MainWindow::ReadingPage);
        m_parts.reading.speakAnnouncement(text);
    }

private:
    Parts &m_parts;
};

// Reading, the list and the window as the timed plan sees them, and the plan as the
// reading order sees it at the end of a document.
class TimedWiring::PlanSide final : public PlanReading, public PlanWindow, public ReadingEndTask {
public:
    explicit PlanSide(Parts &parts) : m_parts(parts) {}
    void setPlan(CurrentPlan &plan) { m_plan = &plan; }

    // PlanReading
    bool isReading() const override { return m_parts.reading.isBusy(); }
    void startReading() override { m_parts.reading.startReading(); }
    void stopReading() override { m_parts.reading.stopReading(); }
    void readListFromTop() override { m_parts.order.readListFromTop(); }
    void nextArticle() override { m_parts.order.nextArticle(); }
    // Only ReadMode::Normal counts as the plain mode.
    bool plainModeChosen() const override { return m_parts.reading.mode() == ReadMode::Normal; }
    bool isLastDocument() const override
    {
        const ReadingList &list = m_parts.list.list();
        // True on the last row and past it. With 5 rows and row 4 selected, 4 >= 4 gives true.
        // With an empty list the bound is -1, so any selectedRow() of -1 or more counts as last.
        return list.selectedRow() >= list.rowCount() - 1;
    }
    void readInSequence() override { m_parts.order.readInSequence(); }

    // PlanWindow
    void showTimedPage() override { m_parts.window.tabs()->setCurrentIndex(MainWindow::TimedPage); }
    void bringForward() override
    {
        // Once brings a hidden or minimised window; a shown one is hidden and shown again,
        // which raises it above the others.
        const bool shown = m_parts.window.isVisible() && !m_parts.window.isMinimized();
        // Visibility is read before the first toggle because the toggle changes it.
        m_parts.commands.trigger(command_ids::AppToggleWindow);
        if (shown)
            m_parts.commands.trigger(command_ids::AppToggleWindow);
    }

    // ReadingEndTask
    bool decidesEnd() const override { return m_plan && m_plan->decidesEndOfReading(); }
    // Does nothing before setPlan; the constructor calls setPlan right after making this object.
    void readingEnded() override
    {
        if (m_plan)
            m_plan->readingEnded();
    }

private:
    Parts &m_parts;
    CurrentPlan *m_plan = nullptr;
};

TimedWiring::TimedWiring(Parts parts, TimedServices services, Clock *clock, TimerFactory *timers, QObject *parent)
    : QObject(parent), m_parts(parts), m_services(std::move(services))
{
    // Defaults are kept in m_ownClock and m_ownTimers so that they live as long as the objects
    // given raw pointers to them.
    if (!clock) {
        m_ownClock = std::make_unique<SystemClock>();
        clock = m_ownClock.get();
    }
    if (!timers) {
        m_ownTimers = std::make_unique<QtTimerFactory>();
        timers = m_ownTimers.get();
    }
    // Missing sounds become a plain CueSounds, and missing power becomes NullPowerService.
    if (!m_services.sounds)
        m_services.sounds = std::make_unique<CueSounds>();
    if (!m_services.power)
        m_services.power = std::make_unique<NullPowerService>();
    // The default dialogs are owned through m_ownDialogs, because TimedServices holds only a raw
    // pointer.
    if (!m_services.dialogs) {
        m_ownDialogs = std::make_unique<FileDialogs>(&m_parts.window);
        m_services.dialogs = m_ownDialogs.get();
    }
    MainWindow &window = m_parts.window;
    Settings &settings = m_parts.settings;

    // The reading tasks.
    m_runner = std::make_unique<Runner>(m_parts, *m_services.sounds);
    // Nothing is read from the file here; startUp loads it.
    m_tasks = std::make_unique<TaskList>(m_parts.dataDir);
    m_scheduler = std::make_unique<TaskScheduler>(*m_tasks, *clock, *m_runner, timers);
    // Only the status part of a task list message reaches the window.
    connect(m_tasks.get(), &TaskList::message, &window, [&window](const QString &, const QString &status) {
        window.showStatus(status);
    });

    // The spoken time and the plan, on one per-second clock.
    m_speaker = std::make_unique<Speaker>(m_parts);
    m_announcement = std::make_unique<ClockAnnouncement>(settings, *clock, *m_speaker);
    m_planSide = std::make_unique<PlanSide>(m_parts);
    // The plan and PlanSide point at each other. PlanSide needs the plan for the end-of-reading
    // questions, and the plan needs PlanSide for reading and the window.
    m_plan = std::make_unique<CurrentPlan>(settings, *clock, *timers);
    m_planSide->setPlan(*m_plan);
    m_plan->setReading(*m_planSide);
    m_plan->setWindow(*m_planSide);
    m_plan->setSounds(*m_services.sounds);
    m_plan->setPower(*m_services.power);
    // From here the reading order asks PlanSide at a document's end; the destructor removes it
    // before PlanSide is destroyed.
    m_parts.order.setEndTask(m_planSide.get());
    m_planClock = std::make_unique<PlanClock>(*m_plan, *clock, *timers);
    // PlanClock's steps drive the announcement, and the announcement's enabled state is sent back
    // to decide whether PlanClock ticks it.
    connect(m_planClock.get(), &PlanClock::announcementStep, m_announcement.get(), &ClockAnnouncement::tick);
    connect(m_announcement.get(), &ClockAnnouncement::enabledChanged, m_planClock.get(),
            &PlanClock::setAnnouncementsTicked);
    connect(m_plan.get(), &CurrentPlan::powerRefused, &window,
            [&window](const QString &message) { showPowerRefusal(&window, message); });

    // The tab: the task list, the announcement box, the plan.
    QVBoxLayout *page = window.pageLayout(MainWindow::TimedPage);
    // The layout reparents these panels to the page, which owns them from then on.
    page->addWidget(new TaskListPanel(*m_tasks, settings, *clock, *m_services.dialogs));
    page->addWidget(new ClockAnnouncementBox(*m_announcement));
    auto *planPanel = new CurrentPlanPanel(*m_plan, *m_planClock);
    connect(planPanel, &CurrentPlanPanel::statusTextRequested, &window, &MainWindow::showStatus);
    page->addWidget(planPanel);
    // The stretch keeps the three panels at the top of the page.
    page->addStretch();
}

TimedWiring::~TimedWiring()
{
    m_parts.order.setEndTask(nullptr);
}

void TimedWiring::startUp()
{
    // Tasks are loaded before the scheduler starts so that it begins with the stored tasks. The
    // tick flag is set once from the current enabled state, and enabledChanged keeps it in step
    // afterwards.
    m_tasks->load();
    m_scheduler->start();
    m_planClock->setAnnouncementsTicked(m_announcement->isEnabled());
}

} // namespace vellora

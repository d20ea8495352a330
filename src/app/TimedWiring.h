#pragma once

#include "core/common/PowerService.h"
#include "core/timed/CueSounds.h"

#include <QObject>
#include <memory>

namespace vellora {

class ClockAnnouncement;
class Clock;
class CommandRegistry;
class CurrentPlan;
class CurrentPlanPanel;
class DocumentDialogs;
class MainWindow;
class PlanClock;
class ReadingCommands;
class ReadingController;
class ReadingListController;
class ReadingOrderController;
class Settings;
class TaskList;
class TaskListPanel;
class TaskScheduler;
class TimerFactory;

// What the "定时" tab takes from the system; tests replace each part. Empty parts get
// their defaults: no sounds, no power actions, the program's file dialogs.
struct TimedServices {
    std::unique_ptr<CueSounds> sounds;
    std::unique_ptr<PowerService> power;
    DocumentDialogs *dialogs = nullptr;
};

// The "定时" tab in the program: the reading tasks with their file and their minute-by-
// minute scheduler, the spoken time on the full and half hour, and the timed plan with
// its countdown, all on one per-second clock and joined to reading, the reading list and
// the window.
class TimedWiring : public QObject {
    Q_OBJECT
public:
    struct Parts {
        MainWindow &window;
        Settings &settings;
        CommandRegistry &commands;
        ReadingController &reading;
        ReadingCommands &readingCommands;
        ReadingListController &list;
        ReadingOrderController &order;
        QString dataDir;
    };
    // clock/timers may be null: the system's ones.
    TimedWiring(Parts parts, TimedServices services, Clock *clock = nullptr, TimerFactory *timers = nullptr,
                QObject *parent = nullptr);
    ~TimedWiring() override;

    // After the window is built: the task file is read, the clocks start.
    void startUp();

    TaskList &tasks() { return *m_tasks; }
    TaskScheduler &scheduler() { return *m_scheduler; }
    ClockAnnouncement &announcement() { return *m_announcement; }
    CurrentPlan &plan() { return *m_plan; }
    PlanClock &planClock() { return *m_planClock; }

private:
    class Runner;
    class Speaker;
    class PlanSide;

    Parts m_parts;
    TimedServices m_services;
    std::unique_ptr<Clock> m_ownClock;
    std::unique_ptr<TimerFactory> m_ownTimers;
    std::unique_ptr<DocumentDialogs> m_ownDialogs;
    std::unique_ptr<Runner> m_runner;
    std::unique_ptr<Speaker> m_speaker;
    std::unique_ptr<PlanSide> m_planSide;
    std::unique_ptr<TaskList> m_tasks;
    std::unique_ptr<TaskScheduler> m_scheduler;
    std::unique_ptr<ClockAnnouncement> m_announcement;
    std::unique_ptr<CurrentPlan> m_plan;
    std::unique_ptr<PlanClock> m_planClock;
};

} // namespace vellora

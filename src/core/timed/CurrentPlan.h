#pragma once

#include "core/common/PowerService.h"
#include "core/timed/CueSounds.h"
#include "core/timed/CurrentPlanPorts.h"

#include <QDateTime>
#include <QObject>
#include <QString>

#include <memory>

namespace vellora {

class Clock;
class Settings;
class Timer;
class TimerFactory;

// When the plan runs: at a set time of day, or when reading has ended.
enum class PlanTrigger { SetTime, AfterReading };
// Which reading has to end: the current text (item 0) or the whole reading list.
enum class AfterReading { CurrentText, WholeList };
// What the plan does, in the order of its radio buttons.
enum class PlanChoice { Remind, LogOff, Restart, ShutDown, ReadCurrentText, ReadList };

// The timed plan of the "定时" tab: at a set time or after reading, remind the user, log
// off, restart or shut down after a countdown, or start reading. Armed and disarmed by
// one button; the clock's per-second step (PlanClock) drives the set time and the
// countdown. The panel shows its state and forwards the user's choices.
class CurrentPlan : public QObject {
    Q_OBJECT
public:
    static constexpr int CountdownSeconds = 40;
    // The reading choices disarm the plan this long after reading was started.
    static constexpr int ReadingDisarmDelayMs = 800;
    // A suspend or a clock jump shorter than this still fires a set time it skipped.
    static constexpr qint64 MaxSkippedMs = 2 * 60 * 1000;

    CurrentPlan(Settings &settings, Clock &clock, TimerFactory &timers, QObject *parent = nullptr);
    ~CurrentPlan() override;

    void setReading(PlanReading &reading) { m_reading = &reading; }
    void setSounds(CueSounds &sounds) { m_sounds = &sounds; }
    void setPower(PowerService &power) { m_power = &power; }
    void setWindow(PlanWindow &window) { m_window = &window; }

    // The user's choices; ignored while armed (the controls are disabled then).
    void setTrigger(PlanTrigger trigger);
    void setAfterReading(AfterReading which);
    void setTime(int hour, int minute);
    void setChoice(PlanChoice choice);
    PlanTrigger trigger() const { return m_trigger; }
    AfterReading afterReading() const { return m_afterReading; }
    int hour() const { return m_hour; }
    int minute() const { return m_minute; }
    PlanChoice choice() const { return m_choice; }

    // The button: "确认设定" arms, "取消设定" disarms.
    void toggleArmed();
    void arm();
    void disarm();
    bool isArmed() const { return m_armed; }
    // The set time has not fired since arming.
    bool planArmed() const { return m_planArmed; }
    int shutdownCountdown() const { return m_countdown; }

    // What the controls show and allow.
    QString buttonCaption() const;
    QString promptText() const { return m_prompt; }
    bool timeEditable() const { return !m_armed && m_trigger == PlanTrigger::SetTime; }
    bool afterReadingEditable() const { return !m_armed && m_trigger == PlanTrigger::AfterReading; }
    bool choicesEditable() const { return !m_armed; }
    // The two reading choices only make sense at a set time: after reading they would
    // start reading again.
    bool readingChoicesShown() const { return m_trigger == PlanTrigger::SetTime; }

    // "a有倒计提示音乐": the melody plays during the countdown.
    bool countdownMusic() const;
    void setCountdownMusic(bool on);
    // The status line text when the mouse points at a power choice.
    QString powerChoiceHint() const;

    // The plan takes over the end of a document: armed, waiting for reading to end.
    bool decidesEndOfReading() const { return m_armed && m_trigger == PlanTrigger::AfterReading; }
    // The reading order's end of a document, while decidesEndOfReading().
    void readingEnded();
    // The plan's share of the clock's per-second step: the set time and the countdown.
    void clockTick();

    static QString afterReadingText(AfterReading which);

signals:
    // Anything the controls show changed.
    void stateChanged();
    void armedChanged(bool armed);
    // The system refused to log off, restart or shut down; the plan stays armed.
    void powerRefused(const QString &message);

private:
    void runPlan();
    bool setTimeReached(const QDateTime &now) const;
    void powerAction();
    void resetPrompt();
    void setPrompt(const QString &text);

    Settings &m_settings;
    Clock &m_clock;
    std::unique_ptr<Timer> m_disarmTimer;
    PlanReading m_noReading;
    CueSounds m_noSounds;
    NullPowerService m_noPower;
    PlanWindow m_noWindow;
    PlanReading *m_reading = &m_noReading;
    CueSounds *m_sounds = &m_noSounds;
    PowerService *m_power = &m_noPower;
    PlanWindow *m_window = &m_noWindow;

    PlanTrigger m_trigger = PlanTrigger::SetTime;
    AfterReading m_afterReading = AfterReading::CurrentText;
    int m_hour = 0;
    int m_minute = 0;
    PlanChoice m_choice = PlanChoice::Remind;
    bool m_armed = false;
    bool m_planArmed = false;
    int m_countdown = 0;
    QString m_prompt;
    QDateTime m_lastTick;
};

} // namespace vellora

#pragma once

#include <QObject>
#include <QTimer>
#include <functional>
#include <memory>

namespace vellora {

// A single- or repeating timer behind an interface, so tests fire it by hand
// instead of sleeping. Callbacks run on the thread that owns the timer.
class Timer {
public:
    virtual ~Timer() = default;
    virtual void start(int intervalMs) = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;
    virtual int interval() const = 0;
    virtual void setSingleShot(bool singleShot) = 0;
    virtual void setCallback(std::function<void()> onTimeout) = 0;
};

class TimerFactory {
public:
    virtual ~TimerFactory() = default;
    virtual std::unique_ptr<Timer> createTimer() = 0;
};

// A QTimer behind the interface. It is precise: the pauses of reading are heard,
// and Qt's default coarse timers may fire up to 5% early or late (50 ms on a
// pause of a second).
class QtTimer final : public Timer {
public:
    QtTimer();
    void start(int intervalMs) override { m_timer.start(intervalMs); }
    void stop() override { m_timer.stop(); }
    bool isActive() const override { return m_timer.isActive(); }
    int interval() const override { return m_timer.interval(); }
    void setSingleShot(bool singleShot) override { m_timer.setSingleShot(singleShot); }
    void setCallback(std::function<void()> onTimeout) override { m_callback = std::move(onTimeout); }
    Qt::TimerType timerType() const { return m_timer.timerType(); }

private:
    QTimer m_timer;
    std::function<void()> m_callback;
};

// QtTimers for the running program.
class QtTimerFactory final : public TimerFactory {
public:
    std::unique_ptr<Timer> createTimer() override;
};

} // namespace vellora

#pragma once

#include <QObject>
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

// QTimer-backed timers for the running program.
class QtTimerFactory final : public TimerFactory {
public:
    std::unique_ptr<Timer> createTimer() override;
};

} // namespace vellora

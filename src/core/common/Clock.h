#pragma once

#include <QDateTime>
#include <QtGlobal>

namespace vellora {

// Time source. Code that waits or measures takes a Clock so tests can drive time.
class Clock {
public:
    virtual ~Clock() = default;
    // Monotonic milliseconds since an arbitrary start.
    virtual qint64 elapsedMs() const = 0;
    // Wall-clock time for schedules and announcements.
    virtual QDateTime now() const = 0;
};

class SystemClock final : public Clock {
public:
    qint64 elapsedMs() const override;
    QDateTime now() const override;
};

} // namespace vellora

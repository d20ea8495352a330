/*
 * Implements Clock with the system's monotonic timer and the local wall-clock time.
 */
#include "core/common/Clock.h"

#include <QElapsedTimer>

namespace vellora {

qint64 SystemClock::elapsedMs() const
{
    // The timer starts once, on the first call; every later call counts from there.
    static QElapsedTimer timer = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return timer.elapsed();
}

QDateTime SystemClock::now() const
{
    return QDateTime::currentDateTime();
}

} // namespace vellora

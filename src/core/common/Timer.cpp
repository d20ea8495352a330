/*
 * A precise QTimer passes each timeout to whatever callback is set.
 */
#include "core/common/Timer.h"

namespace vellora {

QtTimer::QtTimer()
{
    m_timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&m_timer, &QTimer::timeout, [this] {
        // Before any callback is set, a timeout does nothing.
        if (m_callback)
            m_callback();
    });
}

std::unique_ptr<Timer> QtTimerFactory::createTimer()
{
    return std::make_unique<QtTimer>();
}

} // namespace vellora

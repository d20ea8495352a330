#include "core/common/Timer.h"

#include <QTimer>

namespace vellora {
namespace {

class QtTimer final : public Timer {
public:
    QtTimer()
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (m_callback)
                m_callback();
        });
    }
    void start(int intervalMs) override { m_timer.start(intervalMs); }
    void stop() override { m_timer.stop(); }
    bool isActive() const override { return m_timer.isActive(); }
    int interval() const override { return m_timer.interval(); }
    void setSingleShot(bool singleShot) override { m_timer.setSingleShot(singleShot); }
    void setCallback(std::function<void()> onTimeout) override { m_callback = std::move(onTimeout); }

private:
    QTimer m_timer;
    std::function<void()> m_callback;
};

} // namespace

std::unique_ptr<Timer> QtTimerFactory::createTimer()
{
    return std::make_unique<QtTimer>();
}

} // namespace vellora

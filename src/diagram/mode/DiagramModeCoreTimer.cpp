#include "diagram/mode/DiagramModeCoreTimer.h"

#include <QTimer>

namespace {

class QtDelayTimer final : public DiagramModeCoreTimer {
public:
    QtDelayTimer()
    {
        m_timer.setSingleShot(true);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            // The action may start this timer again; it runs from a moved-out copy.
            auto action = std::move(m_action);
            m_action = nullptr;
            if (action)
                action();
        });
    }

    void start(int delayMs, std::function<void()> action) override
    {
        m_action = std::move(action);
        m_timer.start(delayMs);
    }

    void cancel() override
    {
        m_timer.stop();
        m_action = nullptr;
    }

    bool isPending() const override { return m_timer.isActive(); }

private:
    QTimer m_timer;
    std::function<void()> m_action;
};

} // namespace

DiagramModeCoreTimerFactory diagramModeCoreQtTimers()
{
    return [] { return std::make_unique<QtDelayTimer>(); };
}

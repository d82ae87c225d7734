#include "export/DetailedEditScheduler.h"

#include <QPointer>
#include <QTimer>

#include <cmath>

namespace {

class TimerTask : public DetailedEditScheduler::Task {
public:
    TimerTask(double seconds, bool repeating, std::function<void()> action)
        : m_timer(new QTimer)
    {
        m_timer->setSingleShot(!repeating);
        m_timer->setTimerType(Qt::PreciseTimer);
        m_timer->setInterval(int(std::lround(std::max(seconds, 0.0) * 1000.0)));
        QObject::connect(m_timer, &QTimer::timeout, m_timer, [action = std::move(action)] {
            // The action may drop this task: copy it first so it outlives the timer.
            const auto run = action;
            run();
        });
        m_timer->start();
    }
    ~TimerTask() override
    {
        if (m_timer) {
            m_timer->stop();
            // Deleted later: the task may be dropped from inside the timer's own signal.
            m_timer->deleteLater();
        }
    }

private:
    QPointer<QTimer> m_timer;
};

class TimerScheduler : public DetailedEditScheduler {
public:
    std::unique_ptr<Task> after(double seconds, std::function<void()> action) override
    {
        return std::make_unique<TimerTask>(seconds, false, std::move(action));
    }
    std::unique_ptr<Task> every(double seconds, std::function<void()> action) override
    {
        return std::make_unique<TimerTask>(seconds, true, std::move(action));
    }
};

} // namespace

std::unique_ptr<DetailedEditScheduler> makeDetailedEditTimerScheduler()
{
    return std::make_unique<TimerScheduler>();
}

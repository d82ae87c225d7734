#include "platform/peer/AvahiQtPoll.h"

#include <QSocketNotifier>
#include <QTimer>

#include <avahi-common/timeval.h>

struct AvahiWatch {
    int fd = -1;
    AvahiWatchEvent happened = AvahiWatchEvent(0);
    AvahiWatchCallback callback = nullptr;
    void* userdata = nullptr;
    QSocketNotifier* read = nullptr;
    QSocketNotifier* write = nullptr;
};

struct AvahiTimeout {
    QTimer* timer = nullptr;
    AvahiTimeoutCallback callback = nullptr;
    void* userdata = nullptr;
};

namespace {
void dropNotifier(QSocketNotifier*& notifier)
{
    if (!notifier)
        return;
    notifier->setEnabled(false);
    notifier->disconnect();
    // It may be the one whose signal runs now.
    notifier->deleteLater();
    notifier = nullptr;
}

void watchUpdate(AvahiWatch* watch, AvahiWatchEvent events)
{
    const auto setUp = [watch](QSocketNotifier*& notifier, QSocketNotifier::Type type,
                               AvahiWatchEvent event, bool wanted) {
        if (!wanted) {
            dropNotifier(notifier);
            return;
        }
        if (notifier)
            return;
        notifier = new QSocketNotifier(watch->fd, type);
        QObject::connect(notifier, &QSocketNotifier::activated, notifier, [watch, event] {
            watch->happened = event;
            watch->callback(watch, watch->fd, event, watch->userdata);
            watch->happened = AvahiWatchEvent(0);
        });
    };
    setUp(watch->read, QSocketNotifier::Read, AVAHI_WATCH_IN, events & AVAHI_WATCH_IN);
    setUp(watch->write, QSocketNotifier::Write, AVAHI_WATCH_OUT, events & AVAHI_WATCH_OUT);
}

AvahiWatch* watchNew(const AvahiPoll*, int fd, AvahiWatchEvent events, AvahiWatchCallback callback,
                     void* userdata)
{
    auto* watch = new AvahiWatch;
    watch->fd = fd;
    watch->callback = callback;
    watch->userdata = userdata;
    watchUpdate(watch, events);
    return watch;
}

AvahiWatchEvent watchGetEvents(AvahiWatch* watch)
{
    return watch->happened;
}

void watchFree(AvahiWatch* watch)
{
    dropNotifier(watch->read);
    dropNotifier(watch->write);
    delete watch;
}

void timeoutUpdate(AvahiTimeout* timeout, const struct timeval* tv)
{
    if (!tv) {
        timeout->timer->stop();
        return;
    }
    const AvahiUsec usec = avahi_age(tv);
    const qint64 waitMs = usec >= 0 ? 0 : qint64(-usec / 1000);
    timeout->timer->start(int(qMin<qint64>(waitMs, 24 * 3600 * 1000)));
}

AvahiTimeout* timeoutNew(const AvahiPoll*, const struct timeval* tv, AvahiTimeoutCallback callback,
                         void* userdata)
{
    auto* timeout = new AvahiTimeout;
    timeout->timer = new QTimer;
    timeout->timer->setSingleShot(true);
    timeout->callback = callback;
    timeout->userdata = userdata;
    QObject::connect(timeout->timer, &QTimer::timeout, timeout->timer,
                     [timeout] { timeout->callback(timeout, timeout->userdata); });
    timeoutUpdate(timeout, tv);
    return timeout;
}

void timeoutFree(AvahiTimeout* timeout)
{
    timeout->timer->stop();
    timeout->timer->disconnect();
    timeout->timer->deleteLater();
    delete timeout;
}
} // namespace

AvahiQtPoll::AvahiQtPoll()
{
    m_poll.userdata = this;
    m_poll.watch_new = watchNew;
    m_poll.watch_update = watchUpdate;
    m_poll.watch_get_events = watchGetEvents;
    m_poll.watch_free = watchFree;
    m_poll.timeout_new = timeoutNew;
    m_poll.timeout_update = timeoutUpdate;
    m_poll.timeout_free = timeoutFree;
}

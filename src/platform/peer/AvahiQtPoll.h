#pragma once

#include <avahi-common/watch.h>

// Avahi's event loop interface over Qt's: file descriptors watched with QSocketNotifier, timeouts
// with QTimer, so that every Avahi callback runs in the Qt main loop. Main thread only.
class AvahiQtPoll {
public:
    AvahiQtPoll();
    AvahiQtPoll(const AvahiQtPoll&) = delete;
    AvahiQtPoll& operator=(const AvahiQtPoll&) = delete;

    const AvahiPoll* poll() const { return &m_poll; }

private:
    AvahiPoll m_poll{};
};

#pragma once

#include "export/DetailedEditScheduler.h"

#include <map>
#include <memory>

// A scheduler on a clock that the test moves: advance() runs every task that falls due, in time
// order, repeating tasks as often as their interval fits.
class FakeDetailedEditScheduler : public DetailedEditScheduler {
public:
    std::unique_ptr<Task> after(double seconds, std::function<void()> action) override
    {
        return add(seconds, 0, std::move(action));
    }
    std::unique_ptr<Task> every(double seconds, std::function<void()> action) override
    {
        return add(seconds, seconds, std::move(action));
    }

    void advance(double seconds)
    {
        const double end = m_now + seconds;
        while (true) {
            auto next = m_entries.end();
            for (auto it = m_entries.begin(); it != m_entries.end(); ++it)
                if (it->second.due <= end + 1e-9 &&
                    (next == m_entries.end() || it->second.due < next->second.due))
                    next = it;
            if (next == m_entries.end())
                break;
            m_now = std::max(m_now, next->second.due);
            const int id = next->first;
            const auto action = next->second.action;
            if (next->second.interval > 0)
                next->second.due += next->second.interval;
            else
                m_entries.erase(next);
            action();
            (void)id;
        }
        m_now = end;
    }
    double now() const { return m_now; }
    int pendingCount() const { return int(m_entries.size()); }

private:
    struct Entry {
        double due = 0;
        double interval = 0;
        std::function<void()> action;
    };
    class Token : public Task {
    public:
        Token(std::shared_ptr<bool> alive, std::map<int, Entry>* entries, int id)
            : m_alive(std::move(alive)), m_entries(entries), m_id(id)
        {
        }
        ~Token() override
        {
            if (!m_alive.expired())
                m_entries->erase(m_id);
        }

    private:
        std::weak_ptr<bool> m_alive;
        std::map<int, Entry>* m_entries;
        int m_id;
    };

    std::unique_ptr<Task> add(double seconds, double interval, std::function<void()> action)
    {
        const int id = ++m_nextId;
        m_entries[id] = {m_now + seconds, interval, std::move(action)};
        return std::make_unique<Token>(m_alive, &m_entries, id);
    }

    double m_now = 0;
    int m_nextId = 0;
    std::map<int, Entry> m_entries;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

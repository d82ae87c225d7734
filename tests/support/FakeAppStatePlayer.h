#pragma once

#include "state/AppStatePlayer.h"

#include <QList>

#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <utility>

// A scripted stand-in for the store's player: tests set its status, time and duration, see the
// seeks and rates asked of it, and fire its observers by hand. Seeks are held until the test
// finishes them (finishSeeks), unless completeSeeksAtOnce is set.
class FakeAppStatePlayer : public AppStatePlayer {
public:
    struct Seek {
        double seconds = 0.0;
        double toleranceBefore = 0.0;
        double toleranceAfter = 0.0;
        bool fast = false;
        bool scrub = false; // a frame shown while dragging: lands at once, nothing to complete
    };

    void setMuted(bool value) override { muted = value; }
    bool isMuted() const override { return muted; }
    void pause() override
    {
        ++pauses;
        setRate(0.0);
    }
    void replaceCurrentItemWithNone() override { hasItem = false; }
    bool hasCurrentItem() const override { return hasItem; }
    ItemStatus currentItemStatus() const override { return status; }
    std::optional<double> currentItemDurationSeconds() const override { return duration; }

    std::unique_ptr<Observation>
    observeCurrentItemStatus(std::function<void(ItemStatus)> onChange) override
    {
        return addObserver(m_statusObservers, std::move(onChange));
    }

    void seekFast(double seconds, std::function<void(bool finished)> completion) override
    {
        const double infinity = std::numeric_limits<double>::infinity();
        addSeek({seconds, infinity, infinity, true}, std::move(completion));
    }
    void seek(double seconds, double toleranceBeforeSeconds, double toleranceAfterSeconds,
              std::function<void(bool finished)> completion) override
    {
        addSeek({seconds, toleranceBeforeSeconds, toleranceAfterSeconds, false},
                std::move(completion));
    }
    void scrub(double seconds) override
    {
        const double infinity = std::numeric_limits<double>::infinity();
        seeks.append({seconds, infinity, infinity, true, true});
        time = seconds;
    }
    void stepByFrames(int count) override
    {
        pause();
        frameSteps.append(count);
    }

    double currentTimeSeconds() const override
    {
        return status == ItemStatus::readyToPlay ? time : std::nan("");
    }
    double rate() const override { return m_rate; }
    void setRate(double value) override
    {
        rates.append(value);
        if (value == m_rate)
            return;
        m_rate = value;
        for (const auto& [id, observer] : copyOf(m_rateObservers))
            observer(value);
    }
    bool canPlayReverse() const override { return reversible; }
    double nominalFrameRate() const override { return frameRate; }
    QSize presentationSize() const override { return size; }
    QString errorText() const override { return error; }
    QUrl currentItemUrl() const override { return hasItem ? url : QUrl(); }

    std::unique_ptr<Observation>
    addPeriodicTimeObserver(double intervalSeconds,
                            std::function<void(double seconds)> onTick) override
    {
        periodicIntervals.append(intervalSeconds);
        return addObserver(m_tickObservers, std::move(onTick));
    }
    std::unique_ptr<Observation>
    addBoundaryTimeObserver(const QList<double>& timesSeconds,
                            std::function<void(double seconds)> onCross) override
    {
        boundaryTimes.append(timesSeconds);
        return addObserver(m_boundaryObservers, std::move(onCross));
    }
    void setPlaybackWindow(double startSeconds, double endSeconds) override
    {
        if (endSeconds <= startSeconds) {
            clearPlaybackWindow();
            return;
        }
        window = std::make_pair(startSeconds, endSeconds);
        windows.append(*window);
    }
    void clearPlaybackWindow() override { window.reset(); }
    std::unique_ptr<Observation> observePlayToEnd(std::function<void()> onEnd) override
    {
        return addObserver(m_endObservers, std::move(onEnd));
    }
    std::unique_ptr<Observation> observePlayBackToStart(std::function<void()> onStart) override
    {
        return addObserver(m_startObservers, std::move(onStart));
    }
    std::unique_ptr<Observation> observeRate(std::function<void(double rate)> onChange) override
    {
        return addObserver(m_rateObservers, std::move(onChange));
    }

    // Script.
    void becomeReady() { changeStatus(ItemStatus::readyToPlay); }
    void fail(const QString& why)
    {
        error = why;
        changeStatus(ItemStatus::failed);
    }
    void changeStatus(ItemStatus value)
    {
        status = value;
        for (const auto& [id, observer] : copyOf(m_statusObservers))
            observer(value);
    }
    void tick(double seconds)
    {
        time = seconds;
        for (const auto& [id, observer] : copyOf(m_tickObservers))
            observer(seconds);
    }
    // Playback reached a boundary time: every boundary observer fires with it.
    void crossBoundary(double seconds)
    {
        time = seconds;
        for (const auto& [id, observer] : copyOf(m_boundaryObservers))
            observer(seconds);
    }
    void playToEnd()
    {
        for (const auto& [id, observer] : copyOf(m_endObservers))
            observer();
    }
    // Reverse play stopped at the start (of the window, where one is set).
    void playBackToStart()
    {
        for (const auto& [id, observer] : copyOf(m_startObservers))
            observer();
    }
    // Lands the held seeks: the last one with `finished`, every earlier one overtaken (false).
    void finishSeeks(bool finished = true)
    {
        auto pending = std::move(m_pendingCompletions);
        m_pendingCompletions.clear();
        for (qsizetype i = 0; i < pending.size(); ++i) {
            if (i == pending.size() - 1 && finished && !seeks.isEmpty())
                time = seeks.last().seconds;
            if (pending[i])
                pending[i](finished && i == pending.size() - 1);
        }
    }
    // Lands held seeks until none is left, the ones their completions ask for included.
    void finishAllSeeks()
    {
        while (!m_pendingCompletions.isEmpty())
            finishSeeks();
    }
    qsizetype pendingSeekCount() const { return m_pendingCompletions.size(); }
    int tickObserverCount() const { return int(m_tickObservers.size()); }
    int endObserverCount() const { return int(m_endObservers.size()); }
    int boundaryObserverCount() const { return int(m_boundaryObservers.size()); }
    int statusObserverCount() const { return int(m_statusObservers.size()); }

    bool muted = false;
    bool hasItem = true;
    bool reversible = true;
    bool completeSeeksAtOnce = false;
    ItemStatus status = ItemStatus::unknown;
    std::optional<double> duration;
    double time = 0.0;
    double frameRate = 25.0;
    QSize size{1920, 1080};
    QString error;
    QUrl url; // the current item's file
    int pauses = 0;
    QList<Seek> seeks;
    QList<double> rates;
    QList<int> frameSteps;
    QList<double> periodicIntervals;
    QList<QList<double>> boundaryTimes; // the times of every boundary observer added
    std::optional<std::pair<double, double>> window; // the playback window, start and end
    QList<std::pair<double, double>> windows;         // every window set

private:
    template <typename Callback> using Observers = std::map<int, Callback>;

    class Token : public Observation {
    public:
        explicit Token(std::function<void()> remove) : m_remove(std::move(remove)) {}
        ~Token() override { m_remove(); }

    private:
        std::function<void()> m_remove;
    };

    template <typename Callback>
    std::unique_ptr<Observation> addObserver(Observers<Callback>& observers, Callback callback)
    {
        const int id = ++m_nextObserverId;
        observers.emplace(id, std::move(callback));
        // A token that outlives the player does nothing.
        std::weak_ptr<bool> alive = m_alive;
        return std::make_unique<Token>([&observers, id, alive] {
            if (!alive.expired())
                observers.erase(id);
        });
    }

    template <typename Callback>
    static Observers<Callback> copyOf(const Observers<Callback>& observers)
    {
        return observers;
    }

    void addSeek(Seek request, std::function<void(bool)> completion)
    {
        seeks.append(request);
        if (completeSeeksAtOnce) {
            time = request.seconds;
            if (completion)
                completion(true);
            return;
        }
        m_pendingCompletions.append(std::move(completion));
    }

    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    double m_rate = 0.0;
    int m_nextObserverId = 0;
    Observers<std::function<void(ItemStatus)>> m_statusObservers;
    Observers<std::function<void(double)>> m_tickObservers;
    Observers<std::function<void()>> m_endObservers;
    Observers<std::function<void()>> m_startObservers;
    Observers<std::function<void(double)>> m_boundaryObservers;
    Observers<std::function<void(double)>> m_rateObservers;
    QList<std::function<void(bool)>> m_pendingCompletions;
};

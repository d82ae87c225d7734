#pragma once

#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

// What the store asks of a video player: the player of the loaded video and the resume seek.
// All calls and callbacks happen on the main thread.
class AppStatePlayer {
public:
    enum class ItemStatus { unknown, readyToPlay, failed };

    // Dropping the token ends the observation.
    class Observation {
    public:
        virtual ~Observation() = default;
    };

    virtual ~AppStatePlayer() = default;

    virtual void setMuted(bool muted) = 0;
    virtual bool isMuted() const = 0;
    virtual void pause() = 0;
    // Empties the player: afterwards it has no current item.
    virtual void replaceCurrentItemWithNone() = 0;

    virtual bool hasCurrentItem() const = 0;
    virtual ItemStatus currentItemStatus() const = 0;
    // Seconds, absent while the duration is indefinite or unknown.
    virtual std::optional<double> currentItemDurationSeconds() const = 0;

    // Reports new status values of the current item only (not the value at the time of the call).
    virtual std::unique_ptr<Observation>
    observeCurrentItemStatus(std::function<void(ItemStatus)> onChange) = 0;

    // Seeks with unlimited tolerance (the nearest key frame is fine). The completion reports
    // whether the seek finished (true) or was interrupted by another one (false).
    virtual void seekFast(double seconds, std::function<void(bool finished)> completion) = 0;
};

// Makes the players of the store; a missing factory means the store has no player.
class AppStatePlayerFactory {
public:
    virtual ~AppStatePlayerFactory() = default;
    virtual std::shared_ptr<AppStatePlayer> makePlayer(const QUrl& videoUrl) = 0;
};

#pragma once

#include <QList>
#include <QSize>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

class MediaPlayer;

// The one interface of the store's video player: what the store, the marking workspace and the
// court and trim panels ask of it. All calls and callbacks happen on the main thread, and no
// callback runs from inside the call that caused it.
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

    // Tolerances in seconds: finite values ask for the exact frame at the time, infinity for
    // the nearest key frame. A seek overtaken by a newer one completes with false.
    virtual void seek(double seconds, double toleranceBeforeSeconds, double toleranceAfterSeconds,
                      std::function<void(bool finished)> completion) = 0;
    // Pauses and moves by whole frames (negative: backwards).
    virtual void stepByFrames(int count) = 0;
    // Pauses and shows the frame at the time as soon as it can while the user drags along a
    // timeline: calls may come as often as the pointer moves, and the seek that ends the drag
    // settles the player there. Players without a picture of their own seek to a key frame.
    virtual void scrub(double seconds) { seekFast(seconds, {}); }

    // Seconds; NaN unless the current item is ready.
    virtual double currentTimeSeconds() const = 0;
    // 0 is paused, negative rates play backwards.
    virtual double rate() const = 0;
    virtual void setRate(double rate) = 0;
    void play() { setRate(1.0); }
    virtual bool canPlayReverse() const = 0;
    // Frames per second of the video track, 0 until known.
    virtual double nominalFrameRate() const = 0;
    // The picture's display size (rotation applied), empty until known.
    virtual QSize presentationSize() const = 0;
    // Why the current item failed, empty otherwise.
    virtual QString errorText() const = 0;
    // The file of the current item; empty without one (and for players without a file).
    virtual QUrl currentItemUrl() const { return {}; }

    // Fires at the interval while playing, and once when playback starts or stops and after
    // each seek, with the current time.
    virtual std::unique_ptr<Observation>
    addPeriodicTimeObserver(double intervalSeconds, std::function<void(double seconds)> onTick) = 0;
    // Fires once each time playback (forwards or backwards, never a seek) crosses or reaches one
    // of the times (seconds), with the current time.
    virtual std::unique_ptr<Observation>
    addBoundaryTimeObserver(const QList<double>& timesSeconds,
                            std::function<void(double seconds)> onCross) = 0;
    // Keeps the picture to the part of the item from startSeconds up to, not including, the
    // frame at endSeconds (a clip's in and out points), by the player's own means: forward play
    // stops on the window's last frame (the time is then endSeconds and play-to-end observers
    // fire), reverse play stops on the frame at startSeconds (play-back-to-start observers fire),
    // and seeks, steps and scrubs land within it, a time just before the end on the last frame.
    // A picture outside a new window moves into it. An empty window (the end at or before the
    // start) clears it. Players without a picture of their own (fakes) may only record it.
    virtual void setPlaybackWindow(double startSeconds, double endSeconds)
    {
        (void)startSeconds;
        (void)endSeconds;
    }
    virtual void clearPlaybackWindow() {}
    // The window for a seek into it asked right after: the picture stays until that seek
    // replaces it (see MediaPlayer::movePlaybackWindow).
    virtual void movePlaybackWindow(double startSeconds, double endSeconds)
    {
        setPlaybackWindow(startSeconds, endSeconds);
    }
    // Moves to another part of the item: [startSeconds, endSeconds) becomes the window and
    // `seekInto` seeks into it, the picture going there at once, not by the window's nearest
    // edge or a seek of its own off the window before.
    void seekIntoPlaybackWindow(double startSeconds, double endSeconds,
                                const std::function<void()>& seekInto)
    {
        movePlaybackWindow(startSeconds, endSeconds);
        seekInto();
    }

    // Fires when playback reaches the end of the current item, or of its playback window.
    virtual std::unique_ptr<Observation> observePlayToEnd(std::function<void()> onEnd) = 0;
    // Fires when reverse play stops at the start of the item, or of its playback window.
    virtual std::unique_ptr<Observation> observePlayBackToStart(std::function<void()> onStart)
    {
        (void)onStart;
        return nullptr;
    }
    // Fires with every new rate.
    virtual std::unique_ptr<Observation> observeRate(std::function<void(double rate)> onChange) = 0;

    // The libmpv player behind this one, for the views that draw it; null for players without
    // a picture (fakes in tests).
    virtual MediaPlayer* mediaPlayer() const { return nullptr; }
};

// Makes the players of the store; a missing factory means the store has no player.
class AppStatePlayerFactory {
public:
    virtual ~AppStatePlayerFactory() = default;
    virtual std::shared_ptr<AppStatePlayer> makePlayer(const QUrl& videoUrl) = 0;
    // A player is likely made soon: what it needs may start now, off the main thread.
    virtual void prepareToMakePlayer() {}
};

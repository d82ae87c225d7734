#pragma once

// Interactive playback of one local media file at a time, on libmpv (one mpv core per player).
// It behaves as the players of the application expect: a status that becomes ready or failed,
// the current time (finite only when ready), forward and reverse rates, seeks with tolerances
// and a completion, periodic and boundary time observers, frame steps, mute and volume, and a
// signal at the end of the item. Two players may open the same file.
//
// Threading: create, call and destroy a player on the main thread only. mpv's wake-up callback
// runs on an mpv thread and does nothing but post one queued call; every mpv event is handled on
// the main thread in a flat series of handle... steps. Signals, seek completions and time
// observer callbacks are always delivered on the main thread, never from inside the call that
// caused them (a seek's completion comes later even when it fails at once). Calls do not wait
// for mpv, except videoFrameImage() and short property reads when the item becomes ready, when a
// seek or a pause is done, and when play starts or goes on at a new speed. Callbacks must not
// delete the player (use deleteLater).
//
// Times are player seconds as doubles. A seek with finite tolerances is exact: it shows the frame
// at the time by the rule of FrameTiming.h (the last frame at or before the time + 1 ms), as
// playback and the frame grabber do, so a time written from a frame (also truncated to
// milliseconds) shows that frame again; the current time is then the requested time. mpv itself
// shows the first frame at or after its target, so the player aims it from the nominal frame
// rate and, when frames lie further apart than that, steps one frame back (a second decode).
// Demuxers without an index (camcorders' transport streams) may start decoding at the key frame
// after the target: a seek that lands more than a frame late widens mpv's demuxer offset for the
// item and goes again. Times are those of MediaTimeBase: 0 is the file's start, and a time before
// the first picture shows the first picture.
// Seeks with unlimited tolerance go to a keyframe and report where they landed. Seeks coalesce:
// while one is running, a newer one waits, older waiting ones are dropped, and every seek that is
// overtaken completes with finished = false. Forward play asked while an exact seek is on its way
// (or a seek asked while playing) waits for it: mpv stays paused and its pictures are held until
// the seek has landed on its frame (stepped back where mpv landed a frame late), and playback then
// starts from that frame. mpv readies the sound at the speed it has as a seek lands, and a speed
// other than that one would put the sound's clock out of step with the picture: forward play at a
// new speed starts with an exact seek to the frame shown. So does a change of speed during play
// that would move the sound's clock by more than a few frames (mpv counts the sound it holds as
// played at the new speed): mpv pauses, the frames it had given its video output show, and play
// goes on from the next frame once the seek has landed. A smaller change (a step of a slow
// motion's ramp) goes to mpv at once, or in steps of a frame's move each, without a seek.
//
// Reverse rates are played by stepping backwards with exact seeks on a timer (mpv's own
// backward mode is slow on long H.264 groups); the time moves at the asked rate, and frames are
// skipped when decoding falls behind. Reverse play stops at 0 with the rate back at 0.
//
// A playback window (a clip's in and out points) keeps the picture within a part of the item by
// the player's own means, whatever the rate and however late the main thread runs: mpv itself
// never shows a frame that starts at or after the window's end (its "end" option), reverse play's
// steps never go below its start, and seeks, steps and scrubs land within it.
//
// A new item's first picture is the one asked for: until the item is ready and the seek it was
// given (or, with a window, the seek to the window's start) has landed, the render host holds
// mpv's pictures back and mpv stays paused; then that frame is shown, and only then does a rate
// asked meanwhile start playback from it.
//
// Scrubbing (a drag along a timeline) shows frames decoded by the player's own FrameScrubber in
// place of mpv's picture, decoding on from the frame shown before instead of a seek to a key
// frame each time; mpv moves only with the seek that ends the drag, and the still gives way
// to mpv's picture once that seek lands.
//
// Without a display (tests) a player made with rendersVideo = false and playsAudio = false runs
// on vo=null and ao=null and keeps all of its timing behaviour.

#include "platform/media/MediaPlayerTimeObservers.h"
#include "platform/media/MpvHandle.h"

#include <QElapsedTimer>
#include <QImage>
#include <QObject>
#include <QSize>
#include <QString>
#include <QTimer>

#include <atomic>
#include <functional>
#include <limits>
#include <memory>
#include <optional>

class MediaAsset;
class FrameScrubber;
class MpvRenderHost;
struct ScrubFrame;
struct mpv_event;

enum class MediaPlayerStatus { unknown, readyToPlay, failed };

class MediaPlayer : public QObject {
    Q_OBJECT
public:
    using SeekCompletion = std::function<void(bool finished)>;
    using TimeCallback = MediaPlayerTimeObservers::TimeCallback;

    static constexpr double unlimitedTolerance = std::numeric_limits<double>::infinity();

    // With rendersVideo, the player makes its own OpenGL render host (see MpvRenderHost.h);
    // when no OpenGL context can be made it falls back to no video output.
    explicit MediaPlayer(const MpvCoreSettings& settings = {}, QObject* parent = nullptr);
    ~MediaPlayer() override;

    // Starts mpv on a pool thread for the next player made with these settings (see
    // prepareMpvCore), for a caller that knows a player comes soon. Main thread.
    static void prepareToMake(const MpvCoreSettings& settings = {});

    // The item. loadFile replaces the current item (paused, at its start); a relative path is
    // taken from the working folder and is never read as a URL or an option.
    void loadFile(const QString& path);
    void clearItem();
    bool hasItem() const { return !m_filePath.isEmpty(); }
    QString filePath() const { return m_filePath; } // absolute and clean, or empty
    MediaPlayerStatus status() const { return m_status; }
    QString errorText() const { return m_errorText; }

    double currentTimeSeconds() const;                           // NaN unless ready
    double durationSeconds() const { return m_durationSeconds; } // NaN until known
    double nominalFrameRate() const { return m_frameRate; }      // 0 until known
    QSize presentationSize() const { return m_presentationSize; }

    // Rate 0 is paused, negative rates play backwards. Set before the item is ready, a rate
    // applies once it is. At the end of the item the rate falls back to 0.
    void play() { setRate(1.0); }
    void pause() { setRate(0.0); }
    void setRate(double rate);
    double rate() const { return m_rate; }
    bool canPlayReverse() const;

    // Tolerances in seconds; zero (or any finite value) asks for an exact seek,
    // unlimitedTolerance for a fast keyframe seek.
    void seek(double timeSeconds, double toleranceBeforeSeconds, double toleranceAfterSeconds,
              SeekCompletion completion = {});
    // Pauses and moves by whole frames (negative: backwards), clamped to the item.
    void stepByFrames(int count);
    // Pauses and shows the frame at the time as soon as it is decoded, for a drag along a
    // timeline: calls may come as often as the pointer moves. The current time is the frame
    // shown. A seek ends the scrub (showing its frame at once when exact); play and frame steps
    // go on from the frame shown. Before the item is ready, or without video output, it is a
    // seek to a key frame.
    void scrub(double timeSeconds);
    bool isScrubbing() const { return m_scrubbing; }

    // Keeps the picture from startSeconds up to, not including, the frame that starts at or after
    // endSeconds. Forward play stops on the window's last frame, with the time at endSeconds and
    // the rate back at 0, and didPlayToEnd (boundaries at the end fire as playback reaches it);
    // reverse play stops on the frame at startSeconds, the time there, and didPlayBackToStart.
    // Set before the item has loaded, the item opens at the window's start: its first picture
    // is the window's.
    // A seek, step or scrub to a time outside the window lands on its nearest edge (exact,
    // whatever its tolerance), and a time within it shows a frame of the window: one just before
    // the end shows the last frame, not the one at the end. A picture outside a new window moves
    // into it. An empty window (the end at or before the start) clears it; so does a new item.
    void setPlaybackWindow(double startSeconds, double endSeconds);
    void clearPlaybackWindow();
    // The same window (or none, when empty) for a seek into it asked right after: the picture
    // stays where it is until that seek replaces it, so the frame at the new window's edge is
    // not decoded and shown on the way, nor the old window's end left by a seek of its own.
    void movePlaybackWindow(double startSeconds, double endSeconds);
    bool hasPlaybackWindow() const { return m_hasWindow; }
    double playbackWindowStartSeconds() const { return m_windowStartSeconds; }
    double playbackWindowEndSeconds() const { return m_windowEndSeconds; } // +inf without one

    // Periodic observers fire at their interval while the rate is not 0, and once whenever
    // playback starts or stops and after each seek. Boundary observers fire once each time
    // playback (forwards or backwards, not a seek) crosses or reaches one of their times.
    MediaTimeObserverToken addPeriodicTimeObserver(double intervalSeconds, TimeCallback callback);
    MediaTimeObserverToken addBoundaryTimeObserver(const QList<double>& timesSeconds,
                                                   TimeCallback callback);
    void removeTimeObserver(MediaTimeObserverToken token);

    bool isMuted() const { return m_muted; }
    void setMuted(bool muted);
    double volume() const { return m_volume; } // 0 to 1
    void setVolume(double volume);

    // The picture now shown, upright (as the player turns it), or a null image. Blocks briefly.
    QImage videoFrameImage() const;
    // Null for a player without video output.
    MpvRenderHost* renderHost() const { return m_renderHost.get(); }

signals:
    void statusChanged(MediaPlayerStatus status);
    void readyToPlay();
    void rateChanged(double rate);
    void durationChanged(double durationSeconds);
    void didPlayToEnd();            // the end of the item or of the playback window
    void didPlayBackToStart();      // reverse play stopped at 0 or at the window's start

private:
    struct SeekRequest {
        double targetSeconds = 0.0;
        bool exact = true;
        bool playbackStep = false; // a step of reverse play: crosses boundaries like playback
        bool steppedBack = false;  // mpv landed one frame late and was sent one frame back
        double lateLandingSeconds = -1.0; // where mpv landed when the seek was sent again
        quint64 scrubSerial = 0;          // the scrub it follows: its landing ends that scrub
        // A key frame seek: forward playback started or stopped before it landed, so mpv's
        // picture may have moved on from the frame sought, and its time is where it is.
        bool playbackMoved = false;
        SeekCompletion completion;
    };

    // MediaPlayerEvents.cpp: mpv's events, one short step each.
    static void wakeupFromMpv(void* player); // any thread
    Q_INVOKABLE void handleWakeup();
    void handleEvent(const mpv_event& event);
    void handleCommandReply(const mpv_event& event);
    void handleLoadReply(const mpv_event& event);
    void handleStartFile(const mpv_event& event);
    void handleFileLoaded();
    void handlePlaybackRestart();
    void handleEndFile(const mpv_event& event);
    void handlePropertyChange(const mpv_event& event);
    void handleTimePosition(double seconds);
    void handleDuration(double seconds);
    void handleEndReached(bool reached);
    void handleFrameRate(double framesPerSecond);
    void handleDisplaySize();
    void handleSeekable(bool seekable);
    void handlePauseApplied();
    void handleSpeedPauseApplied();

    // MediaPlayer.cpp: item and rate.
    void observeProperties();
    void becomeReady();
    // MediaPlayerOpening.cpp: the first picture of an item.
    void beginOpening();
    void settleOpening();
    void endOpening();
    bool showsFrameAt(double seconds) const; // the frame mpv shows is the one of that time
    // A paused exact seek's pictures wait for its landing (mpv shows a frame it lands a frame
    // late on before the step back that corrects it); what was rendered before is shown first.
    void holdPicturesForSeek(const SeekRequest& seek);
    // Once no seek is left: the item's first picture, or the picture of the seek that held it.
    void settleLanding();
    void releaseSeekPictures(bool drawNow);
    // The rate asked for, applied once the item opened or the seek it waited for landed.
    void applyRateFromLanding();
    // `then` runs with what was read, before the item can become ready.
    void readFrameTiming(std::function<void(const MediaAsset&)> then = {});
    void applyRotationFilter(int clockwiseDegrees);
    void readItemProperties();
    void fail(const QString& errorText);
    void resetItemState();
    void setStatus(MediaPlayerStatus status);
    void applyRate();
    void updateRate(double rate);
    // The item's frame rate, or 30 where it tells none.
    double framesPerSecond() const;
    void startForwardPlay();
    // How far mpv's clock for the sound would move, in frames, at this speed now.
    double soundClockJumpFrames(double speed) const;
    void stepSpeedTowardsRate();
    static double mpvSpeed(double rate);
    void setMpvSpeed(double speed);
    void pauseMpv(quint64 replyId = 0);
    bool exactSeekPending() const;
    void readySoundForSpeed();
    void handleFramesShownTick();
    void playedToEnd();
    void setMpvFlag(const char* name, bool value, quint64 replyId = 0);
    void setMpvDouble(const char* name, double value);
    void sendCommand(const QStringList& arguments, quint64 replyId);

    // MediaPlayerSeeking.cpp: the seek queue.
    void submitSeek(SeekRequest request);
    void sendSeek(SeekRequest request);
    double mpvExactSeekTarget(double seconds) const;
    double landedLateBySeconds(const SeekRequest& seek) const;
    bool landedAfterTheFrame(const SeekRequest& seek) const;
    bool landedAfterTheKeyFrame(const SeekRequest& seek) const;
    void widenDemuxerSeekOffset();
    void stepBackToTheFrame();
    void handleSeekReply(int error);
    void handleSeekRestart();
    void finishSeek(bool landed);
    void readLandedTime();
    void cancelSeeks();
    void postCompletion(SeekCompletion completion, bool finished);
    double seekBaseSeconds() const;

    // MediaPlayerScrubbing.cpp: frames of the player's own decoder while dragging.
    void handleScrubFrame(const ScrubFrame& frame);
    void showScrubTarget(double seconds);
    void settleScrub(const SeekRequest& landed);
    void endScrub();
    void bringMpvToTheScrub();
    QSize scrubPictureSize() const;

    // MediaPlayerWindow.cpp: the playback window.
    bool assignWindow(double startSeconds, double endSeconds); // false when unchanged
    double clampedToWindow(double seconds) const;
    // Within the times that show the window's frames: its end's time shows its last frame.
    double clampedToWindowFrames(double seconds) const;
    double lastTimeOfWindowFrames() const; // the latest time whose frame lies in the window
    bool atWindowEnd() const;
    bool heldAtWindowEnd() const; // stopped on the window's last frame at its end
    void leaveWindowEnd(double endSeconds);
    void applyWindowEnd();
    // Where mpv opens the item: at the window's start when one is set before the item loaded.
    void applyWindowStartForLoading();

    // MediaPlayerReverse.cpp: reverse play by stepped seeks.
    void startReverse();
    void stopReverse();
    void handleReverseTick();
    void reanchorReverse();

    MpvHandle m_mpv;
    QString m_unavailableReason;                 // why m_mpv is null
    std::unique_ptr<MpvRenderHost> m_renderHost; // after m_mpv: freed first
    std::atomic_bool m_wakeupPending{false};
    MediaPlayerTimeObservers m_observers;
    quint64 m_nextReplyId = 1;
    quint64 m_pauseReplyId = 0;

    QString m_filePath;
    MediaPlayerStatus m_status = MediaPlayerStatus::unknown;
    QString m_errorText;
    quint64 m_loadReplyId = 0;
    qint64 m_entryId = -1;        // mpv's playlist entry of the current item
    qint64 m_startedEntryId = -1; // the entry mpv started last
    bool m_fileLoaded = false;
    bool m_opening = false; // pictures and rate wait for the item's first landing
    bool m_seekHoldsPictures = false; // the render host holds pictures for a paused seek
    bool m_playWaitsForLanding = false; // forward play asked; mpv paused until the seek lands

    double m_timeSeconds = 0.0;
    double m_mpvTimeSeconds = 0.0;    // mpv's time-pos: the pts of the frame shown
    double m_firstFrameSeconds = 0.0; // the time of the item's first picture
    double m_demuxerSeekOffsetSeconds = 0.0;
    double m_durationSeconds = std::numeric_limits<double>::quiet_NaN();
    double m_frameRate = 0.0;
    // The rate of the file's closest frames, which sets how early an exact seek aims; 0 until
    // read, and while read the item waits to become ready.
    double m_closestFrameRate = 0.0;
    double m_pictureEndSeconds = std::numeric_limits<double>::quiet_NaN(); // the video's own end
    bool m_hasSound = false;
    double m_mpvSpeed = 1.0;   // mpv's speed, kept from item to item
    double m_soundSpeed = 1.0; // the speed mpv readied (or last played) its sound at
    bool m_mpvPlays = false;   // mpv unpaused, playing forwards
    quint64 m_frameTimingSerial = 0;
    bool m_frameTimingPending = false;
    bool m_readyWaitsForFrameTiming = false;
    QSize m_presentationSize;
    int m_displayWidth = 0;
    int m_displayHeight = 0;
    bool m_seekable = false;
    bool m_atEnd = false;
    bool m_mpvAtEnd = false; // mpv's eof-reached, also where a seek ran past the window's end

    bool m_hasWindow = false;
    double m_windowStartSeconds = 0.0;
    double m_windowEndSeconds = std::numeric_limits<double>::infinity();
    bool m_opensAtWindowStart = false; // mpv's "start" is the window's

    double m_rate = 0.0;
    bool m_muted = false;
    double m_volume = 1.0;

    std::optional<SeekRequest> m_seekInFlight;
    bool m_seekAcknowledged = false;
    quint64 m_seekReplyId = 0;
    std::optional<SeekRequest> m_seekWaiting;

    std::unique_ptr<FrameScrubber> m_scrubber; // made by the first scrub of an item
    bool m_scrubbing = false;                  // its frames stand in for mpv's picture
    quint64 m_scrubSerial = 0;                 // counts scrub() calls

    QTimer m_speedStepTimer; // steps mpv's speed towards the rate (stepSpeedTowardsRate)
    // Paused during play for a new speed: the pause's reply, then until the frames mpv gave its
    // video output have shown.
    quint64 m_speedPauseReplyId = 0;
    QTimer m_framesShownTimer;
    QElapsedTimer m_framesShownSince;

    QTimer m_reverseTimer;
    QElapsedTimer m_reverseClock;
    double m_reverseAnchorSeconds = 0.0;
};

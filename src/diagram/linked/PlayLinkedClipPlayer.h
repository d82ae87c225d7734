#pragma once

#include <QString>

#include <functional>
#include <memory>

class MediaPlayer;

// The player a linked-clip session drives: one file, a ready status, the current time, a rate
// that plays at once (negative: backwards), exact seeks with a completion, one-shot boundary and
// periodic time observers, and mute. Callbacks arrive on the main thread, never from inside the
// call that caused them. Tests put a scripted fake in its place.
class PlayLinkedClipPlayer {
public:
    enum class Status { unknown, readyToPlay, failed };
    using Token = quint64; // 0 is never a token

    virtual ~PlayLinkedClipPlayer() = default;

    // The clean absolute path of the file, empty when none is loaded.
    virtual QString filePath() const = 0;
    virtual Status status() const = 0;
    // Called on every change of the status until replaced (an empty function stops it).
    virtual void setStatusHandler(std::function<void(Status)> handler) = 0;

    virtual double currentTimeSeconds() const = 0; // not finite while unknown
    virtual double rate() const = 0;
    virtual void setRate(double rate) = 0;
    virtual void pause() = 0;
    virtual bool canPlayReverse() const = 0;
    virtual void seekExactly(double seconds, std::function<void(bool finished)> completion) = 0;

    virtual Token addBoundaryObserver(double seconds, std::function<void()> callback) = 0;
    virtual Token addPeriodicObserver(double intervalSeconds, std::function<void()> callback) = 0;
    virtual void removeObserver(Token token) = 0;

    virtual bool isMuted() const = 0;
    virtual void setMuted(bool muted) = 0;

    // Width over height of the picture, 16/9 while unknown; frames per second, 30 while unknown.
    virtual double aspectRatio() const = 0;
    virtual double nominalFrameRate() const = 0;

    // The platform player a surface shows, or none.
    virtual MediaPlayer* mediaPlayer() const { return nullptr; }
};

// Makes the player of a file: muted as asked, loading at once.
using PlayLinkedClipPlayerFactory =
    std::function<std::unique_ptr<PlayLinkedClipPlayer>(const QString& path, bool muted)>;

// Players over libmpv, shown in a PlayerSurface; with rendersVideo false they draw nothing
// (tests, benchmarks).
PlayLinkedClipPlayerFactory mediaPlayerLinkedClipPlayerFactory(bool rendersVideo = true,
                                                               bool playsAudio = true);

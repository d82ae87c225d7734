#pragma once

#include "diagram/linked/PlayLinkedClipPlaybackSession.h"
#include "diagram/linked/PlayLinkedClipPlayer.h"

#include <QList>
#include <QMap>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>

// A scripted player: the test decides when the item is ready, when seeks land and when the time
// observers fire. Seeks land where they aim.
class FakeLinkedClipPlayer : public PlayLinkedClipPlayer {
public:
    struct Seek {
        double seconds = 0;
        std::function<void(bool)> completion;
    };

    explicit FakeLinkedClipPlayer(const QString& path, bool muted) : path(path), muted(muted) {}

    QString filePath() const override { return path; }
    Status status() const override { return currentStatus; }
    void setStatusHandler(std::function<void(Status)> handler) override
    {
        statusHandler = std::move(handler);
    }
    double currentTimeSeconds() const override { return timeSeconds; }
    double rate() const override { return currentRate; }
    void setRate(double value) override { currentRate = value; }
    void pause() override { currentRate = 0; }
    bool canPlayReverse() const override { return reverseAllowed; }
    void seekExactly(double seconds, std::function<void(bool)> completion) override
    {
        seeks.append({seconds, std::move(completion)});
    }
    Token addBoundaryObserver(double seconds, std::function<void()> callback) override
    {
        boundaries.insert(++lastToken, {seconds, std::move(callback)});
        return lastToken;
    }
    Token addPeriodicObserver(double, std::function<void()> callback) override
    {
        periodic.insert(++lastToken, std::move(callback));
        return lastToken;
    }
    void removeObserver(Token token) override
    {
        boundaries.remove(token);
        periodic.remove(token);
    }
    bool isMuted() const override { return muted; }
    void setMuted(bool value) override { muted = value; }
    double aspectRatio() const override { return aspect; }
    double nominalFrameRate() const override { return fps; }

    // Script.
    void becomeReady()
    {
        currentStatus = Status::readyToPlay;
        if (auto handler = statusHandler)
            handler(currentStatus);
    }
    void fail()
    {
        currentStatus = Status::failed;
        if (auto handler = statusHandler)
            handler(currentStatus);
    }
    // Lands the oldest pending seek (moving the time there when it finished).
    bool landSeek(bool finished = true)
    {
        if (seeks.isEmpty())
            return false;
        Seek seek = seeks.takeFirst();
        if (finished)
            timeSeconds = seek.seconds;
        seek.completion(finished);
        return true;
    }
    void landAllSeeks()
    {
        while (landSeek()) {
        }
    }
    void reachBoundary()
    {
        const auto copy = boundaries;
        for (const auto& boundary : copy) {
            timeSeconds = boundary.first;
            boundary.second();
        }
    }
    void tick()
    {
        const auto copy = periodic;
        for (const auto& callback : copy)
            callback();
    }

    QString path;
    bool muted;
    Status currentStatus = Status::unknown;
    std::function<void(Status)> statusHandler;
    double timeSeconds = std::numeric_limits<double>::quiet_NaN();
    double currentRate = 0;
    bool reverseAllowed = true;
    double aspect = 4.0 / 3.0;
    double fps = 25;
    QList<Seek> seeks;
    QMap<Token, std::pair<double, std::function<void()>>> boundaries;
    QMap<Token, std::function<void()>> periodic;
    Token lastToken = 0;
};

// Makes fakes and keeps a look at the ones still alive.
struct FakeLinkedClipPlayers {
    PlayLinkedClipPlayerFactory factory()
    {
        return [this](const QString& path, bool muted) {
            auto player = std::make_unique<FakeLinkedClipPlayer>(path, muted);
            player->currentStatus = readyAtOnce ? PlayLinkedClipPlayer::Status::readyToPlay
                                                : PlayLinkedClipPlayer::Status::unknown;
            if (readyAtOnce)
                player->timeSeconds = 0;
            last = player.get();
            ++made;
            return player;
        };
    }

    bool readyAtOnce = true;
    FakeLinkedClipPlayer* last = nullptr;
    int made = 0;
};

// The fake a session plays through now; the session must have a player.
inline FakeLinkedClipPlayer& fakePlayerOf(const PlayLinkedClipPlaybackSession& session)
{
    return *static_cast<FakeLinkedClipPlayer*>(session.player());
}

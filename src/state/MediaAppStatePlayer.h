#pragma once

#include "platform/media/MpvHandle.h"
#include "state/AppStatePlayer.h"

#include <memory>

class MediaPlayer;

// The store's player over libmpv's MediaPlayer. The views draw the same MediaPlayer through
// mediaPlayer(). Made, used and destroyed on the main thread.
class MediaAppStatePlayer : public AppStatePlayer {
public:
    // The settings choose a core without picture or sound (tests, benchmarks); the default draws
    // and plays both.
    explicit MediaAppStatePlayer(const QUrl& videoUrl, const MpvCoreSettings& settings = {});
    ~MediaAppStatePlayer() override;

    MediaPlayer* mediaPlayer() const override { return m_player.get(); }

    void setMuted(bool muted) override;
    bool isMuted() const override;
    void pause() override;
    void replaceCurrentItemWithNone() override;
    bool hasCurrentItem() const override;
    ItemStatus currentItemStatus() const override;
    std::optional<double> currentItemDurationSeconds() const override;
    std::unique_ptr<Observation>
    observeCurrentItemStatus(std::function<void(ItemStatus)> onChange) override;
    void seekFast(double seconds, std::function<void(bool finished)> completion) override;
    void seek(double seconds, double toleranceBeforeSeconds, double toleranceAfterSeconds,
              std::function<void(bool finished)> completion) override;
    void stepByFrames(int count) override;
    void scrub(double seconds) override;
    double currentTimeSeconds() const override;
    double rate() const override;
    void setRate(double rate) override;
    bool canPlayReverse() const override;
    double nominalFrameRate() const override;
    QSize presentationSize() const override;
    QString errorText() const override;
    QUrl currentItemUrl() const override;
    std::unique_ptr<Observation>
    addPeriodicTimeObserver(double intervalSeconds,
                            std::function<void(double seconds)> onTick) override;
    std::unique_ptr<Observation>
    addBoundaryTimeObserver(const QList<double>& timesSeconds,
                            std::function<void(double seconds)> onCross) override;
    void setPlaybackWindow(double startSeconds, double endSeconds) override;
    void clearPlaybackWindow() override;
    void movePlaybackWindow(double startSeconds, double endSeconds) override;
    std::unique_ptr<Observation> observePlayToEnd(std::function<void()> onEnd) override;
    std::unique_ptr<Observation>
    observePlayBackToStart(std::function<void()> onStart) override;
    std::unique_ptr<Observation> observeRate(std::function<void(double rate)> onChange) override;

private:
    std::unique_ptr<MediaPlayer> m_player;
};

// Main thread, like the players it makes.
class MediaAppStatePlayerFactory : public AppStatePlayerFactory {
public:
    explicit MediaAppStatePlayerFactory(const MpvCoreSettings& settings = {}) : m_settings(settings)
    {
    }
    std::shared_ptr<AppStatePlayer> makePlayer(const QUrl& videoUrl) override;
    void prepareToMakePlayer() override;

private:
    MpvCoreSettings m_settings;
};

#pragma once

#include "state/AppStatePlayer.h"

#include <memory>

class MediaPlayer;

// The store's player over libmpv's MediaPlayer. The views draw the same MediaPlayer through
// mediaPlayer().
class MediaAppStatePlayer : public AppStatePlayer {
public:
    explicit MediaAppStatePlayer(const QUrl& videoUrl);
    ~MediaAppStatePlayer() override;

    MediaPlayer& mediaPlayer() const { return *m_player; }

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

private:
    std::unique_ptr<MediaPlayer> m_player;
};

class MediaAppStatePlayerFactory : public AppStatePlayerFactory {
public:
    std::shared_ptr<AppStatePlayer> makePlayer(const QUrl& videoUrl) override;
};

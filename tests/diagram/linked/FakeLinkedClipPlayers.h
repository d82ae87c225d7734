#pragma once

#include "diagram/linked/PlayLinkedClipPlaybackSession.h"
#include "support/FakeAppStatePlayer.h"

#include <QList>

#include <memory>

// Makes the scripted players of a linked-clip session (ready at once unless told otherwise, with
// a 4:3 picture) and keeps every one it made, so a test still reaches a player the session let
// go of.
class FakeLinkedClipPlayers : public AppStatePlayerFactory {
public:
    std::shared_ptr<AppStatePlayer> makePlayer(const QUrl& videoUrl) override
    {
        auto player = std::make_shared<FakeAppStatePlayer>();
        player->url = videoUrl;
        player->size = QSize(640, 480);
        if (readyAtOnce) {
            player->status = AppStatePlayer::ItemStatus::readyToPlay;
            player->time = 0;
        }
        made.append(player);
        return player;
    }

    bool readyAtOnce = true;
    QList<std::shared_ptr<FakeAppStatePlayer>> made;
};

// The fake a session plays through now; the session must have a player.
inline FakeAppStatePlayer& fakePlayerOf(const PlayLinkedClipPlaybackSession& session)
{
    return *static_cast<FakeAppStatePlayer*>(session.player());
}

// Playback reaches the time of the newest boundary observer (the clip's end).
inline void reachBoundary(FakeAppStatePlayer& player)
{
    player.crossBoundary(player.boundaryTimes.last().first());
}

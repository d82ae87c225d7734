#pragma once

#include "diagram/linked/PlayLinkedClipPlaybackSession.h"
#include "support/FakeAppStatePlayer.h"

#include <QList>
#include <QUrl>
#include <QUuid>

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

// A playable clip of the file from startMs to endMs.
inline PlayLinkedClip playableLinkedClip(const QString& path, qint64 startMs, qint64 endMs)
{
    PlayLinkedClip clip;
    clip.link.targetId = QUuid::createUuid();
    clip.videoURL = QUrl::fromLocalFile(path);
    clip.startMs = startMs;
    clip.endMs = endMs;
    return clip;
}

// The fake a session plays through now; the session must have a player.
inline FakeAppStatePlayer& fakePlayerOf(const PlayLinkedClipPlaybackSession& session)
{
    return *static_cast<FakeAppStatePlayer*>(session.player());
}

// Playback reaches the end of the player's window (the clip's end) and stops there.
inline void reachClipEnd(FakeAppStatePlayer& player)
{
    player.time = player.window.value().second;
    player.setRate(0.0);
    player.playToEnd();
}

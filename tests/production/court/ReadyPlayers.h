#pragma once

#include "support/FakeAppStatePlayer.h"

#include <QList>
#include <QUrl>

#include <memory>

// Players that are ready to play at once, ten minutes long, finishing every seek when asked.
class ReadyPlayers : public AppStatePlayerFactory {
public:
    std::shared_ptr<AppStatePlayer> makePlayer(const QUrl&) override
    {
        auto player = std::make_shared<FakeAppStatePlayer>();
        player->status = AppStatePlayer::ItemStatus::readyToPlay;
        player->duration = 600.0;
        player->completeSeeksAtOnce = true;
        made.append(player);
        return player;
    }
    QList<std::shared_ptr<FakeAppStatePlayer>> made;
};

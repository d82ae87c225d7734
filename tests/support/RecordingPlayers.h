#pragma once

#include "state/MediaAppStatePlayer.h"
#include "support/ShownFrames.h"

#include <QUrl>

#include <memory>
#include <vector>

// The application's drawing players, each recorded from the moment it is made (before it has
// opened its file): every picture it hands its surfaces (support/ShownFrames.h). Needs a real
// display (support/RealDisplay.h).
class RecordingPlayerFactory : public AppStatePlayerFactory {
public:
    std::shared_ptr<AppStatePlayer> makePlayer(const QUrl& videoUrl) override
    {
        std::shared_ptr<AppStatePlayer> player = m_players.makePlayer(videoUrl);
        m_shown.push_back(std::make_unique<ShownFrames>(player ? player->mediaPlayer() : nullptr));
        return player;
    }
    void prepareToMakePlayer() override { m_players.prepareToMakePlayer(); }

    int madeCount() const { return int(m_shown.size()); }
    // The pictures of a player made: 0 the last one, 1 the one before it, ...
    ShownFrames& shownByLast(int before = 0) { return *m_shown.at(m_shown.size() - 1 - before); }

private:
    MediaAppStatePlayerFactory m_players{MpvCoreSettings{true, false}};
    std::vector<std::unique_ptr<ShownFrames>> m_shown;
};

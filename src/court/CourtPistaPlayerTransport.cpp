#include "court/CourtPistaPlayerTransport.h"

#include "state/AppState.h"
#include "state/FrameStepRate.h"

#include <cmath>

namespace {

// Playing at a rate starts at once: the player never waits to buffer before it starts.
void playAt(AppStatePlayer& player, double rate)
{
    player.setRate(rate);
}

} // namespace

void CourtPistaPlayerTransport::togglePlayPause(AppState& store, SpeedMode& mode)
{
    const auto player = store.player();
    if (!player)
        return;
    if (player->rate() != 0.0) {
        player->pause();
        player->setRate(0.0);
    } else {
        playAt(*player, 1.0);
    }
    mode = SpeedMode::normal();
}

void CourtPistaPlayerTransport::shuttleForward(AppState& store, SpeedMode& mode)
{
    const auto player = store.player();
    if (!player)
        return;
    switch (mode.kind) {
    case SpeedMode::Kind::normal:
        playAt(*player, rates[1]);
        mode = SpeedMode::forward(1);
        break;
    case SpeedMode::Kind::forward: {
        const int level = (mode.level + 1) % int(rates.size());
        playAt(*player, rates[size_t(level)]);
        mode = SpeedMode::forward(level);
        break;
    }
    case SpeedMode::Kind::reverse:
        playAt(*player, 1.0);
        mode = SpeedMode::normal();
        break;
    }
}

void CourtPistaPlayerTransport::shuttleReverse(AppState& store, SpeedMode& mode)
{
    const auto player = store.player();
    if (!player)
        return;
    switch (mode.kind) {
    case SpeedMode::Kind::forward:
        playAt(*player, 1.0);
        mode = SpeedMode::normal();
        break;
    case SpeedMode::Kind::reverse:
        applyReverseSpeed(store, (mode.level + 1) % int(rates.size()), mode);
        break;
    case SpeedMode::Kind::normal:
        applyReverseSpeed(store, 1, mode);
        break;
    }
}

void CourtPistaPlayerTransport::applyReverseSpeed(AppState& store, int level, SpeedMode& mode)
{
    const auto player = store.player();
    if (!player)
        return;
    if (player->hasCurrentItem() && !player->canPlayReverse()) {
        playAt(*player, 1.0);
        mode = SpeedMode::normal();
        return;
    }
    const int safeLevel = std::clamp(level, 0, int(rates.size()) - 1);
    playAt(*player, -double(rates[size_t(safeLevel)]));
    mode = SpeedMode::reverse(safeLevel);
}

std::optional<double> CourtPistaPlayerTransport::frameRate(const AppState& store,
                                                           const std::optional<QUuid>& mediaId)
{
    double recorded = 0.0;
    if (mediaId) {
        // The production's list: the plain one keeps one analysis per video name, and the
        // court view's video may be of the analysis it left out.
        for (const Media& media : store.productionMediaItems()) {
            if (media.id == *mediaId) {
                recorded = media.fps;
                break;
            }
        }
    }
    const OptionalMedia& current = store.currentMedia();
    if (!(recorded > 0.0) && current && (!mediaId || current->id == *mediaId))
        recorded = current->fps;
    return frameStepRate(recorded, store.player().get());
}

void CourtPistaPlayerTransport::stepBackwardFrame(AppState& store,
                                                  const std::optional<QUuid>& mediaId,
                                                  SpeedMode& mode)
{
    stepFrame(store, mediaId, mode, -1);
}

void CourtPistaPlayerTransport::stepForwardFrame(AppState& store,
                                                 const std::optional<QUuid>& mediaId,
                                                 SpeedMode& mode)
{
    stepFrame(store, mediaId, mode, 1);
}

void CourtPistaPlayerTransport::stepFrame(AppState& store, const std::optional<QUuid>& mediaId,
                                          SpeedMode& mode, int direction)
{
    const auto player = store.player();
    if (!player)
        return;
    const std::optional<double> fps = frameRate(store, mediaId);
    if (!fps || !(*fps > 0.0))
        return;
    mode = SpeedMode::normal();
    player->pause();
    // A player that has no time yet (no item ready) has nowhere to step from.
    const double now = player->currentTimeSeconds();
    if (!std::isfinite(now))
        return;
    double target = now + direction / *fps;
    if (direction < 0 && !(target > 0.0))
        target = 0.0;
    player->seek(target, 0.0, 0.0, {});
}

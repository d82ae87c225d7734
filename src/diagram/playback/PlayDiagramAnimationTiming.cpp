#include "diagram/playback/PlayDiagramAnimationTiming.h"

#include "model/PointGeometry.h"

#include <algorithm>
#include <cmath>

namespace {

QPointF positionOr0(const PlayStep& step, const QUuid& playerId)
{
    const PlayPlayer* player = step.player(playerId);
    return player ? player->position() : QPointF(0, 0);
}

double unitClamp(double value)
{
    return std::isnan(value) ? 0.0 : std::clamp(value, 0.0, 1.0);
}

} // namespace

namespace PlayDiagramAnimationTiming {

std::optional<QUuid> initialBallHolder(const PlayStep& step)
{
    for (const PlayPlayer& player : step.players) {
        if (player.hasBall)
            return player.id;
    }
    if (step.passes.size() == 1)
        return step.passes.first().fromPlayerId;
    return std::nullopt;
}

bool passStartsFromHolder(const PlayPass& pass, const std::optional<QUuid>& holder,
                          const PlayStep& step)
{
    if (pass.fromPlayerId && holder && *pass.fromPlayerId == *holder)
        return true;
    if (holder) {
        const PlayPlayer* player = step.player(*holder);
        if (!player)
            return false;
        return pointDistance(player->position(), step.resolvedPassEndpoints(pass).from) <=
               kSameSpot;
    }
    return !pass.fromPlayerId;
}

std::optional<QUuid> passReceiver(const PlayPass& pass, const PlayStep& step)
{
    if (pass.toPlayerId)
        return pass.toPlayerId;
    if (step.players.isEmpty())
        return std::nullopt;
    const QPointF receivePoint = step.resolvedPassEnd(pass);
    const PlayPlayer* nearest = nullptr;
    double nearestDistance = 0.0;
    for (const PlayPlayer& player : step.players) {
        const double d = pointDistance(player.position(), receivePoint);
        if (!nearest || d < nearestDistance) {
            nearest = &player;
            nearestDistance = d;
        }
    }
    if (nearestDistance <= kSameSpot)
        return nearest->id;
    return std::nullopt;
}

bool isPassReceiver(const QUuid& playerId, const PlayPass& pass, const PlayStep& step)
{
    if (pass.toPlayerId == playerId)
        return true;
    const PlayPlayer* player = step.player(playerId);
    return player && pointDistance(player->position(), step.resolvedPassEnd(pass)) <= kSameSpot;
}

QList<PlayPass> orderedPasses(const PlayStep& step)
{
    QList<PlayPass> result;
    QList<PlayPass> remaining = step.passes;
    std::optional<QUuid> holder = initialBallHolder(step);
    while (!remaining.isEmpty()) {
        const auto next =
            std::find_if(remaining.begin(), remaining.end(), [&](const PlayPass& pass) {
                return passStartsFromHolder(pass, holder, step);
            });
        if (next == remaining.end())
            break;
        const PlayPass pass = *next;
        remaining.erase(next);
        result.append(pass);
        if (const auto receiver = passReceiver(pass, step))
            holder = receiver;
    }
    return result;
}

PassAnimationContext passContext(double progress, const PlayStep& step)
{
    PassAnimationContext context;
    context.orderedPasses = orderedPasses(step);
    const qsizetype n = context.orderedPasses.size();
    context.localProgress = progress;
    if (n == 0)
        return context;
    if (n == 1) {
        context.activePass = context.orderedPasses.first();
        context.activeIndex = 0;
        return context;
    }
    // Slightly below 1, so that a progress on a slot boundary stays in the earlier slot.
    const double scaled = progress * double(n) * 0.9999999536743164;
    const int k =
        std::isfinite(scaled) ? int(std::clamp(std::floor(scaled), 0.0, double(n - 1))) : 0;
    const double start = double(k) / double(n);
    const double width = double(k + 1) / double(n) - start;
    context.localProgress = unitClamp(width > 0.0001 ? (progress - start) / width : 1.0);
    context.activePass = context.orderedPasses[k];
    context.activeIndex = k;
    return context;
}

double globalProgress(const PassAnimationContext& context, double localProgress)
{
    const qsizetype n = context.orderedPasses.size();
    if (n >= 2 && context.activeIndex >= 0) {
        const double k = context.activeIndex;
        return k / double(n) + unitClamp(localProgress) * ((k + 1) / double(n) - k / double(n));
    }
    return unitClamp(localProgress);
}

std::optional<PlayerStroke> nearestFreeStroke(QPointF point, const PlayStep& step)
{
    std::optional<PlayerStroke> best;
    double bound = kSameSpot;
    const auto visit = [&](const auto& strokes, PlayDiagramStrokeLinkKind kind) {
        for (const auto& stroke : strokes) {
            if (stroke.playerId)
                continue;
            const double d = pointDistance(point, stroke.storedStart());
            if (d < bound) {
                best = PlayerStroke{kind, stroke.id};
                bound = d;
            }
        }
    };
    visit(step.movements, PlayDiagramStrokeLinkKind::movement);
    visit(step.dribbles, PlayDiagramStrokeLinkKind::dribble);
    visit(step.screens, PlayDiagramStrokeLinkKind::screen);
    return best;
}

std::optional<PlayerStroke> playerStroke(const QUuid& playerId, const PlayStep& step)
{
    const auto firstOwn = [&](const auto& strokes,
                              PlayDiagramStrokeLinkKind kind) -> std::optional<PlayerStroke> {
        for (const auto& stroke : strokes) {
            if (stroke.playerId == playerId)
                return PlayerStroke{kind, stroke.id};
        }
        return std::nullopt;
    };
    if (auto own = firstOwn(step.dribbles, PlayDiagramStrokeLinkKind::dribble))
        return own;
    if (auto own = firstOwn(step.movements, PlayDiagramStrokeLinkKind::movement))
        return own;
    if (auto own = firstOwn(step.screens, PlayDiagramStrokeLinkKind::screen))
        return own;
    return nearestFreeStroke(positionOr0(step, playerId), step);
}

bool playerRelocates(const PlayStep& step, const QUuid& playerId)
{
    for (const PlayDiagramStrokeLink& link : step.strokeChain(playerId)) {
        if (link.kind != PlayDiagramStrokeLinkKind::screen)
            return true;
    }
    const auto stroke = playerStroke(playerId, step);
    return stroke && stroke->kind != PlayDiagramStrokeLinkKind::screen;
}

PassWindow passWindow(const std::optional<QUuid>& holder, const PlayPass& pass,
                      const PlayStep& step)
{
    if (!holder || !playerRelocates(step, *holder))
        return {0.0, 0.05, 0.98};
    const QPointF start = positionOr0(step, *holder);
    const QPointF end = step.playerEndPoint(*holder).value_or(start);
    double run = pointDistance(start, end);
    if (!(run > 0.001))
        run = 0.001;
    const PlayPassEndpoints ends = step.resolvedPassEndpoints(pass);
    double flight = pointDistance(ends.from, ends.to);
    if (!(flight > 0.001))
        flight = 0.001;
    const double arrive = std::clamp(run / (run + flight), 0.42, 0.72);
    const double release = std::max(std::min(arrive + 0.02, 0.9), arrive);
    return {arrive, release, 0.98};
}

double playerProgress(double progress, const QUuid& playerId, const PlayStep& step,
                      const PassAnimationContext& context)
{
    if (!context.activePass)
        return progress;
    const PlayPass& pass = *context.activePass;
    const double lp = context.localProgress;
    const std::optional<QUuid> passer =
        pass.fromPlayerId ? pass.fromPlayerId : initialBallHolder(step);
    const PassWindow window = passWindow(passer, pass, step);
    if (passer == playerId && window.arrive > 0.0001)
        return lp > window.arrive ? 1.0 : lp / window.arrive;
    if (!isPassReceiver(playerId, pass, step))
        return progress;
    if (playerRelocates(step, playerId)) {
        if (lp < window.release)
            return 0.0;
        if (lp > window.arrival || window.arrival - window.release <= 0.0001)
            return 1.0;
        return (lp - window.release) / (window.arrival - window.release);
    }
    if (lp < window.arrival)
        return 0.0;
    if (1 - window.arrival <= 0.0001)
        return 1.0;
    return (lp - window.arrival) / (1 - window.arrival);
}

} // namespace PlayDiagramAnimationTiming

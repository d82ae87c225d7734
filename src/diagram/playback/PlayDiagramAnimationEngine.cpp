#include "diagram/playback/PlayDiagramAnimationEngine.h"

#include "diagram/playback/PlayDiagramAnimationTiming.h"
#include "model/PlayPathGeometry.h"
#include "model/PointGeometry.h"

#include <QSet>

#include <algorithm>
#include <cmath>

namespace {

struct BallState {
    std::optional<QUuid> holderId;
    std::optional<QPointF> floating;
};

QList<QUuid> orderedPlayerIds(const PlayStep& from, const PlayStep& to)
{
    QList<QUuid> ids;
    QSet<QUuid> seen;
    for (const PlayStep* step : {&from, &to}) {
        for (const PlayPlayer& player : step->players) {
            if (!seen.contains(player.id)) {
                seen.insert(player.id);
                ids.append(player.id);
            }
        }
    }
    return ids;
}

QPointF playerPosition(const QUuid& id, const PlayStep& from, const PlayStep& to, double progress,
                       const PassAnimationContext& context)
{
    using namespace PlayDiagramAnimationTiming;
    const PlayPlayer* source = from.player(id);
    const QPointF start = source ? source->position() : QPointF(0, 0);
    QPointF end = start;
    if (source) {
        end = from.playerEndPoint(id).value_or(start);
    } else if (const PlayPlayer* destination = to.player(id)) {
        end = destination->position();
    }
    const double t = playerProgress(progress, id, from, context);
    QList<QPointF> path = from.chainPathPoints(id);
    if (path.isEmpty()) {
        if (const auto stroke = playerStroke(id, from))
            path = from.pathPoints(stroke->link());
    }
    if (!path.isEmpty()) {
        path.first() = start;
        path.last() = end;
    }
    if (path.size() >= 2)
        return pointAlongPolyline(path, t);
    const double f = std::isnan(t) ? 0.0 : std::clamp(t, 0.0, 1.0);
    return start + (end - start) * f;
}

BallState ballStateDuringPass(const PlayPass& pass, const PlayStep& from, const PlayStep& to,
                              const PassAnimationContext& context,
                              const std::optional<QUuid>& before, const std::optional<QUuid>& after,
                              double progress)
{
    using namespace PlayDiagramAnimationTiming;
    const double lp = context.localProgress;
    const PassWindow window = passWindow(before, pass, from);
    if (lp <= window.release)
        return {before, std::nullopt};
    if (lp >= window.arrival)
        return {after, std::nullopt};
    const PlayPassEndpoints ends = from.resolvedPassEndpoints(pass);
    QPointF launch = ends.from;
    if (before) {
        PassAnimationContext atRelease = context;
        atRelease.localProgress = window.release;
        launch =
            playerPosition(*before, from, to, globalProgress(context, window.release), atRelease);
    }
    const QPointF target = ends.to;
    const double span = window.arrival - window.release;
    double f = span > 0.0001 ? (lp - window.release) / span : 1.0;
    if (after && isPassReceiver(*after, pass, from)) {
        const PlayPlayer* receiver = from.player(*after);
        const QPointF runStart = receiver ? receiver->position() : QPointF(0, 0);
        if (pointDistance(runStart, from.resolvedPassEnd(pass)) > kSameSpot) {
            // The ball never gets further along its flight than the receiver along his run.
            const QPointF now = playerPosition(*after, from, to, progress, context);
            const double covered = pointDistance(now, runStart) / pointDistance(target, runStart);
            if (covered < 1)
                f = std::min(f, covered);
        }
    }
    const double u = std::isnan(f) ? 0.0 : std::clamp(f, 0.0, 1.0);
    return {std::nullopt, launch + (target - launch) * u};
}

BallState ballState(double progress, const PlayStep& from, const PlayStep& to,
                    const PassAnimationContext& context)
{
    using namespace PlayDiagramAnimationTiming;
    if (context.activePass) {
        const PlayPass& pass = *context.activePass;
        const int k = context.activeIndex;
        std::optional<QUuid> before;
        if (k >= 1)
            before = passReceiver(context.orderedPasses[k - 1], from);
        if (!before)
            before = pass.fromPlayerId ? pass.fromPlayerId : initialBallHolder(from);
        std::optional<QUuid> after;
        if (k == context.orderedPasses.size() - 1)
            after = pass.toPlayerId ? pass.toPlayerId : to.ballHolderAtEnd();
        else
            after = passReceiver(pass, from);
        return ballStateDuringPass(pass, from, to, context, before, after, progress);
    }
    if (!from.handoffs.isEmpty()) {
        const PlayHandoff& handoff = from.handoffs.first();
        return {progress < 0.88 ? handoff.fromPlayerId : handoff.toPlayerId, std::nullopt};
    }
    const std::optional<QUuid> first = initialBallHolder(from);
    const std::optional<QUuid> last = to.ballHolderAtEnd();
    if (first == last || progress < 0.5)
        return {first, std::nullopt};
    return {last, std::nullopt};
}

} // namespace

PlayDiagramAnimationFrame PlayDiagramAnimationEngine::frame(const PlayStep& from,
                                                            const PlayStep& to, double progress)
{
    const double p = std::isnan(progress) ? 0.0 : std::clamp(progress, 0.0, 1.0);
    if (p >= 1)
        return {to.players, to, std::nullopt};
    if (p <= 0)
        return {from.players, from, std::nullopt};
    const PassAnimationContext context = PlayDiagramAnimationTiming::passContext(p, from);
    const BallState ball = ballState(p, from, to, context);
    PlayDiagramAnimationFrame frame{{}, from, ball.floating};
    for (const QUuid& id : orderedPlayerIds(from, to)) {
        const PlayPlayer* record = to.player(id);
        if (!record)
            record = from.player(id);
        PlayPlayer player = *record;
        const QPointF position = playerPosition(id, from, to, p, context);
        player.normX = position.x();
        player.normY = position.y();
        player.hasBall = ball.holderId && *ball.holderId == id;
        frame.players.append(player);
    }
    return frame;
}

#pragma once

#include "model/PlayStep.h"

#include <QList>
#include <QPointF>
#include <QUuid>

#include <optional>

// The time line of one step-to-step transition: in which order the passes of the source step are
// played, which slot of the transition each takes, when the ball leaves and arrives, and how far
// along his own path each player is. Pure functions of the source step; the animation engine
// calls them for every frame. Distances are court units; 0.08 counts as the same spot.

struct PassAnimationContext {
    QList<PlayPass> orderedPasses;
    std::optional<PlayPass> activePass;
    double localProgress = 0.0; // within the active pass's slot
    int activeIndex = -1;
};

// The one stroke that moves a player without a chain of strokes.
struct PlayerStroke {
    PlayDiagramStrokeLinkKind kind = PlayDiagramStrokeLinkKind::movement;
    QUuid id;

    PlayDiagramStrokeLink link() const { return {kind, id}; }
};

// When, within a pass's slot, the passer arrives (w0), the ball leaves (w1) and arrives (w2).
struct PassWindow {
    double arrive = 0.0;
    double release = 0.0;
    double arrival = 0.0;
};

namespace PlayDiagramAnimationTiming {

// The bound under which two court points count as the same spot; the engine measures with it
// too.
inline constexpr double kSameSpot = 0.08;

PassAnimationContext passContext(double progress, const PlayStep& step);
double globalProgress(const PassAnimationContext& context, double localProgress);
QList<PlayPass> orderedPasses(const PlayStep& step);
std::optional<QUuid> initialBallHolder(const PlayStep& step);
bool passStartsFromHolder(const PlayPass& pass, const std::optional<QUuid>& holder,
                          const PlayStep& step);
std::optional<QUuid> passReceiver(const PlayPass& pass, const PlayStep& step);
bool isPassReceiver(const QUuid& playerId, const PlayPass& pass, const PlayStep& step);
bool playerRelocates(const PlayStep& step, const QUuid& playerId);
std::optional<PlayerStroke> playerStroke(const QUuid& playerId, const PlayStep& step);
std::optional<PlayerStroke> nearestFreeStroke(QPointF point, const PlayStep& step);
PassWindow passWindow(const std::optional<QUuid>& holder, const PlayPass& pass,
                      const PlayStep& step);
double playerProgress(double progress, const QUuid& playerId, const PlayStep& step,
                      const PassAnimationContext& context);

} // namespace PlayDiagramAnimationTiming

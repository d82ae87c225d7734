#include "model/PlayStep.h"

#include "model/PlayDiagramCanvasGeometry.h"
#include "model/PlayDiagramCourtCanvasStrokes.h"
#include "model/PlayDiagramCourtCanvasText.h"
#include "model/PlayDiagramStrokeHandleAnchors.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <initializer_list>

// What lies under a press on the editor canvas, and what a marquee catches. Tolerances are
// canvas points; zones are tested in court units.

namespace {

constexpr double kPlayerRadius = 22;
constexpr double kEndHandleRadius = 14;
constexpr double kMidHandleRadius = 5;
constexpr double kStrokeGrow = 11;
constexpr double kHandoffGrow = 26;
constexpr int kCurveChords = 24;

double hitDistance(QPointF a, QPointF b)
{
    const double dx = a.x() - b.x();
    const double dy = a.y() - b.y();
    return std::sqrt(dx * dx + dy * dy);
}

// Whether the point lies within `reach` of the box around the points: a curve lies inside the
// box of its control points, so a point farther away is farther from the curve.
bool withinReachOfBox(QPointF point, std::initializer_list<QPointF> corners, double reach)
{
    double left = HUGE_VAL, right = -HUGE_VAL, top = HUGE_VAL, bottom = -HUGE_VAL;
    for (const QPointF& corner : corners) {
        left = std::min(left, corner.x());
        right = std::max(right, corner.x());
        top = std::min(top, corner.y());
        bottom = std::max(bottom, corner.y());
    }
    return point.x() >= left - reach && point.x() <= right + reach && point.y() >= top - reach &&
           point.y() <= bottom + reach;
}

bool zoneContains(const PlayZone& zone, QPointF n)
{
    switch (zone.kind) {
    case PlayZoneKind::rectangle:
    case PlayZoneKind::trapezoid:
        return polygonContainsPoint(zone.vertices, n.x(), n.y());
    case PlayZoneKind::circle:
    case PlayZoneKind::oval: {
        const PlayZoneBounds b = zone.normalizedBounds();
        const QPointF c((b.minX + b.maxX) / 2, (b.minY + b.maxY) / 2);
        const double rx = std::max((b.maxX - b.minX) / 2, 0.01);
        const double ry = std::max((b.maxY - b.minY) / 2, 0.01);
        if (zone.kind == PlayZoneKind::circle)
            return hitDistance(n, c) <= std::min(rx, ry);
        const double u = (n.x() - c.x()) / rx;
        const double v = (n.y() - c.y()) / ry;
        return u * u + v * v <= 1;
    }
    }
    return false;
}

template <class Visit> void forEachDirectedStroke(const PlayStep& step, Visit&& visit)
{
    for (const auto& stroke : step.movements)
        visit(stroke, PlayDiagramSelection::movement(stroke.id));
    for (const auto& stroke : step.screens)
        visit(stroke, PlayDiagramSelection::screen(stroke.id));
    for (const auto& stroke : step.dribbles)
        visit(stroke, PlayDiagramSelection::dribble(stroke.id));
}

// Where every stroke and pass of the step is drawn from and to, resolved once per hit test: a
// stroke's start follows its chain and its player, a pass follows both players' runs, and each
// handle and body test would otherwise walk them again.
struct ResolvedStrokeEnds {
    struct Stroke {
        const PlayDiagramDirectedStroke* stroke;
        PlayDiagramSelection selection;
        QPointF startNorm;
    };
    struct Pass {
        const PlayPass* pass;
        PlayPassEndpoints ends;
    };
    QList<Stroke> strokes; // movements, screens, dribbles
    QList<Pass> passes;

    explicit ResolvedStrokeEnds(const PlayStep& step)
    {
        strokes.reserve(step.movements.size() + step.screens.size() + step.dribbles.size());
        forEachDirectedStroke(step, [&](const PlayDiagramDirectedStroke& stroke,
                                        const PlayDiagramSelection& selection) {
            strokes.append({&stroke, selection, step.resolvedStrokeStart(stroke)});
        });
        // PlayStep::resolvedPassEndpoints with each player's end point worked out once.
        QHash<QUuid, std::optional<QPointF>> playerEnds;
        const auto endOf = [&](const std::optional<QUuid>& playerId) -> std::optional<QPointF> {
            if (!playerId)
                return std::nullopt;
            auto found = playerEnds.constFind(*playerId);
            if (found == playerEnds.constEnd())
                found = playerEnds.insert(*playerId, step.playerEndPoint(*playerId));
            return *found; // absent exactly when the step has no such player
        };
        passes.reserve(step.passes.size());
        for (const PlayPass& pass : step.passes) {
            passes.append({&pass,
                           {endOf(pass.fromPlayerId).value_or(pass.storedStart()),
                            endOf(pass.toPlayerId).value_or(pass.storedEnd())}});
        }
    }
};

// Distance from the point to a movement, screen or dribble as drawn; HUGE_VAL when it is
// certainly farther than `reach`.
double strokeBodyDistance(const ResolvedStrokeEnds::Stroke& resolved, QPointF point,
                          const PlayDiagramCourtSquare& square, double reach)
{
    const PlayDiagramDirectedStroke& stroke = *resolved.stroke;
    const QPointF s = square.canvasPoint(resolved.startNorm);
    const QPointF e = square.canvasPoint(stroke.storedEnd());
    const auto bend = playDiagramStrokeBendPoint(stroke, resolved.startNorm);
    if (!bend)
        return distanceFromPointToSegment(point, s, e);
    const QPointF m = square.canvasPoint(*bend);
    if (!withinReachOfBox(point, {s, m, e}, reach))
        return HUGE_VAL;
    if (stroke.pathStyle == PlayPathStyle::angled)
        return std::min(distanceFromPointToSegment(point, s, m),
                        distanceFromPointToSegment(point, m, e));
    double best = HUGE_VAL;
    QPointF previous = s;
    for (int i = 1; i <= kCurveChords; ++i) {
        const double t = double(i) / kCurveChords;
        const QPointF next = (1 - t) * (1 - t) * s + 2 * t * (1 - t) * m + t * t * e;
        best = std::min(best, distanceFromPointToSegment(point, previous, next));
        previous = next;
    }
    return best;
}

// Start handles first, then end handles, then the bend handles of curved and angled strokes.
std::optional<PlayDiagramSelection> strokeHandleAt(const ResolvedStrokeEnds& ends,
                                                   QPointF canvasPoint,
                                                   const PlayDiagramCourtSquare& square)
{
    const auto near = [&](QPointF norm, double radius) {
        return hitDistance(canvasPoint, square.canvasPoint(norm)) <= radius;
    };
    for (const auto& stroke : ends.strokes) {
        if (near(stroke.startNorm, kEndHandleRadius))
            return stroke.selection;
    }
    for (const auto& pass : ends.passes) {
        if (near(pass.ends.from, kEndHandleRadius))
            return PlayDiagramSelection::pass(pass.pass->id);
    }
    for (const auto& stroke : ends.strokes) {
        if (near(stroke.stroke->storedEnd(), kEndHandleRadius))
            return stroke.selection;
    }
    for (const auto& pass : ends.passes) {
        if (near(pass.pass->storedEnd(), kEndHandleRadius))
            return PlayDiagramSelection::pass(pass.pass->id);
    }
    for (const auto& stroke : ends.strokes) {
        if (const auto bend = playDiagramStrokeBendPoint(*stroke.stroke, stroke.startNorm)) {
            if (near(*bend, kMidHandleRadius))
                return stroke.selection;
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<PlayDiagramSelection> PlayStep::hitTest(QPointF canvasPoint, QSizeF canvasSize) const
{
    const PlayDiagramCourtSquare square = PlayDiagramCourtSquare::inSpace(canvasSize);
    for (auto it = texts.crbegin(); it != texts.crend(); ++it) {
        if (canvasRectContains(playDiagramTextHitBox(*it, square), canvasPoint))
            return PlayDiagramSelection::text(it->id);
    }
    const double handoffRadius = std::max(0.028 * square.side, 14.0) + 6;
    for (auto it = handoffs.crbegin(); it != handoffs.crend(); ++it) {
        if (hitDistance(canvasPoint, square.canvasPoint(it->position())) <= handoffRadius)
            return PlayDiagramSelection::handoff(it->id);
    }
    for (auto it = players.crbegin(); it != players.crend(); ++it) {
        if (hitDistance(canvasPoint, square.canvasPoint(it->position())) <= kPlayerRadius)
            return PlayDiagramSelection::player(it->id);
    }
    if (const auto court = square.normalizedPoint(canvasPoint)) {
        for (auto it = zones.crbegin(); it != zones.crend(); ++it) {
            if (zoneContains(*it, *court))
                return PlayDiagramSelection::zone(it->id);
        }
    }
    const ResolvedStrokeEnds ends(*this);
    if (const auto handle = strokeHandleAt(ends, canvasPoint, square))
        return handle;

    std::optional<PlayDiagramSelection> best;
    double bestDistance = 0.0;
    const auto consider = [&](double d, double tolerance, const PlayDiagramSelection& selection) {
        if (d <= tolerance && (!best || d < bestDistance)) {
            best = selection;
            bestDistance = d;
        }
    };
    for (const auto& stroke : ends.strokes) {
        const double tolerance = stroke.selection.kind == PlayDiagramSelectionKind::screen ? 13 : 11;
        consider(strokeBodyDistance(stroke, canvasPoint, square, tolerance), tolerance,
                 stroke.selection);
    }
    for (const auto& pass : ends.passes) {
        const double d = distanceFromPointToSegment(canvasPoint, square.canvasPoint(pass.ends.from),
                                                    square.canvasPoint(pass.ends.to));
        consider(d, 11, PlayDiagramSelection::pass(pass.pass->id));
    }
    return best;
}

std::optional<PlayDiagramSelection>
PlayStep::hitTestStrokeHandles(QPointF canvasPoint, const PlayDiagramCourtSquare& square) const
{
    return strokeHandleAt(ResolvedStrokeEnds(*this), canvasPoint, square);
}

QSet<PlayDiagramSelection> PlayStep::marqueeSelection(const QRectF& rect, QSizeF canvasSize) const
{
    QSet<PlayDiagramSelection> caught;
    const QRectF marquee = rect.normalized();
    if (!(marquee.width() > 1) || !(marquee.height() > 1))
        return caught;
    const PlayDiagramCourtSquare square = PlayDiagramCourtSquare::inSpace(canvasSize);
    for (const PlayPlayer& player : players) {
        if (canvasRectContains(marquee, square.canvasPoint(player.position())))
            caught.insert(PlayDiagramSelection::player(player.id));
    }
    const QRectF strokeReach =
        marquee.adjusted(-kStrokeGrow, -kStrokeGrow, kStrokeGrow, kStrokeGrow);
    const auto considerStroke = [&](const PlayDiagramSelection& selection) {
        const auto anchors = PlayDiagramStrokeHandleAnchors::forSelection(
            selection, *this, canvasSize.width(), canvasSize.height(), 15, 1);
        QList<QPointF> points;
        for (const auto& point : {anchors.start, anchors.end, anchors.mid}) {
            if (point)
                points.append(*point);
        }
        if (points.isEmpty())
            return;
        QRectF box(points.first(), QSizeF(0, 0));
        bool inside = false;
        for (const QPointF& point : points) {
            inside = inside || canvasRectContains(marquee, point);
            box.setLeft(std::min(box.left(), point.x()));
            box.setRight(std::max(box.right(), point.x()));
            box.setTop(std::min(box.top(), point.y()));
            box.setBottom(std::max(box.bottom(), point.y()));
        }
        if (inside || canvasRectsOverlap(box, strokeReach))
            caught.insert(selection);
    };
    for (const auto& stroke : movements)
        considerStroke(PlayDiagramSelection::movement(stroke.id));
    for (const auto& stroke : screens)
        considerStroke(PlayDiagramSelection::screen(stroke.id));
    for (const auto& stroke : dribbles)
        considerStroke(PlayDiagramSelection::dribble(stroke.id));
    for (const auto& pass : passes)
        considerStroke(PlayDiagramSelection::pass(pass.id));
    const QRectF handoffReach =
        marquee.adjusted(-kHandoffGrow, -kHandoffGrow, kHandoffGrow, kHandoffGrow);
    for (const PlayHandoff& handoff : handoffs) {
        if (canvasRectContains(handoffReach, square.canvasPoint(handoff.position())))
            caught.insert(PlayDiagramSelection::handoff(handoff.id));
    }
    for (const PlayZone& zone : zones) {
        for (const PlayZoneVertex& vertex : zone.vertices) {
            if (canvasRectContains(marquee, square.canvasPoint(vertex.normX, vertex.normY))) {
                caught.insert(PlayDiagramSelection::zone(zone.id));
                break;
            }
        }
    }
    for (const PlayTextAnnotation& text : texts) {
        if (canvasRectsOverlap(playDiagramTextHitBox(text, square), marquee))
            caught.insert(PlayDiagramSelection::text(text.id));
    }
    return caught;
}

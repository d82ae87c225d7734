#include "model/PlayStep.h"

#include "model/PlayDiagramCanvasGeometry.h"
#include "model/PlayDiagramCourtCanvasStrokes.h"
#include "model/PlayDiagramStrokeHandleAnchors.h"

#include <algorithm>
#include <cmath>

// What lies under a press on the editor canvas, and what a marquee catches. Tolerances are
// canvas points; zones are tested in court units.

namespace {

constexpr double kPlayerRadius = 22;
constexpr double kEndHandleRadius = 14;
constexpr double kMidHandleRadius = 5;
constexpr double kStrokeGrow = 11;
constexpr double kHandoffGrow = 26;
constexpr int kCurveChords = 24;

double distance(QPointF a, QPointF b)
{
    return std::hypot(a.x() - b.x(), a.y() - b.y());
}

QRectF textBox(const PlayTextAnnotation& text, const PlayDiagramCourtSquare& square)
{
    const QPointF corner = square.canvasPoint(text.normX, text.normY);
    return QRectF(corner.x(), corner.y(), std::max(24.0, square.side * text.widthNorm),
                  std::max(24.0, square.side * text.heightNorm));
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
            return distance(n, c) <= std::min(rx, ry);
        const double u = (n.x() - c.x()) / rx;
        const double v = (n.y() - c.y()) / ry;
        return u * u + v * v <= 1;
    }
    }
    return false;
}

// Distance from the point to a movement, screen or dribble as drawn.
double strokeBodyDistance(const PlayStep& step, const PlayDiagramDirectedStroke& stroke,
                          QPointF point, const PlayDiagramCourtSquare& square)
{
    const QPointF startNorm = step.resolvedStrokeStart(stroke);
    const QPointF s = square.canvasPoint(startNorm);
    const QPointF e = square.canvasPoint(stroke.storedEnd());
    const auto bend = playDiagramStrokeBendPoint(stroke, startNorm);
    if (!bend)
        return distanceFromPointToSegment(point, s, e);
    const QPointF m = square.canvasPoint(*bend);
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

template <class Visit> void forEachDirectedStroke(const PlayStep& step, Visit&& visit)
{
    for (const auto& stroke : step.movements)
        visit(stroke, PlayDiagramSelection::movement(stroke.id));
    for (const auto& stroke : step.screens)
        visit(stroke, PlayDiagramSelection::screen(stroke.id));
    for (const auto& stroke : step.dribbles)
        visit(stroke, PlayDiagramSelection::dribble(stroke.id));
}

} // namespace

std::optional<PlayDiagramSelection> PlayStep::hitTest(QPointF canvasPoint, QSizeF canvasSize) const
{
    const PlayDiagramCourtSquare square = PlayDiagramCourtSquare::inSpace(canvasSize);
    for (auto it = texts.crbegin(); it != texts.crend(); ++it) {
        if (canvasRectContains(textBox(*it, square), canvasPoint))
            return PlayDiagramSelection::text(it->id);
    }
    const double handoffRadius = std::max(0.028 * square.side, 14.0) + 6;
    for (auto it = handoffs.crbegin(); it != handoffs.crend(); ++it) {
        if (distance(canvasPoint, square.canvasPoint(it->position())) <= handoffRadius)
            return PlayDiagramSelection::handoff(it->id);
    }
    for (auto it = players.crbegin(); it != players.crend(); ++it) {
        if (distance(canvasPoint, square.canvasPoint(it->position())) <= kPlayerRadius)
            return PlayDiagramSelection::player(it->id);
    }
    if (const auto court = square.normalizedPoint(canvasPoint)) {
        for (auto it = zones.crbegin(); it != zones.crend(); ++it) {
            if (zoneContains(*it, *court))
                return PlayDiagramSelection::zone(it->id);
        }
    }
    if (const auto handle = hitTestStrokeHandles(canvasPoint, square))
        return handle;

    std::optional<PlayDiagramSelection> best;
    double bestDistance = 0.0;
    const auto consider = [&](double d, double tolerance, const PlayDiagramSelection& selection) {
        if (d <= tolerance && (!best || d < bestDistance)) {
            best = selection;
            bestDistance = d;
        }
    };
    forEachDirectedStroke(
        *this, [&](const PlayDiagramDirectedStroke& stroke, const PlayDiagramSelection& selection) {
            const double tolerance = selection.kind == PlayDiagramSelectionKind::screen ? 13 : 11;
            consider(strokeBodyDistance(*this, stroke, canvasPoint, square), tolerance, selection);
        });
    for (const PlayPass& pass : passes) {
        const PlayPassEndpoints ends = resolvedPassEndpoints(pass);
        const double d = distanceFromPointToSegment(canvasPoint, square.canvasPoint(ends.from),
                                                    square.canvasPoint(ends.to));
        consider(d, 11, PlayDiagramSelection::pass(pass.id));
    }
    return best;
}

std::optional<PlayDiagramSelection>
PlayStep::hitTestStrokeHandles(QPointF canvasPoint, const PlayDiagramCourtSquare& square) const
{
    const auto near = [&](QPointF norm, double radius) {
        return distance(canvasPoint, square.canvasPoint(norm)) <= radius;
    };
    std::optional<PlayDiagramSelection> found;
    forEachDirectedStroke(
        *this, [&](const PlayDiagramDirectedStroke& stroke, const PlayDiagramSelection& selection) {
            if (!found && near(resolvedStrokeStart(stroke), kEndHandleRadius))
                found = selection;
        });
    for (const PlayPass& pass : passes) {
        if (!found && near(resolvedPassEndpoints(pass).from, kEndHandleRadius))
            found = PlayDiagramSelection::pass(pass.id);
    }
    forEachDirectedStroke(
        *this, [&](const PlayDiagramDirectedStroke& stroke, const PlayDiagramSelection& selection) {
            if (!found && near(stroke.storedEnd(), kEndHandleRadius))
                found = selection;
        });
    for (const PlayPass& pass : passes) {
        if (!found && near(pass.storedEnd(), kEndHandleRadius))
            found = PlayDiagramSelection::pass(pass.id);
    }
    forEachDirectedStroke(
        *this, [&](const PlayDiagramDirectedStroke& stroke, const PlayDiagramSelection& selection) {
            if (found)
                return;
            if (const auto bend = playDiagramStrokeBendPoint(stroke, resolvedStrokeStart(stroke))) {
                if (near(*bend, kMidHandleRadius))
                    found = selection;
            }
        });
    return found;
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
        if (canvasRectsOverlap(textBox(text, square), marquee))
            caught.insert(PlayDiagramSelection::text(text.id));
    }
    return caught;
}

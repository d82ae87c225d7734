#include "model/PlayDiagramCanvasGeometry.h"

#include "model/PlayDiagramCourtCanvasMetrics.h"
#include "model/PlayDiagramCourtCanvasStrokes.h"
#include "model/PlayStep.h"

#include <algorithm>
#include <cmath>

std::optional<QPointF> normalizedCourtPoint(QPointF canvasPoint, QSizeF canvasSize)
{
    return PlayDiagramCourtSquare::inSpace(canvasSize).normalizedPoint(canvasPoint);
}

std::optional<QPointF> strokeCurveMidpoint(const PlayDiagramSelection& selection,
                                           const PlayStep& step, QSizeF canvasSize)
{
    const auto link = strokeLinkOfSelection(selection);
    if (!link)
        return std::nullopt;
    const PlayDiagramDirectedStroke* stroke = step.linkedStroke(*link);
    if (!stroke)
        return std::nullopt;
    const auto bend = playDiagramStrokeBendPoint(*stroke, step.resolvedStrokeStart(*stroke));
    if (!bend)
        return std::nullopt;
    return PlayDiagramCourtSquare::inSpace(canvasSize).canvasPoint(*bend);
}

bool canvasRectContains(const QRectF& rect, QPointF point)
{
    const QRectF r = rect.normalized();
    return point.x() >= r.left() && point.x() < r.right() && point.y() >= r.top() &&
           point.y() < r.bottom();
}

bool canvasRectsOverlap(const QRectF& a, const QRectF& b)
{
    const QRectF r = a.normalized();
    const QRectF s = b.normalized();
    return r.left() <= s.right() && s.left() <= r.right() && r.top() <= s.bottom() &&
           s.top() <= r.bottom();
}

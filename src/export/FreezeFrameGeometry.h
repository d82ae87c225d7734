#pragma once

#include "model/FreezeFrameEvent.h"

#include <QLineF>
#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QSet>
#include <QSizeF>
#include <QUuid>

#include <cmath>
#include <optional>
#include <variant>

// Geometry of freeze-frame objects stored in unit coordinates of their canvas (x a fraction of the
// width, y of the height, y downwards). Points, lengths and rects are in canvas points of a W x H
// drawing unless a function says it works in unit coordinates. Angles are radians in this y-down
// plane (positive turns clockwise on screen); `rotation` is in degrees about the centre of the
// layout bounds. Nothing here keeps state.

enum class FreezeFrameResizeCorner { topLeft, topRight, bottomLeft, bottomRight };
enum class FreezeFrameResizeEdge { top, bottom, left, right };

QList<FreezeFrameResizeCorner> allFreezeFrameResizeCorners();
QList<FreezeFrameResizeEdge> allFreezeFrameResizeEdges();

// The handle a resize drag holds: a corner or an edge. Lives in memory only.
struct FreezeFrameResizeTarget {
    std::variant<FreezeFrameResizeCorner, FreezeFrameResizeEdge> handle;

    static FreezeFrameResizeTarget corner(FreezeFrameResizeCorner corner) { return {corner}; }
    static FreezeFrameResizeTarget edge(FreezeFrameResizeEdge edge) { return {edge}; }
    bool operator==(const FreezeFrameResizeTarget&) const = default;
};

inline constexpr double kFreezeFrameDefaultStrokeWidth = 0.0035;

// A canvas of finite width and height above zero, the only one points are mapped into.
inline bool isValidFreezeFrameCanvas(QSizeF canvas)
{
    return canvas.width() > 0.0 && canvas.height() > 0.0 && std::isfinite(canvas.width()) &&
           std::isfinite(canvas.height());
}

// Start A and end B in points; stroke width s in points (0.0035 of the smaller side when absent).
QPointF freezeFrameObjectStart(const FreezeFrameObject& object, double width, double height);
QPointF freezeFrameObjectEnd(const FreezeFrameObject& object, double width, double height);
double freezeFrameObjectStrokePoints(const FreezeFrameObject& object, double width, double height);

// The object fitted to `newBounds` after a handle drag that started at `startBounds` (both in
// points); unchanged when either is under 1 point wide or high. Line kinds map their start and end
// from the start bounds to the new ones; boxes take the new centre and size; texts also scale their
// font size by the width ratio within 0.02...0.12.
FreezeFrameObject resizedFreezeFrameObject(const FreezeFrameObject& object, const QRectF& newBounds,
                                           QSizeF canvasSize, const QRectF& startBounds);

// The bounds while a handle is dragged to `point` (already turned into the object's unrotated
// frame): the moved sides follow the point but stop `minimumSide` short of the opposite side.
QRectF resizedFreezeFrameBounds(const FreezeFrameResizeTarget& target, const QRectF& startBounds,
                                QPointF point, double minimumSide);

// A copy with the path style and a fresh control point (unit coordinates); boxes come back as
// they are.
FreezeFrameObject freezeFrameObjectWithPathStyle(const FreezeFrameObject& object,
                                                 PlayPathStyle style);
// The control point in unit coordinates: the stored one, else the style's default; none for a
// straight stroke.
std::optional<QPointF> freezeFrameObjectPathControlPoint(const FreezeFrameObject& object);

QPainterPath freezeFrameObjectStrokePath(const FreezeFrameObject& object, double width,
                                         double height);
QList<QPointF> freezeFrameObjectPathSamplePoints(const FreezeFrameObject& object, double width,
                                                 double height);
// The direction in which the stroke arrives at `end`.
double freezeFrameObjectEndTangentAngle(const FreezeFrameObject& object, QPointF end, double width,
                                        double height);
double freezeFrameObjectDistanceToPath(const FreezeFrameObject& object, QPointF point,
                                       double width, double height);

// Layout bounds: rotation centres, resize starts, the base of the selection bounds.
QRectF freezeFrameObjectCanvasBounds(const FreezeFrameObject& object, double width, double height);
// The drawn extent outset by `margin`, as the hit test uses it.
QRectF freezeFrameObjectVisualBounds(const FreezeFrameObject& object, double width, double height,
                                     double margin);
// The layout bounds, or for a turned object the box of its turned corners outset by 4 points.
QRectF freezeFrameObjectSelectionBounds(const FreezeFrameObject& object, double width,
                                        double height);

// The arrow head (arrow, dribble) or the end bar (screen) in points; empty for other kinds.
QPainterPath freezeFrameObjectArrowHead(const FreezeFrameObject& object, double width,
                                        double height);
QLineF freezeFrameObjectScreenBar(const FreezeFrameObject& object, double width, double height);

bool freezeFrameObjectHitTest(const FreezeFrameObject& object, QPointF point, double width,
                              double height, double tolerance);
QSet<QUuid> freezeFrameObjectIdsInMarquee(const QList<FreezeFrameObject>& objects,
                                          const QRectF& marquee, double width, double height);

// `point` turned by `degrees` about `centre` (positive turns clockwise on screen).
QPointF freezeFrameTurned(QPointF point, QPointF centre, double degrees);

QString freezeFrameObjectTypeToolLabelKey(FreezeFrameObjectType type);
QString freezeFrameObjectTypeToolLabel(FreezeFrameObjectType type);
// The text of a text object (trimmed), else the label of its kind.
QString freezeFrameObjectListLabel(const FreezeFrameObject& object);

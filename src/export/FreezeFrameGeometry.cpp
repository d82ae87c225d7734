#include "export/FreezeFrameGeometry.h"

#include "model/PlayDiagramStrokeShapes.h"
#include "model/PointGeometry.h"
#include "model/SegmentDistance.h"
#include "platform/Localization.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace {

constexpr double kLayoutMinimumSide = 24.0;
constexpr double kLineLayoutMinimumMargin = 8.0;
constexpr double kBoxVisualMinimumSide = 8.0;
constexpr double kRotationThresholdDegrees = 0.001;
constexpr double kSelectionOutset = 4.0;
constexpr int kCurveChords = 24;
constexpr int kCurveSamples = 29;

double radians(double degrees)
{
    return degrees * std::numbers::pi / 180.0;
}

QPointF quadraticPoint(QPointF a, QPointF c, QPointF b, double t)
{
    const double u = 1.0 - t;
    return u * u * a + 2.0 * t * u * c + t * t * b;
}

PlayPathStyle styleOf(const FreezeFrameObject& object)
{
    return object.pathStyle.value_or(PlayPathStyle::straight);
}

// The control point in points, when the style has one.
std::optional<QPointF> controlPointInPoints(const FreezeFrameObject& object, double width,
                                            double height)
{
    const auto unit = freezeFrameObjectPathControlPoint(object);
    if (!unit)
        return std::nullopt;
    return QPointF(unit->x() * width, unit->y() * height);
}

QPointF elbow(QPointF a, QPointF b)
{
    const double dx = b.x() - a.x();
    const double dy = b.y() - a.y();
    return std::abs(dy) <= std::abs(dx) ? QPointF(b.x(), a.y()) : QPointF(a.x(), b.y());
}

QPointF curvedDefault(QPointF a, QPointF b)
{
    const double dx = b.x() - a.x();
    const double dy = b.y() - a.y();
    QPointF mid = (a + b) / 2.0;
    const double length = std::hypot(dx, dy);
    if (length > 0.0001) {
        const double offset = std::min(length * 0.35, 0.12);
        mid += QPointF(-dy / length * offset, dx / length * offset);
    }
    return mid;
}

QRectF unitedSquareAround(const QRectF& rect, QPointF point, double side)
{
    const QRectF square(point.x() - side / 2, point.y() - side / 2, side, side);
    return rect.isNull() ? square : rect.united(square);
}

QRectF lineBounds(QLineF line)
{
    return QRectF(line.p1(), line.p2()).normalized();
}

} // namespace

QList<FreezeFrameResizeCorner> allFreezeFrameResizeCorners()
{
    return {FreezeFrameResizeCorner::topLeft, FreezeFrameResizeCorner::topRight,
            FreezeFrameResizeCorner::bottomLeft, FreezeFrameResizeCorner::bottomRight};
}

QList<FreezeFrameResizeEdge> allFreezeFrameResizeEdges()
{
    return {FreezeFrameResizeEdge::top, FreezeFrameResizeEdge::bottom, FreezeFrameResizeEdge::left,
            FreezeFrameResizeEdge::right};
}

QPointF freezeFrameObjectStart(const FreezeFrameObject& object, double width, double height)
{
    return {width * object.position.x, height * object.position.y};
}

QPointF freezeFrameObjectEnd(const FreezeFrameObject& object, double width, double height)
{
    return freezeFrameObjectStart(object, width, height) +
           QPointF(width * object.size.width, height * object.size.height);
}

double freezeFrameObjectStrokePoints(const FreezeFrameObject& object, double width, double height)
{
    return std::min(width, height) * object.strokeWidth.value_or(kFreezeFrameDefaultStrokeWidth);
}

FreezeFrameObject resizedFreezeFrameObject(const FreezeFrameObject& object, const QRectF& newBounds,
                                           QSizeF canvasSize, const QRectF& startBounds)
{
    if (!(newBounds.width() >= 1.0 && newBounds.height() >= 1.0 && startBounds.width() >= 1.0 &&
          startBounds.height() >= 1.0))
        return object;
    const double w = canvasSize.width();
    const double h = canvasSize.height();
    const bool canvasValid = w > 0.0 && h > 0.0;
    FreezeFrameObject result = object;
    if (usesLineGeometry(object.type)) {
        auto map = [&](QPointF p) {
            return QPointF(newBounds.left() + (p.x() - startBounds.left()) / startBounds.width() *
                                                  newBounds.width(),
                           newBounds.top() + (p.y() - startBounds.top()) / startBounds.height() *
                                                 newBounds.height());
        };
        const QPointF a = map(freezeFrameObjectStart(object, w, h));
        const QPointF b = map(freezeFrameObjectEnd(object, w, h));
        result.position = canvasValid ? CGPointCodable{a.x() / w, a.y() / h} : CGPointCodable{};
        result.size = canvasValid ? CGSizeCodable{(b.x() - a.x()) / w, (b.y() - a.y()) / h}
                                  : CGSizeCodable{};
        return result;
    }
    result.position = canvasValid ? CGPointCodable{newBounds.center().x() / w,
                                                   newBounds.center().y() / h}
                                  : CGPointCodable{};
    result.size = canvasValid ? CGSizeCodable{newBounds.width() / w, newBounds.height() / h}
                              : CGSizeCodable{};
    if (object.type == FreezeFrameObjectType::text) {
        const double ratio = newBounds.width() / startBounds.width();
        result.fontSize = std::clamp(object.fontSize.value_or(0.04) * ratio, 0.02, 0.12);
        result.pathStyle.reset();
        result.midNormX.reset();
        result.midNormY.reset();
    }
    return result;
}

QRectF resizedFreezeFrameBounds(const FreezeFrameResizeTarget& target, const QRectF& startBounds,
                                QPointF point, double minimumSide)
{
    bool left = false, right = false, top = false, bottom = false;
    if (const auto* corner = std::get_if<FreezeFrameResizeCorner>(&target.handle)) {
        top = *corner == FreezeFrameResizeCorner::topLeft ||
              *corner == FreezeFrameResizeCorner::topRight;
        bottom = !top;
        left = *corner == FreezeFrameResizeCorner::topLeft ||
               *corner == FreezeFrameResizeCorner::bottomLeft;
        right = !left;
    } else {
        const auto edge = std::get<FreezeFrameResizeEdge>(target.handle);
        top = edge == FreezeFrameResizeEdge::top;
        bottom = edge == FreezeFrameResizeEdge::bottom;
        left = edge == FreezeFrameResizeEdge::left;
        right = edge == FreezeFrameResizeEdge::right;
    }
    double minX = startBounds.left();
    double maxX = startBounds.right();
    double minY = startBounds.top();
    double maxY = startBounds.bottom();
    if (left)
        minX = std::min(point.x(), startBounds.right() - minimumSide);
    if (right)
        maxX = std::max(point.x(), startBounds.left() + minimumSide);
    if (top)
        minY = std::min(point.y(), startBounds.bottom() - minimumSide);
    if (bottom)
        maxY = std::max(point.y(), startBounds.top() + minimumSide);
    return QRectF(QPointF(minX, minY), QPointF(maxX, maxY));
}

FreezeFrameObject freezeFrameObjectWithPathStyle(const FreezeFrameObject& object,
                                                 PlayPathStyle style)
{
    if (!usesLineGeometry(object.type))
        return object;
    FreezeFrameObject result = object;
    result.pathStyle = style;
    const QPointF a(object.position.x, object.position.y);
    const QPointF b = a + QPointF(object.size.width, object.size.height);
    switch (style) {
    case PlayPathStyle::straight:
        result.midNormX.reset();
        result.midNormY.reset();
        return result;
    case PlayPathStyle::angled: {
        const QPointF c = elbow(a, b);
        result.midNormX = c.x();
        result.midNormY = c.y();
        return result;
    }
    case PlayPathStyle::curved: {
        const QPointF c = curvedDefault(a, b);
        result.midNormX = c.x();
        result.midNormY = c.y();
        return result;
    }
    }
    return result;
}

std::optional<QPointF> freezeFrameObjectPathControlPoint(const FreezeFrameObject& object)
{
    if (object.midNormX && object.midNormY)
        return QPointF(*object.midNormX, *object.midNormY);
    const QPointF a(object.position.x, object.position.y);
    const QPointF b = a + QPointF(object.size.width, object.size.height);
    switch (styleOf(object)) {
    case PlayPathStyle::straight:
        return std::nullopt;
    case PlayPathStyle::angled:
        return elbow(a, b);
    case PlayPathStyle::curved:
        return curvedDefault(a, b);
    }
    return std::nullopt;
}

QPainterPath freezeFrameObjectStrokePath(const FreezeFrameObject& object, double width,
                                         double height)
{
    const QPointF a = freezeFrameObjectStart(object, width, height);
    const QPointF b = freezeFrameObjectEnd(object, width, height);
    QPainterPath path;
    if (!isFinitePoint(a) || !isFinitePoint(b))
        return path;
    path.moveTo(a);
    const auto c = controlPointInPoints(object, width, height);
    if (!c || !isFinitePoint(*c)) {
        path.lineTo(b);
    } else if (styleOf(object) == PlayPathStyle::curved) {
        path.quadTo(*c, b);
    } else if (styleOf(object) == PlayPathStyle::angled) {
        path.lineTo(*c);
        path.lineTo(b);
    } else {
        path.lineTo(b);
    }
    return path;
}

QList<QPointF> freezeFrameObjectPathSamplePoints(const FreezeFrameObject& object, double width,
                                                 double height)
{
    const QPointF a = freezeFrameObjectStart(object, width, height);
    const QPointF b = freezeFrameObjectEnd(object, width, height);
    const auto c = controlPointInPoints(object, width, height);
    const PlayPathStyle style = styleOf(object);
    if (!c || style == PlayPathStyle::straight)
        return {a, b};
    if (style == PlayPathStyle::angled)
        return {a, *c, b};
    QList<QPointF> points;
    points.reserve(kCurveSamples);
    for (int i = 0; i < kCurveSamples; ++i)
        points.append(quadraticPoint(a, *c, b, double(i) / (kCurveSamples - 1)));
    return points;
}

double freezeFrameObjectEndTangentAngle(const FreezeFrameObject& object, QPointF end, double width,
                                        double height)
{
    QPointF from = freezeFrameObjectStart(object, width, height);
    if (styleOf(object) != PlayPathStyle::straight) {
        if (const auto c = controlPointInPoints(object, width, height))
            from = *c;
    }
    return std::atan2(end.y() - from.y(), end.x() - from.x());
}

double freezeFrameObjectDistanceToPath(const FreezeFrameObject& object, QPointF point,
                                       double width, double height)
{
    const QPointF a = freezeFrameObjectStart(object, width, height);
    const QPointF b = freezeFrameObjectEnd(object, width, height);
    const auto c = controlPointInPoints(object, width, height);
    const PlayPathStyle style = styleOf(object);
    if (!c || style == PlayPathStyle::straight)
        return distanceFromPointToSegment(point, a, b);
    if (style == PlayPathStyle::angled)
        return std::min(distanceFromPointToSegment(point, a, *c),
                        distanceFromPointToSegment(point, *c, b));
    double best = std::numeric_limits<double>::infinity();
    QPointF previous = a;
    for (int i = 1; i <= kCurveChords; ++i) {
        const QPointF next = quadraticPoint(a, *c, b, double(i) / kCurveChords);
        best = std::min(best, distanceFromPointToSegment(point, previous, next));
        previous = next;
    }
    return best;
}

QRectF freezeFrameObjectCanvasBounds(const FreezeFrameObject& object, double width, double height)
{
    if (usesLineGeometry(object.type)) {
        const QPointF a = freezeFrameObjectStart(object, width, height);
        const QPointF b = freezeFrameObjectEnd(object, width, height);
        const double s = freezeFrameObjectStrokePoints(object, width, height);
        const double p = s >= kLineLayoutMinimumMargin ? s : kLineLayoutMinimumMargin;
        const double minX = std::min(a.x(), b.x());
        const double minY = std::min(a.y(), b.y());
        return QRectF(minX - p, minY - p,
                      std::max(std::max(a.x(), b.x()) - minX + 2 * p, kLayoutMinimumSide),
                      std::max(std::max(a.y(), b.y()) - minY + 2 * p, kLayoutMinimumSide));
    }
    const double w = std::max(std::abs(width * object.size.width), kLayoutMinimumSide);
    const double h = std::max(std::abs(height * object.size.height), kLayoutMinimumSide);
    const QPointF centre = freezeFrameObjectStart(object, width, height);
    return QRectF(centre.x() - w / 2, centre.y() - h / 2, w, h);
}

QPainterPath freezeFrameObjectArrowHead(const FreezeFrameObject& object, double width,
                                        double height)
{
    if (object.type != FreezeFrameObjectType::arrow && object.type != FreezeFrameObjectType::dribble)
        return {};
    const QPointF b = freezeFrameObjectEnd(object, width, height);
    const double s = freezeFrameObjectStrokePoints(object, width, height);
    return appendArrowHead(b, freezeFrameObjectEndTangentAngle(object, b, width, height),
                           std::max(s, 1.0));
}

QLineF freezeFrameObjectScreenBar(const FreezeFrameObject& object, double width, double height)
{
    const QPointF b = freezeFrameObjectEnd(object, width, height);
    const double s = freezeFrameObjectStrokePoints(object, width, height);
    const double phi =
        freezeFrameObjectEndTangentAngle(object, b, width, height) + std::numbers::pi / 2;
    const QPointF half = 4.0 * s * QPointF(std::cos(phi), std::sin(phi));
    return QLineF(b - half, b + half);
}

QRectF freezeFrameObjectVisualBounds(const FreezeFrameObject& object, double width, double height,
                                     double margin)
{
    if (!usesLineGeometry(object.type)) {
        const double w = std::max(std::abs(width * object.size.width), kBoxVisualMinimumSide);
        const double h = std::max(std::abs(height * object.size.height), kBoxVisualMinimumSide);
        const QPointF centre = freezeFrameObjectStart(object, width, height);
        return QRectF(centre.x() - w / 2, centre.y() - h / 2, w, h)
            .adjusted(-margin, -margin, margin, margin);
    }
    const double s = freezeFrameObjectStrokePoints(object, width, height);
    QRectF bounds;
    for (const QPointF& point : freezeFrameObjectPathSamplePoints(object, width, height))
        bounds = unitedSquareAround(bounds, point, 2 * s);
    if (object.type == FreezeFrameObjectType::arrow || object.type == FreezeFrameObjectType::dribble)
        bounds = bounds.united(freezeFrameObjectArrowHead(object, width, height).boundingRect());
    else if (object.type == FreezeFrameObjectType::screen)
        bounds = bounds.united(lineBounds(freezeFrameObjectScreenBar(object, width, height)));
    return bounds.adjusted(-margin, -margin, margin, margin);
}

QPointF freezeFrameTurned(QPointF point, QPointF centre, double degrees)
{
    const double theta = radians(degrees);
    const double dx = point.x() - centre.x();
    const double dy = point.y() - centre.y();
    return {centre.x() + std::cos(theta) * dx - std::sin(theta) * dy,
            centre.y() + std::sin(theta) * dx + std::cos(theta) * dy};
}

QRectF freezeFrameObjectSelectionBounds(const FreezeFrameObject& object, double width,
                                        double height)
{
    const QRectF layout = freezeFrameObjectCanvasBounds(object, width, height);
    const double rotation = object.rotation.value_or(0.0);
    if (!(std::abs(rotation) > kRotationThresholdDegrees))
        return layout;
    const QPointF centre = layout.center();
    double minX = std::numeric_limits<double>::infinity();
    double minY = minX;
    double maxX = -minX;
    double maxY = -minX;
    for (const QPointF& corner :
         {layout.topLeft(), layout.topRight(), layout.bottomLeft(), layout.bottomRight()}) {
        const QPointF turned = freezeFrameTurned(corner, centre, rotation);
        minX = std::min(minX, turned.x());
        minY = std::min(minY, turned.y());
        maxX = std::max(maxX, turned.x());
        maxY = std::max(maxY, turned.y());
    }
    return QRectF(QPointF(minX, minY), QPointF(maxX, maxY))
        .adjusted(-kSelectionOutset, -kSelectionOutset, kSelectionOutset, kSelectionOutset);
}

bool freezeFrameObjectHitTest(const FreezeFrameObject& object, QPointF point, double width,
                              double height, double tolerance)
{
    const QPointF centre = freezeFrameObjectCanvasBounds(object, width, height).center();
    const QPointF local = freezeFrameTurned(point, centre, -object.rotation.value_or(0.0));
    if (!usesLineGeometry(object.type))
        return freezeFrameObjectVisualBounds(object, width, height, tolerance).contains(local);
    const double s = freezeFrameObjectStrokePoints(object, width, height);
    if (freezeFrameObjectDistanceToPath(object, local, width, height) <= tolerance + s)
        return true;
    if (object.type == FreezeFrameObjectType::arrow ||
        object.type == FreezeFrameObjectType::dribble)
        return freezeFrameObjectArrowHead(object, width, height)
            .boundingRect()
            .adjusted(-tolerance, -tolerance, tolerance, tolerance)
            .contains(local);
    if (object.type == FreezeFrameObjectType::screen)
        return lineBounds(freezeFrameObjectScreenBar(object, width, height))
            .adjusted(-tolerance, -tolerance, tolerance, tolerance)
            .contains(local);
    return false;
}

QSet<QUuid> freezeFrameObjectIdsInMarquee(const QList<FreezeFrameObject>& objects,
                                          const QRectF& marquee, double width, double height)
{
    QSet<QUuid> ids;
    if (!(marquee.width() > 1.0 && marquee.height() > 1.0))
        return ids;
    for (const FreezeFrameObject& object : objects) {
        if (freezeFrameObjectSelectionBounds(object, width, height).intersects(marquee))
            ids.insert(object.id);
    }
    return ids;
}

QString freezeFrameObjectTypeToolLabelKey(FreezeFrameObjectType type)
{
    switch (type) {
    case FreezeFrameObjectType::arrow:
        return QStringLiteral("editor.tool.flecha");
    case FreezeFrameObjectType::circle:
        return QStringLiteral("editor.tool.circulo");
    case FreezeFrameObjectType::rectangle:
        return QStringLiteral("editor.tool.rectangulo");
    case FreezeFrameObjectType::line:
        return QStringLiteral("editor.tool.linea");
    case FreezeFrameObjectType::text:
        return QStringLiteral("editor.tool.texto");
    case FreezeFrameObjectType::screen:
        return QStringLiteral("editor.tool.pick.and.roll");
    case FreezeFrameObjectType::dribble:
        return QStringLiteral("editor.tool.bote");
    }
    return {};
}

QString freezeFrameObjectTypeToolLabel(FreezeFrameObjectType type)
{
    return localizedAppString(freezeFrameObjectTypeToolLabelKey(type));
}

QString freezeFrameObjectListLabel(const FreezeFrameObject& object)
{
    if (object.type == FreezeFrameObjectType::text) {
        const QString trimmed = object.text.value_or(QString()).trimmed();
        return trimmed.isEmpty() ? localizedAppString(QStringLiteral("editor.tool.texto"))
                                 : trimmed;
    }
    return freezeFrameObjectTypeToolLabel(object.type);
}

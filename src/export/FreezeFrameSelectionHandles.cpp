#include "export/FreezeFrameSelectionHandles.h"

#include "ui/UiStyle.h"
#include "ui/UiSymbols.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

constexpr double kEdgeRadius = 3.0;

// The centre of a handle in the object frame (origin at the centre of the bounds).
QPointF localCentre(const FreezeFrameSelectionHandlesView& view, const FreezeFrameHandleRole& role)
{
    const double w = view.bounds.width();
    const double h = view.bounds.height();
    if (std::holds_alternative<FreezeFrameRotationHandle>(role))
        return {0, h / 2 + view.rotationOffset};
    const auto& target = std::get<FreezeFrameResizeTarget>(role);
    if (const auto* corner = std::get_if<FreezeFrameResizeCorner>(&target.handle)) {
        switch (*corner) {
        case FreezeFrameResizeCorner::topLeft:
            return {-w / 2, -h / 2};
        case FreezeFrameResizeCorner::topRight:
            return {w / 2, -h / 2};
        case FreezeFrameResizeCorner::bottomLeft:
            return {-w / 2, h / 2};
        case FreezeFrameResizeCorner::bottomRight:
            return {w / 2, h / 2};
        }
    }
    switch (std::get<FreezeFrameResizeEdge>(target.handle)) {
    case FreezeFrameResizeEdge::top:
        return {0, -h / 2};
    case FreezeFrameResizeEdge::bottom:
        return {0, h / 2};
    case FreezeFrameResizeEdge::left:
        return {-w / 2, 0};
    case FreezeFrameResizeEdge::right:
        return {w / 2, 0};
    }
    return {};
}

QRectF centredRect(QPointF centre, double width, double height)
{
    return QRectF(centre.x() - width / 2, centre.y() - height / 2, width, height);
}

bool inCircle(QPointF point, QPointF centre, double diameter)
{
    const QPointF d = point - centre;
    return std::hypot(d.x(), d.y()) <= diameter / 2;
}

bool inRoundedSquare(QPointF point, QPointF centre, double side)
{
    QPainterPath path;
    path.addRoundedRect(centredRect(centre, side, side), kEdgeRadius, kEdgeRadius);
    return path.contains(point);
}

QList<FreezeFrameHandleRole> cornerRoles()
{
    QList<FreezeFrameHandleRole> roles;
    for (const auto corner : allFreezeFrameResizeCorners())
        roles.append(FreezeFrameResizeTarget::corner(corner));
    return roles;
}

QList<FreezeFrameHandleRole> edgeRoles()
{
    QList<FreezeFrameHandleRole> roles;
    for (const auto edge : allFreezeFrameResizeEdges())
        roles.append(FreezeFrameResizeTarget::edge(edge));
    return roles;
}

} // namespace

QPointF FreezeFrameSelectionHandlesView::handleCentre(const FreezeFrameHandleRole& role) const
{
    const QPointF c = bounds.center();
    return freezeFrameTurned(c + localCentre(*this, role), c, rotation);
}

std::optional<FreezeFrameHandleRole> FreezeFrameSelectionHandlesView::handleAt(QPointF point) const
{
    const QPointF c = bounds.center();
    const QPointF local = freezeFrameTurned(point, c, -rotation) - c;
    if (showRotationHandle &&
        inCircle(local, localCentre(*this, FreezeFrameRotationHandle{}), rotationHitSize))
        return FreezeFrameRotationHandle{};
    const auto edges = edgeRoles();
    for (auto it = edges.crbegin(); it != edges.crend(); ++it) {
        if (inRoundedSquare(local, localCentre(*this, *it), edgeHitSize))
            return *it;
    }
    const auto corners = cornerRoles();
    for (auto it = corners.crbegin(); it != corners.crend(); ++it) {
        if (inCircle(local, localCentre(*this, *it), cornerHitSize))
            return *it;
    }
    return std::nullopt;
}

void FreezeFrameSelectionHandlesView::report(const FreezeFrameHandleRole& role,
                                             QPointF point) const
{
    if (const auto* target = std::get_if<FreezeFrameResizeTarget>(&role)) {
        if (onResize)
            onResize(*target, point);
    } else if (onRotate && showRotationHandle) {
        onRotate(point);
    }
}

void FreezeFrameSelectionHandlesView::paint(QPainter& painter, const QPalette& palette) const
{
    const QColor accent = uiColor(UiColor::accent, palette);
    const QColor primary = uiColor(UiColor::primary, palette);
    const QPointF c = bounds.center();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(c);
    painter.rotate(rotation);
    const double w = bounds.width();
    const double h = bounds.height();

    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(uiColorWithOpacity(accent, 0.95), 1.5));
    painter.drawRoundedRect(centredRect({0, 0}, w, h), 2, 2);

    const QPen knobPen(QColor(0, 0, 0, qRound(0.35 * 255)), 1);
    painter.setBrush(Qt::white);
    painter.setPen(knobPen);
    for (const auto& role : cornerRoles())
        painter.drawEllipse(localCentre(*this, role), cornerVisualSize / 2, cornerVisualSize / 2);
    for (const auto& role : edgeRoles())
        painter.drawRoundedRect(centredRect(localCentre(*this, role), edgeLength, edgeWidth),
                                kEdgeRadius, kEdgeRadius);

    if (showRotationHandle) {
        const QPointF handle = localCentre(*this, FreezeFrameRotationHandle{});
        painter.setPen(QPen(uiColorWithOpacity(accent, 0.75), 1));
        painter.drawLine(QPointF(0, h / 2), handle);
        painter.setPen(QPen(QColor(0, 0, 0, qRound(0.25 * 255)), 1));
        painter.setBrush(Qt::white);
        painter.drawEllipse(handle, rotationVisualSize / 2, rotationVisualSize / 2);
        const QRectF symbol = centredRect(handle, 12, 12);
        if (!uiPaintSymbol(painter, symbol, QStringLiteral("arrow.triangle.2.circlepath"),
                           uiColorWithOpacity(primary, 0.85))) {
            painter.setPen(QPen(uiColorWithOpacity(primary, 0.85), 1.5));
            painter.setBrush(Qt::NoBrush);
            painter.drawArc(centredRect(handle, 10, 10), 30 * 16, 300 * 16);
        }
    }
    painter.restore();
}

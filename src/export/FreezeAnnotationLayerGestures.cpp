// The canvas drag of the annotation layer: press, drag and release per tool, hit testing and
// selection, moving and creating objects.

#include "export/FreezeAnnotationLayerController.h"
#include "model/PointGeometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double kCornerReach = 14.0;
constexpr double kEdgeReach = 12.0;
constexpr double kRotationReach = 16.0;
constexpr double kRotationHandleOffset = 30.0;
constexpr double kMinimumBoxSide = 10.0;
constexpr double kNewTextWidth = 0.15;
constexpr double kNewTextHeight = 0.05;
constexpr double kNewTextFontSize = 0.04;

QPointF clampedToRect(QPointF point, QSizeF canvas)
{
    auto clampAxis = [](double value, double limit) {
        return std::isfinite(value) ? std::clamp(value, 0.0, limit) : 0.0;
    };
    return {clampAxis(point.x(), canvas.width()), clampAxis(point.y(), canvas.height())};
}

double unitClamped(double value)
{
    return std::isfinite(value) ? std::clamp(value, 0.0, 1.0) : 0.0;
}

// The range of a shift along one axis that keeps the coordinates in 0...1.
struct ShiftRange {
    double low;
    double high;
};

ShiftRange shiftRange(double start, double end)
{
    return {-std::min(start, end), 1.0 - std::max(start, end)};
}

} // namespace

FreezeAnnotationLayerController::ObjectHandles
FreezeAnnotationLayerController::handleGeometry(const FreezeFrameObject& stored,
                                                QSizeF canvas) const
{
    ObjectHandles handles;
    handles.displayed = displayedObject(stored, canvas);
    handles.bounds =
        freezeFrameObjectCanvasBounds(handles.displayed, canvas.width(), canvas.height());
    handles.rotation = handles.displayed.rotation.value_or(0.0);
    return handles;
}

bool FreezeAnnotationLayerController::onRotationHandle(QPointF point,
                                                       const ObjectHandles& handles) const
{
    const QRectF& b = handles.bounds;
    const double r = handles.rotation * std::numbers::pi / 180.0;
    const double reach = b.bottom() + kRotationHandleOffset - b.center().y();
    const QPointF handle(b.center().x() - std::sin(r) * reach,
                         b.center().y() + std::cos(r) * reach);
    return pointDistance(point, handle) <= kRotationReach;
}

std::optional<FreezeFrameResizeTarget>
FreezeAnnotationLayerController::resizeHandleAt(QPointF point, const ObjectHandles& handles) const
{
    const QRectF& b = handles.bounds;
    const QPointF q = freezeFrameTurned(point, b.center(), -handles.rotation);
    const std::pair<FreezeFrameResizeCorner, QPointF> corners[] = {
        {FreezeFrameResizeCorner::topLeft, b.topLeft()},
        {FreezeFrameResizeCorner::topRight, b.topRight()},
        {FreezeFrameResizeCorner::bottomLeft, b.bottomLeft()},
        {FreezeFrameResizeCorner::bottomRight, b.bottomRight()},
    };
    for (const auto& [corner, at] : corners) {
        if (pointDistance(q, at) <= kCornerReach)
            return FreezeFrameResizeTarget::corner(corner);
    }
    const std::pair<FreezeFrameResizeEdge, QPointF> edges[] = {
        {FreezeFrameResizeEdge::top, {b.center().x(), b.top()}},
        {FreezeFrameResizeEdge::bottom, {b.center().x(), b.bottom()}},
        {FreezeFrameResizeEdge::left, {b.left(), b.center().y()}},
        {FreezeFrameResizeEdge::right, {b.right(), b.center().y()}},
    };
    for (const auto& [edge, at] : edges) {
        if (pointDistance(q, at) <= kEdgeReach)
            return FreezeFrameResizeTarget::edge(edge);
    }
    return std::nullopt;
}

std::optional<FreezeAnnotationLayerController::ResizeSession>
FreezeAnnotationLayerController::resizeSessionAt(QPointF point, QSizeF canvas) const
{
    const bool single = m_selection.size() == 1;
    for (auto it = m_freeze.objects.crbegin(); it != m_freeze.objects.crend(); ++it) {
        if (!m_selection.contains(it->id))
            continue;
        const ObjectHandles handles = handleGeometry(*it, canvas);
        if (single && onRotationHandle(point, handles))
            return std::nullopt;
        if (const auto target = resizeHandleAt(point, handles))
            return ResizeSession{it->id, *target, handles.bounds, *it};
    }
    return std::nullopt;
}

std::optional<QUuid> FreezeAnnotationLayerController::hitTestObject(QPointF point,
                                                                    QSizeF canvas) const
{
    if (m_tool == FreezeFrameAnnotationTool::move) {
        const bool single = m_selection.size() == 1;
        for (auto it = m_freeze.objects.crbegin(); it != m_freeze.objects.crend(); ++it) {
            if (!m_selection.contains(it->id))
                continue;
            const ObjectHandles handles = handleGeometry(*it, canvas);
            if ((single && onRotationHandle(point, handles)) || resizeHandleAt(point, handles))
                return std::nullopt;
        }
    }
    for (auto it = m_freeze.objects.crbegin(); it != m_freeze.objects.crend(); ++it) {
        if (freezeFrameObjectHitTest(*it, point, canvas.width(), canvas.height(),
                                     kObjectHitTolerance))
            return it->id;
    }
    return std::nullopt;
}

void FreezeAnnotationLayerController::selectOnPress(const QUuid& id, bool extend)
{
    if (m_selection.contains(id))
        return;
    if (extend) {
        QSet<QUuid> ids = m_selection;
        ids.insert(id);
        setSelection(ids);
    } else {
        setSelection({id});
    }
}

void FreezeAnnotationLayerController::selectOnClick(const QUuid& id, bool extend)
{
    if (!extend) {
        setSelection({id});
        return;
    }
    QSet<QUuid> ids = m_selection;
    if (ids.contains(id))
        ids.remove(id);
    else
        ids.insert(id);
    setSelection(ids);
}

void FreezeAnnotationLayerController::handleCanvasClick(QPointF point, QSizeF canvas, bool extend)
{
    if (m_tool == FreezeFrameAnnotationTool::text) {
        m_textInputPosition = point;
        m_textInputViewSize = canvas;
        emit textInputRequested();
        return;
    }
    if (const auto id = hitTestObject(point, canvas))
        selectOnClick(*id, extend);
    else if (!extend)
        setSelection({});
}

void FreezeAnnotationLayerController::updateMarqueeSelection(QPointF origin, QPointF current,
                                                             QSizeF canvas)
{
    const QRectF rect = QRectF(origin, current).normalized();
    QSet<QUuid> hits =
        freezeFrameObjectIdsInMarquee(m_freeze.objects, rect, canvas.width(), canvas.height());
    if (m_marqueeExtendSelection)
        hits.unite(m_marqueeBaseSelection);
    setSelection(hits);
}

void FreezeAnnotationLayerController::handleCanvasDragChanged(const FreezeCanvasDragValue& value,
                                                              QSizeF canvas, bool extend)
{
    if (!m_dragStart) {
        m_dragStart = value.startLocation;
        if (m_tool == FreezeFrameAnnotationTool::move) {
            if (const auto session = resizeSessionAt(value.startLocation, canvas)) {
                m_resizeSession = session;
                m_liveResizeBounds.reset();
            } else {
                m_dragHitAtStart = hitTestObject(value.startLocation, canvas);
                if (!m_dragHitAtStart) {
                    m_marqueeExtendSelection = extend;
                    m_marqueeBaseSelection = extend ? m_selection : QSet<QUuid>();
                } else {
                    selectOnPress(*m_dragHitAtStart, extend);
                    prepareMove(*m_dragHitAtStart);
                }
            }
        }
    }
    const double travelled = pointDistance(value.location, value.startLocation);
    if (m_resizeSession || m_rotationSession)
        return;
    if (!m_dragMovingIds.isEmpty()) {
        followMove(value, canvas);
        return;
    }
    if (m_tool == FreezeFrameAnnotationTool::move) {
        if (!m_dragHitAtStart && travelled >= kDragThreshold) {
            m_marqueeOrigin = m_dragStart.value_or(value.startLocation);
            m_marqueeCurrent = value.location;
            updateMarqueeSelection(*m_marqueeOrigin, *m_marqueeCurrent, canvas);
            emit displayChanged();
        }
    } else if (m_tool != FreezeFrameAnnotationTool::text) {
        m_dragCurrent = value.location;
        emit displayChanged();
    }
}

void FreezeAnnotationLayerController::handleCanvasDragEnded(const FreezeCanvasDragValue& value,
                                                            QSizeF canvas, bool extend)
{
    const double travelled = pointDistance(value.location, value.startLocation);
    if (m_resizeSession || m_rotationSession) {
        if (m_rotationSession)
            commitRotation();
        if (m_resizeSession)
            commitResize(canvas);
    } else if (m_marqueeOrigin) {
        // The selection stays as the marquee left it.
    } else if (!m_dragMovingIds.isEmpty()) {
        commitMoves(value, canvas);
    } else if (travelled < kDragThreshold) {
        handleCanvasClick(value.startLocation, canvas, extend);
    } else if (m_tool == FreezeFrameAnnotationTool::text) {
        m_textInputPosition = value.startLocation;
        m_textInputViewSize = canvas;
        emit textInputRequested();
    } else if (m_tool != FreezeFrameAnnotationTool::move) {
        createShapeObject(m_dragStart.value_or(value.startLocation), value.location, canvas);
    }
    resetDrag();
}

void FreezeAnnotationLayerController::resetDrag()
{
    m_dragStart.reset();
    m_dragCurrent.reset();
    m_dragHitAtStart.reset();
    m_dragMovingIds.clear();
    m_moveObjectStartNorm.clear();
    m_objectViewPositions.clear();
    m_resizeSession.reset();
    m_liveResizeBounds.reset();
    m_rotationSession.reset();
    m_liveRotationDegrees.reset();
    m_marqueeOrigin.reset();
    m_marqueeCurrent.reset();
    m_marqueeBaseSelection.clear();
    m_marqueeExtendSelection = false;
    emit displayChanged();
}

void FreezeAnnotationLayerController::prepareMove(const QUuid& hit)
{
    m_dragMovingIds.clear();
    if (m_selection.contains(hit)) {
        // In frame order, so the moves are written in a fixed order.
        for (const FreezeFrameObject& object : m_freeze.objects) {
            if (m_selection.contains(object.id))
                m_dragMovingIds.append(object.id);
        }
    } else {
        m_dragMovingIds.append(hit);
    }
    m_moveObjectStartNorm.clear();
    for (const QUuid& id : m_dragMovingIds) {
        const qsizetype index = indexOf(id);
        if (index >= 0) {
            const CGPointCodable& p = m_freeze.objects[index].position;
            m_moveObjectStartNorm.insert(id, QPointF(p.x, p.y));
        }
    }
}

QPointF FreezeAnnotationLayerController::clampedMoveDelta(QPointF delta, QSizeF canvas) const
{
    if (!isValidFreezeFrameCanvas(canvas))
        return {0, 0};
    QPointF unit(delta.x() / canvas.width(), delta.y() / canvas.height());
    // The moved objects shift together as far as all of them stay on the canvas.
    ShiftRange x{-1e9, 1e9};
    ShiftRange y{-1e9, 1e9};
    for (auto it = m_moveObjectStartNorm.cbegin(); it != m_moveObjectStartNorm.cend(); ++it) {
        const qsizetype index = indexOf(it.key());
        if (index < 0)
            continue;
        const FreezeFrameObject& object = m_freeze.objects[index];
        const QPointF end = usesLineGeometry(object.type)
                                ? *it + QPointF(object.size.width, object.size.height)
                                : *it;
        const ShiftRange ox = shiftRange(it->x(), end.x());
        const ShiftRange oy = shiftRange(it->y(), end.y());
        x = {std::max(x.low, ox.low), std::min(x.high, ox.high)};
        y = {std::max(y.low, oy.low), std::min(y.high, oy.high)};
    }
    if (x.low <= x.high)
        unit.setX(std::clamp(unit.x(), x.low, x.high));
    if (y.low <= y.high)
        unit.setY(std::clamp(unit.y(), y.low, y.high));
    return unit;
}

void FreezeAnnotationLayerController::followMove(const FreezeCanvasDragValue& value,
                                                 QSizeF canvas)
{
    const QPointF shift = clampedMoveDelta(value.location - value.startLocation, canvas);
    for (auto it = m_moveObjectStartNorm.cbegin(); it != m_moveObjectStartNorm.cend(); ++it) {
        const QPointF unit(unitClamped(shift.x() + it->x()), unitClamped(shift.y() + it->y()));
        m_objectViewPositions.insert(
            it.key(), QPointF(canvas.width() * unit.x(), canvas.height() * unit.y()));
    }
    emit displayChanged();
}

void FreezeAnnotationLayerController::commitMoves(const FreezeCanvasDragValue& value,
                                                  QSizeF canvas)
{
    const QPointF shift = clampedMoveDelta(value.location - value.startLocation, canvas);
    for (const QUuid& id : m_dragMovingIds) {
        const auto start = m_moveObjectStartNorm.constFind(id);
        if (start == m_moveObjectStartNorm.cend())
            continue;
        commitMove(id, QPointF(unitClamped(shift.x() + start->x()),
                               unitClamped(shift.y() + start->y())));
    }
}

void FreezeAnnotationLayerController::commitMove(const QUuid& id, QPointF unitPosition)
{
    const qsizetype index = indexOf(id);
    if (index < 0)
        return;
    m_freeze.objects[index].position = {unitPosition.x(), unitPosition.y()};
    writeBack();
}

void FreezeAnnotationLayerController::createShapeObject(QPointF start, QPointF end,
                                                        QSizeF canvas)
{
    const auto type = createdObjectType(m_tool);
    if (!type || *type == FreezeFrameObjectType::text)
        return;
    FreezeFrameObject object;
    object.id = QUuid::createUuid();
    object.type = *type;
    object.colorHex = m_colorHex;
    object.strokeWidth = m_strokeFraction;
    object.opacity = 1.0;
    if (isValidFreezeFrameCanvas(canvas)) {
        // A drag that leaves the widget still draws on the canvas.
        const QPointF a = clampedToRect(start, canvas);
        const QPointF b = clampedToRect(end, canvas);
        const double w = canvas.width();
        const double h = canvas.height();
        if (usesLineGeometry(*type)) {
            object.position = {a.x() / w, a.y() / h};
            object.size = {b.x() / w - a.x() / w, b.y() / h - a.y() / h};
        } else {
            const double boxW = std::max(std::abs(b.x() - a.x()), kMinimumBoxSide);
            const double boxH = std::max(std::abs(b.y() - a.y()), kMinimumBoxSide);
            const double left = std::min(a.x(), b.x());
            const double top = std::min(a.y(), b.y());
            object.position = {unitClamped((left + boxW / 2) / w),
                               unitClamped((top + boxH / 2) / h)};
            object.size = {std::min(boxW / w, 1.0), std::min(boxH / h, 1.0)};
        }
    }
    m_freeze.objects.append(object);
    writeBack();
    setSelection({object.id});
}

void FreezeAnnotationLayerController::createTextObject(const QString& text, QPointF point,
                                                       QSizeF viewSize)
{
    if (text.isEmpty())
        return;
    FreezeFrameObject object;
    object.id = QUuid::createUuid();
    object.type = FreezeFrameObjectType::text;
    if (isValidFreezeFrameCanvas(viewSize))
        object.position = {unitClamped(point.x() / viewSize.width()),
                           unitClamped(point.y() / viewSize.height())};
    object.size = {kNewTextWidth, kNewTextHeight};
    object.colorHex = m_colorHex;
    object.text = text;
    object.fontSize = kNewTextFontSize;
    object.textHasBackground = false;
    object.fontName = QStringLiteral("System");
    object.opacity = 1.0;
    object.textBackgroundOpacity = 1.0;
    m_freeze.objects.append(object);
    writeBack();
    setSelection({object.id});
}

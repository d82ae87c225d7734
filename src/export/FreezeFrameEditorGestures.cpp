// The freeze-frame editor's canvas: hit testing, the drag that selects, moves and draws, the
// resize handle and the text sheet.

#include "export/FreezeFrameEditorModel.h"

#include "export/FreezeFrameObjectShape.h"
#include "model/PointGeometry.h"
#include "platform/Localization.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double kHeadHalfWidthPerWidth = 40.0 / 11.0;
constexpr double kMinimumShapeSide = 10.0;
constexpr double kMinimumHandleSide = 20.0;
constexpr double kMinimumTextFont = 12.0;
const QSizeF kNewTextSize(120, 24);

QRectF spanned(QPointF a, QPointF b, double pad)
{
    return QRectF(std::min(a.x(), b.x()) - pad, std::min(a.y(), b.y()) - pad,
                  std::abs(b.x() - a.x()) + 2 * pad, std::abs(b.y() - a.y()) + 2 * pad);
}

double clampedAxis(double value, double limit)
{
    return std::isfinite(value) ? std::clamp(value, 0.0, limit) : 0.0;
}

} // namespace

QPointF FreezeFrameEditorModel::viewPosition(const FreezeFrameObject& object, QSizeF fitted) const
{
    const auto live = m_objectPositions.constFind(object.id);
    if (live != m_objectPositions.cend())
        return *live;
    return toView(QPointF(object.position.x, object.position.y), fitted);
}

QSizeF FreezeFrameEditorModel::liveSize(const FreezeFrameObject& object) const
{
    const auto live = m_objectSizes.constFind(object.id);
    if (live != m_objectSizes.cend())
        return *live;
    return QSizeF(object.size.width, object.size.height);
}

QRectF FreezeFrameEditorModel::hitRect(const FreezeFrameObject& object, QSizeF fitted) const
{
    const double s = scale(fitted);
    const QPointF p = viewPosition(object, fitted);
    const QSizeF z = liveSize(object);
    const QPointF e = p + s * QPointF(z.width(), z.height());
    const double strokeWidth = storedStrokePixels(object);
    switch (object.type) {
    case FreezeFrameObjectType::circle:
    case FreezeFrameObjectType::rectangle:
    case FreezeFrameObjectType::text: {
        const double w = std::max(std::abs(z.width()) * s, 2.0) + 2 * kHitMargin;
        const double h = std::max(std::abs(z.height()) * s, 2.0) + 2 * kHitMargin;
        return QRectF(p.x() - w / 2, p.y() - h / 2, w, h);
    }
    case FreezeFrameObjectType::line:
        return spanned(p, e, kHitMargin);
    case FreezeFrameObjectType::screen:
        return spanned(p, e, strokeWidth * s + kHitMargin);
    case FreezeFrameObjectType::arrow:
    case FreezeFrameObjectType::dribble:
        break;
    }
    const double w = std::max(strokeWidth * s, 1.0);
    const double t = std::atan2(e.y() - p.y(), e.x() - p.x());
    const QPointF direction(std::cos(t), std::sin(t));
    const double headLength = w * kFreezeFrameArrowHeadLengthPerWidth;
    const QPointF shaftEnd = e - 0.95 * headLength * direction;
    const QRectF shaft = spanned(p, shaftEnd, w / 2 + kHitMargin);
    const QPointF base = e - headLength * direction;
    const QPointF normal(std::cos(t + std::numbers::pi / 2), std::sin(t + std::numbers::pi / 2));
    const QPointF c1 = base + w * kHeadHalfWidthPerWidth * normal;
    const QPointF c2 = base - w * kHeadHalfWidthPerWidth * normal;
    const double minX = std::min({e.x(), c1.x(), c2.x()});
    const double minY = std::min({e.y(), c1.y(), c2.y()});
    const double maxX = std::max({e.x(), c1.x(), c2.x()});
    const double maxY = std::max({e.y(), c1.y(), c2.y()});
    const QRectF head =
        QRectF(QPointF(minX, minY), QPointF(maxX, maxY))
            .adjusted(-kHitMargin, -kHitMargin, kHitMargin, kHitMargin);
    return shaft.united(head);
}

std::optional<QPointF> FreezeFrameEditorModel::resizeHandleCentre(QSizeF fitted) const
{
    const auto object = selectedObject();
    if (!object || object->type == FreezeFrameObjectType::arrow ||
        object->type == FreezeFrameObjectType::line)
        return std::nullopt;
    const double s = scale(fitted);
    const QSizeF z = liveSize(*object);
    return viewPosition(*object, fitted) + QPointF(std::max(std::abs(z.width()) * s, 2.0) / 2,
                                                   std::max(std::abs(z.height()) * s, 2.0) / 2);
}

std::optional<QUuid> FreezeFrameEditorModel::hitTestObject(QPointF viewPoint, QSizeF fitted) const
{
    for (auto it = m_objects.crbegin(); it != m_objects.crend(); ++it) {
        if (hitRect(*it, fitted).contains(viewPoint))
            return it->id;
    }
    return std::nullopt;
}

QPointF FreezeFrameEditorModel::clampedPosition(const FreezeFrameObject& object,
                                                QPointF position) const
{
    // A moved object keeps its start (or centre) and, for a stroke, its end on the picture.
    const double w = m_pictureSize.width();
    const double h = m_pictureSize.height();
    if (!usesLineGeometry(object.type))
        return {clampedAxis(position.x(), w), clampedAxis(position.y(), h)};
    auto axis = [](double start, double extent, double limit) {
        if (!std::isfinite(start))
            return 0.0;
        const double low = std::max(0.0, -extent);
        const double high = std::min(limit, limit - extent);
        return low <= high ? std::clamp(start, low, high) : std::clamp(start, 0.0, limit);
    };
    const QSizeF z = liveSize(object);
    return {axis(position.x(), z.width(), w), axis(position.y(), z.height(), h)};
}

void FreezeFrameEditorModel::canvasDragChanged(const FreezeEditorDragValue& value, QSizeF fitted)
{
    const QPointF a = value.startLocation;
    if (!m_dragStart) {
        m_dragStart = a;
        if (const auto hit = hitTestObject(a, fitted)) {
            m_selectedObjectId = *hit;
            m_dragIsMovingObjectId = *hit;
            m_moveDragStartCanvas = toPicture(a, fitted);
            const qsizetype index = indexOf(*hit);
            if (index >= 0)
                m_moveObjectStartCanvas =
                    QPointF(m_objects[index].position.x, m_objects[index].position.y);
            else
                m_moveObjectStartCanvas.reset();
            if (m_selectedTool != FreezeFrameTool::select)
                m_selectedTool = FreezeFrameTool::select;
        }
    }
    if (m_dragIsMovingObjectId) {
        const qsizetype index = indexOf(*m_dragIsMovingObjectId);
        if (m_moveObjectStartCanvas && m_moveDragStartCanvas && index >= 0) {
            const QPointF moved = *m_moveObjectStartCanvas + toPicture(value.location, fitted) -
                                  *m_moveDragStartCanvas;
            m_objectPositions.insert(*m_dragIsMovingObjectId,
                                     toView(clampedPosition(m_objects[index], moved), fitted));
        }
        emit changed();
        return;
    }
    if (m_selectedTool != FreezeFrameTool::select)
        m_dragCurrent = value.location;
    emit changed();
}

void FreezeFrameEditorModel::canvasDragEnded(const FreezeEditorDragValue& value, QSizeF fitted)
{
    const QPointF a = value.startLocation;
    const QPointF c = value.location;
    const double travelled = vectorLength(c - a);
    if (m_dragIsMovingObjectId && m_moveObjectStartCanvas && m_moveDragStartCanvas) {
        commitMove(*m_dragIsMovingObjectId,
                   *m_moveObjectStartCanvas + toPicture(c, fitted) - *m_moveDragStartCanvas);
        syncEmbeddedFreeze();
    } else if (travelled >= kClickThreshold || m_selectedTool == FreezeFrameTool::text) {
        switch (m_selectedTool) {
        case FreezeFrameTool::text:
            m_textInputPosition = a;
            m_textInputViewSize = fitted;
            m_textInputString.clear();
            emit textInputRequested();
            break;
        case FreezeFrameTool::select:
            break;
        case FreezeFrameTool::line:
        case FreezeFrameTool::arrow:
        case FreezeFrameTool::circle:
        case FreezeFrameTool::rectangle:
            addDrawnShape(toPicture(m_dragStart.value_or(a), fitted), toPicture(c, fitted));
            syncEmbeddedFreeze();
            break;
        }
    } else {
        m_selectedObjectId = hitTestObject(a, fitted);
    }
    resetDrag();
}

void FreezeFrameEditorModel::resetDrag()
{
    m_dragStart.reset();
    m_dragCurrent.reset();
    m_dragIsMovingObjectId.reset();
    m_moveDragStartCanvas.reset();
    m_moveObjectStartCanvas.reset();
    emit changed();
}

void FreezeFrameEditorModel::commitMove(const QUuid& id, QPointF picturePoint)
{
    const qsizetype index = indexOf(id);
    if (index < 0)
        return;
    const QPointF position = clampedPosition(m_objects[index], picturePoint);
    m_objects[index].position = {position.x(), position.y()};
    m_objectPositions.remove(id);
    syncEmbeddedFreeze();
    emit changed();
}

void FreezeFrameEditorModel::addDrawnShape(QPointF a, QPointF b)
{
    const auto type = drawnObjectType(m_selectedTool);
    if (!type)
        return;
    // A drag that leaves the canvas still draws on the picture.
    a = {clampedAxis(a.x(), m_pictureSize.width()), clampedAxis(a.y(), m_pictureSize.height())};
    b = {clampedAxis(b.x(), m_pictureSize.width()), clampedAxis(b.y(), m_pictureSize.height())};
    const QPointF d = b - a;
    FreezeFrameObject object;
    object.id = QUuid::createUuid();
    object.type = *type;
    object.colorHex = m_selectedColorHex;
    object.opacity = 1.0;
    if (usesLineGeometry(*type)) {
        // No rotation: the vector already points the stroke, and every reader turns by rotation.
        object.position = {a.x(), a.y()};
        object.size = {d.x(), d.y()};
    } else {
        const QPointF centre = (a + b) / 2;
        object.position = {centre.x(), centre.y()};
        object.size = {std::max(std::abs(d.x()), kMinimumShapeSide),
                       std::max(std::abs(d.y()), kMinimumShapeSide)};
    }
    m_objects.append(object);
    m_selectedObjectId = object.id;
    syncEmbeddedFreeze();
    emit changed();
}

void FreezeFrameEditorModel::resizeHandleChanged(QPointF location, QPointF anchor, double scale,
                                                 const QUuid& id)
{
    if (!(scale > 0.0))
        return;
    const double w = std::max(std::abs(location.x() - anchor.x()) * 2, kMinimumHandleSide);
    const double h = std::max(std::abs(location.y() - anchor.y()) * 2, kMinimumHandleSide);
    m_objectSizes.insert(id, QSizeF(w / scale, h / scale));
    emit changed();
}

void FreezeFrameEditorModel::resizeHandleEnded(const QUuid& id)
{
    const auto live = m_objectSizes.constFind(id);
    const qsizetype index = indexOf(id);
    if (live == m_objectSizes.cend() || index < 0)
        return;
    const QSizeF size = *live;
    const FreezeFrameObject& object = m_objects[index];
    if (object.type == FreezeFrameObjectType::text) {
        const double font = std::max(size.width() / std::max(object.size.width, 1.0) *
                                         object.fontSize.value_or(kDefaultFontSize),
                                     kMinimumTextFont);
        commitTextResize(id, size, font);
    } else {
        updateSize(id, size);
    }
    syncEmbeddedFreeze();
}

void FreezeFrameEditorModel::commitTextResize(const QUuid& id, QSizeF size, double fontSize)
{
    updateObject(id, [&](FreezeFrameObject& object) {
        object.size = {size.width(), size.height()};
        object.fontSize = fontSize;
    });
    m_objectSizes.remove(id);
    emit changed();
}

std::optional<IdentifiablePoint> FreezeFrameEditorModel::textInputItem() const
{
    if (!m_textInputPosition)
        return std::nullopt;
    return IdentifiablePoint{QUuid::createUuid(), *m_textInputPosition};
}

void FreezeFrameEditorModel::setTextInputItem(const std::optional<IdentifiablePoint>& item)
{
    if (item)
        m_textInputPosition = item->point;
    else
        m_textInputPosition.reset();
}

void FreezeFrameEditorModel::commitTextInput()
{
    QString text = m_textInputString.trimmed();
    if (text.isEmpty())
        text = localizedAppString(QStringLiteral("editor.tool.texto"));
    if (m_textInputPosition)
        addTextObject(text, *m_textInputPosition);
    m_textInputString.clear();
}

void FreezeFrameEditorModel::clearTextInput()
{
    m_textInputString.clear();
}

void FreezeFrameEditorModel::addTextObject(const QString& text, QPointF viewPoint)
{
    const QPointF p = toPicture(viewPoint, m_textInputViewSize);
    FreezeFrameObject object;
    object.id = QUuid::createUuid();
    object.type = FreezeFrameObjectType::text;
    object.position = {clampedAxis(p.x(), m_pictureSize.width()),
                       clampedAxis(p.y(), m_pictureSize.height())};
    object.size = {kNewTextSize.width(), kNewTextSize.height()};
    object.colorHex = m_selectedColorHex;
    object.text = text;
    object.fontSize = kDefaultFontSize;
    object.textHasBackground = false;
    object.opacity = 1.0;
    object.textBackgroundOpacity = 1.0;
    m_objects.append(object);
    m_selectedObjectId = object.id;
    syncEmbeddedFreeze();
    emit changed();
}

#include "export/FreezeAnnotationLayerController.h"

#include "model/FreezeFrameNormalization.h"

#include <cmath>
#include <numbers>

namespace {

double degreesOf(QPointF vector)
{
    return std::atan2(vector.y(), vector.x()) * 180.0 / std::numbers::pi;
}

} // namespace

FreezeAnnotationLayerController::FreezeAnnotationLayerController(QObject* parent)
    : QObject(parent)
{
}

void FreezeAnnotationLayerController::setFreeze(const DetailedFreezeFrame& freeze)
{
    m_freeze = freeze;
    ++m_freezeRevision;
    emit displayChanged();
}

void FreezeAnnotationLayerController::setSelectedTool(FreezeFrameAnnotationTool tool)
{
    m_tool = tool;
    emit displayChanged();
}

void FreezeAnnotationLayerController::setSelectedObjectIds(const QSet<QUuid>& ids)
{
    m_selection = ids;
    emit displayChanged();
}

void FreezeAnnotationLayerController::setDeleteKeySignal(int signal)
{
    const bool changed = m_deleteKeySignalSet && signal != m_deleteKeySignal;
    m_deleteKeySignal = signal;
    m_deleteKeySignalSet = true;
    if (changed && signal >= 1)
        deleteSelectedObjects();
}

QSizeF FreezeAnnotationLayerController::fittedCanvasSize(QSizeF available) const
{
    const double w = available.width();
    const double h = available.height();
    if (!(w >= 1.0 && h >= 1.0) || !std::isfinite(w) || !std::isfinite(h))
        return {0, 0};
    const double canvasHeight = m_freeze.canvasSize.height;
    const double a =
        m_freeze.canvasSize.width / (canvasHeight <= 1.0 ? 1.0 : canvasHeight);
    if (!std::isfinite(a) || a <= 0.0)
        return {0, 0};
    return a < w / h ? QSizeF(h * a, h) : QSizeF(w, w / a);
}

bool FreezeAnnotationLayerController::isLiveObject(const QUuid& id) const
{
    return (m_rotationSession && m_rotationSession->objectId == id && m_liveRotationDegrees) ||
           liveResizeBoundsForObject(id).has_value() || m_objectViewPositions.contains(id);
}

FreezeFrameObject FreezeAnnotationLayerController::displayedObject(const FreezeFrameObject& stored,
                                                                   QSizeF canvas) const
{
    if (m_rotationSession && m_rotationSession->objectId == stored.id && m_liveRotationDegrees) {
        FreezeFrameObject shown = stored;
        shown.rotation = *m_liveRotationDegrees;
        return shown;
    }
    if (const auto live = liveResizeBoundsForObject(stored.id))
        return resizedFreezeFrameObject(m_resizeSession->startObject, *live, canvas,
                                        m_resizeSession->startBounds);
    const auto moved = m_objectViewPositions.constFind(stored.id);
    if (moved != m_objectViewPositions.cend()) {
        FreezeFrameObject shown = stored;
        shown.position =
            isValidFreezeFrameCanvas(canvas)
                ? CGPointCodable{moved->x() / canvas.width(), moved->y() / canvas.height()}
                : CGPointCodable{};
        return shown;
    }
    return stored;
}

std::optional<QRectF> FreezeAnnotationLayerController::liveResizeBoundsForObject(const QUuid& id) const
{
    if (m_resizeSession && m_resizeSession->objectId == id)
        return m_liveResizeBounds;
    return std::nullopt;
}

QList<QUuid> FreezeAnnotationLayerController::selectionHandleOwners() const
{
    QList<QUuid> owners;
    if (m_tool != FreezeFrameAnnotationTool::move)
        return owners;
    for (const FreezeFrameObject& object : m_freeze.objects) {
        if (m_selection.contains(object.id))
            owners.append(object.id);
    }
    return owners;
}

QList<FreezeFrameSelectionHandlesView>
FreezeAnnotationLayerController::selectionHandles(QSizeF canvas)
{
    QList<FreezeFrameSelectionHandlesView> views;
    for (const QUuid& id : selectionHandleOwners()) {
        const FreezeFrameObject displayed = displayedObject(m_freeze.objects[indexOf(id)], canvas);
        FreezeFrameSelectionHandlesView view;
        view.bounds = liveResizeBoundsForObject(id).value_or(
            freezeFrameObjectCanvasBounds(displayed, canvas.width(), canvas.height()));
        view.rotation = displayed.rotation.value_or(0.0);
        view.showRotationHandle = m_selection.size() == 1;
        view.onResize = [this, id, canvas](const FreezeFrameResizeTarget& target, QPointF p) {
            handleResize(id, target, p, canvas);
        };
        view.onRotate = [this, id, canvas](QPointF p) { handleRotate(id, p, canvas); };
        view.onGestureEnd = [this, canvas] { handleTransformGestureEnd(canvas); };
        views.append(view);
    }
    return views;
}

std::optional<QRectF> FreezeAnnotationLayerController::marqueeRect() const
{
    if (!m_marqueeOrigin || !m_marqueeCurrent)
        return std::nullopt;
    const QRectF rect = QRectF(*m_marqueeOrigin, *m_marqueeCurrent).normalized();
    if (!(rect.width() > 1.0 && rect.height() > 1.0))
        return std::nullopt;
    return rect;
}

bool FreezeAnnotationLayerController::showsDragPreview() const
{
    return m_dragStart && m_dragCurrent && m_dragMovingIds.isEmpty() && !m_resizeSession &&
           !m_rotationSession && !m_marqueeOrigin && m_tool != FreezeFrameAnnotationTool::move &&
           m_tool != FreezeFrameAnnotationTool::text;
}

void FreezeAnnotationLayerController::handleResize(const QUuid& id,
                                                   const FreezeFrameResizeTarget& target,
                                                   QPointF point, QSizeF canvas)
{
    if (!m_resizeSession || m_resizeSession->objectId != id) {
        const qsizetype index = indexOf(id);
        if (index < 0)
            return;
        const FreezeFrameObject& stored = m_freeze.objects[index];
        m_resizeSession = ResizeSession{
            id, target, freezeFrameObjectCanvasBounds(stored, canvas.width(), canvas.height()),
            stored};
        m_liveResizeBounds.reset();
    }
    const QPointF centre = m_resizeSession->startBounds.center();
    const QPointF local =
        freezeFrameTurned(point, centre, -m_resizeSession->startObject.rotation.value_or(0.0));
    m_liveResizeBounds = resizedFreezeFrameBounds(m_resizeSession->target,
                                                  m_resizeSession->startBounds, local,
                                                  kMinimumResizeSide);
    emit displayChanged();
}

void FreezeAnnotationLayerController::handleRotate(const QUuid& id, QPointF point, QSizeF canvas)
{
    if (!m_rotationSession || m_rotationSession->objectId != id) {
        const qsizetype index = indexOf(id);
        if (index < 0)
            return;
        const FreezeFrameObject& stored = m_freeze.objects[index];
        const QPointF centre =
            freezeFrameObjectCanvasBounds(stored, canvas.width(), canvas.height()).center();
        m_rotationSession = RotationSession{id, stored.rotation.value_or(0.0),
                                            degreesOf(point - centre), centre};
    }
    double delta = degreesOf(point - m_rotationSession->center) -
                   m_rotationSession->startPointerAngle;
    if (delta > 180.0)
        delta -= 360.0;
    if (delta < -180.0)
        delta += 360.0;
    m_liveRotationDegrees = m_rotationSession->startRotation + delta;
    emit displayChanged();
}

void FreezeAnnotationLayerController::handleTransformGestureEnd(QSizeF canvas)
{
    if (m_rotationSession)
        commitRotation();
    if (m_resizeSession)
        commitResize(canvas);
    emit displayChanged();
}

void FreezeAnnotationLayerController::commitRotation()
{
    const auto session = m_rotationSession;
    const auto live = m_liveRotationDegrees;
    m_rotationSession.reset();
    m_liveRotationDegrees.reset();
    if (!session || !live || !std::isfinite(*live))
        return;
    const qsizetype index = indexOf(session->objectId);
    if (index < 0)
        return;
    double angle = std::fmod(*live, 360.0);
    if (angle > 180.0)
        angle -= 360.0;
    if (angle <= -180.0)
        angle += 360.0;
    m_freeze.objects[index].rotation = angle;
    writeBack();
}

void FreezeAnnotationLayerController::commitResize(QSizeF canvas)
{
    const auto session = m_resizeSession;
    const auto live = m_liveResizeBounds;
    m_resizeSession.reset();
    m_liveResizeBounds.reset();
    if (!session || !live)
        return;
    const qsizetype index = indexOf(session->objectId);
    if (index < 0 || !isValidFreezeFrameCanvas(canvas))
        return;
    FreezeFrameObject resized =
        resizedFreezeFrameObject(session->startObject, *live, canvas, session->startBounds);
    // Only the geometry is brought onto the canvas; the other fields stay as they were.
    const FreezeFrameObject clamped = freezeFrameObjectClampedToCanvas(resized);
    resized.position = clamped.position;
    resized.size = clamped.size;
    m_freeze.objects[index] = resized;
    writeBack();
}

void FreezeAnnotationLayerController::clearTextInput()
{
    m_textInputPosition.reset();
    m_textInputViewSize = {};
}

void FreezeAnnotationLayerController::deleteSelectedObjects()
{
    if (m_selection.isEmpty())
        return;
    m_freeze.objects.removeIf(
        [this](const FreezeFrameObject& object) { return m_selection.contains(object.id); });
    writeBack();
    setSelection({});
}

void FreezeAnnotationLayerController::normalizeStoredObjects()
{
    const double w = m_freeze.canvasSize.width;
    const double h = m_freeze.canvasSize.height;
    if (w > 1.0 && h > 1.0 && freezeFrameObjectsNeedNormalization(m_freeze.objects, w, h))
        m_freeze.objects = normalizedFreezeFrameObjects(m_freeze.objects, w, h);
    writeBack();
}

qsizetype FreezeAnnotationLayerController::indexOf(const QUuid& id) const
{
    for (qsizetype i = 0; i < m_freeze.objects.size(); ++i) {
        if (m_freeze.objects[i].id == id)
            return i;
    }
    return -1;
}

void FreezeAnnotationLayerController::writeBack()
{
    ++m_freezeRevision;
    emit freezeChanged(m_freeze);
    emit displayChanged();
}

void FreezeAnnotationLayerController::setSelection(const QSet<QUuid>& ids)
{
    if (ids == m_selection)
        return;
    m_selection = ids;
    emit selectionChanged(m_selection);
    emit displayChanged();
}

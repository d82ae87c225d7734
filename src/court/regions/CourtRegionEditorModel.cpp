#include "court/regions/CourtRegionEditorModel.h"

#include "platform/Localization.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double closestPoints = 0.004;
constexpr double smallestHoopSide = 24.0;
constexpr double smallestDragSide = 8.0;

double unit(double value)
{
    // NaN becomes 0, so nothing outside the unit square is ever written.
    return value > 0 ? std::min(value, 1.0) : 0.0;
}

QPointF clampedToUnit(QPointF point)
{
    return {unit(point.x()), unit(point.y())};
}

} // namespace

CourtRegionEditorModel::CourtRegionEditorModel(CourtRegionEditorInputs inputs, QObject* parent)
    : QObject(parent), m_inputs(std::move(inputs))
{
    if (m_inputs.paintStrokes)
        m_strokes = m_inputs.paintStrokes();
    if (m_inputs.safeRegions)
        m_regions = m_inputs.safeRegions();
    m_shownStrokes = m_strokes;
    m_shownRegions = m_regions;
}

QList<CourtEnvironmentSafeRegionV11> CourtRegionEditorModel::hoopRegions() const
{
    QList<CourtEnvironmentSafeRegionV11> hoops;
    for (const CourtEnvironmentSafeRegionV11& region : m_regions) {
        if (region.role)
            hoops.append(region);
    }
    return hoops;
}

QList<CourtEnvironmentPaintStrokeV11> CourtRegionEditorModel::visiblePaintStrokes() const
{
    QList<CourtEnvironmentPaintStrokeV11> visible;
    if (m_tab == ROIEditorTab::hoops)
        return visible;
    for (const CourtEnvironmentPaintStrokeV11& stroke : m_strokes) {
        if (stroke.half == m_activeHalf)
            visible.append(stroke);
    }
    if (m_editingStrokeId) {
        const auto edited = std::find_if(m_strokes.begin(), m_strokes.end(),
                                         [&](const auto& s) { return s.id == *m_editingStrokeId; });
        if (edited != m_strokes.end() && edited->half != m_activeHalf)
            visible.append(*edited);
    }
    return visible;
}

void CourtRegionEditorModel::writeStrokes(const QList<CourtEnvironmentPaintStrokeV11>& strokes)
{
    m_strokes = strokes;
    if (m_inputs.setPaintStrokes)
        m_inputs.setPaintStrokes(m_strokes);
}

void CourtRegionEditorModel::writeRegions(const QList<CourtEnvironmentSafeRegionV11>& regions)
{
    m_regions = regions;
    if (m_inputs.setSafeRegions)
        m_inputs.setSafeRegions(m_regions);
}

void CourtRegionEditorModel::setTab(ROIEditorTab tab)
{
    if (tab == m_tab)
        return;
    m_tab = tab;
    resetTransientState();
}

void CourtRegionEditorModel::setActiveHalf(CourtPaintScreenHalf half)
{
    if (half == m_activeHalf)
        return;
    m_activeHalf = half;
    m_livePoints.clear();
    m_editingStrokeId.reset();
    m_vertexDragOrigin.reset();
    emit changed();
}

void CourtRegionEditorModel::setActiveHoop(CourtSafeRegionRole hoop)
{
    if (hoop == m_activeHoop)
        return;
    m_activeHoop = hoop;
    emit changed();
}

void CourtRegionEditorModel::resetTransientState()
{
    m_livePoints.clear();
    m_rectDragStart.reset();
    m_rectDragNow.reset();
    m_editingStrokeId.reset();
    m_vertexDragOrigin.reset();
    emit changed();
}

void CourtRegionEditorModel::undoLastPoint()
{
    if (m_livePoints.isEmpty())
        return;
    m_livePoints.removeLast();
    emit changed();
}

void CourtRegionEditorModel::closeZone()
{
    if (m_livePoints.size() < 3)
        return;
    CourtEnvironmentPaintStrokeV11 stroke;
    stroke.id = QUuid::createUuid();
    stroke.half = m_activeHalf;
    for (const QPointF& point : m_livePoints)
        stroke.pointsNorm.append({point.x(), point.y()});
    writeStrokes(m_strokes + QList{stroke});
    m_livePoints.clear();
    emit changed();
}

void CourtRegionEditorModel::cancelCurrentStroke()
{
    m_livePoints.clear();
    emit changed();
}

void CourtRegionEditorModel::clearCourtZones()
{
    writeStrokes({});
    m_livePoints.clear();
    m_editingStrokeId.reset();
    emit changed();
}

void CourtRegionEditorModel::clearHoopRegions()
{
    QList<CourtEnvironmentSafeRegionV11> kept;
    for (const CourtEnvironmentSafeRegionV11& region : m_regions) {
        if (!region.role)
            kept.append(region);
    }
    writeRegions(kept);
    m_rectDragStart.reset();
    m_rectDragNow.reset();
    emit changed();
}

void CourtRegionEditorModel::finishEditing()
{
    resetTransientState();
    const auto& callback = m_inputs.embeddedInAssistant ? m_inputs.onFinish : m_inputs.onClose;
    if (callback)
        callback();
}

void CourtRegionEditorModel::cancelEditing()
{
    resetTransientState();
    // The standalone host stores every write at once: cancelling puts back what was shown.
    if (!m_inputs.embeddedInAssistant) {
        if (m_strokes != m_shownStrokes)
            writeStrokes(m_shownStrokes);
        if (m_regions != m_shownRegions)
            writeRegions(m_shownRegions);
    }
    if (m_inputs.onClose)
        m_inputs.onClose();
}

void CourtRegionEditorModel::adjustStroke(const QUuid& strokeId)
{
    m_editingStrokeId = strokeId;
    m_livePoints.clear();
    emit changed();
}

void CourtRegionEditorModel::endAdjusting()
{
    m_editingStrokeId.reset();
    emit changed();
}

void CourtRegionEditorModel::removeStroke(const QUuid& strokeId)
{
    QList<CourtEnvironmentPaintStrokeV11> kept = m_strokes;
    kept.removeIf([&](const auto& stroke) { return stroke.id == strokeId; });
    writeStrokes(kept);
    if (m_editingStrokeId == strokeId)
        m_editingStrokeId.reset();
    emit changed();
}

void CourtRegionEditorModel::removeRegion(const QUuid& regionId)
{
    QList<CourtEnvironmentSafeRegionV11> kept = m_regions;
    kept.removeIf([&](const auto& region) { return region.id == regionId; });
    writeRegions(kept);
    emit changed();
}

QRectF CourtRegionEditorModel::videoFrameRect(QSizeF container, double aspectRatio)
{
    const double a = aspectRatio > 0.25 && aspectRatio < 4.0 ? aspectRatio : 16.0 / 9.0;
    const double w = container.width(), h = container.height();
    if (!(w > 0) || !(h > 0))
        return {0, 0, 1, 1};
    if (a >= w / h) {
        const double height = w / a;
        return {0, (h - height) / 2, w, height};
    }
    const double width = h * a;
    return {(w - width) / 2, 0, width, h};
}

QRectF CourtRegionEditorModel::frameRect(QSizeF container) const
{
    return videoFrameRect(container, m_inputs.aspectRatio);
}

QPointF CourtRegionEditorModel::toNormalised(QPointF view, QSizeF container) const
{
    const QRectF f = frameRect(container);
    return clampedToUnit({(view.x() - f.x()) / std::max(f.width(), 1.0),
                          (view.y() - f.y()) / std::max(f.height(), 1.0)});
}

QPointF CourtRegionEditorModel::projectOntoGuideLine(QPointF a, QPointF b, QPointF q)
{
    const QPointF d = b - a;
    const double length2 = d.x() * d.x() + d.y() * d.y();
    if (!(length2 > 1e-14))
        return q;
    const QPointF qa = q - a;
    const double t = (d.x() * qa.x() + d.y() * qa.y()) / length2;
    return clampedToUnit(a + t * d);
}

void CourtRegionEditorModel::tapEnded(QPointF start, QPointF translation, bool shift,
                                      QSizeF container)
{
    if (m_tab != ROIEditorTab::brush || m_editingStrokeId)
        return;
    if (std::hypot(translation.x(), translation.y()) >= tapTravel)
        return;
    appendLivePoint(toNormalised(start, container), shift);
}

void CourtRegionEditorModel::appendLivePoint(QPointF q, bool shift)
{
    if (shift && m_livePoints.size() >= 2)
        q = projectOntoGuideLine(m_livePoints[0], m_livePoints[1], q);
    if (!m_livePoints.isEmpty()) {
        const QPointF last = m_livePoints.last();
        if (std::hypot(q.x() - last.x(), q.y() - last.y()) < closestPoints)
            return;
    }
    if (m_livePoints.size() >= maximumPoints)
        return;
    m_livePoints.append(q);
    emit changed();
}

void CourtRegionEditorModel::vertexDragChanged(const QUuid& strokeId, int index,
                                               QPointF translation, QSizeF container)
{
    if (!m_vertexDragOrigin || m_vertexDragOrigin->strokeId != strokeId ||
        m_vertexDragOrigin->index != index) {
        const auto stroke = std::find_if(m_strokes.cbegin(), m_strokes.cend(),
                                         [&](const auto& s) { return s.id == strokeId; });
        if (stroke == m_strokes.cend() || index < 0 || index >= stroke->pointsNorm.size())
            return;
        const CGPointCodable point = stroke->pointsNorm[index];
        m_vertexDragOrigin = VertexDragOrigin{strokeId, index, QPointF(point.x, point.y)};
    }
    const QRectF f = frameRect(container);
    const QPointF moved =
        m_vertexDragOrigin->norm + QPointF(translation.x() / std::max(f.width(), 1.0),
                                           translation.y() / std::max(f.height(), 1.0));
    moveStrokeVertex(clampedToUnit(moved), strokeId, index);
}

void CourtRegionEditorModel::vertexDragEnded()
{
    m_vertexDragOrigin.reset();
    emit changed();
}

void CourtRegionEditorModel::moveStrokeVertex(QPointF norm, const QUuid& strokeId, int index)
{
    const auto found = std::find_if(m_strokes.cbegin(), m_strokes.cend(),
                                    [&](const auto& s) { return s.id == strokeId; });
    if (found == m_strokes.cend() || index < 0 || index >= found->pointsNorm.size())
        return;
    const qsizetype position = found - m_strokes.cbegin();
    QList<CourtEnvironmentPaintStrokeV11> strokes = m_strokes;
    strokes[position].pointsNorm[index] = {norm.x(), norm.y()};
    writeStrokes(strokes);
    emit changed();
}

void CourtRegionEditorModel::hoopDragChanged(QPointF start, QPointF now)
{
    if (m_tab != ROIEditorTab::hoops)
        return;
    if (!m_rectDragStart)
        m_rectDragStart = start;
    m_rectDragNow = now;
    emit changed();
}

void CourtRegionEditorModel::hoopDragEnded(QPointF start, QPointF end, QSizeF container)
{
    if (m_tab == ROIEditorTab::hoops)
        commitHoopRect(start, end, container);
    m_rectDragStart.reset();
    m_rectDragNow.reset();
    emit changed();
}

bool CourtRegionEditorModel::commitHoopRect(QPointF start, QPointF end, QSizeF container)
{
    const QRectF f = frameRect(container);
    const QRectF drag(std::min(start.x(), end.x()), std::min(start.y(), end.y()),
                      std::max(std::abs(end.x() - start.x()), smallestDragSide),
                      std::max(std::abs(end.y() - start.y()), smallestDragSide));
    const QRectF inside = drag.intersected(f);
    if (!(inside.width() > smallestHoopSide) || !(inside.height() > smallestHoopSide))
        return false;
    const double nx = (inside.left() - f.x()) / f.width();
    const double ny = (inside.top() - f.y()) / f.height();
    const double nw = inside.width() / f.width();
    const double nh = inside.height() / f.height();
    CourtEnvironmentSafeRegionV11 region;
    region.id = QUuid::createUuid();
    region.rect.originX = unit(nx);
    region.rect.originY = unit(ny);
    region.rect.width = std::min(std::max(nw, 0.001), 1 - region.rect.originX);
    region.rect.height = std::min(std::max(nh, 0.001), 1 - region.rect.originY);
    region.role = m_activeHoop;
    QList<CourtEnvironmentSafeRegionV11> kept = m_regions;
    kept.removeIf([&](const auto& r) { return r.role == m_activeHoop; });
    // One write of the final list: the store saves at each write.
    writeRegions(kept + QList{region});
    return true;
}

QString CourtRegionEditorModel::screenHalfLabel(CourtPaintScreenHalf half)
{
    switch (half) {
    case CourtPaintScreenHalf::left:
        return localizedAppString(QStringLiteral("court.izquierda"));
    case CourtPaintScreenHalf::center:
        return localizedAppString(QStringLiteral("court.centro"));
    case CourtPaintScreenHalf::right:
        break;
    }
    return localizedAppString(QStringLiteral("court.derecha"));
}

QString CourtRegionEditorModel::hoopRoleLabel(CourtSafeRegionRole role)
{
    return localizedAppString(role == CourtSafeRegionRole::leftHoop
                                  ? QStringLiteral("court.canasta.izquierda")
                                  : QStringLiteral("court.canasta.derecha"));
}

#include "court/regions/CourtRegionCanvas.h"

#include "court/regions/CourtRegionEditorModel.h"
#include "platform/media/MediaPlayer.h"
#include "platform/media/PlayerSurface.h"
#include "state/AppStatePlayer.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

const QColor green(0x34, 0xC7, 0x59);
const QColor yellow(0xFF, 0xCC, 0x00);
const QColor cyan(0x32, 0xAD, 0xE6);
const QColor orange(0xFF, 0x95, 0x00);
const QColor pink(0xFF, 0x2D, 0x55);

QColor halfColour(CourtPaintScreenHalf half)
{
    switch (half) {
    case CourtPaintScreenHalf::left:
        return green;
    case CourtPaintScreenHalf::center:
        return yellow;
    case CourtPaintScreenHalf::right:
        break;
    }
    return cyan;
}

QColor withOpacity(QColor colour, double opacity)
{
    colour.setAlphaF(float(colour.alphaF() * opacity));
    return colour;
}

QPointF toView(const QRectF& f, double nx, double ny)
{
    return {f.x() + f.width() * nx, f.y() + f.height() * ny};
}

const CourtEnvironmentPaintStrokeV11* editedStroke(const CourtRegionEditorModel& model)
{
    if (model.tab() != ROIEditorTab::brush || !model.editingStrokeId())
        return nullptr;
    for (const CourtEnvironmentPaintStrokeV11& stroke : model.paintStrokes()) {
        if (stroke.id == *model.editingStrokeId())
            return &stroke;
    }
    return nullptr;
}

// The overlay: transparent to the eye, it takes every mouse event of the picture.
class Overlay : public QWidget {
public:
    Overlay(CourtRegionEditorModel& model, QWidget* parent) : QWidget(parent), m_model(model)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        CourtRegionCanvas::paintOverlay(painter, m_model, size());
    }

private:
    CourtRegionEditorModel& m_model;
};

} // namespace

CourtRegionCanvas::CourtRegionCanvas(CourtRegionEditorModel& model, QWidget* parent)
    : QWidget(parent), m_model(model)
{
    setObjectName(QStringLiteral("courtRegionCanvas"));
    setAutoFillBackground(true);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    setMouseTracking(false);
    m_surface = new PlayerSurface(this);
    m_surface->setObjectName(QStringLiteral("courtRegionPlayer"));
    m_surface->setAttribute(Qt::WA_TransparentForMouseEvents);
    if (model.inputs().player)
        m_surface->setPlayer(model.inputs().player->mediaPlayer());
    m_overlay = new Overlay(model, this);
    m_overlay->raise();
    connect(&model, &CourtRegionEditorModel::changed, m_overlay, qOverload<>(&QWidget::update));
}

void CourtRegionCanvas::placeSurface()
{
    m_surface->setGeometry(m_model.frameRect(size()).toAlignedRect());
    m_overlay->setGeometry(rect());
}

void CourtRegionCanvas::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeSurface();
}

void CourtRegionCanvas::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
}

void CourtRegionCanvas::paintOverlay(QPainter& painter, const CourtRegionEditorModel& model,
                                     QSizeF size)
{
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF f = model.frameRect(size);
    const CourtEnvironmentPaintStrokeV11* edited = editedStroke(model);

    for (const CourtEnvironmentPaintStrokeV11& stroke : model.visiblePaintStrokes()) {
        QPainterPath path;
        for (qsizetype i = 0; i < stroke.pointsNorm.size(); ++i) {
            const QPointF p = toView(f, stroke.pointsNorm[i].x, stroke.pointsNorm[i].y);
            i == 0 ? path.moveTo(p) : path.lineTo(p);
        }
        if (!stroke.pointsNorm.isEmpty())
            path.closeSubpath();
        path.setFillRule(Qt::WindingFill);
        const bool isEdited = edited && edited->id == stroke.id;
        const QColor colour = halfColour(stroke.half);
        painter.fillPath(path, withOpacity(colour, isEdited ? 0.22 : 0.14));
        QPen pen(isEdited ? yellow : colour, isEdited ? 3.0 : 2.0, Qt::SolidLine, Qt::FlatCap,
                 Qt::RoundJoin);
        pen.setMiterLimit(10);
        painter.strokePath(path, pen);
    }

    if (model.tab() == ROIEditorTab::hoops) {
        for (const CourtEnvironmentSafeRegionV11& region : model.hoopRegions()) {
            const CGRectCodable& r = region.rect;
            const QPointF centre = toView(f, r.originX + r.width / 2, r.originY + r.height / 2);
            const double w = std::max(f.width() * std::abs(r.width), 1.0);
            const double h = std::max(f.height() * std::abs(r.height), 1.0);
            const QColor colour =
                withOpacity(region.role == CourtSafeRegionRole::leftHoop ? orange : pink, 0.95);
            painter.setPen(QPen(colour, 2.0, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(QRectF(centre.x() - w / 2, centre.y() - h / 2, w, h));
        }
    }

    const QList<QPointF>& live = model.livePolygonPoints();
    if (model.tab() == ROIEditorTab::brush && live.size() >= 2) {
        const QColor colour = withOpacity(halfColour(model.activeHalf()), 0.95);
        QPainterPath open;
        for (qsizetype i = 0; i < live.size(); ++i) {
            const QPointF p = toView(f, live[i].x(), live[i].y());
            i == 0 ? open.moveTo(p) : open.lineTo(p);
        }
        painter.strokePath(open, QPen(colour, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        if (live.size() >= 3) {
            QPen dashed(withOpacity(colour, 0.55), 1.5, Qt::CustomDashLine, Qt::FlatCap,
                        Qt::MiterJoin);
            dashed.setDashPattern({6 / 1.5, 4 / 1.5});
            painter.setPen(dashed);
            painter.drawLine(toView(f, live.last().x(), live.last().y()),
                             toView(f, live.first().x(), live.first().y()));
        }
    }

    if (edited) {
        for (const CGPointCodable& point : edited->pointsNorm) {
            const QPointF centre = toView(f, point.x, point.y);
            painter.setPen(Qt::NoPen);
            painter.setBrush(yellow);
            painter.drawEllipse(centre, 7, 7);
            painter.setPen(QPen(withOpacity(Qt::black, 0.35), 1.0));
            painter.setBrush(Qt::NoBrush);
            painter.drawEllipse(centre, 6.5, 6.5);
        }
    }

    if (model.rectDragStart() && model.rectDragNow()) {
        const QPointF s = *model.rectDragStart(), c = *model.rectDragNow();
        QPen dashed(withOpacity(yellow, 0.9), 2.0, Qt::CustomDashLine, Qt::FlatCap, Qt::MiterJoin);
        dashed.setDashPattern({3, 2});
        painter.setPen(dashed);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRectF(std::min(s.x(), c.x()), std::min(s.y(), c.y()),
                                std::max(std::abs(c.x() - s.x()), 8.0),
                                std::max(std::abs(c.y() - s.y()), 8.0)));
    }
}

std::optional<int> CourtRegionCanvas::handleAt(const CourtRegionEditorModel& model, QPointF point,
                                               QSizeF size)
{
    const CourtEnvironmentPaintStrokeV11* edited = editedStroke(model);
    if (!edited)
        return std::nullopt;
    const QRectF f = model.frameRect(size);
    const double half = CourtRegionEditorModel::handleSide / 2;
    // The handle drawn last lies on top.
    for (qsizetype i = edited->pointsNorm.size() - 1; i >= 0; --i) {
        const QPointF centre = toView(f, edited->pointsNorm[i].x, edited->pointsNorm[i].y);
        if (std::abs(point.x() - centre.x()) <= half && std::abs(point.y() - centre.y()) <= half)
            return int(i);
    }
    return std::nullopt;
}

void CourtRegionCanvas::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_start = event->position();
    m_hoopDragging = false;
    if (const auto handle = handleAt(m_model, m_start, size())) {
        m_gesture = Gesture::vertex;
        m_dragStrokeId = *m_model.editingStrokeId();
        m_dragIndex = *handle;
    } else if (m_model.tab() == ROIEditorTab::hoops) {
        m_gesture = Gesture::hoop;
    } else if (!m_model.editingStrokeId()) {
        m_gesture = Gesture::tap;
    } else {
        m_gesture = Gesture::none;
    }
}

void CourtRegionCanvas::mouseMoveEvent(QMouseEvent* event)
{
    const QPointF now = event->position();
    const QPointF travel = now - m_start;
    switch (m_gesture) {
    case Gesture::vertex:
        m_model.vertexDragChanged(m_dragStrokeId, m_dragIndex, travel, size());
        break;
    case Gesture::hoop:
        if (m_hoopDragging ||
            std::hypot(travel.x(), travel.y()) >= CourtRegionEditorModel::hoopDragTravel) {
            m_hoopDragging = true;
            m_model.hoopDragChanged(m_start, now);
        }
        break;
    case Gesture::tap:
    case Gesture::none:
        break;
    }
}

void CourtRegionCanvas::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPointF end = event->position();
    const Gesture gesture = m_gesture;
    m_gesture = Gesture::none;
    switch (gesture) {
    case Gesture::vertex:
        m_model.vertexDragEnded();
        break;
    case Gesture::hoop:
        if (m_hoopDragging)
            m_model.hoopDragEnded(m_start, end, size());
        m_hoopDragging = false;
        break;
    case Gesture::tap:
        m_model.tapEnded(m_start, end - m_start, event->modifiers().testFlag(Qt::ShiftModifier),
                         size());
        break;
    case Gesture::none:
        break;
    }
}

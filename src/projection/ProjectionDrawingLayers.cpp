#include "projection/ProjectionDrawingLayers.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {

constexpr double kStrokeWidth = 4.0;

QPen strokePen()
{
    return QPen(QColor(255, 0, 0), kStrokeWidth, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
}

QPointF mapped(const QPointF& unit, const QRectF& picture)
{
    return QPointF(picture.x() + picture.width() * unit.x(), picture.y() + picture.height() * unit.y());
}

void addStroke(QPainterPath& path, const ProjectionStroke& stroke, const QRectF& picture)
{
    if (stroke.size() < 2)
        return;
    path.moveTo(mapped(stroke.first(), picture));
    for (qsizetype i = 1; i < stroke.size(); ++i)
        path.lineTo(mapped(stroke[i], picture));
}

// Whether `longer` starts with every stroke of `shorter`.
bool startsWith(const ProjectionStrokes& longer, const ProjectionStrokes& shorter)
{
    if (longer.size() < shorter.size())
        return false;
    for (qsizetype i = 0; i < shorter.size(); ++i)
        if (longer[i] != shorter[i])
            return false;
    return true;
}

} // namespace

QRectF projectionAspectFitRect(QSizeF size, double aspectRatio)
{
    const double w = std::max(0.0, size.width());
    const double h = std::max(0.0, size.height());
    if (w <= 0 || h <= 0 || !(aspectRatio > 0))
        return QRectF(0, 0, 1, 1);
    if (w / h > aspectRatio)
        return QRectF((w - h * aspectRatio) / 2, 0, h * aspectRatio, h);
    return QRectF(0, (h - w / aspectRatio) / 2, w, w / aspectRatio);
}

QRectF projectionAspectFitRect(const QRectF& area, double aspectRatio)
{
    return projectionAspectFitRect(area.size(), aspectRatio).translated(area.topLeft());
}

QPointF projectionUnitPoint(const QPointF& location, const QRectF& picture)
{
    if (!(picture.width() > 0) || !(picture.height() > 0))
        return QPointF(0.5, 0.5);
    return QPointF(std::clamp((location.x() - picture.x()) / picture.width(), 0.0, 1.0),
                   std::clamp((location.y() - picture.y()) / picture.height(), 0.0, 1.0));
}

QPainterPath projectionStrokesPath(const ProjectionStrokes& strokes, const QRectF& picture)
{
    QPainterPath path;
    for (const ProjectionStroke& stroke : strokes)
        addStroke(path, stroke, picture);
    return path;
}

void paintProjectionStrokes(QPainter& painter, const QRectF& picture, const ProjectionStrokes& strokes)
{
    const QPainterPath path = projectionStrokesPath(strokes, picture);
    if (path.isEmpty())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.strokePath(path, strokePen());
    painter.restore();
}

// --- Stroke canvas -------------------------------------------------------------------------------

ProjectionDrawingStrokeCanvas::ProjectionDrawingStrokeCanvas(double aspectRatio, QWidget* parent)
    : QWidget(parent), m_aspectRatio(aspectRatio)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_TranslucentBackground);
}

QRectF ProjectionDrawingStrokeCanvas::pictureRect() const
{
    return projectionAspectFitRect(QSizeF(size()), m_aspectRatio);
}

void ProjectionDrawingStrokeCanvas::setStrokes(const ProjectionStrokes& strokes)
{
    if (strokes == m_strokes)
        return;
    // New strokes at the end are drawn into the layer as they are; any other change redraws it.
    if (m_layerValid && !m_layer.isNull() && startsWith(strokes, m_strokes))
        drawIntoLayer(strokes.mid(m_strokes.size()));
    else
        m_layerValid = false;
    m_strokes = strokes;
    update();
}

void ProjectionDrawingStrokeCanvas::setLiveStroke(const ProjectionStroke& stroke)
{
    if (stroke == m_live)
        return;
    const bool extends = !m_live.isEmpty() && stroke.size() > m_live.size()
                         && std::equal(m_live.cbegin(), m_live.cend(), stroke.cbegin());
    const qsizetype from = extends ? m_live.size() - 1 : 0;
    const QRect before = extends ? QRect() : liveSegmentRect(0);
    m_live = stroke;
    // Only the new segments, unless the stroke was replaced.
    update(liveSegmentRect(from).united(before));
}

QRect ProjectionDrawingStrokeCanvas::liveSegmentRect(qsizetype from) const
{
    if (m_live.size() < 2 || from >= m_live.size())
        return QRect();
    const QRectF picture = pictureRect();
    QRectF bounds(mapped(m_live[from], picture), QSizeF(0, 0));
    for (qsizetype i = from + 1; i < m_live.size(); ++i)
        bounds = bounds.united(QRectF(mapped(m_live[i], picture), QSizeF(0, 0)));
    // Mitred corners reach beyond half the pen.
    const double margin = kStrokeWidth * 3;
    return bounds.adjusted(-margin, -margin, margin, margin).toAlignedRect();
}

void ProjectionDrawingStrokeCanvas::drawIntoLayer(const ProjectionStrokes& strokes)
{
    QPainter painter(&m_layer);
    paintProjectionStrokes(painter, pictureRect(), strokes);
}


void ProjectionDrawingStrokeCanvas::paintEvent(QPaintEvent* event)
{
    if (m_strokes.isEmpty() && m_live.size() < 2)
        return;
    QPainter painter(this);
    if (!m_strokes.isEmpty()) {
        const qreal ratio = devicePixelRatioF();
        const QSize pixels = (QSizeF(size()) * ratio).toSize();
        if (!m_layerValid || m_layer.size() != pixels || m_layer.devicePixelRatio() != ratio) {
            m_layer = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
            m_layer.setDevicePixelRatio(ratio);
            m_layer.fill(Qt::transparent);
            drawIntoLayer(m_strokes);
            m_layerValid = true;
            ++m_layerRedraws;
        }
        const QRect exposed = event->rect();
        const QRectF source(QPointF(exposed.topLeft()) * ratio, QSizeF(exposed.size()) * ratio);
        painter.drawImage(QRectF(exposed), m_layer, source);
    }
    paintProjectionStrokes(painter, pictureRect(), {m_live});
}

// --- Drawing layer -------------------------------------------------------------------------------

ProjectionDrawingOverlay::ProjectionDrawingOverlay(double aspectRatio, QWidget* parent)
    : QWidget(parent), m_aspectRatio(aspectRatio),
      m_canvas(new ProjectionDrawingStrokeCanvas(aspectRatio, this))
{
    setObjectName(QStringLiteral("projectionDrawingOverlay"));
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_TranslucentBackground);
    setCursor(Qt::CrossCursor);
}

void ProjectionDrawingOverlay::setDrawingStrokes(UiBinding<ProjectionStrokes> strokes)
{
    m_strokes = std::move(strokes);
    drawingStrokesChanged();
}

void ProjectionDrawingOverlay::drawingStrokesChanged()
{
    m_canvas->setStrokes(m_strokes.value());
}

void ProjectionDrawingOverlay::addPoint(const QPointF& location)
{
    if (m_current.isEmpty() && onStartDrawing)
        onStartDrawing();
    const QRectF picture = projectionAspectFitRect(QSizeF(size()), m_aspectRatio);
    m_current.append(projectionUnitPoint(location, picture));
    m_canvas->setLiveStroke(m_current);
    if (onCurrentStrokeChanged)
        onCurrentStrokeChanged(m_current);
}

void ProjectionDrawingOverlay::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    if (event->button() != Qt::LeftButton)
        return;
    m_dragging = true;
    addPoint(event->position());
}

void ProjectionDrawingOverlay::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
    if (m_dragging && (event->buttons() & Qt::LeftButton))
        addPoint(event->position());
}

void ProjectionDrawingOverlay::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    if (!m_dragging || event->button() != Qt::LeftButton)
        return;
    m_dragging = false;
    if (m_current.isEmpty())
        return;
    const ProjectionStroke finished = m_current;
    // The canvas shows the stroke as finished before the owner hears of it.
    m_current.clear();
    ProjectionStrokes strokes = m_strokes.value();
    strokes.append(finished);
    m_canvas->setStrokes(strokes);
    m_canvas->setLiveStroke({});
    if (onCurrentStrokeChanged)
        onCurrentStrokeChanged({});
    m_strokes.write(strokes);
    drawingStrokesChanged();
}

void ProjectionDrawingOverlay::dropCurrentStroke()
{
    m_dragging = false;
    if (m_current.isEmpty())
        return;
    m_current.clear();
    m_canvas->setLiveStroke({});
    if (onCurrentStrokeChanged)
        onCurrentStrokeChanged({});
}

void ProjectionDrawingOverlay::hideEvent(QHideEvent* event)
{
    // A stroke in progress is never committed once the layer goes.
    QWidget::hideEvent(event);
    dropCurrentStroke();
}

void ProjectionDrawingOverlay::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_canvas->setGeometry(rect());
}

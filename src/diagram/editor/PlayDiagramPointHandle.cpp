#include "diagram/editor/PlayDiagramPointHandle.h"

#include <QLineF>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

PlayDiagramPointHandle::PlayDiagramPointHandle(Style style, int squareSize, double startDistance,
                                               QWidget* parent)
    : QWidget(parent), m_style(style), m_startDistance(startDistance)
{
    setFixedSize(squareSize, squareSize);
    setAttribute(Qt::WA_TranslucentBackground);
    setCursor(Qt::CrossCursor);
}

void PlayDiagramPointHandle::setCentre(QPointF centre)
{
    move(int(std::lround(centre.x() - width() / 2.0)), int(std::lround(centre.y() - height() / 2.0)));
}

void PlayDiagramPointHandle::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF c = QRectF(rect()).center();
    const QColor accent = palette().color(QPalette::Highlight);
    if (m_style == Style::filled) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(accent);
        painter.drawEllipse(c, 5.0, 5.0);
    } else {
        painter.setBrush(Qt::white);
        painter.setPen(QPen(accent, 1.5));
        painter.drawEllipse(c, 4.25, 4.25);
    }
}

void PlayDiagramPointHandle::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_press = mapToParent(event->position());
    m_dragging = m_startDistance <= 0;
    if (m_dragging && onDragChanged)
        onDragChanged(*m_press, QPointF());
}

void PlayDiagramPointHandle::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_press)
        return;
    // The handle may have moved under the pointer: measure in the parent's coordinates.
    const QPointF location = mapToParent(event->position());
    const QPointF translation = location - *m_press;
    if (!m_dragging && QLineF(QPointF(), translation).length() > m_startDistance)
        m_dragging = true;
    if (m_dragging && onDragChanged)
        onDragChanged(location, translation);
}

void PlayDiagramPointHandle::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_press)
        return;
    const bool dragged = m_dragging;
    m_press.reset();
    m_dragging = false;
    if (dragged && onDragEnded)
        onDragEnded();
}

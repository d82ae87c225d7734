#include "production/addclips/TimelineMarksCanvas.h"

#include "marking/MarkingGraphicTimelineAxis.h"
#include "model/HexColor.h"
#include "ui/UiStyle.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr double kEdgeKeep = 11.0;
constexpr double kBackgroundRadius = 4.0;

} // namespace

double TimelineMarksCanvasContent::centerX(qint64 tInMs, qint64 totalMs, double width)
{
    const double x = MarkingTimelineAxis::xOfTime(double(tInMs), totalMs, width);
    return std::min(std::max(x, kEdgeKeep), width - kEdgeKeep);
}

int TimelineMarksCanvasContent::hitIndex(QPointF point) const
{
    const double dy = point.y() - rowHeight * 0.5;
    int best = -1;
    double bestDistance = std::numeric_limits<double>::max();
    for (qsizetype i = 0; i < marks.size(); ++i) {
        const double dx = point.x() - centerX(marks[i].tInMs, totalMs, trackWidth);
        if (std::abs(dx) >= hitRadiusPt)
            continue;
        const double distance = dx * dx + dy * dy;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = int(i);
        }
    }
    return best;
}

std::optional<Mark> TimelineMarksCanvasContent::hitTest(QPointF point) const
{
    const int index = hitIndex(point);
    if (index < 0)
        return std::nullopt;
    return marks[index];
}

void paintTimelineMarks(QPainter& painter, const QSizeF& size,
                        const TimelineMarksCanvasContent& content, const QColor& accent,
                        const QColor& primary)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    painter.setBrush(uiColorWithOpacity(primary, 0.05));
    painter.drawRoundedRect(QRectF(QPointF(0, 0), size), kBackgroundRadius, kBackgroundRadius);
    if (content.marks.isEmpty()) {
        painter.restore();
        return;
    }

    const QColor dot = colorFromHex(content.colorHex);
    const QColor dimmed = uiColorWithOpacity(dot, 0.35);
    const QPen accentRing(accent, 1.5);
    const QPen playingRing(Qt::white, 2.0);
    const double midY = size.height() / 2;
    const double width = size.width();
    for (const Mark& mark : content.marks) {
        const bool selected = content.selectedIds.contains(mark.id);
        const bool playing = content.playingId && *content.playingId == mark.id;
        const bool alreadyIn = content.alreadyInIds.contains(mark.id);
        const double r = (selected || playing) ? TimelineMarksCanvasContent::emphasisedDotRadius
                                               : TimelineMarksCanvasContent::dotRadius;
        const double cx = TimelineMarksCanvasContent::centerX(mark.tInMs, content.totalMs, width);
        painter.setPen(Qt::NoPen);
        painter.setBrush(alreadyIn ? dimmed : dot);
        painter.drawEllipse(QRectF(cx - r, midY - r, 2 * r, 2 * r));
        if (selected || playing) {
            painter.setBrush(Qt::NoBrush);
            painter.setPen(playing ? playingRing : accentRing);
            painter.drawEllipse(QRectF(cx - r - 1, midY - r - 1, 2 * r + 2, 2 * r + 2));
        }
    }
    painter.restore();
}

TimelineMarksCanvas::TimelineMarksCanvas(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("timelineMarksCanvas"));
    setMouseTracking(true);
    setAttribute(Qt::WA_Hover);
}

void TimelineMarksCanvas::setContent(TimelineMarksCanvasContent content)
{
    m_content = std::move(content);
    update();
}

void TimelineMarksCanvas::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintTimelineMarks(painter, size(), m_content, uiColor(UiColor::accent, palette()),
                       uiColor(UiColor::primary, palette()));
}

void TimelineMarksCanvas::mousePressEvent(QMouseEvent* event)
{
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void TimelineMarksCanvas::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_pressed || event->button() != Qt::LeftButton)
        return;
    m_pressed = false;
    const std::optional<Mark> hit = m_content.hitTest(event->position());
    if (hit && onTap)
        onTap(*hit);
}

void TimelineMarksCanvas::mouseMoveEvent(QMouseEvent* event)
{
    if (onHover)
        onHover(m_content.hitTest(event->position()));
}

void TimelineMarksCanvas::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    if (onHover)
        onHover(std::nullopt);
}

#include "production/addclips/TimelineMarksCanvas.h"

#include "marking/MarkingGraphicTimelineAxis.h"
#include "model/HexColor.h"
#include "ui/UiStyle.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <optional>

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

namespace {

// The looks a dot can have: one picture of each is drawn per paint and then copied to every dot
// of that look, which costs far less than drawing thousands of antialiased circles.
enum DotLook { plain, selected, playing, lookCount };

// A dot of `radius` points drawn at `dpr` device pixels per point, into an image of whole
// device pixels (no ratio of its own), its centre in the middle.
QImage dotSprite(double radius, const QColor& fill, const QPen& ring, bool ringed, double dpr)
{
    // Room for the ring, or for the edge's antialiasing only; an even side keeps a centre exact.
    const double margin = ringed ? 2.0 : 0.75;
    const int side = int(std::ceil((radius + margin) * dpr)) * 2;
    QImage sprite(QSize(side, side), QImage::Format_ARGB32_Premultiplied);
    sprite.fill(Qt::transparent);
    QPainter painter(&sprite);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.scale(dpr, dpr);
    const QPointF centre(side / dpr / 2, side / dpr / 2);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawEllipse(centre, radius, radius);
    if (ringed) {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(ring);
        painter.drawEllipse(centre, radius + 1, radius + 1);
    }
    return sprite;
}

} // namespace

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

    const double dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QColor dot = colorFromHex(content.colorHex);
    const QColor dimmed = uiColorWithOpacity(dot, 0.35);
    const QPen rings[lookCount] = {QPen(Qt::NoPen), QPen(accent, 1.5), QPen(Qt::white, 2.0)};
    // [look][already in the list], made on first use.
    std::optional<QImage> sprites[lookCount][2];
    const double midY = size.height() / 2;
    const double width = size.width();
    // Copies in device pixels: with only a translation left, each is a plain copy.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.scale(1 / dpr, 1 / dpr);
    for (const Mark& mark : content.marks) {
        const bool alreadyIn = content.alreadyInIds.contains(mark.id);
        const DotLook look = content.playingId && *content.playingId == mark.id ? playing
                             : content.selectedIds.contains(mark.id)            ? selected
                                                                                : plain;
        std::optional<QImage>& sprite = sprites[look][alreadyIn ? 1 : 0];
        if (!sprite) {
            const double r = look == plain ? TimelineMarksCanvasContent::dotRadius
                                           : TimelineMarksCanvasContent::emphasisedDotRadius;
            sprite = dotSprite(r, alreadyIn ? dimmed : dot, rings[look], look != plain, dpr);
        }
        const double cx = TimelineMarksCanvasContent::centerX(mark.tInMs, content.totalMs, width);
        const QPoint origin(int(std::round(cx * dpr)) - sprite->width() / 2,
                            int(std::round(midY * dpr)) - sprite->height() / 2);
        painter.drawImage(origin, *sprite);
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

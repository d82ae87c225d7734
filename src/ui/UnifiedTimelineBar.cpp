#include "ui/UnifiedTimelineBar.h"

#include "ui/TimelineGeometry.h"
#include "ui/UiStyle.h"
#include "ui/UiTimings.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {
constexpr double kTrackAreaHeight = 18;
constexpr double kKnobRadius = 5;
// More than the knob reaches beyond either end of the track, so that it never covers a text.
constexpr double kTimeTextSpacing = 8;
constexpr double kMinTextWidth = 40;
static_assert(kTimeTextSpacing > kKnobRadius + 1);

QFont barTimeFont()
{
    return uiSystemFont(11, UiFontWeight::medium, true);
}

void fillCapsule(QPainter& painter, const QRectF& rect, const QColor& color)
{
    if (rect.width() <= 0)
        return;
    QPainterPath path;
    const double radius = std::min(rect.width(), rect.height()) / 2;
    path.addRoundedRect(rect, radius, radius);
    painter.fillPath(path, color);
}
} // namespace

UnifiedTimelineBar::UnifiedTimelineBar(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("unifiedTimelineBar"));
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void UnifiedTimelineBar::setProgress(double progress)
{
    if (progress == m_progress)
        return;
    m_progress = progress;
    update();
}

void UnifiedTimelineBar::setCurrentTimeText(const std::optional<QString>& text)
{
    if (text == m_currentTimeText)
        return;
    m_currentTimeText = text;
    m_markerCacheValid = false;
    updateGeometry();
    update();
}

void UnifiedTimelineBar::setDurationText(const std::optional<QString>& text)
{
    if (text == m_durationText)
        return;
    m_durationText = text;
    m_markerCacheValid = false;
    updateGeometry();
    update();
}

void UnifiedTimelineBar::setMarkers(const QList<double>& markers)
{
    m_markers = markers;
    m_markerCacheValid = false;
    update();
}

int UnifiedTimelineBar::textWidth(const std::optional<QString>& text) const
{
    if (!text)
        return 0;
    // Rounded up, so that the text drawn in its box never reaches past it.
    const double advance = QFontMetricsF(barTimeFont()).horizontalAdvance(*text);
    return std::max(int(kMinTextWidth), int(std::ceil(advance)));
}

QRectF UnifiedTimelineBar::trackRect() const
{
    double left = 0;
    double right = width();
    if (m_currentTimeText)
        left += textWidth(m_currentTimeText) + kTimeTextSpacing;
    if (m_durationText)
        right -= textWidth(m_durationText) + kTimeTextSpacing;
    return QRectF(left, (height() - kTrackAreaHeight) / 2, std::max(0.0, right - left),
                  kTrackAreaHeight);
}

double UnifiedTimelineBar::usableWidth() const
{
    return timelineUsableWidth(trackRect().width());
}

QSize UnifiedTimelineBar::sizeHint() const
{
    const int text = QFontMetrics(barTimeFont()).height();
    return QSize(400, std::max(int(kTrackAreaHeight), text));
}

QSize UnifiedTimelineBar::minimumSizeHint() const
{
    // Both texts with the spacing beside them: narrower, the track would start inside the duration
    // text and the knob would be drawn over it. No track is added: the projection screen at its
    // narrowest has a pixel more than this to give.
    int width = 0;
    if (m_currentTimeText)
        width += textWidth(m_currentTimeText) + int(kTimeTextSpacing);
    if (m_durationText)
        width += textWidth(m_durationText) + int(kTimeTextSpacing);
    return QSize(width, sizeHint().height());
}

void UnifiedTimelineBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_markerCacheValid = false;
}

void UnifiedTimelineBar::paintMarkers(QPainter& painter, const QRectF& track)
{
    if (m_markers.isEmpty())
        return;
    const double ratio = devicePixelRatioF();
    const double w = usableWidth();
    // The ticks may reach a pixel beyond either end of the track.
    const QSizeF area(w + 2, kTrackAreaHeight);
    if (!m_markerCacheValid) {
        m_markerCache = QImage((area * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
        m_markerCache.setDevicePixelRatio(ratio);
        m_markerCache.fill(Qt::transparent);
        QPainter cache(&m_markerCache);
        const QColor cyan = uiSystemCyan();
        for (double marker : m_markers) {
            const double x = timelineBarX(marker, w) + 1;
            cache.fillRect(QRectF(x - 1, (kTrackAreaHeight - 14) / 2, 2, 14), cyan);
        }
        m_markerCacheValid = true;
    }
    painter.drawImage(QPointF(track.left() - 1, track.top()), m_markerCache);
}

void UnifiedTimelineBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF track = trackRect();
    const double w = usableWidth();
    const double midY = track.center().y();
    painter.setFont(barTimeFont());
    painter.setPen(uiColorWithOpacity(Qt::white, 0.9));
    if (m_currentTimeText)
        painter.drawText(QRectF(0, 0, textWidth(m_currentTimeText), height()),
                         Qt::AlignLeft | Qt::AlignVCenter, *m_currentTimeText);
    if (m_durationText) {
        const double textW = textWidth(m_durationText);
        painter.drawText(QRectF(width() - textW, 0, textW, height()),
                         Qt::AlignRight | Qt::AlignVCenter, *m_durationText);
    }
    const double fraction = m_isDragging ? m_dragProgress : m_progress;
    const double px = timelineBarX(fraction, w);
    fillCapsule(painter, QRectF(track.left(), midY - 2.5, w, 5),
                uiColorWithOpacity(Qt::white, 0.25));
    fillCapsule(painter, QRectF(track.left(), midY - 2.5, px, 5), uiColor(UiColor::accent));
    paintMarkers(painter, track);
    const QPointF knob(track.left() + px, midY);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawEllipse(knob, kKnobRadius, kKnobRadius);
    painter.setPen(QPen(uiColorWithOpacity(Qt::white, 0.8), 1.5));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(knob, kKnobRadius - 0.75, kKnobRadius - 0.75);
    if (m_cursorX && *m_cursorX >= 0 && *m_cursorX <= w)
        painter.fillRect(QRectF(track.left() + *m_cursorX - 1, midY - 9, 2, 18), Qt::white);
}

double UnifiedTimelineBar::applyPosition(double x)
{
    const double w = usableWidth();
    const double cx = timelineClamp(x, 0, w);
    m_cursorX = cx;
    const double p = timelineBarFraction(cx, w);
    m_dragProgress = p;
    update();
    if (m_callbacks.onScrub)
        m_callbacks.onScrub(p);
    return p;
}

void UnifiedTimelineBar::mousePressEvent(QMouseEvent* event)
{
    const QRectF track = trackRect();
    const QPointF point = event->position();
    if (event->button() != Qt::LeftButton || point.x() < track.left() ||
        point.x() > track.left() + std::max(track.width(), 1.0))
        return;
    // A press is the first change of a drag: a click without movement is a one-step drag.
    m_pressed = true;
    if (!m_isDragging) {
        m_isDragging = true;
        if (m_callbacks.onBegin)
            m_callbacks.onBegin();
    }
    applyPosition(point.x() - track.left());
}

void UnifiedTimelineBar::mouseMoveEvent(QMouseEvent* event)
{
    const QRectF track = trackRect();
    const double x = event->position().x() - track.left();
    if (m_pressed) {
        applyPosition(x);
        return;
    }
    const bool inside = x >= 0 && x <= std::max(track.width(), 1.0);
    if (inside)
        m_cursorX = timelineClamp(x, 0, usableWidth());
    else
        m_cursorX.reset();
    update();
}

void UnifiedTimelineBar::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_pressed || event->button() != Qt::LeftButton)
        return;
    m_pressed = false;
    const double p = applyPosition(event->position().x() - trackRect().left());
    m_isDragging = false;
    update();
    if (m_callbacks.onEnd)
        m_callbacks.onEnd(p);
}

void UnifiedTimelineBar::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    if (m_pressed)
        return;
    m_cursorX.reset();
    update();
}

void paintTimelinePlayheadTick(QPainter& painter, double x, double trackY, double trackHeight,
                               double opacity)
{
    const QColor color = QColor::fromRgbF(1, 1, 1, float(opacity));
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(QRectF(x - 0.5, trackY - (trackHeight + 2) / 2, 1, trackHeight + 2), color);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawEllipse(QPointF(x, trackY - trackHeight / 2 - 3), 2, 2);
    painter.restore();
}

TimelinePlayheadTick::TimelinePlayheadTick(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("timelinePlayheadTick"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_fade.setEasingCurve(QEasingCurve::OutQuad);
    if (parent) {
        parent->installEventFilter(this);
        setGeometry(parent->rect());
    }
    connect(&m_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_opacity = value.toDouble();
        update();
    });
}

void TimelinePlayheadTick::setPosition(double x, double trackY, double trackHeight)
{
    m_x = x;
    m_trackY = trackY;
    m_trackHeight = trackHeight;
    update();
}

void TimelinePlayheadTick::setProminent(bool prominent)
{
    if (prominent == m_prominent)
        return;
    m_prominent = prominent;
    m_fade.stop();
    m_fade.setDuration(uiTimings().playheadTickFadeMs);
    m_fade.setStartValue(m_opacity);
    m_fade.setEndValue(opacityFor(prominent));
    m_fade.start();
}

bool TimelinePlayheadTick::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

void TimelinePlayheadTick::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintTimelinePlayheadTick(painter, m_x, m_trackY, m_trackHeight, m_opacity);
}

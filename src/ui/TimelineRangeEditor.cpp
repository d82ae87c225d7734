#include "ui/TimelineRangeEditor.h"

#include "platform/Localization.h"
#include "ui/UiStyle.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {

void fillRounded(QPainter& painter, const QRectF& rect, double radius, const QColor& color)
{
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    painter.fillPath(path, color);
}

QRectF centredRect(const QPointF& centre, const QSizeF& size)
{
    return QRectF(centre.x() - size.width() / 2, centre.y() - size.height() / 2, size.width(),
                  size.height());
}

QFont nameFont(bool close)
{
    return uiSystemFont(close ? 11 : 10, UiFontWeight::semibold);
}

QFont timeFont(bool close)
{
    return uiSystemFont(close ? 12 : 10, UiFontWeight::bold, true);
}

} // namespace

QString timelineHandleName(const QString& key)
{
    const QString text = localizedAppString(key);
    return isLocalizationKey(text) ? localizedAppString(text) : text;
}

TimelineRangeEditor::TimelineRangeEditor(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("timelineRangeEditor"));
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    refreshLabels();
}

void TimelineRangeEditor::setCallbacks(Callbacks callbacks)
{
    m_callbacks = std::move(callbacks);
    refreshLabels();
}

void TimelineRangeEditor::setRange(double startMs, double endMs)
{
    m_startMs = startMs;
    m_endMs = endMs;
    refreshLabels();
}

void TimelineRangeEditor::setZoomedBounds(Range zoomedBounds)
{
    m_zoomedBounds = zoomedBounds;
    update();
}

void TimelineRangeEditor::setMinimumGap(double minimumGapMs)
{
    m_minimumGap = minimumGapMs;
    update();
}

void TimelineRangeEditor::refreshLabels()
{
    // The formatter sees the owner's values each time the editor is built.
    const auto format = [this](double ms) {
        return m_callbacks.labelFormatter ? m_callbacks.labelFormatter(ms)
                                          : QString::number(ms, 'f', 0);
    };
    m_startLabel = format(m_startMs);
    m_endLabel = format(m_endMs);
    update();
}

TimelineRangeGeometry TimelineRangeEditor::geometry() const
{
    return TimelineRangeGeometry::compute(width(), m_startMs, m_endMs, m_zoomedBounds.lower,
                                          m_zoomedBounds.upper, m_minimumGap);
}

QSize TimelineRangeEditor::sizeHint() const
{
    return QSize(480, 72);
}

TimelineRangeEditor::HandleLayout
TimelineRangeEditor::handleLayout(bool startHandle, const TimelineRangeGeometry& g) const
{
    HandleLayout layout;
    const bool close = g.close;
    const double side = startHandle ? -1 : 1;
    const QPointF centre(startHandle ? g.startX : g.endX, height() / 2.0);
    layout.grip = centredRect(centre, close ? QSizeF(7, 22) : QSizeF(6, 20));
    layout.name = timelineHandleName(startHandle ? QStringLiteral("production.inicio")
                                                 : QStringLiteral("production.fin"));
    layout.time = startHandle ? m_startLabel : m_endLabel;
    const QFontMetricsF nameMetrics(nameFont(close));
    const QFontMetricsF timeMetrics(timeFont(close));
    const QSizeF nameSize(nameMetrics.horizontalAdvance(layout.name) + 12,
                          nameMetrics.height() + 4);
    const QSizeF timeSize(timeMetrics.horizontalAdvance(layout.time) + 12,
                          timeMetrics.height() + 6);
    layout.nameLabel = centredRect(centre + QPointF(side * (close ? 25 : 20), -18), nameSize);
    layout.timeLabel = centredRect(centre + QPointF(side * (close ? 45 : 35), 8), timeSize);
    // A handle near an end of the track keeps its labels whole: they stay inside the editor.
    const auto inside = [this](QRectF label) {
        const double right = std::max(0.0, width() - label.width());
        label.moveLeft(std::clamp(label.left(), 0.0, right));
        return label;
    };
    layout.nameLabel = inside(layout.nameLabel);
    layout.timeLabel = inside(layout.timeLabel);
    return layout;
}

QRectF TimelineRangeEditor::handleGroupRect(bool startHandle) const
{
    const HandleLayout layout = handleLayout(startHandle, geometry());
    return layout.grip.united(layout.nameLabel).united(layout.timeLabel);
}

void TimelineRangeEditor::paintHandle(QPainter& painter, const HandleLayout& layout, bool dragging,
                                      bool close) const
{
    const QColor accent = uiColor(UiColor::accent);
    // Drop shadow of the grip: black at 0.45, blurred over about 3 points, 2 down.
    for (int i = 3; i >= 1; --i)
        fillRounded(painter, layout.grip.translated(0, 2).adjusted(-i, -i, i, i),
                    layout.grip.width() / 2 + i, uiColorWithOpacity(Qt::black, 0.45 / 4));
    fillRounded(painter, layout.grip, layout.grip.width() / 2, Qt::white);
    const double border = dragging ? 2 : 1.5;
    QPainterPath edge;
    const QRectF inner = layout.grip.adjusted(border / 2, border / 2, -border / 2, -border / 2);
    edge.addRoundedRect(inner, inner.width() / 2, inner.width() / 2);
    painter.setPen(QPen(
        dragging ? uiColorWithOpacity(accent, 0.95) : uiColorWithOpacity(Qt::white, 0.85), border));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(edge);

    fillRounded(painter, layout.nameLabel, 4, uiColorWithOpacity(Qt::black, 0.7));
    painter.setPen(Qt::white);
    painter.setFont(nameFont(close));
    painter.drawText(layout.nameLabel, Qt::AlignCenter, layout.name);
    fillRounded(painter, layout.timeLabel, 5,
                dragging ? uiColorWithOpacity(Qt::white, 0.3) : uiColorWithOpacity(Qt::black, 0.8));
    painter.setFont(timeFont(close));
    painter.drawText(layout.timeLabel, Qt::AlignCenter, layout.time);
}

void TimelineRangeEditor::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const TimelineRangeGeometry g = geometry();
    const double midY = height() / 2.0;
    fillRounded(painter, QRectF(0, midY - 3, g.w, 6), 3, uiColorWithOpacity(Qt::white, 0.25));
    const QColor accent = uiColor(UiColor::accent);
    const QRectF selection(g.startX, midY - 4, g.selectionWidth(), 8);
    for (int i = 4; i >= 1; --i) // glow: the accent at 0.3, spread over 4 points
        fillRounded(painter, selection.adjusted(-i, -i, i, i), 4 + i,
                    uiColorWithOpacity(accent, 0.3 / 4));
    fillRounded(painter, selection, 4, accent);
    painter.save();
    paintUnderHandles(painter, g);
    painter.restore();
    paintHandle(painter, handleLayout(true, g), isDraggingStart(), g.close);
    paintHandle(painter, handleLayout(false, g), isDraggingEnd(), g.close);
    if (m_cursorX && *m_cursorX >= 0 && *m_cursorX <= g.w && !isDraggingStart() && !isDraggingEnd())
        painter.fillRect(QRectF(*m_cursorX - 1, midY - 9, 2, 18), Qt::white);
}

void TimelineRangeEditor::handleChange(double x)
{
    switch (m_drag) {
    case Drag::start:
        if (m_callbacks.onStartChanged)
            m_callbacks.onStartChanged(geometry().proposedStartMs(x));
        break;
    case Drag::end:
        if (m_callbacks.onEndChanged)
            m_callbacks.onEndChanged(geometry().proposedEndMs(x));
        break;
    case Drag::scrub: {
        const TimelineRangeGeometry g = geometry();
        m_cursorX = timelineClamp(x, 0, g.w);
        update();
        if (m_callbacks.onScrub)
            m_callbacks.onScrub(g.scrubMs(x));
        break;
    }
    case Drag::none:
        break;
    }
}

void TimelineRangeEditor::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || m_drag != Drag::none)
        return;
    const QPointF point = event->position();
    // The end handle lies above the start handle, so it wins where both could take the press.
    if (handleGroupRect(false).contains(point))
        m_drag = Drag::end;
    else if (handleGroupRect(true).contains(point))
        m_drag = Drag::start;
    else
        m_drag = Drag::scrub;
    if (m_drag != Drag::scrub) {
        m_cursorX.reset();
        update();
        if (m_callbacks.onEditingChanged)
            m_callbacks.onEditingChanged(true);
    }
    handleChange(point.x());
}

void TimelineRangeEditor::mouseMoveEvent(QMouseEvent* event)
{
    if (m_drag != Drag::none) {
        handleChange(event->position().x());
        return;
    }
    m_cursorX = timelineClamp(event->position().x(), 0, geometry().w);
    update();
}

void TimelineRangeEditor::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || m_drag == Drag::none)
        return;
    const Drag ended = m_drag;
    m_drag = Drag::none;
    update();
    if (ended != Drag::scrub && m_callbacks.onEditingChanged)
        m_callbacks.onEditingChanged(false);
}

void TimelineRangeEditor::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    if (m_drag != Drag::none)
        return;
    m_cursorX.reset();
    update();
}

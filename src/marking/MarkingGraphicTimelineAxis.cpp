#include "marking/MarkingGraphicTimelineAxis.h"

#include "court/CourtChartSearch.h"
#include "marking/MarkingWorkspaceSession.h"
#include "ui/UiStyle.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <array>

// --- Geometry ---------------------------------------------------------------------------------

QList<qint64> MarkingTimelineAxis::axisTickValues(qint64 durationMs)
{
    static constexpr std::array<qint64, 14> steps{1000,   2000,   5000,    10000,  15000,
                                                  30000,  60000,  120000,  180000, 300000,
                                                  600000, 900000, 1800000, 3600000};
    const qint64 duration = std::max<qint64>(durationMs, 1);
    const qint64 target = durationMs < 16 ? 1 : duration / 8;
    qint64 step = duration;
    if (target <= steps.back())
        step =
            *std::find_if(steps.begin(), steps.end(), [target](qint64 s) { return s >= target; });
    QList<qint64> ticks;
    for (qint64 value = 0; value <= duration; value += step)
        ticks.append(value);
    if (ticks.last() != duration)
        ticks.append(duration);
    return ticks;
}

double MarkingTimelineAxis::usableWidth(double trackWidth)
{
    return std::max(trackWidth - 2 * innerMargin, 1.0);
}

double MarkingTimelineAxis::xOfTime(double timeMs, qint64 durationMs, double trackWidth)
{
    return innerMargin + usableWidth(trackWidth) * timeMs / double(std::max<qint64>(durationMs, 1));
}

double MarkingTimelineAxis::labelCentre(qint64 tickMs, qint64 durationMs, double trackWidth)
{
    const double x = xOfTime(double(tickMs), durationMs, trackWidth);
    const double u = usableWidth(trackWidth);
    if (tickMs == 0)
        return std::min(innerMargin + u * 0.2, x + 16);
    if (tickMs == durationMs)
        return std::max(x - 16, innerMargin + u * 0.78);
    return x;
}

double MarkingTimelineAxis::fractionAt(double x, double trackWidth)
{
    const double u = usableWidth(trackWidth);
    const double clamped = std::clamp(x, innerMargin, innerMargin + u);
    return (clamped - innerMargin) / u;
}

// --- Scrubbing --------------------------------------------------------------------------------

MarkingTimelineScrubber::MarkingTimelineScrubber(MarkingWorkspaceSession& session, AppState& store)
    : m_session(session), m_store(store)
{
}

void MarkingTimelineScrubber::move(double x, double trackWidth)
{
    if (m_session.isButtonPanelEditingMode())
        return;
    if (!m_session.isScrubbingTimeline())
        m_session.beginTimelineScrub(m_store);
    m_active = true;
    m_session.updateTimelineScrub(MarkingTimelineAxis::fractionAt(x, trackWidth), m_store);
}

void MarkingTimelineScrubber::end(double x, double trackWidth)
{
    const bool active = m_active;
    m_active = false;
    if (m_session.isButtonPanelEditingMode() || !active)
        return;
    m_session.endTimelineScrub(MarkingTimelineAxis::fractionAt(x, trackWidth), m_store);
}

// --- Axis view --------------------------------------------------------------------------------

MarkingGraphicTimelineAxisView::MarkingGraphicTimelineAxisView(MarkingWorkspaceSession& session,
                                                               AppState& store, QWidget* parent)
    : QWidget(parent), m_scrubber(session, store)
{
    setObjectName(QStringLiteral("graphicTimelineAxis"));
    setFixedHeight(heightPt);
}

void MarkingGraphicTimelineAxisView::setDurationMs(qint64 durationMs)
{
    const qint64 duration = std::max<qint64>(durationMs, 1);
    if (duration == m_durationMs)
        return;
    m_durationMs = duration;
    m_ticks = MarkingTimelineAxis::axisTickValues(duration);
    update();
}

void MarkingGraphicTimelineAxisView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const double w = width();
    QColor rule = uiColor(UiColor::primary, palette());
    rule.setAlphaF(0.2);
    painter.fillRect(QRectF(0, 10, w, 1), rule);
    QColor tick = uiColor(UiColor::secondary, palette());
    tick.setAlphaF(tick.alphaF() * 0.85);
    const QFont font = uiSystemFont(9, UiFontWeight::medium, true);
    painter.setFont(font);
    const QFontMetricsF metrics(font);
    const QColor label = uiColor(UiColor::secondary, palette());
    for (const qint64 value : std::as_const(m_ticks)) {
        const double x = MarkingTimelineAxis::xOfTime(double(value), m_durationMs, w);
        painter.fillRect(QRectF(x - 0.5, 6 - 2.5, 1, 5), tick);
        const QString text = courtClockText(value);
        const double centre = MarkingTimelineAxis::labelCentre(value, m_durationMs, w);
        const double textWidth = metrics.horizontalAdvance(text);
        painter.setPen(label);
        painter.drawText(QRectF(centre - textWidth / 2 - 1, 20 - metrics.height() / 2,
                                textWidth + 2, metrics.height()),
                         Qt::AlignCenter, text);
    }
}

void MarkingGraphicTimelineAxisView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_scrubber.move(event->position().x(), width());
}

void MarkingGraphicTimelineAxisView::mouseMoveEvent(QMouseEvent* event)
{
    if (event->buttons() & Qt::LeftButton)
        m_scrubber.move(event->position().x(), width());
}

void MarkingGraphicTimelineAxisView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_scrubber.end(event->position().x(), width());
}

#include "production/preview/TimelineEditor.h"

#include "ui/UnifiedTimelineBar.h"

#include <QMouseEvent>
#include <QPainter>

TimelineEditor::TimelineEditor(QWidget* parent) : TimelineRangeEditor(parent)
{
    setObjectName(QStringLiteral("previewTimelineEditor"));
    setMinimumHeight(52);
}

void TimelineEditor::setCurrentMs(double currentMs)
{
    if (currentMs == m_currentMs)
        return;
    m_currentMs = currentMs;
    update();
}

void TimelineEditor::setPlaying(bool playing)
{
    if (playing == m_playing)
        return;
    m_playing = playing;
    update();
}

double TimelineEditor::playheadX() const
{
    const TimelineRangeGeometry g = geometry();
    if (!(g.span > 0) || !std::isfinite(m_currentMs))
        return 0;
    return timelineClamp(g.w * (m_currentMs - g.lower) / g.span, 0, g.w);
}

void TimelineEditor::paintUnderHandles(QPainter& painter, const TimelineRangeGeometry&)
{
    // Under the handles, so a playhead at the in or out point never hides the grip.
    if (isDraggingStart() || isDraggingEnd())
        return;
    paintTimelinePlayheadTick(painter, playheadX(), height() / 2.0, 6,
                              TimelinePlayheadTick::opacityFor(m_playing || m_scrubbing));
}

void TimelineEditor::mousePressEvent(QMouseEvent* event)
{
    TimelineRangeEditor::mousePressEvent(event);
    m_scrubbing = !isDraggingStart() && !isDraggingEnd();
    update();
}

void TimelineEditor::mouseReleaseEvent(QMouseEvent* event)
{
    TimelineRangeEditor::mouseReleaseEvent(event);
    m_scrubbing = false;
    update();
}

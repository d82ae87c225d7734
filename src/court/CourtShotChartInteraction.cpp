#include "court/CourtShotChartInteraction.h"

#include "court/CourtChartTimings.h"

CourtShotChartInteraction::CourtShotChartInteraction(QObject* parent) : QObject(parent)
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &CourtShotChartInteraction::playPending);
}

void CourtShotChartInteraction::highlightOnHover(const QUuid& markId, bool entered)
{
    if (!entered || m_highlightedMarkId == markId)
        return;
    m_highlightedMarkId = markId;
    emit highlightChanged();
}

void CourtShotChartInteraction::scheduleMarkPlay(const Mark& mark, const QList<QUuid>& playlist)
{
    m_timer.stop();
    m_pendingMark = mark;
    m_pendingPlaylist = playlist;
    m_timer.start(courtChartTimings().markPlayDelayMs);
}

void CourtShotChartInteraction::handleMarkDoubleClick(const Mark& mark)
{
    m_timer.stop();
    if (onMarkDoubleClick)
        onMarkDoubleClick(mark);
}

void CourtShotChartInteraction::playPending()
{
    if (onMarkPlay)
        onMarkPlay(m_pendingMark, m_pendingPlaylist);
}

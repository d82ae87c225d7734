#pragma once

#include "model/Mark.h"

#include <QList>
#include <QObject>
#include <QTimer>
#include <QUuid>

#include <functional>
#include <optional>

// Pointing, clicking and double clicking on the shots of a chart, on the court or in its list.
// A click plays its mark after a short delay unless a double click follows; the double click
// hands the mark to the owner instead, and a later click replaces an earlier pending one.
class CourtShotChartInteraction : public QObject {
    Q_OBJECT
public:
    explicit CourtShotChartInteraction(QObject* parent = nullptr);

    std::function<void(const Mark& mark, const QList<QUuid>& playlist)> onMarkPlay;
    std::function<void(const Mark& mark)> onMarkDoubleClick;

    const std::optional<QUuid>& highlightedMarkId() const { return m_highlightedMarkId; }
    // Entering a shot highlights it; leaving changes nothing.
    void highlightOnHover(const QUuid& markId, bool entered);

    // `playlist` is taken as it is at the click: the ids of every listed shot, in order.
    void scheduleMarkPlay(const Mark& mark, const QList<QUuid>& playlist);
    void handleMarkDoubleClick(const Mark& mark);
    bool hasPendingPlay() const { return m_timer.isActive(); }

signals:
    void highlightChanged();

private:
    void playPending();

    std::optional<QUuid> m_highlightedMarkId;
    QTimer m_timer;
    Mark m_pendingMark;
    QList<QUuid> m_pendingPlaylist;
};

#pragma once

#include "model/Mark.h"

#include <QColor>
#include <QList>
#include <QSet>
#include <QSizeF>
#include <QString>
#include <QUuid>
#include <QWidget>

#include <functional>
#include <optional>

class QPainter;

// What one lane's canvas shows: its marks in lane order (the drawing order and the tie-break of
// hit tests) and the session's selection state. Only each mark's id and start are read.
struct TimelineMarksCanvasContent {
    static constexpr double rowHeightPt = 34;
    static constexpr double hitRadiusPt = 14.0;
    static constexpr double dotRadius = 4.5;
    static constexpr double emphasisedDotRadius = 6.0;

    QList<Mark> marks;
    double trackWidth = 0;
    double rowHeight = rowHeightPt;
    qint64 totalMs = 1;
    QString colorHex;
    QSet<QUuid> selectedIds;
    QSet<QUuid> alreadyInIds;
    std::optional<QUuid> playingId;

    // Where a dot's centre sits on a canvas `width` wide: on the marking timelines' time axis (6
    // points kept free at each end, as on the picker's ruler), kept 11 points from
    // both edges, so marks outside 0...total sit at the nearest end.
    static double centerX(qint64 tInMs, qint64 totalMs, double width);

    // The index of the mark a point designates: the nearest centre less than 14 points away
    // horizontally (the height within the row does not matter; the first of equals wins), or -1.
    int hitIndex(QPointF point) const;
    std::optional<Mark> hitTest(QPointF point) const;
};

// Paints a lane: a faint rounded background, then each dot (dimmed when already in the list,
// larger with a ring when selected or playing: white for the playing mark, else the accent).
// Knows no widget, so benchmarks and pictures paint the same thing.
void paintTimelineMarks(QPainter& painter, const QSizeF& size,
                        const TimelineMarksCanvasContent& content, const QColor& accent,
                        const QColor& primary);

// One lane's marks on its time track. A press and release reports the mark under the release
// point (onTap); moving the pointer reports the mark under it or none, leaving reports none
// (onHover). The whole rectangle takes pointer input.
class TimelineMarksCanvas : public QWidget {
    Q_OBJECT
public:
    explicit TimelineMarksCanvas(QWidget* parent = nullptr);

    void setContent(TimelineMarksCanvasContent content);
    const TimelineMarksCanvasContent& content() const { return m_content; }

    std::function<void(const Mark&)> onTap;
    std::function<void(const std::optional<Mark>&)> onHover;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    TimelineMarksCanvasContent m_content;
    bool m_pressed = false;
};

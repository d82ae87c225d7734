#pragma once

#include "ui/TimelineRangeEditor.h"

// The trim range editor of the clip preview: the shared range editor (track, selected range,
// handles with their name and time tags, handle drags and scrubbing) with the playhead tick,
// prominent while the player runs or the user scrubs, hidden while a handle is dragged.
class TimelineEditor : public TimelineRangeEditor {
    Q_OBJECT
public:
    explicit TimelineEditor(QWidget* parent = nullptr);

    void setCurrentMs(double currentMs);
    void setPlaying(bool playing);
    double currentMs() const { return m_currentMs; }
    bool isScrubbingPlayhead() const { return m_scrubbing; }
    // Where the playhead is drawn (0 ... width).
    double playheadX() const;

protected:
    void paintUnderHandles(QPainter& painter, const TimelineRangeGeometry& g) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    double m_currentMs = 0;
    bool m_playing = false;
    bool m_scrubbing = false;
};

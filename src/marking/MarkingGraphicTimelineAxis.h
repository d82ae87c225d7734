#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

#include <optional>

class AppState;
class MarkingWorkspaceSession;

// The time axis of the marking timelines: tick times chosen from the duration, and where a time
// falls on a track whose time runs between 6 points from each end.
namespace MarkingTimelineAxis {

constexpr double innerMargin = 6.0;

// Ticks from 0 in steps of 1, 2, 5, 10, 15 or 30 s or 1, 2, 3, 5, 10, 15, 30 or 60 min (the
// first at least an eighth of the duration; the whole duration past 8 h), and the duration.
QList<qint64> axisTickValues(qint64 durationMs);
double usableWidth(double trackWidth);
double xOfTime(double timeMs, qint64 durationMs, double trackWidth);
// Where a tick's label is centred: the first and last pushed 16 points inwards, not past 20 %
// and 78 % of the usable width.
double labelCentre(qint64 tickMs, qint64 durationMs, double trackWidth);
// The fraction of the video at a pointer position, clamped to the track's inner span.
double fractionAt(double x, double trackWidth);

} // namespace MarkingTimelineAxis

// Turns a press-and-drag on a timeline track into the session's timeline scrub; a click
// without movement scrubs too. Nothing happens while the button panel is edited.
class MarkingTimelineScrubber {
public:
    MarkingTimelineScrubber(MarkingWorkspaceSession& session, AppState& store);

    void move(double x, double trackWidth);
    void end(double x, double trackWidth);
    bool isActive() const { return m_active; }

private:
    MarkingWorkspaceSession& m_session;
    AppState& m_store;
    bool m_active = false;
};

// The axis row over the lanes: a rule, tick marks and their minute:second labels; dragging on
// it scrubs the video.
class MarkingGraphicTimelineAxisView : public QWidget {
    Q_OBJECT
public:
    static constexpr int heightPt = 30;

    MarkingGraphicTimelineAxisView(MarkingWorkspaceSession& session, AppState& store,
                                   QWidget* parent = nullptr);

    void setDurationMs(qint64 durationMs);
    qint64 durationMs() const { return m_durationMs; }
    const QList<qint64>& ticks() const { return m_ticks; }

    QSize sizeHint() const override { return {400, heightPt}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    qint64 m_durationMs = 1;
    QList<qint64> m_ticks{0, 1};
    MarkingTimelineScrubber m_scrubber;
};

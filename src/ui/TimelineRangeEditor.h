#pragma once

#include "ui/TimelineGeometry.h"

#include <QWidget>

#include <functional>
#include <optional>

class QPainter;

// Edits an in and an out point on a strip that shows a window of the media time. Dragging a
// handle proposes a new point, never closer to the other than the minimum gap; dragging anywhere
// else scrubs. The editor holds no times of its own: it draws the owner's values and moves only
// when the owner stores a proposal and sets it back.
class TimelineRangeEditor : public QWidget {
    Q_OBJECT
public:
    struct Range {
        double lower = 0;
        double upper = 0;
    };
    struct Callbacks {
        std::function<QString(double)> labelFormatter;
        std::function<void(double)> onStartChanged;
        std::function<void(double)> onEndChanged;
        std::function<void(bool)> onEditingChanged;
        std::function<void(double)> onScrub;
    };

    explicit TimelineRangeEditor(QWidget* parent = nullptr);

    void setCallbacks(Callbacks callbacks);
    void setRange(double startMs, double endMs);
    // Kept for the owner; drawing and mapping use the zoomed window only.
    void setBounds(Range bounds) { m_bounds = bounds; }
    void setZoomedBounds(Range zoomedBounds);
    void setMinimumGap(double minimumGapMs);

    double startMs() const { return m_startMs; }
    double endMs() const { return m_endMs; }
    const Range& bounds() const { return m_bounds; }

    // State of the shown editor.
    bool isDraggingStart() const { return m_drag == Drag::start; }
    bool isDraggingEnd() const { return m_drag == Drag::end; }
    const std::optional<double>& cursorX() const { return m_cursorX; }

    TimelineRangeGeometry geometry() const;
    // The parts of a handle group that take a press, in the editor's coordinates.
    QRectF handleGroupRect(bool startHandle) const;
    QString startLabelText() const { return m_startLabel; }
    QString endLabelText() const { return m_endLabel; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    // Drawn over the track and the selected range, under the handles.
    virtual void paintUnderHandles(QPainter&, const TimelineRangeGeometry&) {}

private:
    enum class Drag { none, start, end, scrub };
    struct HandleLayout {
        QRectF grip;
        QRectF nameLabel;
        QRectF timeLabel;
        QString name;
        QString time;
    };
    HandleLayout handleLayout(bool startHandle, const TimelineRangeGeometry& g) const;
    void refreshLabels();
    void handleChange(double x);
    void paintHandle(QPainter& painter, const HandleLayout& layout, bool dragging,
                     bool close) const;

    double m_startMs = 0;
    double m_endMs = 0;
    Range m_bounds;
    Range m_zoomedBounds{0, 1};
    double m_minimumGap = 0;
    Callbacks m_callbacks;
    QString m_startLabel;
    QString m_endLabel;
    Drag m_drag = Drag::none;
    std::optional<double> m_cursorX;
};

// The text of a handle's name key; a text that is itself still a key is looked up once more.
QString timelineHandleName(const QString& key);

#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <QUuid>
#include <QWidget>

#include <optional>

class DetailedEditModalModel;

// The effects timeline of the detailed-edit modal, drawn in source time: the clip's track, the
// slow-motion section with its four handles, one marker per freeze frame and the playhead. One
// widget with its own hit order: freeze markers over handles, later handles over earlier ones,
// handles over the slow section, any of them over the bar-wide scrub. A press-and-release without
// movement is a click: it clears the selection first, then selects what it landed on.
class DetailedEditTimelineBar : public QWidget {
    Q_OBJECT
public:
    enum class Hit { none, slowSection, rampIn, coreStart, coreEnd, rampOut, freezeMarker };

    explicit DetailedEditTimelineBar(DetailedEditModalModel& model, QWidget* parent = nullptr);

    // Geometry for the current width.
    double xOfSource(double sourceMs) const;
    double sourceAt(double x) const;
    QRectF freezeMarkerRect(const QUuid& freezeId) const;
    double handleX(Hit handle) const;
    Hit hitAt(QPointF point, QUuid* freezeId = nullptr) const;

    QSize sizeHint() const override { return {600, 52}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

private:
    struct Drag {
        Hit hit = Hit::none;
        QUuid freezeId;
        QPointF start;
        bool moved = false;
        double anchorStartMs = 0;
        double anchorEndMs = 0;
    };
    void dragTo(QPointF point);
    void paintSlowSection(QPainter& painter) const;
    void paintFreezeMarkers(QPainter& painter) const;

    DetailedEditModalModel& m_model;
    std::optional<Drag> m_drag;
    bool m_scrubbing = false;
};

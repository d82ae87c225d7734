#pragma once

#include "marking/GraphicTimelineMarkIndex.h"
#include "marking/MarkingGraphicTimelineAxis.h"

#include <QColor>
#include <QImage>
#include <QPushButton>
#include <QWidget>

#include <limits>
#include <optional>

class AppState;
class MarkingGraphicTimelineState;
class MarkingWorkspaceSession;

// One lane's track, painted in one widget: its marks as dots at their starts, each with a
// 22-point circle that takes hover and clicks, and the playhead line. The dots are drawn once
// into an image per content, size and duration, so the playhead's redraws only blit it. A
// press on empty track scrubs; a click on a dot seeks only to its mark; a press on a dot that
// moves away becomes a scrub.
class MarkingGraphicTimelineTrackView : public QWidget {
    Q_OBJECT
public:
    static constexpr int laneHeightPt = 34;
    static constexpr double dotDiameter = 9.0;
    static constexpr double hitDiameter = 22.0;

    MarkingGraphicTimelineTrackView(MarkingGraphicTimelineState& state,
                                    MarkingWorkspaceSession& session, AppState& store,
                                    QWidget* parent = nullptr);

    // The lane and the video's duration; the dots are drawn anew when either changed (or the
    // lane's colour). The marks are the state's, read where they are drawn or hit.
    void setLane(const GraphicTimelineTrackRow& lane, qint64 durationMs);
    const GraphicTimelineTrackRow& lane() const { return m_lane; }
    const QList<Mark>& marks() const;
    // The lane's marks changed: all of them are placed and drawn again.
    void redrawDots();
    // Marks were put into the lane at these positions (each as the list was when it was put
    // there): only their dots are drawn.
    void insertDots(const QList<qsizetype>& positions);
    // The state's marks changed and the panel has not taken the changes yet: until it does,
    // hits place the dots from the marks.
    void markPlacesStale() { m_placesStale = true; }

    // Dot centres: 6 + usable × tIn / duration, kept 11 points inside both ends.
    static double dotX(qint64 tInMs, qint64 durationMs, double trackWidth);
    // The playhead line's x for a progress, kept 7 points inside both ends.
    static double playheadX(double progress, double trackWidth);
    // The mark whose circle holds the point: the one drawn last among those that do.
    std::optional<qsizetype> markAt(const QPointF& point) const;

    // Repaints the playhead where it was and where it is now, when it moved.
    void updatePlayhead();
    int dotLayerBuilds() const { return m_dotLayerBuilds; }

    QSize sizeHint() const override { return {400, laneHeightPt}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void ensureDotLayer();
    void placeDots();
    void makeSprites();
    // Draws the dot at m_dotXs[i] unless a neighbour already put the same pixels there.
    void drawDot(QPainter& painter, qsizetype i) const;
    void hover(const QPointF& point);
    QRectF playheadRect(double x) const;
    QColor laneColor() const;

    MarkingGraphicTimelineState& m_state;
    MarkingWorkspaceSession& m_session;
    GraphicTimelineTrackRow m_lane;
    QList<double> m_dotXs; // per mark, in list order (ascending)
    QList<QImage> m_sprites; // one dot per quarter point, in the lane's colour
    bool m_placesStale = false;
    // While the picture is drawn from scratch: the dots drawn so far (all of them otherwise).
    qsizetype m_drawnUpTo = std::numeric_limits<qsizetype>::max();
    qint64 m_durationMs = 1;
    QColor m_color;
    QImage m_dotLayer;
    bool m_dotLayerValid = false;
    int m_dotLayerBuilds = 0;
    double m_playheadX = -1;
    std::optional<QString> m_hoveredKey;
    MarkingTimelineScrubber m_scrubber;
    std::optional<qsizetype> m_pressedMark;
    QPointF m_pressPoint;
    bool m_scrubbing = false;
};

// A category lane's label: its name in its colour, bold with a tinted back while the navigator
// is on it; a click turns the navigator on or off for the category.
class MarkingGraphicTimelineCategoryLabel : public QPushButton {
    Q_OBJECT
public:
    MarkingGraphicTimelineCategoryLabel(const Category& category, QWidget* parent = nullptr);
    void setCategory(const Category& category);
    void setNavigatorOn(bool on);
    bool navigatorOn() const { return m_on; }
    const Category& category() const { return m_category; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Category m_category;
    bool m_on = false;
};

// A descriptor lane's label: "Descriptor" above the name in its colour. Takes no clicks.
class MarkingGraphicTimelineDescriptorLabel : public QWidget {
    Q_OBJECT
public:
    MarkingGraphicTimelineDescriptorLabel(const Descriptor& descriptor, QWidget* parent = nullptr);
    void setDescriptor(const Descriptor& descriptor);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Descriptor m_descriptor;
};

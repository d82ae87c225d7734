#pragma once

#include "court/CourtChartSnapshot.h"
#include "court/CourtChartStyle.h"
#include "court/CourtHeatmap.h"

#include <QWidget>

#include <optional>

class CourtShotChartInteraction;

// The court card of the interactive chart, with the legend under it in heat-map mode: one
// painted widget that finds the shot under the pointer itself.
class CourtShotChartCanvas : public QWidget {
    Q_OBJECT
public:
    CourtShotChartCanvas(CourtShotChartInteraction* interaction, QWidget* parent = nullptr);

    void setSnapshot(const CourtChartSnapshot& snapshot);
    void setDisplayMode(CourtShotChartDisplayMode mode);
    CourtShotChartDisplayMode displayMode() const { return m_mode; }

    // The marker's centre in widget coordinates, for tests and tooltips.
    QPointF markerCentreInWidget(const QPointF& norm) const;
    // The shot under a widget point; none in heat-map mode.
    std::optional<QUuid> shotAt(const QPointF& point) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void updateSize();
    std::optional<Mark> markOf(const std::optional<QUuid>& id) const;

    CourtShotChartInteraction* m_interaction;
    CourtChartSnapshot m_snapshot;
    CourtShotChartDisplayMode m_mode = CourtShotChartDisplayMode::scatter;
    CourtHeatmapLayerCache m_heatmap;
    std::optional<QUuid> m_hovered;
    std::optional<QUuid> m_pressed;
    bool m_swallowRelease = false;
};

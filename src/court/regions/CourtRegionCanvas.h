#pragma once

#include <QPointF>
#include <QPointer>
#include <QUuid>
#include <QWidget>

#include <optional>

class CourtRegionEditorModel;
class PlayerSurface;
class QPainter;

// The editor's picture: black, the player surface on the video frame rectangle and, over it,
// the zones, the traced polygon, the vertex handles, the hoop rectangles and the drag preview.
// Mouse gestures become the model's taps, vertex drags and hoop drags.
class CourtRegionCanvas : public QWidget {
    Q_OBJECT
public:
    CourtRegionCanvas(CourtRegionEditorModel& model, QWidget* parent = nullptr);

    PlayerSurface* playerSurface() const { return m_surface; }
    // The ideal height the editor's layout gives it.
    void setIdealHeight(int height) { m_idealHeight = height; }
    QSize sizeHint() const override { return {480, m_idealHeight}; }
    // Paints the overlay layers (everything but the video) for the given size.
    static void paintOverlay(QPainter& painter, const CourtRegionEditorModel& model, QSizeF size);
    // The vertex handle under a point (its 40-point square), when the edited stroke shows one.
    static std::optional<int> handleAt(const CourtRegionEditorModel& model, QPointF point,
                                       QSizeF size);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    enum class Gesture { none, tap, vertex, hoop };
    void placeSurface();

    CourtRegionEditorModel& m_model;
    PlayerSurface* m_surface = nullptr;
    QWidget* m_overlay = nullptr;
    Gesture m_gesture = Gesture::none;
    QPointF m_start;
    QUuid m_dragStrokeId;
    int m_dragIndex = -1;
    bool m_hoopDragging = false;
    int m_idealHeight = 300;
};

#pragma once

#include "projection/ProjectionTypes.h"
#include "ui/UiBinding.h"

#include <QImage>
#include <QWidget>

#include <functional>

class QPainter;
class QPainterPath;

// The picture rectangle: the largest rectangle of the ratio that fits the size, centred; a size
// without area gives (0, 0, 1 x 1).
QRectF projectionAspectFitRect(QSizeF size, double aspectRatio);
// The same inside an area placed anywhere.
QRectF projectionAspectFitRect(const QRectF& area, double aspectRatio);

// A pointer position in unit coordinates of the picture rectangle, clamped, so that positions in
// the bars land on the nearest picture edge; (0.5, 0.5) over a picture without area.
QPointF projectionUnitPoint(const QPointF& location, const QRectF& picture);

// One path of every stroke of at least two points, mapped into the picture rectangle.
QPainterPath projectionStrokesPath(const ProjectionStrokes& strokes, const QRectF& picture);
// Pure red, 4 points wide whatever the picture's size, flat ends and mitred joins.
void paintProjectionStrokes(QPainter& painter, const QRectF& picture, const ProjectionStrokes& strokes);

// Strokes over a picture of the aspect ratio; transparent and takes no clicks. Finished strokes
// are kept drawn in a cached layer, so a pointer move repaints only the stroke in progress; the
// layer is redrawn only when the finished strokes change other than by new ones at the end, or
// when the size changes.
class ProjectionDrawingStrokeCanvas : public QWidget {
    Q_OBJECT
public:
    explicit ProjectionDrawingStrokeCanvas(double aspectRatio, QWidget* parent = nullptr);

    void setStrokes(const ProjectionStrokes& strokes);
    const ProjectionStrokes& strokes() const { return m_strokes; }
    // The stroke in progress, drawn over the finished ones; empty for none.
    void setLiveStroke(const ProjectionStroke& stroke);
    const ProjectionStroke& liveStroke() const { return m_live; }
    QRectF pictureRect() const;
    // How often the finished strokes were drawn into the cached layer.
    int layerRedraws() const { return m_layerRedraws; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void drawIntoLayer(const ProjectionStrokes& strokes);
    QRect liveSegmentRect(qsizetype from) const;

    double m_aspectRatio;
    ProjectionStrokes m_strokes;
    ProjectionStroke m_live;
    QImage m_layer; // the finished strokes at the widget's size and pixel ratio
    bool m_layerValid = false;
    int m_layerRedraws = 0;
};

// The freehand drawing layer: a drag anywhere on it draws one stroke in unit coordinates of the
// picture rectangle; the stroke is appended to the owner's list at the release, never during the
// drag. A click without movement gives a stroke of one point (stored, not drawn).
class ProjectionDrawingOverlay : public QWidget {
    Q_OBJECT
public:
    ProjectionDrawingOverlay(double aspectRatio, QWidget* parent = nullptr);

    void setDrawingStrokes(UiBinding<ProjectionStrokes> strokes);
    // The owner's list changed: shown again from the binding.
    void drawingStrokesChanged();
    // Run before the first point of each new stroke.
    std::function<void()> onStartDrawing;
    // The stroke in progress after each point and once emptied at the release, for a mirror.
    std::function<void(const ProjectionStroke&)> onCurrentStrokeChanged;

    const ProjectionStroke& currentStroke() const { return m_current; }
    ProjectionDrawingStrokeCanvas* canvas() const { return m_canvas; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void addPoint(const QPointF& location);
    void dropCurrentStroke();

    double m_aspectRatio;
    UiBinding<ProjectionStrokes> m_strokes;
    ProjectionStroke m_current;
    bool m_dragging = false;
    ProjectionDrawingStrokeCanvas* m_canvas;
};

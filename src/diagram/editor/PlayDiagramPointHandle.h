#pragma once

#include <QWidget>

#include <functional>
#include <optional>

// A round handle laid over the court (a text box corner or a zone vertex): a circle in a square
// that takes presses, centred on a canvas point. A drag reports the pointer's location in the
// parent's coordinates and its translation since the press, once it has moved more than the
// start distance (0: the press itself reports).
class PlayDiagramPointHandle : public QWidget {
public:
    enum class Style { outlined, filled };

    PlayDiagramPointHandle(Style style, int squareSize, double startDistance, QWidget* parent);

    void setCentre(QPointF centre);

    std::function<void(QPointF location, QPointF translation)> onDragChanged;
    std::function<void()> onDragEnded;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    Style m_style;
    double m_startDistance;
    std::optional<QPointF> m_press;
    bool m_dragging = false;
};

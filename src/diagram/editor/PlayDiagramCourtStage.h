#pragma once

#include <QWidget>

#include <optional>

// The court stage: the court with its layers (the editor canvas) in the room its container gives.
// With a fixed court width the canvas is a square of that side centred in that room, whatever the
// room's size; without one the canvas takes the whole room. The canvas keeps the editor's
// canvasSize from its own size, so the size the editor reads is the size laid out.
class PlayDiagramCourtStage : public QWidget {
public:
    PlayDiagramCourtStage(QWidget* canvas, std::optional<double> fixedCourtWidth,
                          QWidget* parent = nullptr);

    QWidget* canvas() const { return m_canvas; }
    // The fixed side, none when the stage takes what it is given (a width that is not a finite
    // number counts as none).
    std::optional<int> fixedCourtWidth() const { return m_fixedSide; }
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeCanvas();

    QWidget* m_canvas;
    std::optional<int> m_fixedSide;
};

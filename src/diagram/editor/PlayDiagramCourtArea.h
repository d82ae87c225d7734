#pragma once

#include "diagram/editor/PlayDiagramEditorTools.h"
#include "ui/UiBinding.h"

#include <QScrollArea>

#include <optional>

class PlayDiagramStepCaptionBar;

// The zoomable court: a scroll area both ways holding the court stage (which frames a fixed court
// itself), sized from the viewport and the zoom, with the step's caption bar under it, or beside
// it where the viewport is wide and short (zoomableCourtPlacement). Ctrl+wheel
// and the native zoom gesture pinch the zoom relative to its value at the start, except in review
// mode.
class PlayDiagramCourtArea : public QScrollArea {
    Q_OBJECT
public:
    PlayDiagramCourtArea(QWidget* stage, PlayDiagramStepCaptionBar* captionBar,
                         UiBinding<double> zoomPercent, std::optional<double> fixedCourtWidth,
                         QWidget* parent = nullptr);

    void setReviewMode(bool reviewing) { m_reviewing = reviewing; }
    // Sizes the court from the viewport and the zoom.
    void relayout();
    double courtSide() const { return m_side; }
    QWidget* courtFrame() const { return m_frame; }

    // One change of a pinch (1 at its start) and its end.
    void pinchChanged(double magnification);
    void pinchEnded();

signals:
    void zoomChanged();

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    // The caption bar right of the court, in a viewport wider than the two need.
    void placeCaptionBeside(int side, int captionWidth);

    QWidget* m_stage;
    PlayDiagramStepCaptionBar* m_captionBar;
    UiBinding<double> m_zoomPercent;
    std::optional<double> m_fixedCourtWidth;
    PlayDiagramPinchZoom m_pinch;
    double m_gestureMagnification = 1.0;
    bool m_reviewing = false;
    double m_side = 0;
    QWidget* m_content;
    QWidget* m_frame;
};

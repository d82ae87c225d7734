#pragma once

#include "model/PlayDiagramSelection.h"
#include "model/PlayDiagramStrokeHandleAnchors.h"

#include <QWidget>

#include <functional>
#include <optional>

// The drag handles of a selected stroke, laid over the court canvas as a transparent child of
// the same size (so anchors and reported points are canvas points). Each handle takes presses in
// its own square only (11 points by default), centred in a 22-point layout square; everywhere
// else presses reach the canvas below. A drag starts at the press: it reports onDragBegan and
// onDragChanged at the press and on every movement, and onDragEnded at the release; what it does
// to the step is the owner's business.
class PlayDiagramStrokeHandleOverlay : public QWidget {
    Q_OBJECT
public:
    explicit PlayDiagramStrokeHandleOverlay(QWidget* canvas);

    void setSelection(const PlayDiagramSelection& selection);
    void setAnchors(const PlayDiagramStrokeHandleAnchors& anchors);
    void setHandleSize(double handleSize);
    void setHitSize(double hitSize);

    std::function<void()> onDragBegan;
    std::function<void(PlayDiagramStrokeHandleKind, QPointF)> onDragChanged;
    std::function<void()> onDragEnded;

    const PlayDiagramSelection& selection() const { return m_selection; }
    // The handle that takes a press at this point: the last in the order start, end, mid, bar
    // whose square holds it.
    std::optional<PlayDiagramStrokeHandleKind> handleAt(QPointF point) const;
    QRectF handleRect(PlayDiagramStrokeHandleKind kind) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refresh();

    PlayDiagramSelection m_selection;
    PlayDiagramStrokeHandleAnchors m_anchors;
    double m_handleSize = 11;
    double m_hitSize = 22;
    std::optional<PlayDiagramStrokeHandleKind> m_dragging;
};

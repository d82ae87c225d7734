#pragma once

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <functional>
#include <optional>

// The eight resize knobs, in drawing order (a later knob lies over an earlier one).
enum class CanvasResizeAnchor {
    topLeft,
    top,
    topRight,
    right,
    bottomRight,
    bottom,
    bottomLeft,
    left
};

QList<CanvasResizeAnchor> allCanvasResizeAnchors();

// The gestures over one button in edit mode: a press on the body is a click until the pointer
// is more than `dragThreshold` points away, then a move; a knob resizes from the press on. It
// holds no frame of its own: it changes the wrapper's frame passed in. Display points throughout.
class ButtonResizeInteractionOverlay {
public:
    double minW = 80;
    double minH = 36;
    bool showsResizeHandles = false;
    double dragThreshold = 5;
    double knobVisual = 9;
    double knobHit = 20;

    std::function<void(bool commandHeld)> onBodyTap;
    std::function<void(const QRectF& frame)> onLiveMove;
    std::function<void()> onSessionBegan;
    std::function<void(bool changed)> onSessionEnded;

    // The box the overlay covers: at least minW x minH, centred on the frame.
    QRectF box(const QRectF& rect) const;
    // Where a knob sits on the canvas.
    QPointF knobCenter(const QRectF& rect, CanvasResizeAnchor anchor) const;
    // The knob under a point (the last one drawn wins), when knobs are shown.
    std::optional<CanvasResizeAnchor> knobAt(const QRectF& rect, const QPointF& point) const;
    bool bodyContains(const QRectF& rect, const QPointF& point) const;

    // `translation`: the pointer's movement since the press.
    void bodyDragChanged(QRectF& rect, const QPointF& translation);
    void bodyDragEnded(QRectF& rect, const QPointF& translation, bool commandHeld);
    void knobDragChanged(QRectF& rect, CanvasResizeAnchor anchor, const QPointF& translation);
    void knobDragEnded();

    bool sessionActive() const { return m_sessionActive; }

private:
    void beginSession();
    void endSession();

    std::optional<QRectF> m_resizeStart;
    std::optional<QRectF> m_moveStart;
    bool m_sessionDidMutate = false;
    bool m_sessionActive = false;
};

// Holds the frame at which a canvas button is drawn: it follows the model's frame while no
// manipulation runs, and turns the end of a manipulation into one commit of the new frame.
class DraggableResizableView {
public:
    DraggableResizableView();
    // Its gesture callbacks point at itself.
    DraggableResizableView(const DraggableResizableView&) = delete;
    DraggableResizableView& operator=(const DraggableResizableView&) = delete;

    bool isEditable = false;
    bool showResizeChrome = false;
    bool syncFrameFromModel = true;
    std::function<void(bool commandHeld)> onChromeBodyTap;
    std::function<void()> onManipulationBegan;
    std::function<void(const QRectF& frame)> onLiveMove;
    std::function<void(const QRectF& frame)> onCommitFrame;
    std::function<void()> onManipulationEnded;

    // The frame the model gives; the first call places the drawn frame.
    void setInitialRect(const QRectF& initialRect);
    QRectF initialRect() const { return m_initialRect; }
    const QRectF& rect() const { return m_rect; }
    bool isActiveManipulation() const { return m_isActiveManipulation; }
    void setMinimumSize(double minW, double minH);
    // After a manipulation: draw the frame the model holds, also when the drop changed nothing
    // in the model (a move that snapped back, a drag that came back to a click).
    void showModelFrame();

    ButtonResizeInteractionOverlay& overlay() { return m_overlay; }
    const ButtonResizeInteractionOverlay& overlay() const { return m_overlay; }

    // Pointer handling, forwarded by the canvas in display points.
    void bodyDragChanged(const QPointF& translation);
    void bodyDragEnded(const QPointF& translation, bool commandHeld);
    void knobDragChanged(CanvasResizeAnchor anchor, const QPointF& translation);
    void knobDragEnded();

private:
    ButtonResizeInteractionOverlay m_overlay;
    QRectF m_rect;
    QRectF m_initialRect;
    bool m_shown = false;
    bool m_isActiveManipulation = false;
};

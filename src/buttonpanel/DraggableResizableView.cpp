#include "buttonpanel/DraggableResizableView.h"

#include <cmath>

QList<CanvasResizeAnchor> allCanvasResizeAnchors()
{
    using A = CanvasResizeAnchor;
    return {A::topLeft,     A::top,    A::topRight,   A::right,
            A::bottomRight, A::bottom, A::bottomLeft, A::left};
}

QRectF ButtonResizeInteractionOverlay::box(const QRectF& rect) const
{
    const double w = std::max(rect.width(), minW);
    const double h = std::max(rect.height(), minH);
    return {rect.center().x() - w / 2, rect.center().y() - h / 2, w, h};
}

QPointF ButtonResizeInteractionOverlay::knobCenter(const QRectF& rect,
                                                   CanvasResizeAnchor anchor) const
{
    const QRectF b = box(rect);
    const double midX = b.left() + b.width() / 2;
    const double midY = b.top() + b.height() / 2;
    switch (anchor) {
    case CanvasResizeAnchor::topLeft:
        return {b.left(), b.top()};
    case CanvasResizeAnchor::top:
        return {midX, b.top()};
    case CanvasResizeAnchor::topRight:
        return {b.right(), b.top()};
    case CanvasResizeAnchor::right:
        return {b.right(), midY};
    case CanvasResizeAnchor::bottomRight:
        return {b.right(), b.bottom()};
    case CanvasResizeAnchor::bottom:
        return {midX, b.bottom()};
    case CanvasResizeAnchor::bottomLeft:
        return {b.left(), b.bottom()};
    case CanvasResizeAnchor::left:
        return {b.left(), midY};
    }
    return b.center();
}

std::optional<CanvasResizeAnchor> ButtonResizeInteractionOverlay::knobAt(const QRectF& rect,
                                                                         const QPointF& point) const
{
    if (!showsResizeHandles)
        return std::nullopt;
    const QList<CanvasResizeAnchor> anchors = allCanvasResizeAnchors();
    for (auto it = anchors.rbegin(); it != anchors.rend(); ++it) {
        const QPointF center = knobCenter(rect, *it);
        if (std::hypot(point.x() - center.x(), point.y() - center.y()) <= knobHit / 2)
            return *it;
    }
    return std::nullopt;
}

bool ButtonResizeInteractionOverlay::bodyContains(const QRectF& rect, const QPointF& point) const
{
    const QRectF b = box(rect);
    return point.x() >= b.left() && point.x() < b.right() && point.y() >= b.top() &&
           point.y() < b.bottom();
}

void ButtonResizeInteractionOverlay::beginSession()
{
    if (m_sessionActive)
        return;
    m_sessionActive = true;
    if (onSessionBegan)
        onSessionBegan();
}

void ButtonResizeInteractionOverlay::endSession()
{
    const bool changed = m_sessionDidMutate;
    if (onSessionEnded)
        onSessionEnded(changed);
    m_sessionActive = false;
    m_sessionDidMutate = false;
}

void ButtonResizeInteractionOverlay::bodyDragChanged(QRectF& rect, const QPointF& translation)
{
    const double distance = std::hypot(translation.x(), translation.y());
    if (!(distance > dragThreshold))
        return;
    beginSession();
    if (!m_moveStart)
        m_moveStart = rect;
    const QRectF moved(m_moveStart->x() + translation.x(), m_moveStart->y() + translation.y(),
                       m_moveStart->width(), m_moveStart->height());
    if (moved.topLeft() != rect.topLeft())
        m_sessionDidMutate = true;
    rect = moved;
    if (onLiveMove)
        onLiveMove(moved);
}

void ButtonResizeInteractionOverlay::bodyDragEnded(QRectF& rect, const QPointF& translation,
                                                   bool commandHeld)
{
    Q_UNUSED(rect);
    const double distance = std::hypot(translation.x(), translation.y());
    if (distance >= dragThreshold) {
        endSession();
        m_moveStart.reset();
        m_resizeStart.reset();
        return;
    }
    // A click, also after a drag that came back within the threshold: no frame is committed.
    if (onBodyTap)
        onBodyTap(commandHeld);
    if (onSessionEnded)
        onSessionEnded(false);
    m_moveStart.reset();
    m_resizeStart.reset();
    m_sessionActive = false;
    m_sessionDidMutate = false;
}

void ButtonResizeInteractionOverlay::knobDragChanged(QRectF& rect, CanvasResizeAnchor anchor,
                                                     const QPointF& translation)
{
    using A = CanvasResizeAnchor;
    beginSession();
    if (!m_resizeStart)
        m_resizeStart = rect;
    const double x0 = m_resizeStart->x();
    const double y0 = m_resizeStart->y();
    const double w0 = m_resizeStart->width();
    const double h0 = m_resizeStart->height();
    const double dx = translation.x();
    const double dy = translation.y();
    double x = x0;
    double y = y0;
    double w = w0;
    double h = h0;
    const bool movesLeft = anchor == A::topLeft || anchor == A::bottomLeft || anchor == A::left;
    const bool movesRight = anchor == A::topRight || anchor == A::bottomRight || anchor == A::right;
    const bool movesTop = anchor == A::topLeft || anchor == A::top || anchor == A::topRight;
    const bool movesBottom =
        anchor == A::bottomLeft || anchor == A::bottom || anchor == A::bottomRight;
    if (movesLeft) {
        x = x0 + dx;
        w = w0 - dx;
    } else if (movesRight) {
        w = w0 + dx;
    }
    if (movesTop) {
        y = y0 + dy;
        h = h0 - dy;
    } else if (movesBottom) {
        h = h0 + dy;
    }
    // The edge opposite the dragged one stays where it was.
    if (w < minW) {
        if (movesLeft)
            x -= minW - w;
        w = minW;
    }
    if (h < minH) {
        if (movesTop)
            y -= minH - h;
        h = minH;
    }
    const QRectF resized(x, y, w, h);
    if (resized != rect)
        m_sessionDidMutate = true;
    rect = resized;
}

void ButtonResizeInteractionOverlay::knobDragEnded()
{
    m_resizeStart.reset();
    endSession();
}

DraggableResizableView::DraggableResizableView()
{
    m_overlay.onSessionBegan = [this] {
        if (m_isActiveManipulation)
            return;
        m_isActiveManipulation = true;
        if (onManipulationBegan)
            onManipulationBegan();
    };
    m_overlay.onSessionEnded = [this](bool changed) {
        if (changed && onCommitFrame)
            onCommitFrame(m_rect);
        m_isActiveManipulation = false;
        if (onManipulationEnded)
            onManipulationEnded();
    };
    m_overlay.onBodyTap = [this](bool commandHeld) {
        if (onChromeBodyTap)
            onChromeBodyTap(commandHeld);
    };
    m_overlay.onLiveMove = [this](const QRectF& frame) {
        if (onLiveMove)
            onLiveMove(frame);
    };
}

void DraggableResizableView::setMinimumSize(double minW, double minH)
{
    m_overlay.minW = minW;
    m_overlay.minH = minH;
}

void DraggableResizableView::setInitialRect(const QRectF& initialRect)
{
    if (!m_shown) {
        m_shown = true;
        m_initialRect = initialRect;
        m_rect = initialRect;
        return;
    }
    if (initialRect == m_initialRect)
        return; // only a change of the model's frame moves the drawn one
    m_initialRect = initialRect;
    const bool roughlyEqual = std::abs(m_rect.x() - initialRect.x()) < 0.5 &&
                              std::abs(m_rect.y() - initialRect.y()) < 0.5 &&
                              std::abs(m_rect.width() - initialRect.width()) < 0.5 &&
                              std::abs(m_rect.height() - initialRect.height()) < 0.5;
    if (syncFrameFromModel && !m_isActiveManipulation && !roughlyEqual)
        m_rect = initialRect;
}

void DraggableResizableView::bodyDragChanged(const QPointF& translation)
{
    m_overlay.bodyDragChanged(m_rect, translation);
}

void DraggableResizableView::bodyDragEnded(const QPointF& translation, bool commandHeld)
{
    m_overlay.bodyDragEnded(m_rect, translation, commandHeld);
}

void DraggableResizableView::knobDragChanged(CanvasResizeAnchor anchor, const QPointF& translation)
{
    m_overlay.knobDragChanged(m_rect, anchor, translation);
}

void DraggableResizableView::knobDragEnded()
{
    m_overlay.knobDragEnded();
}

void DraggableResizableView::showModelFrame()
{
    if (!m_isActiveManipulation)
        m_rect = m_initialRect;
}

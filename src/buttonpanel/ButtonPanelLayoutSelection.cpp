#include "buttonpanel/ButtonPanelLayoutModel.h"

#include <cmath>

void ButtonPanelLayoutModel::selectButton(const QUuid& id, bool extend)
{
    if (!extend) {
        if (m_selectedButtonIds.size() == 1 && m_selectedButtonIds.contains(id) &&
            m_primarySelectedButtonId == id) {
            // A second click on the lone selected button deselects it.
            m_selectedButtonIds.clear();
            m_primarySelectedButtonId = std::nullopt;
            emit selectionChanged();
            return;
        }
        m_selectedButtonIds = {id};
        m_primarySelectedButtonId = id;
        emit selectionChanged();
        requestCanvasFocus();
        return;
    }
    if (!m_selectedButtonIds.contains(id)) {
        m_selectedButtonIds.insert(id);
        m_primarySelectedButtonId = id;
    } else {
        m_selectedButtonIds.remove(id);
        if (m_primarySelectedButtonId == id) {
            m_primarySelectedButtonId = m_selectedButtonIds.isEmpty()
                                            ? std::nullopt
                                            : std::optional(*m_selectedButtonIds.cbegin());
        }
    }
    emit selectionChanged();
    if (!m_selectedButtonIds.isEmpty())
        requestCanvasFocus();
}

void ButtonPanelLayoutModel::selectAll()
{
    if (!m_editingMode || !m_allowsLayoutEditing || m_buttons.isEmpty())
        return;
    QSet<QUuid> ids;
    for (const ButtonDefinition& button : m_buttons)
        ids.insert(button.id);
    m_selectedButtonIds = ids;
    m_primarySelectedButtonId = m_buttons.first().id;
    emit selectionChanged();
    requestCanvasFocus();
}

void ButtonPanelLayoutModel::beginMarquee(const QPointF& start, const QPointF& current,
                                          bool commandHeld)
{
    if (!m_marqueeDragStart)
        setMarquee(start, current, commandHeld);
    else
        setMarquee(m_marqueeDragStart, current, m_marqueeCommandExtend);
}

void ButtonPanelLayoutModel::updateMarqueeSelection()
{
    const auto start = m_marqueeDragStart;
    const auto current = m_marqueeDragCurrent;
    const bool extend = m_marqueeCommandExtend;
    setMarquee(std::nullopt, std::nullopt, false);
    if (!start || !current)
        return;
    QRectF rect(std::min(start->x(), current->x()), std::min(start->y(), current->y()),
                std::abs(start->x() - current->x()), std::abs(start->y() - current->y()));
    if (rect.width() < 4 && rect.height() < 4) {
        // A click on the empty canvas.
        if (!extend) {
            m_selectedButtonIds.clear();
            m_primarySelectedButtonId = std::nullopt;
            emit selectionChanged();
        }
        return;
    }
    if (m_viewerOverlayScalesWithHostSize && m_canvasSize.width() > 32 &&
        m_canvasSize.height() > 32) {
        const ButtonPanelDisplayTransform t = overlayDisplayTransform(m_canvasSize);
        if (t.scale > 0.001) {
            rect = QRectF((rect.x() - t.offsetX) / t.scale, (rect.y() - t.offsetY) / t.scale,
                          rect.width() / t.scale, rect.height() / t.scale);
        }
    }
    QList<QUuid> hits;
    for (const ButtonDefinition& button : m_buttons) {
        const CGRectCodable& f = button.frame;
        // Open intersection, as rectangles of the other platform intersect.
        const bool intersects = f.originX < rect.right() && rect.left() < f.originX + f.width &&
                                f.originY < rect.bottom() && rect.top() < f.originY + f.height &&
                                f.width > 0 && f.height > 0;
        if (intersects)
            hits.append(button.id);
    }
    if (!extend) {
        m_selectedButtonIds = QSet<QUuid>(hits.begin(), hits.end());
        m_primarySelectedButtonId = hits.isEmpty() ? std::nullopt : std::optional(hits.first());
    } else {
        for (const QUuid& id : hits)
            m_selectedButtonIds.insert(id);
        if (!hits.isEmpty())
            m_primarySelectedButtonId = hits.last();
    }
    emit selectionChanged();
    if (!m_selectedButtonIds.isEmpty())
        requestCanvasFocus();
}

std::optional<QRectF> ButtonPanelLayoutModel::marqueeRect() const
{
    if (!m_marqueeDragStart || !m_marqueeDragCurrent)
        return std::nullopt;
    const QPointF a = *m_marqueeDragStart;
    const QPointF b = *m_marqueeDragCurrent;
    return QRectF(std::min(a.x(), b.x()), std::min(a.y(), b.y()),
                  std::max(std::abs(a.x() - b.x()), 1.0), std::max(std::abs(a.y() - b.y()), 1.0));
}

bool ButtonPanelLayoutModel::handleCanvasKeyPress(int key, Qt::KeyboardModifiers modifiers)
{
    if (!m_editingMode || m_selectedButtonIds.isEmpty())
        return false;
    const double step = modifiers.testFlag(Qt::ShiftModifier) ? 8.0 : 1.0;
    switch (key) {
    case Qt::Key_Left:
        nudgeSelection(-step, 0);
        return true;
    case Qt::Key_Right:
        nudgeSelection(step, 0);
        return true;
    case Qt::Key_Up:
        nudgeSelection(0, -step);
        return true;
    case Qt::Key_Down:
        nudgeSelection(0, step);
        return true;
    default:
        return false;
    }
}

void ButtonPanelLayoutModel::nudgeSelection(double dx, double dy)
{
    if (!m_editingMode || m_selectedButtonIds.isEmpty() || (dx == 0 && dy == 0))
        return;
    setActiveAlignmentGuides({});
    for (ButtonDefinition& button : m_buttons) {
        if (m_selectedButtonIds.contains(button.id)) {
            button.frame.originX += dx;
            button.frame.originY += dy;
        }
    }
    republishButtons();
    saveCurrentLayout();
}

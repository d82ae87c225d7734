#include "production/tables/DeselectableTableView.h"

#include "ui/KeyEventInfo.h"
#include "ui/UiStyle.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDragMoveEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QPainter>
#include <QScopedValueRollback>

namespace {

// The typed characters, lower-cased and composed, so that "n" with a combining tilde is "ñ";
// the key's own characters stand in when the event carries no text.
bool isEnyeKey(const QKeyEvent& event, const KeyEventInfo& info)
{
    const QString typed =
        event.text().isEmpty() ? info.charactersIgnoringModifiers : event.text();
    return typed.toLower().normalized(QString::NormalizationForm_C) == QStringLiteral("ñ");
}

} // namespace

DeselectableTableView::DeselectableTableView(QWidget* parent) : QTableView(parent)
{
    setFocusPolicy(Qt::StrongFocus);
}

bool DeselectableTableView::isFirstResponder() const
{
    return window() && window()->focusWidget() == this;
}

QList<int> DeselectableTableView::selectedRowNumbers() const
{
    QList<int> rows;
    for (const QModelIndex& index : selectionModel()->selectedRows())
        rows.append(index.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

int DeselectableTableView::lastSelectedRow() const
{
    const QModelIndex current = selectionModel()->currentIndex();
    if (current.isValid() && selectionModel()->isRowSelected(current.row(), {}))
        return current.row();
    const QList<int> rows = selectedRowNumbers();
    return rows.isEmpty() ? -1 : rows.last();
}

int DeselectableTableView::gapAt(const QPoint& position) const
{
    const int rows = model() ? model()->rowCount() : 0;
    const int row = rowAt(position.y());
    if (row < 0)
        return position.y() < 0 ? 0 : rows;
    const int top = rowViewportPosition(row);
    return position.y() - top > rowHeight(row) * 3 / 4 ? row + 1 : row;
}

void DeselectableTableView::keyPressEvent(QKeyEvent* event)
{
    const QScopedValueRollback hand(m_pressInHand, ++m_pressCount);
    const KeyEventInfo info = keyEventInfo(*event);
    const auto run = [event](const std::function<void()>& callback) {
        if (callback)
            callback();
        event->accept();
    };
    if (isKey(info, PlatformKeyCode::escape))
        return run(onDeselectKey);
    if (isKey(info, PlatformKeyCode::deleteKey) || isKey(info, PlatformKeyCode::forwardDelete))
        return run(onDeleteKey);
    if (info.command && info.charactersIgnoringModifiers == QLatin1String("d"))
        return run(onDuplicateKey);
    if (!info.control && !info.option && !info.command && isEnyeKey(*event, info))
        return run(onRenameKey);
    if (isKey(info, PlatformKeyCode::g))
        return run(onPreviousKey);
    if (isKey(info, PlatformKeyCode::h))
        return run(onNextKey);
    QTableView::keyPressEvent(event);
}

void DeselectableTableView::mousePressEvent(QMouseEvent* event)
{
    const QScopedValueRollback hand(m_pressInHand, ++m_pressCount);
    if (window())
        setFocus(Qt::MouseFocusReason);
    m_pressPosition = event->position().toPoint();
    m_movedSincePress = false;
    if (onMousePress && onMousePress(event)) {
        event->accept();
        return;
    }
    QTableView::mousePressEvent(event);
}

void DeselectableTableView::mouseMoveEvent(QMouseEvent* event)
{
    if ((event->position().toPoint() - m_pressPosition).manhattanLength() >=
        QApplication::startDragDistance())
        m_movedSincePress = true;
    QTableView::mouseMoveEvent(event);
}

void DeselectableTableView::mouseReleaseEvent(QMouseEvent* event)
{
    const QScopedValueRollback hand(m_pressInHand, m_pressCount);
    QTableView::mouseReleaseEvent(event);
    if (onMouseRelease)
        onMouseRelease(event, m_movedSincePress);
}

void DeselectableTableView::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QScopedValueRollback hand(m_pressInHand, m_pressCount);
    if (onMouseDoubleClick && onMouseDoubleClick(event)) {
        event->accept();
        return;
    }
    QTableView::mouseDoubleClickEvent(event);
}

void DeselectableTableView::contextMenuEvent(QContextMenuEvent* event)
{
    if (!onContextMenu)
        return QTableView::contextMenuEvent(event);
    // A click's menu event reaches the view through its viewport, in the viewport's
    // coordinates; only the keyboard's comes to the view itself.
    const QPoint position = event->reason() == QContextMenuEvent::Mouse
                                ? event->pos()
                                : viewport()->mapFrom(this, event->pos());
    onContextMenu(position, event->globalPos());
    event->accept();
}

void DeselectableTableView::startDrag(Qt::DropActions supportedActions)
{
    if (onStartDrag)
        onStartDrag();
    else
        QTableView::startDrag(supportedActions);
}

void DeselectableTableView::setDropHover(const DropHover& hover)
{
    m_dropHover = hover;
    viewport()->update();
}

void DeselectableTableView::dragEnterEvent(QDragEnterEvent* event)
{
    dragMoveEvent(event);
}

void DeselectableTableView::dragMoveEvent(QDragMoveEvent* event)
{
    const DropHover hover =
        onDragHover ? onDragHover(event->mimeData(), event->position().toPoint()) : DropHover{};
    setDropHover(hover);
    if (hover.action == Qt::IgnoreAction) {
        event->ignore();
        return;
    }
    event->setDropAction(hover.action);
    event->accept();
}

void DeselectableTableView::dragLeaveEvent(QDragLeaveEvent* event)
{
    setDropHover({});
    event->accept();
}

void DeselectableTableView::dropEvent(QDropEvent* event)
{
    const DropHover hover =
        onDragHover ? onDragHover(event->mimeData(), event->position().toPoint()) : DropHover{};
    setDropHover({});
    if (hover.action == Qt::IgnoreAction || !onDrop ||
        !onDrop(event->mimeData(), event->position().toPoint())) {
        event->ignore();
        return;
    }
    event->setDropAction(hover.action);
    event->accept();
}

void DeselectableTableView::paintEvent(QPaintEvent* event)
{
    QTableView::paintEvent(event);
    if (m_dropHover.action == Qt::IgnoreAction || m_dropHover.row < 0)
        return;
    QPainter painter(viewport());
    const QColor accent = uiColor(UiColor::accent, palette());
    const int rows = model() ? model()->rowCount() : 0;
    if (m_dropHover.onRow && m_dropHover.row < rows) {
        const QRect rect(0, rowViewportPosition(m_dropHover.row), viewport()->width(),
                         rowHeight(m_dropHover.row));
        painter.setPen(QPen(accent, 2));
        painter.drawRect(rect.adjusted(1, 1, -1, -1));
        return;
    }
    int y = 0;
    if (rows > 0)
        y = m_dropHover.row < rows ? rowViewportPosition(m_dropHover.row)
                                   : rowViewportPosition(rows - 1) + rowHeight(rows - 1);
    painter.fillRect(QRect(0, std::max(0, y - 1), viewport()->width(), 2), accent);
}

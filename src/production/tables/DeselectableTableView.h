#pragma once

#include <QTableView>

#include <functional>

class QMimeData;

// The table of both production tables. A click gives it the keyboard focus; six keys go to six
// callbacks (an absent callback swallows its key); mouse, menu and drag events go to the
// coordinator's hooks first. Drops are drawn as a line in the gap they fall into.
class DeselectableTableView : public QTableView {
    Q_OBJECT
public:
    explicit DeselectableTableView(QWidget* parent = nullptr);

    std::function<void()> onDeselectKey;
    std::function<void()> onDeleteKey;
    std::function<void()> onRenameKey;
    std::function<void()> onDuplicateKey;
    std::function<void()> onPreviousKey;
    std::function<void()> onNextKey;

    // Hooks of the coordinator; a hook that answers true took the event.
    std::function<bool(QMouseEvent*)> onMousePress;
    std::function<void(QMouseEvent*, bool moved)> onMouseRelease;
    std::function<bool(QMouseEvent*)> onMouseDoubleClick;
    std::function<void(const QPoint& position, const QPoint& globalPosition)> onContextMenu;
    std::function<void()> onStartDrag;
    // The drop a drag over the position would make: whether it is taken and where its line goes
    // (a gap, or a row to highlight when `onRow`).
    struct DropHover {
        Qt::DropAction action = Qt::IgnoreAction;
        int row = -1;
        bool onRow = false;
    };
    std::function<DropHover(const QMimeData*, const QPoint&)> onDragHover;
    std::function<bool(const QMimeData*, const QPoint&)> onDrop;

    // The gap (0...rows) a point falls into: the nearer edge of the row under it.
    int gapAt(const QPoint& position) const;
    // Whether the table holds the keyboard focus of its window.
    bool isFirstResponder() const;
    // The selected rows, ascending, and the one selected last (-1 for none).
    QList<int> selectedRowNumbers() const;
    int lastSelectedRow() const;
    // The coach's press the table is handling, numbered from 1: each press of a mouse button or
    // of a key is a new one; the release that ends a press, and the second press of a double
    // click, go with the press before them. 0 while the table handles no press.
    quint64 pressInHand() const { return m_pressInHand; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void setDropHover(const DropHover& hover);

    QPoint m_pressPosition;
    bool m_movedSincePress = false;
    quint64 m_pressCount = 0;
    quint64 m_pressInHand = 0;
    DropHover m_dropHover;
};

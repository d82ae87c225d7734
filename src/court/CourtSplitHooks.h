#pragma once

#include <QWidget>

class QSplitter;

// The nearest splitter above `widget` (its parent first) whose panes are laid out along
// `orientation`: Qt::Horizontal for panes side by side, Qt::Vertical for panes stacked top to
// bottom. Splitters of the other orientation are passed over. Null when there is none.
QSplitter* enclosingSplitter(const QWidget* widget, Qt::Orientation orientation);

// Makes the first pane of the enclosing splitter keep its size and the second absorb resizes
// (stretch 0 and 1); further panes keep theirs. Does nothing without such a splitter or with a
// single pane.
void applySplitHoldingPriorities(const QWidget* widget, Qt::Orientation orientation);

// An invisible 1 × 1 widget that a court panel puts in one pane of its split layout. After it is
// placed or shown, and whenever `update` is called, it applies the holding priorities on a
// later turn of the event loop. The side-by-side hook keeps the chart column's width while the
// video sidebar absorbs the change; the stacked one keeps the top pane's height.
class CourtVideoHorizontalSplitHoldingPriorityHook : public QWidget {
    Q_OBJECT
public:
    static CourtVideoHorizontalSplitHoldingPriorityHook* sideBySide(QWidget* parent);
    static CourtVideoHorizontalSplitHoldingPriorityHook* stacked(QWidget* parent);

    CourtVideoHorizontalSplitHoldingPriorityHook(Qt::Orientation orientation, QWidget* parent);

    // The stacked lookup shared with the diagram workspace.
    static QSplitter* enclosingHorizontalSplitView(const QWidget* widget);

    Qt::Orientation orientation() const { return m_orientation; }
    void scheduleApply();

protected:
    bool event(QEvent* event) override;

private:
    Qt::Orientation m_orientation;
};

#pragma once

#include <QAbstractItemView>

// Lists, tables and trees with widgets in their cells (setIndexWidget, setItemWidget) keep the
// keyboard focus on the view while the arrow keys walk its rows. Qt hands it to a cell's widget
// in two ways:
// - the current index moving onto a cell whose widget takes the focus, the view's edit() gives
//   that widget the focus, as it does a persistent editor's;
// - a button with the focus takes the arrow keys itself: one laid straight in the viewport moves
//   the focus to the nearest other button there, any other moves it along the focus chain, to
//   other rows' buttons and out of the view.
// A cell's widget is still reached by the mouse and by Tab as before.

// For the view's edit() override: true when `trigger` is the current index moving onto a cell
// that holds a widget, which then must not take the focus.
bool cellWidgetStaysUnfocused(const QAbstractItemView& view, const QModelIndex& index,
                              QAbstractItemView::EditTrigger trigger);

// From now on an arrow key pressed on a button in one of the view's cells goes to the view: the
// focus returns to the view on that cell, and the key moves the current row from there. A tree
// that selects whole rows keeps its current cell in its first column, where a row says what it
// is: a key from a button in another column, or a click there, walks the rows by their names
// (call it once the tree has its model: the tree's selection model is replaced).
void handCellArrowKeysToView(QAbstractItemView& view);

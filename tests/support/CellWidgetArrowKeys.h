#pragma once

#include <functional>

class QAbstractItemView;

// A user's keys on a list, table or tree with widgets in its cells: each key is pressed on the
// widget that has the keyboard focus, as the window system delivers it.
namespace CellWidgetArrowKeys {

// The test every such view passes, given the focus by Tab unless it has it. Fails the running
// test with one line per fault (`Down from row 2: the focus is on QToolButton organizeAddHere`).
// - Down from its current row to its last, then Up to its first: after each key the focus is
//   still on the view and the current row is the next one (a tree's rows, sections and what they
//   hold, in order); where the view is read as a table, as a screen reader reads the outline, its
//   focused cell is in that row too, and is the row's first where the view selects whole rows;
//   where it is read as a list of its rows, the event of the focus that Qt sends for the row
//   names that row, the list's focused one, by a name, and nothing is written.
// - Each of the `buttons` enabled buttons in its cells, reached by Tab from the view, and each
//   arrow key pressed on it: the focus comes back to the view, on the cell the same key reaches
//   from the button's cell with the focus on the view.
void expectArrowKeysStayOnView(QAbstractItemView& view, int buttons);

// A view of a screen with buttons in its cells, opened as a coach opens it (null when it did not
// open), and how many of them are enabled.
struct ViewOfButtons {
    const char* name;
    std::function<QAbstractItemView*()> open;
    int buttons = 0;
};
// Opens each view in turn and expects the above of it; `close` takes its screen down after it.
void expectArrowKeysStayOnEachView(const std::initializer_list<ViewOfButtons>& views,
                                   const std::function<void()>& close);

} // namespace CellWidgetArrowKeys

#pragma once

// Lists, tables and trees as assistive technology reads them: Qt's own accessible of each view
// (its name, role, cells, headers, selection, focus and events), with four differences.
// - Asked for the cell at a row and column it does not have (a row past the last, read before a
//   row went, or the first cell of an empty view), Qt 6.4's view answers none, and its AT-SPI
//   adaptor reads the cell it was not given: the program crashes. Here the view answers a cell
//   that is no cell: not valid, in no row or column, of no extent, not selected, with no
//   headers, and no child of the view.
// - Asked where among its children a widget of the view is (its viewport, a scroll bar's holder:
//   a screen reader asks it of each ancestor of what it reads, a cell's button or a scroll bar),
//   Qt's view writes a warning on the terminal each time; here it is none of them, silently.
// - A combo box's list, read when it opens, has the name given to its combo box (which reads as
//   the entry it shows) unless it was given one of its own; Qt's list has none.
// - Only the view that has the keyboard focus has a focused cell, its current one, and a view
//   that is not shown (on a stacked widget's hidden page) has no cell showing. Qt's current cell
//   says it is focused and showing in any view, and a screen reader looking for the focus when
//   its window came back read a table that was not on screen.
// A cell is read through its table and does not list the Table interface; asked through it all
// the same, Qt's adaptor, seeing a cell, reads the table interface the cell has not and crashes,
// which only Qt can mend. Installed once, after the application object exists: factories
// installed later are asked first.
void installItemViewAccessibility();

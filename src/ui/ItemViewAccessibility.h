#pragma once

// Lists, tables and trees as assistive technology reads them: Qt's own accessible of each view
// (its name, role, cells, headers, selection, focus and events), with one difference. Asked for
// the cell at a row and column it does not have (a row past the last, read before a row went, or
// the first cell of an empty view), Qt 6.4's view answers none, and its AT-SPI adaptor reads the
// cell it was not given: the program crashes. Here the view answers a cell that is no cell: not
// valid, in no row or column, of no extent, not selected, with no headers, and no child of the
// view. A cell is read through its table and does not list the Table interface; asked through it
// all the same, Qt's adaptor, seeing a cell, reads the table interface the cell has not and
// crashes, which only Qt can mend. Installed once, after the application object exists: factories
// installed later are asked first.
void installItemViewAccessibility();

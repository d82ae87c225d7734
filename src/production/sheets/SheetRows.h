#pragma once

#include <QString>

class QLabel;
class QScrollArea;
class QVBoxLayout;
class QWidget;

// Pieces the production sheets share.

// A vertical scroll area at most `maximumHeight` tall, its scroll bar always shown, holding a
// column of rows 8 apart; `rows` receives the column's layout.
QScrollArea* makeSheetRowsArea(int maximumHeight, QVBoxLayout*& rows, QWidget* parent);
// Removes and deletes every row of the column.
void clearSheetRows(QVBoxLayout* rows);
// Fits the area's height to its rows, up to its maximum.
void fitSheetRowsArea(QScrollArea* area);
// The area takes the height its sheet has to spare instead of leaving it empty around the rows:
// the fitted height becomes its least, not its only one.
void letSheetRowsAreaTakeTheRoom(QScrollArea* area);
// A line of secondary text in the subheadline font (texts that are keys are looked up).
QLabel* makeSheetNote(const QString& text, QWidget* parent);
// The "N clips" of a row's subtitle.
QString clipsCountText(qsizetype count);

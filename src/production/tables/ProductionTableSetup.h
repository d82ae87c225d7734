#pragma once

#include "production/tables/ProductionTablePalette.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

class DeselectableTableView;
class QAction;
class QHeaderView;
class QMenu;
class QObject;
class UserDefaults;

// The look and the shared pieces of both production tables.

// A column's first width and the narrowest the coach may make it.
struct ColumnSize {
    int width;
    int minimumWidth;
};

// Rows of 24 pixels selected whole, several at once, no editing, no grid of the view's own
// (cells draw their separators), no row header, the control background behind the rows.
void configureProductionTable(DeselectableTableView* table);
// A header 26 pixels high in 11-pixel semibold secondary text, movable and clickable columns and
// no sort indicator until a click.
void configureProductionHeader(QHeaderView* header);

// A menu item titled with a key's text that keeps the key as its data.
QAction* addKeyedAction(QMenu* menu, const QString& key);
// The row-colour submenu (the palette's six colours) and the item that clears the colour.
void addRowColorActions(QMenu* menu, QObject* context,
                        const std::function<void(const std::optional<QString>& hex)>& onChoose,
                        QMenu** colorMenu, QAction** colorMenuAction, QAction** clearAction);

// Header state kept in the user defaults under `key`: restored now (false without a readable
// one), stored after every move, resize and sort; no column narrower than its minimum.
// A resize `resizedByTheTable` answers true for (the table fitting its columns to its width) is
// not stored.
bool restoreHeaderState(QHeaderView* header, UserDefaults& defaults, const QString& key);
void keepHeaderState(QHeaderView* header, QObject* context, UserDefaults& defaults,
                     const QString& key, const QList<int>& minimumWidths,
                     const std::function<void()>& afterMove = {},
                     const std::function<bool()>& resizedByTheTable = {});
void saveHeaderState(QHeaderView* header, UserDefaults& defaults, const QString& key);

// The widths of columns shown in `room` pixels. Where they are wider together, the columns that
// give way shrink towards their minimums, those of `givingWay` 1 first, then those of 2 (each by
// its share of what the columns of its turn have above their minimums), until the columns fit
// or all are at their minimums; columns of 0 keep their widths.
QList<int> columnWidthsWithin(const QList<int>& widths, const QList<int>& minimumWidths,
                              const QList<int>& givingWay, int room);

// A header click's direction: ascending on another column, the other way on the same.
Qt::SortOrder toggledSortOrder(int currentSection, Qt::SortOrder currentOrder, int clickedSection);

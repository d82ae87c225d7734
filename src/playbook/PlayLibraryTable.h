#pragma once

#include "diagram/mode/PlayDiagramLibrarySidebar.h"
#include "model/Json.h"
#include "model/Play.h"

#include <QByteArray>
#include <QCollator>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

// The rules of the play library table that do not need a widget: column customisation, filter
// order, sorting, selection and the targets of the row menu.

// Order, visibility and width of the table's columns as the user left them. Stored under
// kPlayLibraryColumnCustomizationKey as {"columns":[{"identifier","visible","width"}]}, in
// display order.
struct PlayLibraryColumnCustomization {
    struct Column {
        QString identifier;
        bool visible = true;
        std::optional<int> width;

        bool operator==(const Column&) const = default;
    };
    QList<Column> columns;

    bool isHidden(const QString& identifier) const;
    QByteArray encode() const;
    // None for bytes not in the stored form (another program's state, damaged text).
    static std::optional<PlayLibraryColumnCustomization> decode(const QByteArray& bytes);

    bool operator==(const PlayLibraryColumnCustomization&) const = default;
};

// The column identifiers found in a parsed customisation; none when it holds none.
std::optional<QStringList> findPlayLibraryColumnIdentifiers(const Json& value);
// The filter order the customisation gives: its visible known columns in order, then the
// visible ones it does not name; the default order when that leaves nothing.
QList<PlayLibraryTableColumnKind>
playLibraryFilterOrderFromCustomization(const std::optional<PlayLibraryColumnCustomization>& customization);
// The stored filter order: each exact raw value between commas, repeats kept; none when empty.
std::optional<QList<PlayLibraryTableColumnKind>>
playLibraryStoredFilterColumnOrder(const std::optional<QString>& stored);
// The order the filter bar shows: the customisation's, unless that is the default order and a
// different order was stored.
QList<PlayLibraryTableColumnKind>
playLibraryAppliedFilterOrder(const std::optional<PlayLibraryColumnCustomization>& customization,
                              const std::optional<QString>& stored);
QString playLibraryFilterOrderText(const QList<PlayLibraryTableColumnKind>& order);

// One comparator of the table's sort order.
struct PlayLibrarySortKey {
    PlayLibraryTableColumnKind column = PlayLibraryTableColumnKind::playName;
    Qt::SortOrder order = Qt::AscendingOrder;

    bool operator==(const PlayLibrarySortKey&) const = default;
};

// The collation keys of the texts a table sorts, kept between sorts: a keystroke in a filter
// sorts the same texts again.
class PlayLibraryCollationKeys {
public:
    PlayLibraryCollationKeys();
    QCollatorSortKey of(const QString& text);

private:
    void useCurrentLanguage();

    QString m_language;
    std::unique_ptr<QCollator> m_collator;
    QHash<QString, QCollatorSortKey> m_keys;
};

// Stable: the first key decides, the others break its ties, and rows equal under all of them
// keep the given order. Texts compare as file names do (letter case ignored, digits by value).
QList<PlayLibraryEntry> sortPlayLibraryEntries(const QList<PlayLibraryEntry>& entries,
                                               const QList<PlayLibrarySortKey>& sortOrder,
                                               PlayLibraryCollationKeys* keys = nullptr);
// A click on a column's header: that column's key first, reversed when it already was first.
QList<PlayLibrarySortKey> playLibrarySortOrderAfterClick(const QList<PlayLibrarySortKey>& sortOrder,
                                                         PlayLibraryTableColumnKind column);

// The table selection once the play being edited changed to `selectedEntryId`.
QSet<QString> playLibrarySyncedSelection(const QSet<QString>& selection,
                                         const std::optional<QString>& selectedEntryId);
// The entry to hand to onSelect after the selection became `selection`; none when the edited
// play stays.
std::optional<PlayLibraryEntry>
playLibrarySelectionCandidate(const QSet<QString>& selection,
                              const std::optional<QString>& selectedEntryId,
                              const QList<PlayLibraryEntry>& displayedRows,
                              const QList<PlayLibraryEntry>& allEntries);
// The displayed rows whose identity is selected, in display order.
QList<PlayLibraryEntry> playLibrarySelectedEntries(const QList<PlayLibraryEntry>& displayedRows,
                                                   const QSet<QString>& selection);
// What the row menu of `row` acts on: the selected rows when `row` is one of two or more
// selected, else `row` alone.
QList<PlayLibraryEntry> playLibraryContextMenuTargets(const PlayLibraryEntry& row,
                                                      const QSet<QString>& selection,
                                                      const QList<PlayLibraryEntry>& selectedEntries);

#pragma once

#include "model/Mark.h"
#include "model/ProductionItem.h"
#include "production/tables/ProductionTableColors.h"
#include "production/tables/ProductionTableOrderings.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

// What the cells of the clips table show, as pure functions of an item, its mark and the
// lookups the table was given.

enum class ProductionItemsColumn {
    check,
    orden,
    diagrama,
    categoria,
    descriptores,
    notas,
    video,
    start,
    end,
};
inline constexpr int kProductionItemsColumnCount = 9;

// "check", "orden", ...: the identifiers the header state and the sort keys use.
QString productionItemsColumnIdentifier(ProductionItemsColumn column);
std::optional<ProductionItemsColumn> productionItemsColumnFromIdentifier(const QString& identifier);
// The title key ("production.orden"), empty for "check".
QString productionItemsColumnTitleKey(ProductionItemsColumn column);

// The lookups behind the cells, with the indexes made once per change.
struct ProductionItemsTableLookups {
    MarkLookup markLookup;
    QList<Category> categories;
    QList<Descriptor> descriptors;
    QList<Media> mediaItems;
    // The name of the play a diagram slide shows, when it has one.
    std::function<std::optional<QString>(const ProductionItem&)> diagramTitle;
    // The localised "production.sin.categoria", read once per update.
    QString noCategoryText;

    void rebuildIndexes();
    std::optional<Mark> markOf(const ProductionItem& item) const;

    QHash<QUuid, QString> descriptorNameById;
    QHash<QUuid, QString> videoFilenameByMediaId;
};

QString clipDisplayTitle(const ProductionItem& item, const std::optional<Mark>& mark,
                         const ProductionItemsTableLookups& lookups);
QString categoryCellText(const ProductionItem& item, const std::optional<Mark>& mark,
                         const ProductionItemsTableLookups& lookups);
QString descriptorsCellText(const ProductionItem& item, const std::optional<Mark>& mark,
                            const ProductionItemsTableLookups& lookups);
QString noteCellText(const ProductionItem& item, const std::optional<Mark>& mark);
QString videoCellText(const ProductionItem& item, const std::optional<Mark>& mark,
                      const ProductionItemsTableLookups& lookups);
QString startCellText(const ProductionItem& item, const std::optional<Mark>& mark);
QString endCellText(const ProductionItem& item, const std::optional<Mark>& mark);

// "%02d:%02d" of whole minutes (not wrapping at 60) and seconds; negative times show 00:00.
QString minutesSecondsText(qint64 milliseconds);
// A slide's length: "3,0 s", always with a comma, clamped to 1...30 s (3 s when unset).
QString slideDurationText(const ProductionItem& item);
// "text.rectangle", "photo", "play.rectangle" or "sportscourt.fill".
QString staticItemSymbolName(const ProductionItem& item);
// "✓" when every row is checked, "" when none is, "−" otherwise.
QString checkHeaderTitle(const QList<ProductionItem>& items, const QSet<QUuid>& checked);

// The background of every cell of a row: stripe, row colour, checked tint, the grey of a row
// hidden in the projection, then the selection.
QColor itemRowBackgroundColor(int row, const ProductionItem& item, bool selected, bool checked,
                              bool projectionMode, const ProductionTablePalette& palette);

#include "production/tables/ProductionItemsTableCells.h"

#include "export/ProductionItemEffectiveRange.h"
#include "export/ProductionItemTitles.h"
#include "platform/Localization.h"
#include "storage/StorageFiles.h"

#include <algorithm>

namespace {

const QString kMissing = QStringLiteral("—");

struct ColumnInfo {
    ProductionItemsColumn column;
    const char* identifier;
    const char* titleKey;
};

const ColumnInfo kColumns[] = {
    {ProductionItemsColumn::check, "check", ""},
    {ProductionItemsColumn::orden, "orden", "production.orden"},
    {ProductionItemsColumn::diagrama, "diagrama", "production.diagrama.corto"},
    {ProductionItemsColumn::categoria, "categoria", "production.categoria"},
    {ProductionItemsColumn::descriptores, "descriptores", "production.descriptores"},
    {ProductionItemsColumn::notas, "notas", "production.notas"},
    {ProductionItemsColumn::video, "video", "production.video"},
    {ProductionItemsColumn::start, "start", "production.start"},
    {ProductionItemsColumn::end, "end", "production.end"},
};

} // namespace

QString productionItemsColumnIdentifier(ProductionItemsColumn column)
{
    return QString::fromLatin1(kColumns[int(column)].identifier);
}

std::optional<ProductionItemsColumn> productionItemsColumnFromIdentifier(const QString& identifier)
{
    for (const ColumnInfo& info : kColumns) {
        if (identifier == QLatin1String(info.identifier))
            return info.column;
    }
    return std::nullopt;
}

QString productionItemsColumnTitleKey(ProductionItemsColumn column)
{
    return QString::fromLatin1(kColumns[int(column)].titleKey);
}

void ProductionItemsTableLookups::rebuildIndexes()
{
    descriptorNameById.clear();
    for (const Descriptor& descriptor : descriptors) {
        if (!descriptorNameById.contains(descriptor.id))
            descriptorNameById.insert(descriptor.id, descriptor.name);
    }
    videoFilenameByMediaId.clear();
    for (const Media& media : mediaItems) {
        if (!videoFilenameByMediaId.contains(media.id))
            videoFilenameByMediaId.insert(media.id, media.videoFilename);
    }
}

std::optional<Mark> ProductionItemsTableLookups::markOf(const ProductionItem& item) const
{
    if (!item.markId || !markLookup)
        return std::nullopt;
    return markLookup(*item.markId);
}

QString clipDisplayTitle(const ProductionItem& item, const std::optional<Mark>& mark,
                         const ProductionItemsTableLookups& lookups)
{
    return productionItemDisplayTitle(item, mark, lookups.categories, lookups.noCategoryText);
}

QString categoryCellText(const ProductionItem& item, const std::optional<Mark>& mark,
                         const ProductionItemsTableLookups& lookups)
{
    switch (item.kind) {
    case ProductionItemKind::clip:
        return clipDisplayTitle(item, mark, lookups);
    case ProductionItemKind::titleCard:
        return localizedAppString(QStringLiteral("production.portada"));
    case ProductionItemKind::staticImage:
        return localizedAppString(QStringLiteral("production.imagen"));
    case ProductionItemKind::diagram:
        return localizedAppString(QStringLiteral("production.diagrama"));
    }
    return {};
}

QString descriptorsCellText(const ProductionItem& item, const std::optional<Mark>& mark,
                            const ProductionItemsTableLookups& lookups)
{
    if (item.kind != ProductionItemKind::clip) {
        std::optional<QString> diagramTitle;
        if (item.kind == ProductionItemKind::diagram && lookups.diagramTitle)
            diagramTitle = lookups.diagramTitle(item);
        return productionItemTableTitle(item, diagramTitle);
    }
    if (!mark)
        return kMissing;
    QStringList names;
    for (const QUuid& id : mark->descriptorIds) {
        if (const auto found = lookups.descriptorNameById.constFind(id);
            found != lookups.descriptorNameById.constEnd())
            names.append(*found);
    }
    return names.isEmpty() ? kMissing : names.join(QStringLiteral(", "));
}

QString noteCellText(const ProductionItem& item, const std::optional<Mark>& mark)
{
    QString note;
    if (item.clipDescription)
        note = *item.clipDescription;
    else if (mark)
        note = mark->note;
    note = note.trimmed();
    return note.isEmpty() ? kMissing : note;
}

QString videoCellText(const ProductionItem& item, const std::optional<Mark>& mark,
                      const ProductionItemsTableLookups& lookups)
{
    switch (item.kind) {
    case ProductionItemKind::clip: {
        if (item.externalVideoFilename && !item.externalVideoFilename->isEmpty())
            return deletingPathExtension(*item.externalVideoFilename);
        if (!mark)
            return kMissing;
        const auto found = lookups.videoFilenameByMediaId.constFind(mark->mediaId);
        if (found == lookups.videoFilenameByMediaId.constEnd())
            return kMissing;
        return deletingPathExtension(*found);
    }
    case ProductionItemKind::staticImage:
        return item.staticImageFilename ? deletingPathExtension(*item.staticImageFilename)
                                        : kMissing;
    case ProductionItemKind::titleCard:
    case ProductionItemKind::diagram:
        return kMissing;
    }
    return kMissing;
}

QString minutesSecondsText(qint64 milliseconds)
{
    const qint64 ms = std::max<qint64>(milliseconds, 0);
    return QStringLiteral("%1:%2")
        .arg(ms / 60000, 2, 10, QLatin1Char('0'))
        .arg((ms / 1000) % 60, 2, 10, QLatin1Char('0'));
}

QString slideDurationText(const ProductionItem& item)
{
    const qint64 ms = std::clamp<qint64>(item.staticDurationMs.value_or(3000), 1000, 30000);
    return QString::number(double(ms) / 1000.0, 'f', 1)
               .replace(QLatin1Char('.'), QLatin1Char(',')) +
           QStringLiteral(" s");
}

QString startCellText(const ProductionItem& item, const std::optional<Mark>& mark)
{
    if (item.kind == ProductionItemKind::clip)
        return minutesSecondsText(productionItemEffectiveStartMs(item, mark));
    if (item.isAnimatedDiagram())
        return QStringLiteral("Anim.");
    return slideDurationText(item);
}

QString endCellText(const ProductionItem& item, const std::optional<Mark>& mark)
{
    if (item.kind == ProductionItemKind::clip)
        return minutesSecondsText(productionItemEffectiveEndMs(item, mark));
    return kMissing;
}

QString staticItemSymbolName(const ProductionItem& item)
{
    switch (item.kind) {
    case ProductionItemKind::titleCard:
        return QStringLiteral("text.rectangle");
    case ProductionItemKind::staticImage:
        return QStringLiteral("photo");
    case ProductionItemKind::diagram:
    case ProductionItemKind::clip:
        break;
    }
    return item.isAnimatedDiagram() ? QStringLiteral("play.rectangle")
                                    : QStringLiteral("sportscourt.fill");
}

QString checkHeaderTitle(const QList<ProductionItem>& items, const QSet<QUuid>& checked)
{
    qsizetype count = 0;
    for (const ProductionItem& item : items) {
        if (checked.contains(item.id))
            ++count;
    }
    if (count == 0)
        return {};
    return count == items.size() ? QStringLiteral("✓") : QStringLiteral("−");
}

QColor itemRowBackgroundColor(int row, const ProductionItem& item, bool selected, bool checked,
                              bool projectionMode, const ProductionTablePalette& palette)
{
    QColor base = palette.stripe(row);
    if (const auto rowColor = storedRowColor(item.projectionRowColorHex))
        base = blendedColor(*rowColor, 0.14, base);
    if (checked && !selected) {
        QColor red = productionAccentRed();
        red.setAlphaF(0.12f);
        base = blendedColor(red, 0.55, base);
    }
    if (projectionMode && item.isHiddenInProjection) {
        QColor grey = palette.label;
        grey.setAlphaF(0.28f);
        base = blendedColor(grey, 0.12, palette.controlBackground);
    }
    if (selected)
        base = blendedColor(palette.selectedContentBackground, 0.52, base);
    return base;
}

#include "playbook/PlayLibraryTable.h"

#include "platform/Localization.h"

#include <QCollator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>

#include <algorithm>
#include <numeric>

QList<PlayLibraryTableColumnKind> allPlayLibraryTableColumnKinds()
{
    return {PlayLibraryTableColumnKind::season, PlayLibraryTableColumnKind::group,
            PlayLibraryTableColumnKind::team, PlayLibraryTableColumnKind::playName};
}

std::optional<PlayLibraryTableColumnKind> playLibraryTableColumnKindFromText(const QString& text)
{
    for (PlayLibraryTableColumnKind kind : allPlayLibraryTableColumnKinds()) {
        if (playLibraryTableColumnKindText(kind) == text)
            return kind;
    }
    return std::nullopt;
}

PlayLibraryMetadataCatalog::Kind playLibraryCatalogKind(PlayLibraryTableColumnKind kind)
{
    switch (kind) {
    case PlayLibraryTableColumnKind::season:
        return PlayLibraryMetadataCatalog::Kind::season;
    case PlayLibraryTableColumnKind::team:
        return PlayLibraryMetadataCatalog::Kind::team;
    default:
        return PlayLibraryMetadataCatalog::Kind::group;
    }
}

// --- Column customisation -----------------------------------------------------------------

bool PlayLibraryColumnCustomization::isHidden(const QString& identifier) const
{
    for (const Column& column : columns) {
        if (column.identifier == identifier)
            return !column.visible;
    }
    return false;
}

QByteArray PlayLibraryColumnCustomization::encode() const
{
    QJsonArray list;
    for (const Column& column : columns) {
        QJsonObject object{{QStringLiteral("identifier"), column.identifier},
                           {QStringLiteral("visible"), column.visible}};
        if (column.width)
            object.insert(QStringLiteral("width"), *column.width);
        list.append(object);
    }
    return QJsonDocument(QJsonObject{{QStringLiteral("columns"), list}})
        .toJson(QJsonDocument::Compact);
}

std::optional<PlayLibraryColumnCustomization>
PlayLibraryColumnCustomization::decode(const QByteArray& bytes)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonValue columns = document.object().value(QStringLiteral("columns"));
    if (!columns.isArray())
        return std::nullopt;
    PlayLibraryColumnCustomization customization;
    for (const QJsonValue& value : columns.toArray()) {
        const QJsonObject object = value.toObject();
        const QJsonValue identifier = object.value(QStringLiteral("identifier"));
        const QJsonValue visible = object.value(QStringLiteral("visible"));
        const QJsonValue width = object.value(QStringLiteral("width"));
        if (!value.isObject() || !identifier.isString() ||
            !(visible.isBool() || visible.isUndefined()) ||
            !(width.isDouble() || width.isUndefined() || width.isNull()))
            return std::nullopt;
        Column column;
        column.identifier = identifier.toString();
        column.visible = visible.toBool(true);
        if (width.isDouble() && width.toDouble() >= 0 && width.toDouble() <= 100000)
            column.width = int(width.toDouble());
        customization.columns.append(column);
    }
    return customization;
}

std::optional<QStringList> findPlayLibraryColumnIdentifiers(const QJsonValue& value)
{
    if (value.isArray()) {
        const QJsonArray list = value.toArray();
        const bool allKnownTexts = std::all_of(list.begin(), list.end(), [](const QJsonValue& v) {
            return v.isString() && playLibraryTableColumnKindFromText(v.toString());
        });
        if (allKnownTexts) {
            QStringList texts;
            for (const QJsonValue& v : list)
                texts.append(v.toString());
            return texts;
        }
        const bool allObjects = std::all_of(list.begin(), list.end(),
                                            [](const QJsonValue& v) { return v.isObject(); });
        if (allObjects) {
            QStringList texts;
            for (const QJsonValue& v : list) {
                const QJsonObject object = v.toObject();
                if (object.value(QStringLiteral("identifier")).isString())
                    texts.append(object.value(QStringLiteral("identifier")).toString());
                else if (object.value(QStringLiteral("id")).isString())
                    texts.append(object.value(QStringLiteral("id")).toString());
            }
            if (!texts.isEmpty())
                return texts;
        }
        for (const QJsonValue& v : list) {
            if (auto found = findPlayLibraryColumnIdentifiers(v))
                return found;
        }
        return std::nullopt;
    }
    if (value.isObject()) {
        const QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it) {
            if (auto found = findPlayLibraryColumnIdentifiers(it.value()))
                return found;
        }
    }
    return std::nullopt;
}

QList<PlayLibraryTableColumnKind> playLibraryFilterOrderFromCustomization(
    const std::optional<PlayLibraryColumnCustomization>& customization)
{
    QStringList identifiers;
    if (customization) {
        const QJsonDocument parsed = QJsonDocument::fromJson(customization->encode());
        if (auto found = findPlayLibraryColumnIdentifiers(parsed.object()))
            identifiers = *found;
    }
    const auto hidden = [&](PlayLibraryTableColumnKind kind) {
        return customization && customization->isHidden(playLibraryTableColumnKindText(kind));
    };
    QList<PlayLibraryTableColumnKind> order;
    for (const QString& identifier : identifiers) {
        const auto kind = playLibraryTableColumnKindFromText(identifier);
        if (kind && !hidden(*kind) && !order.contains(*kind))
            order.append(*kind);
    }
    for (PlayLibraryTableColumnKind kind : allPlayLibraryTableColumnKinds()) {
        if (!order.contains(kind) && !hidden(kind))
            order.append(kind);
    }
    return order.isEmpty() ? allPlayLibraryTableColumnKinds() : order;
}

std::optional<QList<PlayLibraryTableColumnKind>>
playLibraryStoredFilterColumnOrder(const std::optional<QString>& stored)
{
    if (!stored)
        return std::nullopt;
    QList<PlayLibraryTableColumnKind> order;
    for (const QString& piece : stored->split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        if (const auto kind = playLibraryTableColumnKindFromText(piece))
            order.append(*kind);
    }
    if (order.isEmpty())
        return std::nullopt;
    return order;
}

QList<PlayLibraryTableColumnKind>
playLibraryAppliedFilterOrder(const std::optional<PlayLibraryColumnCustomization>& customization,
                              const std::optional<QString>& stored)
{
    QList<PlayLibraryTableColumnKind> order = playLibraryFilterOrderFromCustomization(customization);
    if (order == allPlayLibraryTableColumnKinds()) {
        const auto storedOrder = playLibraryStoredFilterColumnOrder(stored);
        if (storedOrder && *storedOrder != order)
            order = *storedOrder;
    }
    return order;
}

QString playLibraryFilterOrderText(const QList<PlayLibraryTableColumnKind>& order)
{
    QStringList words;
    for (PlayLibraryTableColumnKind kind : order)
        words.append(playLibraryTableColumnKindText(kind));
    return words.join(QLatin1Char(','));
}

// --- Sorting --------------------------------------------------------------------------------

namespace {

const QString& columnValue(const PlayLibraryEntry& entry, PlayLibraryTableColumnKind column)
{
    switch (column) {
    case PlayLibraryTableColumnKind::season:
        return entry.season;
    case PlayLibraryTableColumnKind::group:
        return entry.group;
    case PlayLibraryTableColumnKind::team:
        return entry.team;
    case PlayLibraryTableColumnKind::playName:
        break;
    }
    return entry.playName;
}

} // namespace

QList<PlayLibraryEntry> sortPlayLibraryEntries(const QList<PlayLibraryEntry>& entries,
                                               const QList<PlayLibrarySortKey>& sortOrder)
{
    if (sortOrder.isEmpty() || entries.size() < 2)
        return entries;
    // One collation key per text and comparator: a sort compares each text many times.
    QCollator collator{QLocale(currentLanguageCode())};
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    QList<QList<QCollatorSortKey>> keys;
    keys.reserve(sortOrder.size());
    for (const PlayLibrarySortKey& key : sortOrder) {
        QList<QCollatorSortKey> column;
        column.reserve(entries.size());
        for (const PlayLibraryEntry& entry : entries)
            column.append(collator.sortKey(columnValue(entry, key.column)));
        keys.append(column);
    }
    QList<qsizetype> order(entries.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
        for (qsizetype k = 0; k < sortOrder.size(); ++k) {
            const int compared = keys.at(k).at(a).compare(keys.at(k).at(b));
            if (compared != 0)
                return sortOrder.at(k).order == Qt::AscendingOrder ? compared < 0 : compared > 0;
        }
        return false;
    });
    QList<PlayLibraryEntry> sorted;
    sorted.reserve(entries.size());
    for (qsizetype index : order)
        sorted.append(entries.at(index));
    return sorted;
}

QList<PlayLibrarySortKey> playLibrarySortOrderAfterClick(const QList<PlayLibrarySortKey>& sortOrder,
                                                         PlayLibraryTableColumnKind column)
{
    QList<PlayLibrarySortKey> result = sortOrder;
    if (!result.isEmpty() && result.first().column == column) {
        result.first().order = result.first().order == Qt::AscendingOrder ? Qt::DescendingOrder
                                                                          : Qt::AscendingOrder;
        return result;
    }
    result.removeIf([column](const PlayLibrarySortKey& key) { return key.column == column; });
    result.prepend({column, Qt::AscendingOrder});
    return result;
}

// --- Selection ------------------------------------------------------------------------------

QSet<QString> playLibrarySyncedSelection(const QSet<QString>& selection,
                                         const std::optional<QString>& selectedEntryId)
{
    if (!selectedEntryId)
        return selection.size() < 2 ? QSet<QString>() : selection;
    if (selection.contains(*selectedEntryId))
        return selection;
    return {*selectedEntryId};
}

std::optional<PlayLibraryEntry>
playLibrarySelectionCandidate(const QSet<QString>& selection,
                              const std::optional<QString>& selectedEntryId,
                              const QList<PlayLibraryEntry>& displayedRows,
                              const QList<PlayLibraryEntry>& allEntries)
{
    if (selection.isEmpty())
        return std::nullopt;
    if (selectedEntryId && selection.contains(*selectedEntryId))
        return std::nullopt;
    std::optional<QString> candidate;
    for (auto row = displayedRows.crbegin(); row != displayedRows.crend(); ++row) {
        if (selection.contains(row->identity())) {
            candidate = row->identity();
            break;
        }
    }
    if (!candidate)
        candidate = *selection.cbegin();
    if (candidate == selectedEntryId)
        return std::nullopt;
    for (const PlayLibraryEntry& entry : allEntries) {
        if (entry.identity() == *candidate)
            return entry;
    }
    return std::nullopt;
}

QList<PlayLibraryEntry> playLibrarySelectedEntries(const QList<PlayLibraryEntry>& displayedRows,
                                                   const QSet<QString>& selection)
{
    QList<PlayLibraryEntry> selected;
    for (const PlayLibraryEntry& row : displayedRows) {
        if (selection.contains(row.identity()))
            selected.append(row);
    }
    return selected;
}

QList<PlayLibraryEntry> playLibraryContextMenuTargets(const PlayLibraryEntry& row,
                                                      const QSet<QString>& selection,
                                                      const QList<PlayLibraryEntry>& selectedEntries)
{
    if (selection.contains(row.identity()) && selection.size() >= 2)
        return selectedEntries;
    return {row};
}

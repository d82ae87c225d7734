#include "playbook/PlayLibraryTable.h"

#include "model/JsonCoding.h"
#include "platform/Localization.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>
#include <numeric>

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
    Json list = Json::array();
    for (const Column& column : columns) {
        Json object = Json::object();
        object["identifier"] = column.identifier.toStdString();
        object["visible"] = column.visible;
        if (column.width)
            object["width"] = *column.width;
        list.push_back(std::move(object));
    }
    Json document = Json::object();
    document["columns"] = std::move(list);
    return dumpJsonDocument(document);
}

std::optional<PlayLibraryColumnCustomization>
PlayLibraryColumnCustomization::decode(const QByteArray& bytes)
{
    const std::optional<Json> document = parseJsonDocumentIfValid(bytes);
    if (!document || !document->is_object() || !document->contains("columns") ||
        !document->at("columns").is_array())
        return std::nullopt;
    PlayLibraryColumnCustomization customization;
    for (const Json& value : document->at("columns")) {
        if (!value.is_object() || !value.contains("identifier") || !value.at("identifier").is_string())
            return std::nullopt;
        Column column;
        column.identifier = QString::fromStdString(value.at("identifier").get<std::string>());
        if (value.contains("visible")) {
            if (!value.at("visible").is_boolean())
                return std::nullopt;
            column.visible = value.at("visible").get<bool>();
        }
        if (value.contains("width") && !value.at("width").is_null()) {
            if (!value.at("width").is_number())
                return std::nullopt;
            const double width = value.at("width").get<double>();
            if (width >= 0 && width <= 100000)
                column.width = int(width);
        }
        customization.columns.append(column);
    }
    return customization;
}

namespace {

QString jsonText(const Json& value)
{
    return QString::fromStdString(value.get<std::string>());
}

} // namespace

std::optional<QStringList> findPlayLibraryColumnIdentifiers(const Json& value)
{
    if (value.is_array()) {
        const bool allKnownTexts = std::all_of(value.begin(), value.end(), [](const Json& v) {
            return v.is_string() && playLibraryTableColumnKindFromText(jsonText(v));
        });
        if (allKnownTexts) {
            QStringList texts;
            for (const Json& v : value)
                texts.append(jsonText(v));
            return texts;
        }
        const bool allObjects =
            std::all_of(value.begin(), value.end(), [](const Json& v) { return v.is_object(); });
        if (allObjects) {
            QStringList texts;
            for (const Json& v : value) {
                if (v.contains("identifier") && v.at("identifier").is_string())
                    texts.append(jsonText(v.at("identifier")));
                else if (v.contains("id") && v.at("id").is_string())
                    texts.append(jsonText(v.at("id")));
            }
            if (!texts.isEmpty())
                return texts;
        }
        for (const Json& v : value) {
            if (auto found = findPlayLibraryColumnIdentifiers(v))
                return found;
        }
        return std::nullopt;
    }
    if (value.is_object()) {
        for (auto it = value.begin(); it != value.end(); ++it) {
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
        if (const auto parsed = parseJsonDocumentIfValid(customization->encode())) {
            if (auto found = findPlayLibraryColumnIdentifiers(*parsed))
                identifiers = *found;
        }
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

PlayLibraryCollationKeys::PlayLibraryCollationKeys()
{
    useCurrentLanguage();
}

void PlayLibraryCollationKeys::useCurrentLanguage()
{
    m_language = currentLanguageCode();
    m_collator = std::make_unique<QCollator>(QLocale(m_language));
    m_collator->setNumericMode(true);
    m_collator->setCaseSensitivity(Qt::CaseInsensitive);
    m_keys.clear();
}

QCollatorSortKey PlayLibraryCollationKeys::of(const QString& text)
{
    // Bounded: a library holds far fewer distinct texts.
    if (m_keys.size() > 200000)
        m_keys.clear();
    auto found = m_keys.find(text);
    if (found == m_keys.end())
        found = m_keys.insert(text, m_collator->sortKey(text));
    return *found;
}

QList<PlayLibraryEntry> sortPlayLibraryEntries(const QList<PlayLibraryEntry>& entries,
                                               const QList<PlayLibrarySortKey>& sortOrder,
                                               PlayLibraryCollationKeys* keys)
{
    if (sortOrder.isEmpty() || entries.size() < 2)
        return entries;
    PlayLibraryCollationKeys ownKeys;
    PlayLibraryCollationKeys& collation = keys ? *keys : ownKeys;
    // One collation key per text and comparator: a sort compares each text many times.
    // Keys are shared, not copied.
    QList<QList<QCollatorSortKey>> columns;
    columns.reserve(sortOrder.size());
    for (const PlayLibrarySortKey& key : sortOrder) {
        QList<QCollatorSortKey> column;
        column.reserve(entries.size());
        for (const PlayLibraryEntry& entry : entries)
            column.append(collation.of(columnValue(entry, key.column)));
        columns.append(column);
    }
    QList<qsizetype> order(entries.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
        for (qsizetype k = 0; k < sortOrder.size(); ++k) {
            const int compared = columns.at(k).at(a).compare(columns.at(k).at(b));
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

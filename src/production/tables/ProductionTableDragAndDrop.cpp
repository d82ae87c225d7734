#include "production/tables/ProductionTableDragAndDrop.h"

#include "model/JsonCoding.h"

#include <QMimeData>

#include <algorithm>

namespace {

std::optional<QUuid> uuidFromText(const QString& text)
{
    return parseUuidString(text);
}

QStringList linesOf(const QByteArray& bytes)
{
    QStringList lines = QString::fromUtf8(bytes).split(QLatin1Char('\n'));
    for (QString& line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    }
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

std::optional<std::pair<QString, QString>> splitAtFirstTab(const QString& text)
{
    const qsizetype tab = text.indexOf(QLatin1Char('\t'));
    if (tab < 0)
        return std::nullopt;
    return std::make_pair(text.left(tab), text.mid(tab + 1));
}

} // namespace

const QString& dragClipPasteboardType()
{
    static const QString type = QStringLiteral("com.quillmere.dragClip");
    return type;
}

QString dragClipText(const QUuid& itemId, const QUuid& listId)
{
    return uuidText(itemId) + QLatin1Char('\t') + uuidText(listId);
}

std::optional<std::pair<QUuid, QUuid>> parseDragClipText(const QString& text)
{
    const auto parts = splitAtFirstTab(text);
    if (!parts)
        return std::nullopt;
    const auto item = uuidFromText(parts->first);
    const auto list = uuidFromText(parts->second);
    if (!item || !list)
        return std::nullopt;
    return std::make_pair(*item, *list);
}

QMimeData* makeDragMimeData(const QList<DragEntry>& entries)
{
    auto* data = new QMimeData;
    QStringList texts;
    QStringList clips;
    bool anyClip = false;
    for (const DragEntry& entry : entries) {
        texts.append(entry.plainText);
        clips.append(entry.dragClipText.value_or(QString()));
        anyClip = anyClip || entry.dragClipText.has_value();
    }
    data->setText(texts.join(QLatin1Char('\n')));
    if (anyClip)
        data->setData(dragClipPasteboardType(), clips.join(QLatin1Char('\n')).toUtf8());
    return data;
}

QList<DragEntry> dragEntriesFromMimeData(const QMimeData* data)
{
    if (!data)
        return {};
    const QStringList texts = data->hasText() ? linesOf(data->text().toUtf8()) : QStringList{};
    const QStringList clips = data->hasFormat(dragClipPasteboardType())
                                  ? linesOf(data->data(dragClipPasteboardType()))
                                  : QStringList{};
    QList<DragEntry> entries;
    const qsizetype count = std::max(texts.size(), clips.size());
    for (qsizetype i = 0; i < count; ++i) {
        DragEntry entry;
        entry.plainText = i < texts.size() ? texts[i] : QString();
        if (i < clips.size() && !clips[i].isEmpty())
            entry.dragClipText = clips[i];
        entries.append(entry);
    }
    return entries;
}

DropOperation validateItemsDrop(const QList<DragEntry>& entries, const std::optional<QUuid>& listId,
                                ProductionItemsTableInteractionMode mode)
{
    if (!mode.allowsDragging())
        return DropOperation::none;
    if (!entries.isEmpty() && entries.first().dragClipText && listId) {
        // Only the list part must be an id here; the item part is read when the drop is taken.
        const auto parts = splitAtFirstTab(*entries.first().dragClipText);
        if (parts && !parts->first.isEmpty()) {
            const auto source = uuidFromText(parts->second);
            if (source && *source != *listId)
                return DropOperation::copy;
        }
    }
    return DropOperation::move;
}

ItemsDropOutcome acceptItemsDrop(const QList<DragEntry>& entries, int gapRow,
                                 const QList<QUuid>& rowItemIds, const std::optional<QUuid>& listId,
                                 ProductionItemsTableInteractionMode mode)
{
    ItemsDropOutcome outcome;
    if (!mode.allowsDragging() || !listId)
        return outcome;
    for (const DragEntry& entry : entries) {
        if (!entry.dragClipText)
            continue;
        const auto pair = parseDragClipText(*entry.dragClipText);
        if (pair && pair->second != *listId)
            outcome.copies.append({pair->second, pair->first, *listId});
    }
    if (!outcome.copies.isEmpty()) {
        outcome.accepted = true;
        return outcome;
    }
    QList<QUuid> dropped;
    for (const DragEntry& entry : entries) {
        const auto id = uuidFromText(entry.plainText.trimmed());
        if (id && rowItemIds.contains(*id) && !dropped.contains(*id))
            dropped.append(*id);
    }
    if (dropped.isEmpty())
        return outcome;
    const int row = std::clamp(gapRow, 0, int(rowItemIds.size()));
    outcome.accepted = true;
    if (dropped.size() == 1) {
        const int source = int(rowItemIds.indexOf(dropped.first()));
        outcome.reorderedItem = std::make_pair(dropped.first(), source < row ? row - 1 : row);
        return outcome;
    }
    QList<QUuid> remaining;
    int before = 0;
    for (int r = 0; r < rowItemIds.size(); ++r) {
        if (dropped.contains(rowItemIds[r])) {
            if (r < row)
                ++before;
            continue;
        }
        remaining.append(rowItemIds[r]);
    }
    const int insertAt = std::min(row - before, int(remaining.size()));
    QList<QUuid> order = remaining.mid(0, insertAt);
    order.append(dropped);
    order.append(remaining.mid(insertAt));
    outcome.sortedItemIds = order;
    return outcome;
}

ListsDropTarget validateListsDrop(const QList<DragEntry>& entries, int proposedRow, int listCount)
{
    if (entries.isEmpty())
        return {};
    if (!entries.first().dragClipText)
        return {DropOperation::move, std::clamp(proposedRow, 0, listCount)};
    if (listCount == 0)
        return {};
    return {DropOperation::copy, std::min(listCount - 1, std::max(proposedRow, 0))};
}

ListsDropOutcome acceptListsDrop(const QList<DragEntry>& entries, int row,
                                 const QList<QUuid>& listIds)
{
    ListsDropOutcome outcome;
    QList<std::pair<QUuid, QUuid>> clips;
    for (const DragEntry& entry : entries) {
        if (entry.dragClipText) {
            if (const auto pair = parseDragClipText(*entry.dragClipText))
                clips.append(*pair);
        }
    }
    if (clips.isEmpty()) {
        if (entries.isEmpty())
            return outcome;
        const auto id = uuidFromText(entries.first().plainText.trimmed());
        const qsizetype index = id ? listIds.indexOf(*id) : -1;
        if (index < 0)
            return outcome;
        outcome.accepted = true;
        outcome.movedList = std::make_pair(*id, index < row ? row - 1 : row);
        return outcome;
    }
    if (listIds.isEmpty())
        return outcome;
    const QUuid target = listIds[std::min<qsizetype>(listIds.size() - 1, std::max(row, 0))];
    for (const auto& [itemId, sourceListId] : clips) {
        if (sourceListId != target)
            outcome.copies.append({sourceListId, itemId, target});
    }
    outcome.accepted = !outcome.copies.isEmpty();
    return outcome;
}

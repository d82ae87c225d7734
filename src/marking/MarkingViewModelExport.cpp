#include "marking/MarkingViewModel.h"

#include "platform/LocalizedFormat.h"
#include "state/AppState.h"

#include <QDateTime>

std::optional<AnalysisExportPayload>
MarkingViewModel::makeAnalysisExportPayload(const AppState& store, const QList<qsizetype>& indices)
{
    std::optional<QUuid> mediaId;
    if (store.currentMedia())
        mediaId = store.currentMedia()->id;
    return makeAnalysisExportPayload(store.marks(), mediaId, store.categories(),
                                     store.descriptors(), indices);
}

std::optional<AnalysisExportPayload> MarkingViewModel::makeAnalysisExportPayload(
    const QList<Mark>& marks, const std::optional<QUuid>& mediaId,
    const QList<Category>& categories, const QList<Descriptor>& descriptors,
    const QList<qsizetype>& indices)
{
    QList<qsizetype> exportable;
    for (const qsizetype index : indices) {
        if (index >= 0 && index < m_actions.size() && actionHasCategoryAndStart(index))
            exportable.append(index);
    }
    if (exportable.isEmpty())
        return std::nullopt;

    AnalysisExportPayload payload;
    for (qsizetype position = 0; position < exportable.size(); ++position) {
        const ActionMetadata record = metadataForAction(exportable[position]);
        const std::optional<Mark> mark =
            markForExport(record, marks, mediaId, categories, descriptors);
        if (!mark)
            continue;
        ProductionItem clip;
        clip.id = QUuid::createUuid();
        clip.markId = mark->id;
        clip.position = position + 1;
        clip.showTitle = true;
        clip.clipDescription =
            !mark->note.isEmpty() ? std::optional<QString>(mark->note) : record.note;
        clip.includeDescriptionInOverlay = false;
        clip.isHiddenInProjection = false;
        clip.kind = ProductionItemKind::clip;
        payload.marks.append(*mark);
        payload.list.items.append(clip);
    }
    if (payload.list.items.isEmpty())
        return std::nullopt;

    payload.id = QUuid::createUuid();
    payload.list.id = QUuid::createUuid();
    if (exportable.size() == 1 && payload.list.items.size() == 1) {
        payload.list.name = metadataForAction(exportable.first()).category.value_or(QString());
    } else {
        payload.list.name =
            localizedAppFormat(QStringLiteral("marking.exportacion.analisis.n.clips.fmt"),
                               {payload.list.items.size()});
    }
    payload.list.createdAt = Date::fromDateTime(QDateTime::currentDateTimeUtc());
    return payload;
}

std::optional<Mark> MarkingViewModel::markForExport(const ActionMetadata& record,
                                                    const QList<Mark>& marks,
                                                    const std::optional<QUuid>& mediaId,
                                                    const QList<Category>& categories,
                                                    const QList<Descriptor>& descriptors)
{
    for (const Mark& mark : marks) {
        if (mark.id == record.id)
            return mark;
    }
    if (!mediaId || !record.category || !record.startMs)
        return std::nullopt;
    const auto category =
        std::find_if(categories.cbegin(), categories.cend(),
                     [&](const Category& c) { return c.name == *record.category; });
    if (category == categories.cend())
        return std::nullopt;
    Mark mark;
    mark.id = record.id;
    mark.mediaId = *mediaId;
    mark.tInMs = *record.startMs;
    mark.tOutMs =
        record.endMs && *record.endMs >= *record.startMs ? *record.endMs : *record.startMs;
    mark.categoryId = category->id;
    mark.note = record.note.value_or(QString());
    mark.author = QStringLiteral("Quillmere");
    mark.createdAt = record.timestamp;
    for (const QString& name : record.descriptors) {
        const auto descriptor = std::find_if(descriptors.cbegin(), descriptors.cend(),
                                             [&](const Descriptor& d) { return d.name == name; });
        if (descriptor != descriptors.cend())
            mark.descriptorIds.append(descriptor->id);
    }
    return mark;
}

#include "production/ProductionScreenLogic.h"

#include "export/ProductionItemTitles.h"
#include "platform/LocalizedFormat.h"
#include "platform/Localization.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace {

QString withoutExtension(const QString& fileName)
{
    const int dot = fileName.lastIndexOf(QLatin1Char('.'));
    return dot > 0 ? fileName.left(dot) : fileName;
}

} // namespace

QList<ProductionItem> itemsInListOrder(QList<ProductionItem> items)
{
    sortProductionItemsByPosition(items);
    return items;
}

ProductionList productionExportList(const ProductionList& list, const QSet<QUuid>& actionItemIds)
{
    if (actionItemIds.size() < 2)
        return list;
    QList<ProductionItem> kept;
    for (const ProductionItem& item : itemsInListOrder(list.items)) {
        if (actionItemIds.contains(item.id))
            kept.append(item);
    }
    if (kept.size() < 2)
        return list;
    ProductionList marked = list;
    marked.name = localizedAppFormat(QStringLiteral("production.listas.marcadas.fmt"),
                                     {list.name, qint64(kept.size())});
    marked.items = kept;
    return marked;
}

std::optional<ProductionItem> itemWithId(const QList<ProductionItem>& items, const QUuid& id)
{
    for (const ProductionItem& item : items) {
        if (item.id == id)
            return item;
    }
    return std::nullopt;
}

std::optional<Mark> markWithId(const QList<Mark>& marks, const std::optional<QUuid>& id)
{
    if (!id)
        return std::nullopt;
    for (const Mark& mark : marks) {
        if (mark.id == *id)
            return mark;
    }
    return std::nullopt;
}

int listsColumnWidth(double bodyWidth)
{
    return int(std::min(std::max(0.25 * bodyWidth, 250.0), 300.0));
}

std::optional<QString> productionHeaderTitle(const std::optional<QUuid>& productionMediaId,
                                             const QList<Media>& mediaItems,
                                             const std::optional<QString>& customName)
{
    if (productionMediaId) {
        for (const Media& media : mediaItems) {
            if (media.id == *productionMediaId)
                return withoutExtension(media.videoFilename);
        }
    }
    const QString trimmed = customName.value_or(QString()).trimmed();
    if (!trimmed.isEmpty())
        return trimmed;
    return std::nullopt;
}

QList<Mark> productionCourtShotMarks(const QList<Mark>& productionMarks)
{
    QList<Mark> shots;
    for (const Mark& mark : productionMarks) {
        if (mark.courtNormX && mark.courtNormY)
            shots.append(mark);
    }
    return shots;
}

QString productionCourtButtonHelpKey(const QList<Mark>& productionMarks)
{
    if (!productionCourtShotMarks(productionMarks).isEmpty())
        return QStringLiteral("production.mapa.tiros.produccion");
    if (productionMarks.isEmpty())
        return QStringLiteral("production.pista.sin.marcas.video");
    return QStringLiteral("production.pista.sin.tiros.coordenada");
}

QString productionItemCategoryLabel(const ProductionItem& item, const std::optional<Mark>& mark,
                                    const QList<Category>& categories)
{
    switch (item.kind) {
    case ProductionItemKind::titleCard:
        return localizedAppString(QStringLiteral("production.portada"));
    case ProductionItemKind::staticImage:
        return localizedAppString(QStringLiteral("production.imagen"));
    case ProductionItemKind::diagram:
        return localizedAppString(QStringLiteral("production.diagrama"));
    case ProductionItemKind::clip:
        break;
    }
    return productionItemDisplayTitle(item, mark, categories,
                                      localizedAppString("production.sin.categoria"));
}

std::optional<QUuid> selectionStepTarget(const QList<ProductionItem>& orderedItems,
                                         const std::optional<QUuid>& currentId,
                                         ProductionSelectionStep step)
{
    if (orderedItems.isEmpty())
        return std::nullopt;
    const bool forward = step == ProductionSelectionStep::down || step == ProductionSelectionStep::next;
    qsizetype index = -1;
    if (currentId) {
        for (qsizetype i = 0; i < orderedItems.size(); ++i) {
            if (orderedItems[i].id == *currentId) {
                index = i;
                break;
            }
        }
    }
    if (index < 0)
        return forward ? orderedItems.first().id : orderedItems.last().id;
    const qsizetype target = forward ? index + 1 : index - 1;
    if (target < 0 || target >= orderedItems.size())
        return std::nullopt;
    return orderedItems[target].id;
}

std::optional<QUuid> selectionAfterDeletion(const QList<ProductionItem>& orderedItems,
                                            const QList<QUuid>& deletedIds)
{
    qsizetype anchor = -1;
    for (const QUuid& id : deletedIds) {
        for (qsizetype i = 0; i < orderedItems.size(); ++i) {
            if (orderedItems[i].id == id && (anchor < 0 || i < anchor))
                anchor = i;
        }
    }
    anchor = std::max<qsizetype>(anchor, 0);
    QList<QUuid> remaining;
    for (const ProductionItem& item : orderedItems) {
        if (!deletedIds.contains(item.id))
            remaining.append(item.id);
    }
    if (remaining.isEmpty())
        return std::nullopt;
    return remaining[std::min(anchor, remaining.size() - 1)];
}

QString productionDeleteClipsMessageText(int count, const std::optional<QString>& singleLabel)
{
    if (count != 1)
        return localizedAppFormat(QStringLiteral("production.se.eliminara.n.clips.lista.fmt"),
                                  {qint64(count)});
    if (singleLabel)
        return localizedAppFormat(QStringLiteral("production.se.eliminara.clip.label.fmt"),
                                  {*singleLabel});
    return localizedAppString("production.se.eliminara.clip.lista");
}

QString productionItemDeletionLabel(const ProductionItem& item, const std::optional<Mark>& mark,
                                    const QList<Category>& categories,
                                    const QList<Descriptor>& descriptors)
{
    const QString title = productionItemDisplayTitle(item, mark, categories, QStringLiteral("—"));
    if (!mark)
        return title;
    QStringList names;
    for (const QUuid& id : mark->descriptorIds) {
        const auto found = std::find_if(descriptors.cbegin(), descriptors.cend(),
                                        [&](const Descriptor& d) { return d.id == id; });
        if (found != descriptors.cend())
            names.append(found->name);
    }
    if (names.isEmpty())
        return title;
    return title + QStringLiteral(" - ") + names.join(QStringLiteral(", "));
}

QString productionDeleteListTitleText(const std::optional<ProductionList>& list)
{
    if (!list)
        return localizedAppString("production.eliminar.lista");
    return localizedAppFormat(QStringLiteral("production.eliminar.lista.nombre.fmt"), {list->name});
}

QString productionDeleteListMessageText(const std::optional<ProductionList>& list)
{
    if (!list)
        return localizedAppString("production.se.eliminara.lista.todos.clips");
    const qsizetype count = list->items.size();
    if (count == 0)
        return localizedAppFormat(QStringLiteral("production.se.eliminara.lista.nombre.fmt"),
                                  {list->name});
    if (count == 1)
        return localizedAppFormat(
            QStringLiteral("production.se.eliminara.lista.nombre.un.clip.fmt"), {list->name});
    return localizedAppFormat(QStringLiteral("production.se.eliminara.lista.nombre.n.clips.fmt"),
                              {list->name, qint64(count)});
}

std::pair<QString, QString> productionItemEditTexts(const ProductionItem& item,
                                                    const std::optional<Mark>& mark,
                                                    const QList<Category>& categories)
{
    const QString name = productionItemDisplayTitle(item, mark, categories, QString());
    QString note;
    if (item.clipDescription)
        note = *item.clipDescription;
    else if (mark)
        note = mark->note;
    return {name, note};
}

std::optional<QString> trimmedOrNone(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    return trimmed;
}

double slideDurationSeconds(const std::optional<qint64>& durationMs)
{
    if (!durationMs)
        return 3.0;
    return double(std::clamp<qint64>(*durationMs, 1000, 30000)) / 1000.0;
}

qint64 slideDurationMs(double seconds)
{
    if (!std::isfinite(seconds))
        return 3000;
    const double ms = std::trunc(seconds * 1000.0);
    return qint64(std::clamp(ms, 1000.0, 30000.0));
}

#include "storage/PersistenceManager.h"

#include "model/JsonCoding.h"

#include <algorithm>
#include <vector>

namespace {
Json markObject(const Mark& mark)
{
    Json object = Json::object();
    object["id"] = uuidText(mark.id);
    object["mediaId"] = uuidText(mark.mediaId);
    object["tInMs"] = mark.tInMs;
    object["tOutMs"] = mark.tOutMs;
    object["note"] = mark.note;
    object["categoryId"] = uuidText(mark.categoryId);
    if (!mark.descriptorIds.isEmpty())
        object["descriptorIds"] = jsonArray(mark.descriptorIds, uuidText);
    return object;
}

template <class Tag> Json tagObjects(const QList<Tag>& tags)
{
    return jsonArray(tags, [](const Tag& tag) {
        Json object = Json::object();
        object["id"] = uuidText(tag.id);
        object["name"] = tag.name;
        object["colorHex"] = tag.colorHex;
        return object;
    });
}

void putTrimmed(Json& object, const char* key, const std::optional<QString>& text)
{
    if (!text)
        return;
    const QString trimmed = text->trimmed();
    if (!trimmed.isEmpty())
        object[key] = trimmed;
}

std::optional<Json> listObject(const ProductionList& list, const QSet<QUuid>& markIds)
{
    // Sorted by reference: a large list's items are not copied to be put in order.
    std::vector<const ProductionItem*> items;
    items.reserve(size_t(list.items.size()));
    for (const ProductionItem& item : list.items)
        items.push_back(&item);
    std::stable_sort(items.begin(), items.end(), [](const ProductionItem* a, const ProductionItem* b) {
        return precedesInItemOrder(a->position, a->id, b->position, b->id);
    });
    Json itemObjects = Json::array();
    qint64 number = 0;
    for (const ProductionItem* entry : items) {
        const ProductionItem& item = *entry;
        if (item.kind != ProductionItemKind::clip || !item.markId)
            continue;
        const qint64 position = number++;
        if (!markIds.contains(*item.markId))
            continue;
        Json object = Json::object();
        object["id"] = uuidText(item.id);
        object["markId"] = uuidText(*item.markId);
        object["position"] = position;
        putOptional(object, "overrideInMs", item.overrideInMs);
        putOptional(object, "overrideOutMs", item.overrideOutMs);
        putTrimmed(object, "titleOverride", item.titleOverride);
        putTrimmed(object, "clipDescription", item.clipDescription);
        putTrimmed(object, "displayCategoryName", item.displayCategoryName);
        itemObjects.push_back(std::move(object));
    }
    if (itemObjects.empty())
        return std::nullopt;
    Json object = Json::object();
    object["id"] = uuidText(list.id);
    object["name"] = list.name;
    object["items"] = std::move(itemObjects);
    return object;
}
} // namespace

std::optional<QByteArray>
PersistenceManager::buildIPadProductionPackage(const ProductionSnapshot& production)
{
    const QList<Mark>* marks = nullptr;
    const QList<Category>* categories = nullptr;
    const QList<Descriptor>* descriptors = nullptr;
    const auto& embedded = production.embeddedAnalysisSnapshot;
    if (embedded && !embedded->marks.isEmpty()) {
        marks = &embedded->marks;
        categories = &embedded->categories;
        descriptors = &embedded->descriptors;
    } else if (!production.marks.isEmpty()) {
        marks = &production.marks;
        categories = &production.categories;
        descriptors = &production.descriptors;
    } else {
        return std::nullopt;
    }
    QSet<QUuid> markIds;
    for (const auto& mark : *marks)
        markIds.insert(mark.id);
    Json lists = Json::array();
    for (const auto& list : production.manualLists) {
        if (auto object = listObject(list, markIds))
            lists.push_back(std::move(*object));
    }
    if (lists.empty())
        return std::nullopt;
    Json analysis = Json::object();
    analysis["marks"] = jsonArray(*marks, markObject);
    analysis["categories"] = tagObjects(*categories);
    analysis["descriptors"] = tagObjects(*descriptors);
    Json package = Json::object();
    package["embeddedAnalysisSnapshot"] = std::move(analysis);
    package["manualLists"] = std::move(lists);
    if (production.mediaIdToVideoFilename && !production.mediaIdToVideoFilename->isEmpty()) {
        Json names = Json::object();
        for (auto it = production.mediaIdToVideoFilename->cbegin();
             it != production.mediaIdToVideoFilename->cend(); ++it)
            names[it.key().toStdString()] = it.value();
        package["mediaIdToVideoFilename"] = std::move(names);
    }
    if (production.mediaId)
        package["mediaId"] = uuidText(*production.mediaId);
    return dumpJsonDocument(package);
}

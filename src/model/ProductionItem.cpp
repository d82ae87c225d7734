#include "model/ProductionItem.h"

#include "model/JsonCoding.h"

namespace {

constexpr EnumText<ProductionItemKind> kItemKinds[] = {
    {ProductionItemKind::clip, "clip"},
    {ProductionItemKind::titleCard, "titleCard"},
    {ProductionItemKind::staticImage, "staticImage"},
    {ProductionItemKind::diagram, "diagram"},
};

constexpr EnumText<ProductionDiagramMode> kModes[] = {
    {ProductionDiagramMode::staticFrame, "staticFrame"},
    {ProductionDiagramMode::animation, "animation"},
};

} // namespace

QList<ProductionItemKind> allProductionItemKinds()
{
    return {ProductionItemKind::clip, ProductionItemKind::titleCard,
            ProductionItemKind::staticImage, ProductionItemKind::diagram};
}

QList<ProductionDiagramMode> allProductionDiagramModes()
{
    return {ProductionDiagramMode::staticFrame, ProductionDiagramMode::animation};
}

QString storedText(ProductionItemKind value)
{
    return QString::fromLatin1(enumText<ProductionItemKind>(value, kItemKinds));
}

QString storedText(ProductionDiagramMode value)
{
    return QString::fromLatin1(enumText<ProductionDiagramMode>(value, kModes));
}

std::optional<ProductionItemKind> productionItemKindFromText(const QString& text)
{
    return enumFromText<ProductionItemKind>(text, kItemKinds);
}

std::optional<ProductionDiagramMode> productionDiagramModeFromText(const QString& text)
{
    return enumFromText<ProductionDiagramMode>(text, kModes);
}

ProductionItem ProductionItem::fromJson(const Json& json)
{
    const JsonReader reader(json);
    ProductionItem item;
    item.id = reader.requiredUuid("id");
    item.markId = reader.optionalUuid("markId");
    item.position = reader.requiredInt("position");
    item.overrideInMs = reader.optionalInt("overrideInMs");
    item.overrideOutMs = reader.optionalInt("overrideOutMs");
    item.titleOverride = reader.optionalString("titleOverride");
    item.showTitle = reader.boolOr("showTitle", true);
    item.clipDescription = reader.optionalString("clipDescription");
    item.includeDescriptionInOverlay = reader.boolOr("includeDescriptionInOverlay", false);
    item.displayCategoryName = reader.optionalString("displayCategoryName");
    item.externalVideoURL = reader.optionalUrl("externalVideoURL");
    item.externalVideoFilename = reader.optionalString("externalVideoFilename");
    item.projectionRowColorHex = reader.optionalString("projectionRowColorHex");
    item.isHiddenInProjection = reader.boolOr("isHiddenInProjection", false);
    item.detailedEdit = reader.optionalRecord<DetailedEditConfig>("detailedEdit");
    item.linkedPlayId = reader.optionalUuid("linkedPlayId");
    item.linkedPlaybookId = reader.optionalUuid("linkedPlaybookId");
    item.kind = reader.optionalEnum<ProductionItemKind>("kind", kItemKinds, "ProductionItemKind")
                    .value_or(ProductionItemKind::clip);
    item.staticDurationMs = reader.optionalInt("staticDurationMs");
    item.staticImageURL = reader.optionalUrl("staticImageURL");
    item.staticImageFilename = reader.optionalString("staticImageFilename");
    item.titleCardConfig = reader.optionalRecord<ProductionTitleCardConfig>("titleCardConfig");
    item.diagramPlaybookId = reader.optionalUuid("diagramPlaybookId");
    item.diagramPlayId = reader.optionalUuid("diagramPlayId");
    item.diagramMode =
        reader.optionalEnum<ProductionDiagramMode>("diagramMode", kModes, "ProductionDiagramMode");
    item.diagramStepIndex = reader.optionalInt("diagramStepIndex");
    item.diagramPlaybackSpeed = reader.optionalDouble("diagramPlaybackSpeed");
    return item;
}

Json ProductionItem::toJson() const
{
    Json json = Json::object();
    json["id"] = jsonFromUuid(id);
    putOptional(json, "markId", markId, jsonFromUuid);
    json["position"] = position;
    putOptional(json, "overrideInMs", overrideInMs);
    putOptional(json, "overrideOutMs", overrideOutMs);
    putOptional(json, "titleOverride", titleOverride);
    json["showTitle"] = showTitle;
    putOptional(json, "clipDescription", clipDescription);
    json["includeDescriptionInOverlay"] = includeDescriptionInOverlay;
    putOptional(json, "displayCategoryName", displayCategoryName);
    putOptional(json, "externalVideoURL", externalVideoURL, jsonFromUrl);
    putOptional(json, "externalVideoFilename", externalVideoFilename);
    putOptional(json, "projectionRowColorHex", projectionRowColorHex);
    if (isHiddenInProjection)
        json["isHiddenInProjection"] = true;
    if (detailedEdit)
        json["detailedEdit"] = detailedEdit->toJson();
    putOptional(json, "linkedPlayId", linkedPlayId, jsonFromUuid);
    putOptional(json, "linkedPlaybookId", linkedPlaybookId, jsonFromUuid);
    if (kind != ProductionItemKind::clip)
        json["kind"] = enumText<ProductionItemKind>(kind, kItemKinds);
    putOptional(json, "staticDurationMs", staticDurationMs);
    putOptional(json, "staticImageURL", staticImageURL, jsonFromUrl);
    putOptional(json, "staticImageFilename", staticImageFilename);
    if (titleCardConfig)
        json["titleCardConfig"] = titleCardConfig->toJson();
    putOptional(json, "diagramPlaybookId", diagramPlaybookId, jsonFromUuid);
    putOptional(json, "diagramPlayId", diagramPlayId, jsonFromUuid);
    if (diagramMode)
        json["diagramMode"] = enumText<ProductionDiagramMode>(*diagramMode, kModes);
    putOptional(json, "diagramStepIndex", diagramStepIndex);
    putOptional(json, "diagramPlaybackSpeed", diagramPlaybackSpeed);
    return json;
}

ProductionList ProductionList::fromJson(const Json& json)
{
    const JsonReader reader(json);
    ProductionList list;
    list.id = reader.requiredUuid("id");
    list.name = reader.requiredString("name");
    list.items = reader.requiredList<ProductionItem>("items");
    list.createdAt = reader.requiredDate("createdAt");
    list.tintColorHex = reader.optionalString("tintColorHex");
    list.curationRowColorHex = reader.optionalString("curationRowColorHex");
    return list;
}

Json ProductionList::toJson() const
{
    Json json = Json::object();
    json["id"] = jsonFromUuid(id);
    json["name"] = name;
    json["items"] = jsonArrayOfRecords(items);
    json["createdAt"] = jsonFromDate(createdAt);
    putOptional(json, "tintColorHex", tintColorHex);
    putOptional(json, "curationRowColorHex", curationRowColorHex);
    return json;
}

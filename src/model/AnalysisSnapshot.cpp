#include "model/AnalysisSnapshot.h"

#include "model/JsonCoding.h"
#include "model/OptionalDateHash.h"

#include <QHash>

MarkingViewState MarkingViewState::fromJson(const Json& json)
{
    const JsonReader reader(json);
    MarkingViewState state;
    state.actions = reader.requiredStringList("actions");
    state.selectedActionIndex = reader.optionalInt("selectedActionIndex");
    state.currentCategory = reader.optionalString("currentCategory");
    state.currentDescriptors = reader.requiredStringList("currentDescriptors");
    state.stageRawValue = reader.requiredString("stageRawValue");
    return state;
}

Json MarkingViewState::toJson() const
{
    Json json = Json::object();
    json["actions"] = jsonArray(actions, [](const QString& text) { return Json(text); });
    putOptional(json, "selectedActionIndex", selectedActionIndex);
    putOptional(json, "currentCategory", currentCategory);
    json["currentDescriptors"] =
        jsonArray(currentDescriptors, [](const QString& text) { return Json(text); });
    json["stageRawValue"] = stageRawValue;
    return json;
}

IaSupersededMarkPass IaSupersededMarkPass::fromJson(const Json& json)
{
    const JsonReader reader(json);
    IaSupersededMarkPass pass;
    pass.id = reader.requiredUuid("id");
    pass.archivedAt = reader.requiredDate("archivedAt");
    pass.marks = reader.requiredList<Mark>("marks");
    return pass;
}

Json IaSupersededMarkPass::toJson() const
{
    Json json = Json::object();
    json["id"] = jsonFromUuid(id);
    json["archivedAt"] = jsonFromDate(archivedAt);
    json["marks"] = jsonArrayOfRecords(marks);
    return json;
}

namespace {

template <class T> QList<T> listOrEmpty(const JsonReader& reader, const char* key)
{
    return reader.optionalList<T>(key).value_or(QList<T>());
}

} // namespace

AnalysisSnapshot AnalysisSnapshot::fromJson(const Json& json)
{
    const JsonReader reader(json);
    AnalysisSnapshot snapshot;
    snapshot.id = reader.requiredUuid("id");
    snapshot.media = reader.requiredRecord<Media>("media");
    snapshot.marks = reader.requiredList<Mark>("marks");
    snapshot.manualLists = reader.requiredList<ProductionList>("manualLists");
    snapshot.activeProductionListId = reader.optionalUuid("activeProductionListId");
    snapshot.videoURL = reader.optionalUrl("videoURL");
    snapshot.markingState = reader.optionalRecord<MarkingViewState>("markingState");
    snapshot.categories = listOrEmpty<Category>(reader, "categories");
    snapshot.descriptors = listOrEmpty<Descriptor>(reader, "descriptors");
    snapshot.buttonLayoutName = reader.optionalString("buttonLayoutName");
    if (reader.hasValue("xmlFileType"))
        snapshot.xmlFileType = decodingAt(QStringLiteral("xmlFileType"), [&] {
            return instanceXMLFileTypeFromJson(*reader.find("xmlFileType"));
        });
    snapshot.chalkvaneImport = reader.optionalBool("chalkvaneImport");
    snapshot.courtCoordinatesEnabled = reader.optionalBool("courtCoordinatesEnabled");
    snapshot.courtEnvironmentV11 =
        reader.optionalRecord<CourtEnvironmentSessionV11>("courtEnvironmentV11");
    snapshot.activeIaSegmentationPassId = reader.optionalUuid("activeIaSegmentationPassId");
    snapshot.iaSupersededMarkPasses =
        listOrEmpty<IaSupersededMarkPass>(reader, "iaSupersededMarkPasses");
    snapshot.dynamicButtonPalette =
        reader.optionalRecord<DynamicButtonPalette>("dynamicButtonPalette");
    return snapshot;
}

Json AnalysisSnapshot::toJson() const
{
    Json json = Json::object();
    json["id"] = jsonFromUuid(id);
    json["media"] = media.toJson();
    json["marks"] = jsonArrayOfRecords(marks);
    json["manualLists"] = jsonArrayOfRecords(manualLists);
    putOptional(json, "activeProductionListId", activeProductionListId, jsonFromUuid);
    putOptional(json, "videoURL", videoURL, jsonFromUrl);
    if (markingState)
        json["markingState"] = markingState->toJson();
    json["categories"] = jsonArrayOfRecords(categories);
    json["descriptors"] = jsonArrayOfRecords(descriptors);
    putOptional(json, "buttonLayoutName", buttonLayoutName);
    if (xmlFileType)
        json["xmlFileType"] = ::toJson(*xmlFileType);
    putOptional(json, "chalkvaneImport", chalkvaneImport);
    putOptional(json, "courtCoordinatesEnabled", courtCoordinatesEnabled);
    if (courtEnvironmentV11)
        json["courtEnvironmentV11"] = courtEnvironmentV11->toJson();
    putOptional(json, "activeIaSegmentationPassId", activeIaSegmentationPassId, jsonFromUuid);
    json["iaSupersededMarkPasses"] = jsonArrayOfRecords(iaSupersededMarkPasses);
    if (dynamicButtonPalette)
        json["dynamicButtonPalette"] = dynamicButtonPalette->toJson();
    return json;
}

namespace {

// A presence marker goes before each optional value, so that absent and present never collide.
template <class T> size_t hashOptional(const std::optional<T>& value, size_t seed)
{
    seed = qHashMulti(seed, value.has_value());
    return value ? qHash(*value, seed) : seed;
}

size_t hashDate(const Date& date, size_t seed)
{
    return qHash(date.secondsSinceReferenceDate, seed);
}

} // namespace

size_t qHash(const AnalysisFileSummary& summary, size_t seed)
{
    seed = qHashMulti(seed, summary.url, summary.mediaId, summary.videoFilename);
    seed = hashOptional(summary.videoPath, seed);
    seed = hashOptional(summary.videoURL, seed);
    seed = hashDate(summary.createdAt, seed);
    seed = hashOptionalDate(summary.lastOpenedAt, seed);
    seed = hashOptionalDate(summary.contentModificationDate, seed);
    return qHashMulti(seed, summary.isChalkvaneImport);
}

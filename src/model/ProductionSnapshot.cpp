#include "model/ProductionSnapshot.h"

#include "model/JsonCoding.h"
#include "model/OptionalDateHash.h"

#include <QHash>

namespace {

QMap<QString, QString> stringMapFromJson(const Json& value)
{
    if (!value.is_object())
        throw DecodingError(value.is_null() ? DecodingError::Kind::valueNotFound
                                            : DecodingError::Kind::typeMismatch,
                            QString(),
                            QStringLiteral("Expected to decode Dictionary<String, String> but "
                                           "found %1 instead.")
                                .arg(QLatin1String(value.type_name())));
    QMap<QString, QString> map;
    for (auto it = value.begin(); it != value.end(); ++it) {
        const QString key = QString::fromStdString(it.key());
        map.insert(key, decodingAt(key, [&] { return stringFromJson(it.value()); }));
    }
    return map;
}

Json jsonFromStringMap(const QMap<QString, QString>& map)
{
    Json json = Json::object();
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        json[it.key().toStdString()] = it.value();
    return json;
}

QMap<QString, QString> requiredStringMap(const JsonReader& reader, const char* key)
{
    const Json& value = reader.required(key);
    return decodingAt(QString::fromUtf8(key), [&] { return stringMapFromJson(value); });
}

std::optional<QMap<QString, QString>> optionalStringMap(const JsonReader& reader, const char* key)
{
    if (!reader.hasValue(key))
        return std::nullopt;
    return requiredStringMap(reader, key);
}

} // namespace

// --- Embedded analysis -----------------------------------------------------------------------

EmbeddedAnalysisSnapshot EmbeddedAnalysisSnapshot::fromJson(const Json& json)
{
    const JsonReader reader(json);
    EmbeddedAnalysisSnapshot snapshot;
    snapshot.marks = reader.requiredList<Mark>("marks");
    snapshot.categories = reader.requiredList<Category>("categories");
    snapshot.descriptors = reader.requiredList<Descriptor>("descriptors");
    return snapshot;
}

Json EmbeddedAnalysisSnapshot::toJson() const
{
    Json json = Json::object();
    json["marks"] = jsonArrayOfRecords(marks);
    json["categories"] = jsonArrayOfRecords(categories);
    json["descriptors"] = jsonArrayOfRecords(descriptors);
    return json;
}

// --- Projection session ----------------------------------------------------------------------

const ProductionProjectionSession& ProductionProjectionSession::defaultSession()
{
    static const ProductionProjectionSession session;
    return session;
}

ProductionProjectionSession ProductionProjectionSession::fromJson(const Json& json)
{
    const JsonReader reader(json);
    ProductionProjectionSession session;
    session.sortOrderRaw = reader.requiredString("sortOrderRaw");
    session.selectedListIds = reader.requiredUuidList("selectedListIds");
    session.currentClipItemId = reader.optionalUuid("currentClipItemId");
    session.showLinkedDiagram = reader.requiredBool("showLinkedDiagram");
    session.animateDiagramSteps = reader.requiredBool("animateDiagramSteps");
    session.showFilters = reader.requiredBool("showFilters");
    return session;
}

Json ProductionProjectionSession::toJson() const
{
    Json json = Json::object();
    json["sortOrderRaw"] = sortOrderRaw;
    json["selectedListIds"] = jsonArray(selectedListIds, jsonFromUuid);
    putOptional(json, "currentClipItemId", currentClipItemId, jsonFromUuid);
    json["showLinkedDiagram"] = showLinkedDiagram;
    json["animateDiagramSteps"] = animateDiagramSteps;
    json["showFilters"] = showFilters;
    return json;
}

// --- Production ------------------------------------------------------------------------------

ProductionSnapshot ProductionSnapshot::fromJson(const Json& json)
{
    const JsonReader reader(json);
    ProductionSnapshot snapshot;
    snapshot.mediaId = reader.optionalUuid("mediaId");
    snapshot.customName = reader.optionalString("customName");
    snapshot.manualLists = reader.requiredList<ProductionList>("manualLists");
    snapshot.activeListId = reader.optionalUuid("activeListId");
    snapshot.autoListCustomNames = requiredStringMap(reader, "autoListCustomNames");
    snapshot.deletedAutoListIds = reader.requiredStringList("deletedAutoListIds");
    snapshot.marks = reader.requiredList<Mark>("marks");
    snapshot.categories = reader.requiredList<Category>("categories");
    snapshot.descriptors = reader.requiredList<Descriptor>("descriptors");
    snapshot.embeddedAnalysisSnapshot =
        reader.optionalRecord<EmbeddedAnalysisSnapshot>("embeddedAnalysisSnapshot");
    snapshot.mediaIdToVideoFilename = optionalStringMap(reader, "mediaIdToVideoFilename");
    snapshot.mediaIdToResolvedVideoPath = optionalStringMap(reader, "mediaIdToResolvedVideoPath");
    snapshot.lastOpenedAt = reader.optionalDate("lastOpenedAt");
    snapshot.projectionSession =
        reader.optionalRecord<ProductionProjectionSession>("projectionSession");
    return snapshot;
}

Json ProductionSnapshot::toJson() const
{
    Json json = Json::object();
    putOptional(json, "mediaId", mediaId, jsonFromUuid);
    putOptional(json, "customName", customName);
    json["manualLists"] = jsonArrayOfRecords(manualLists);
    putOptional(json, "activeListId", activeListId, jsonFromUuid);
    json["autoListCustomNames"] = jsonFromStringMap(autoListCustomNames);
    json["deletedAutoListIds"] =
        jsonArray(deletedAutoListIds, [](const QString& text) { return Json(text); });
    json["marks"] = jsonArrayOfRecords(marks);
    json["categories"] = jsonArrayOfRecords(categories);
    json["descriptors"] = jsonArrayOfRecords(descriptors);
    if (embeddedAnalysisSnapshot)
        json["embeddedAnalysisSnapshot"] = embeddedAnalysisSnapshot->toJson();
    putOptional(json, "mediaIdToVideoFilename", mediaIdToVideoFilename, jsonFromStringMap);
    putOptional(json, "mediaIdToResolvedVideoPath", mediaIdToResolvedVideoPath, jsonFromStringMap);
    putOptional(json, "lastOpenedAt", lastOpenedAt, jsonFromDate);
    if (projectionSession)
        json["projectionSession"] = projectionSession->toJson();
    return json;
}

// --- Summary ---------------------------------------------------------------------------------

namespace {

// A presence marker goes before each optional value, so that absent and present never collide.
size_t hashOptionalUuid(const std::optional<QUuid>& value, size_t seed)
{
    seed = qHashMulti(seed, value.has_value());
    return value ? qHash(*value, seed) : seed;
}

} // namespace

size_t qHash(const ProductionFileSummary& summary, size_t seed)
{
    seed = qHashMulti(seed, summary.url, summary.displayName);
    seed = hashOptionalUuid(summary.mediaId, seed);
    seed = hashOptionalDate(summary.lastOpenedAt, seed);
    seed = qHashMulti(seed, summary.listCount, summary.itemCount);
    seed = hashOptionalDate(summary.contentModificationDate, seed);
    seed = hashOptionalDate(summary.creationDate, seed);
    return qHashMulti(seed, summary.isChalkvaneImport);
}

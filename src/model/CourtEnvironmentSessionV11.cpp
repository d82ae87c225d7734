#include "model/CourtEnvironmentSessionV11.h"

#include "model/JsonCoding.h"

namespace {

constexpr EnumText<CourtEnvironmentSignalLevel> kSignals[] = {
    {CourtEnvironmentSignalLevel::high, "high"},
    {CourtEnvironmentSignalLevel::medium, "medium"},
    {CourtEnvironmentSignalLevel::low, "low"},
    {CourtEnvironmentSignalLevel::lost, "lost"},
};
constexpr EnumText<CourtSafeRegionRole> kRoles[] = {
    {CourtSafeRegionRole::leftHoop, "leftHoop"},
    {CourtSafeRegionRole::rightHoop, "rightHoop"},
};
constexpr EnumText<CourtPaintScreenHalf> kHalves[] = {
    {CourtPaintScreenHalf::left, "left"},
    {CourtPaintScreenHalf::center, "center"},
    {CourtPaintScreenHalf::right, "right"},
};
constexpr EnumText<CourtPossessionTeamRole> kTeams[] = {
    {CourtPossessionTeamRole::home, "home"},
    {CourtPossessionTeamRole::away, "away"},
};
constexpr EnumText<CourtLogicalBasketSide> kBaskets[] = {
    {CourtLogicalBasketSide::left, "left"},
    {CourtLogicalBasketSide::right, "right"},
};
constexpr EnumText<BasketballCourtRegulation> kRegulations[] = {
    {BasketballCourtRegulation::fiba, "fiba"},
    {BasketballCourtRegulation::nba, "nba"},
};

template <class E, size_t N> QString textOf(E value, const EnumText<E> (&table)[N])
{
    return QString::fromLatin1(enumText<E>(value, table));
}

template <class E, size_t N>
std::optional<E> fromTextIn(const QString& text, const EnumText<E> (&table)[N])
{
    return enumFromText<E>(text, table);
}

} // namespace

QString storedText(CourtEnvironmentSignalLevel value)
{
    return textOf(value, kSignals);
}
QString storedText(CourtSafeRegionRole value)
{
    return textOf(value, kRoles);
}
QString storedText(CourtPaintScreenHalf value)
{
    return textOf(value, kHalves);
}
QString storedText(CourtPossessionTeamRole value)
{
    return textOf(value, kTeams);
}
QString storedText(CourtLogicalBasketSide value)
{
    return textOf(value, kBaskets);
}
QString storedText(BasketballCourtRegulation value)
{
    return textOf(value, kRegulations);
}

std::optional<CourtEnvironmentSignalLevel> courtEnvironmentSignalLevelFromText(const QString& text)
{
    return fromTextIn(text, kSignals);
}
std::optional<CourtSafeRegionRole> courtSafeRegionRoleFromText(const QString& text)
{
    return fromTextIn(text, kRoles);
}
std::optional<CourtPaintScreenHalf> courtPaintScreenHalfFromText(const QString& text)
{
    return fromTextIn(text, kHalves);
}
std::optional<CourtPossessionTeamRole> courtPossessionTeamRoleFromText(const QString& text)
{
    return fromTextIn(text, kTeams);
}
std::optional<CourtLogicalBasketSide> courtLogicalBasketSideFromText(const QString& text)
{
    return fromTextIn(text, kBaskets);
}
std::optional<BasketballCourtRegulation> basketballCourtRegulationFromText(const QString& text)
{
    return fromTextIn(text, kRegulations);
}

QList<CourtSafeRegionRole> allCourtSafeRegionRoles()
{
    return enumCases(kRoles);
}
QList<CourtPaintScreenHalf> allCourtPaintScreenHalves()
{
    return enumCases(kHalves);
}
QList<CourtPossessionTeamRole> allCourtPossessionTeamRoles()
{
    return enumCases(kTeams);
}
QList<CourtLogicalBasketSide> allCourtLogicalBasketSides()
{
    return enumCases(kBaskets);
}
QList<BasketballCourtRegulation> allBasketballCourtRegulations()
{
    return enumCases(kRegulations);
}

BasketballCourtRegulation basketballCourtRegulationFromJson(const Json& value)
{
    return enumFromJson<BasketballCourtRegulation>(value, kRegulations,
                                                   "BasketballCourtRegulation");
}

Json toJson(BasketballCourtRegulation value)
{
    return Json(enumText<BasketballCourtRegulation>(value, kRegulations));
}

// --- Records ---------------------------------------------------------------------------------

CourtEnvironmentBufferSample CourtEnvironmentBufferSample::fromJson(const Json& json)
{
    const JsonReader reader(json);
    CourtEnvironmentBufferSample sample;
    sample.centerMs = reader.requiredInt("centerMs");
    sample.halfSpanSeconds = reader.requiredDouble("halfSpanSeconds");
    return sample;
}

Json CourtEnvironmentBufferSample::toJson() const
{
    Json json = Json::object();
    json["centerMs"] = centerMs;
    json["halfSpanSeconds"] = jsonFromDouble(halfSpanSeconds);
    return json;
}

CourtEnvironmentSafeRegionV11 CourtEnvironmentSafeRegionV11::fromJson(const Json& json)
{
    const JsonReader reader(json);
    CourtEnvironmentSafeRegionV11 region;
    region.id = reader.requiredUuid("id");
    region.rect = reader.requiredRecord<CGRectCodable>("rect");
    region.role = reader.optionalEnum<CourtSafeRegionRole>("role", kRoles, "CourtSafeRegionRole");
    return region;
}

Json CourtEnvironmentSafeRegionV11::toJson() const
{
    Json json = Json::object();
    json["id"] = jsonFromUuid(id);
    json["rect"] = rect.toJson();
    if (role)
        json["role"] = enumText<CourtSafeRegionRole>(*role, kRoles);
    return json;
}

CourtEnvironmentPaintStrokeV11 CourtEnvironmentPaintStrokeV11::fromJson(const Json& json)
{
    const JsonReader reader(json);
    CourtEnvironmentPaintStrokeV11 stroke;
    stroke.id = reader.requiredUuid("id");
    stroke.half =
        reader.requiredEnum<CourtPaintScreenHalf>("half", kHalves, "CourtPaintScreenHalf");
    stroke.pointsNorm = reader.requiredList<CGPointCodable>("pointsNorm");
    return stroke;
}

Json CourtEnvironmentPaintStrokeV11::toJson() const
{
    Json json = Json::object();
    json["id"] = jsonFromUuid(id);
    json["half"] = enumText<CourtPaintScreenHalf>(half, kHalves);
    json["pointsNorm"] = jsonArrayOfRecords(pointsNorm);
    return json;
}

CourtPossessionMappingV11 CourtPossessionMappingV11::fromJson(const Json& json)
{
    const JsonReader reader(json);
    CourtPossessionMappingV11 mapping;
    mapping.attackingTeam = reader.requiredEnum<CourtPossessionTeamRole>("attackingTeam", kTeams,
                                                                         "CourtPossessionTeamRole");
    mapping.targetBasket = reader.requiredEnum<CourtLogicalBasketSide>("targetBasket", kBaskets,
                                                                       "CourtLogicalBasketSide");
    mapping.periodHalfFlips = reader.requiredInt("periodHalfFlips");
    return mapping;
}

Json CourtPossessionMappingV11::toJson() const
{
    Json json = Json::object();
    json["attackingTeam"] = enumText<CourtPossessionTeamRole>(attackingTeam, kTeams);
    json["targetBasket"] = enumText<CourtLogicalBasketSide>(targetBasket, kBaskets);
    json["periodHalfFlips"] = periodHalfFlips;
    return json;
}

CourtEnvironmentLandmarkConfidenceV11
CourtEnvironmentLandmarkConfidenceV11::fromJson(const Json& json)
{
    const JsonReader reader(json);
    CourtEnvironmentLandmarkConfidenceV11 confidence;
    confidence.rimScore = reader.requiredDouble("rimScore");
    confidence.linesScore = reader.requiredDouble("linesScore");
    confidence.stableBackgroundScore = reader.requiredDouble("stableBackgroundScore");
    confidence.signal = reader.requiredEnum<CourtEnvironmentSignalLevel>(
        "signal", kSignals, "CourtEnvironmentSignalLevel");
    confidence.analyzedAt = reader.optionalDate("analyzedAt");
    confidence.evaluationSummary = reader.optionalString("evaluationSummary");
    return confidence;
}

Json CourtEnvironmentLandmarkConfidenceV11::toJson() const
{
    Json json = Json::object();
    json["rimScore"] = jsonFromDouble(rimScore);
    json["linesScore"] = jsonFromDouble(linesScore);
    json["stableBackgroundScore"] = jsonFromDouble(stableBackgroundScore);
    json["signal"] = enumText<CourtEnvironmentSignalLevel>(signal, kSignals);
    putOptional(json, "analyzedAt", analyzedAt, jsonFromDate);
    putOptional(json, "evaluationSummary", evaluationSummary);
    return json;
}

CourtEnvironmentSessionV11 CourtEnvironmentSessionV11::fromJson(const Json& json)
{
    using Sample = CourtEnvironmentBufferSample;
    const JsonReader reader(json);
    CourtEnvironmentSessionV11 session;
    session.leftBuffer = reader.optionalRecord<Sample>("leftBuffer");
    session.centerBuffer = reader.optionalRecord<Sample>("centerBuffer");
    session.rightBuffer = reader.optionalRecord<Sample>("rightBuffer");
    session.safeRegions = reader.requiredList<CourtEnvironmentSafeRegionV11>("safeRegions");
    session.paintStrokes = reader.requiredList<CourtEnvironmentPaintStrokeV11>("paintStrokes");
    session.possession = reader.optionalRecord<CourtPossessionMappingV11>("possession");
    session.lastConfidence =
        reader.optionalRecord<CourtEnvironmentLandmarkConfidenceV11>("lastConfidence");
    return session;
}

Json CourtEnvironmentSessionV11::toJson() const
{
    Json json = Json::object();
    if (leftBuffer)
        json["leftBuffer"] = leftBuffer->toJson();
    if (centerBuffer)
        json["centerBuffer"] = centerBuffer->toJson();
    if (rightBuffer)
        json["rightBuffer"] = rightBuffer->toJson();
    json["safeRegions"] = jsonArrayOfRecords(safeRegions);
    json["paintStrokes"] = jsonArrayOfRecords(paintStrokes);
    if (possession)
        json["possession"] = possession->toJson();
    if (lastConfidence)
        json["lastConfidence"] = lastConfidence->toJson();
    return json;
}

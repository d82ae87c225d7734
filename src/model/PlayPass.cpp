#include "model/PlayPass.h"

#include "model/JsonCoding.h"

PlayPass PlayPass::fromJson(const Json& json)
{
    JsonReader reader(json);
    PlayPass pass;
    pass.id = reader.requiredUuid("id");
    if (reader.contains("fromNormX")) {
        pass.fromNormX = reader.requiredDouble("fromNormX");
        pass.fromNormY = reader.requiredDouble("fromNormY");
        pass.toNormX = reader.requiredDouble("toNormX");
        pass.toNormY = reader.requiredDouble("toNormY");
        pass.fromPlayerId = reader.optionalUuid("fromPlayerId");
        pass.toPlayerId = reader.optionalUuid("toPlayerId");
        pass.colorHex = reader.optionalString("colorHex");
    } else {
        pass.fromPlayerId = reader.requiredUuid("fromPlayerId");
        pass.toPlayerId = reader.requiredUuid("toPlayerId");
    }
    return pass;
}

Json PlayPass::toJson() const
{
    Json json = Json::object();
    json["id"] = jsonFromUuid(id);
    json["fromNormX"] = jsonFromDouble(fromNormX);
    json["fromNormY"] = jsonFromDouble(fromNormY);
    json["toNormX"] = jsonFromDouble(toNormX);
    json["toNormY"] = jsonFromDouble(toNormY);
    putOptional(json, "fromPlayerId", fromPlayerId, jsonFromUuid);
    putOptional(json, "toPlayerId", toPlayerId, jsonFromUuid);
    putOptional(json, "colorHex", colorHex);
    return json;
}

PlayHandoff PlayHandoff::fromJson(const Json& json)
{
    JsonReader reader(json);
    PlayHandoff handoff;
    handoff.id = reader.requiredUuid("id");
    handoff.normX = reader.requiredDouble("normX");
    handoff.normY = reader.requiredDouble("normY");
    handoff.fromPlayerId = reader.requiredUuid("fromPlayerId");
    handoff.toPlayerId = reader.requiredUuid("toPlayerId");
    handoff.colorHex = reader.optionalString("colorHex");
    return handoff;
}

Json PlayHandoff::toJson() const
{
    Json json = Json::object();
    json["id"] = jsonFromUuid(id);
    json["normX"] = jsonFromDouble(normX);
    json["normY"] = jsonFromDouble(normY);
    json["fromPlayerId"] = jsonFromUuid(fromPlayerId);
    json["toPlayerId"] = jsonFromUuid(toPlayerId);
    putOptional(json, "colorHex", colorHex);
    return json;
}

#include "model/DynamicButtonPalette.h"

#include "model/JsonCoding.h"

DynamicPaletteEntry DynamicPaletteEntry::fromJson(const Json& json)
{
    const JsonReader reader(json);
    DynamicPaletteEntry entry;
    entry.playId = reader.requiredUuid("playId");
    entry.playbookId = reader.requiredUuid("playbookId");
    entry.displayName = reader.requiredString("displayName");
    entry.colorHex = reader.requiredString("colorHex");
    entry.descriptorId = reader.optionalUuid("descriptorId");
    entry.playerNumber = reader.optionalString("playerNumber");
    entry.playerPosition = reader.optionalString("playerPosition");
    entry.playerName = reader.optionalString("playerName");
    entry.rosterPlayerId = reader.optionalUuid("rosterPlayerId");
    return entry;
}

Json DynamicPaletteEntry::toJson() const
{
    Json json = Json::object();
    json["playId"] = jsonFromUuid(playId);
    json["playbookId"] = jsonFromUuid(playbookId);
    json["displayName"] = displayName;
    json["colorHex"] = colorHex;
    putOptional(json, "descriptorId", descriptorId, jsonFromUuid);
    putOptional(json, "playerNumber", playerNumber);
    putOptional(json, "playerPosition", playerPosition);
    putOptional(json, "playerName", playerName);
    putOptional(json, "rosterPlayerId", rosterPlayerId, jsonFromUuid);
    return json;
}

DynamicButtonPalette DynamicButtonPalette::fromJson(const Json& json)
{
    const JsonReader reader(json);
    DynamicButtonPalette palette;
    palette.systems = reader.requiredList<DynamicPaletteEntry>("systems");
    palette.players = reader.requiredList<DynamicPaletteEntry>("players");
    palette.playerRoster = reader.requiredList<DynamicPaletteEntry>("playerRoster");
    palette.lastPlaybookId = reader.optionalUuid("lastPlaybookId");
    palette.lastSeasonFilter = reader.optionalString("lastSeasonFilter");
    palette.lastTeamFilter = reader.optionalString("lastTeamFilter");
    palette.lastGroupFilter = reader.optionalString("lastGroupFilter");
    return palette;
}

Json DynamicButtonPalette::toJson() const
{
    Json json = Json::object();
    json["systems"] = jsonArrayOfRecords(systems);
    json["players"] = jsonArrayOfRecords(players);
    json["playerRoster"] = jsonArrayOfRecords(playerRoster);
    putOptional(json, "lastPlaybookId", lastPlaybookId, jsonFromUuid);
    putOptional(json, "lastSeasonFilter", lastSeasonFilter);
    putOptional(json, "lastTeamFilter", lastTeamFilter);
    putOptional(json, "lastGroupFilter", lastGroupFilter);
    return json;
}

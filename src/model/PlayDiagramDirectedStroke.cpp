#include "model/PlayDiagramDirectedStroke.h"

#include "model/JsonCoding.h"
#include "model/PlayPathGeometry.h"

std::optional<QPointF> PlayDiagramDirectedStroke::middlePoint() const
{
    return strokeMiddlePoint(midNormX, midNormY);
}

void PlayDiagramDirectedStroke::readStrokeFields(const Json& json)
{
    JsonReader reader(json);
    id = reader.requiredUuid("id");
    playerId = reader.optionalUuid("playerId");
    continuesFrom = reader.optionalRecord<PlayDiagramStrokeLink>("continuesFrom");
    fromNormX = reader.doubleOr("fromNormX", 0.0);
    fromNormY = reader.doubleOr("fromNormY", 0.0);
    toNormX = reader.requiredDouble("toNormX");
    toNormY = reader.requiredDouble("toNormY");
    if (reader.hasValue("pathStyle"))
        pathStyle = decodingAt(QStringLiteral("pathStyle"),
                               [&] { return playPathStyleFromJson(*reader.find("pathStyle")); });
    midNormX = reader.optionalDouble("midNormX");
    midNormY = reader.optionalDouble("midNormY");
    colorHex = reader.optionalString("colorHex");
}

Json PlayDiagramDirectedStroke::strokeJson() const
{
    Json json = Json::object();
    json["id"] = jsonFromUuid(id);
    putOptional(json, "playerId", playerId, jsonFromUuid);
    if (continuesFrom)
        json["continuesFrom"] = continuesFrom->toJson();
    json["fromNormX"] = jsonFromDouble(fromNormX);
    json["fromNormY"] = jsonFromDouble(fromNormY);
    json["toNormX"] = jsonFromDouble(toNormX);
    json["toNormY"] = jsonFromDouble(toNormY);
    json["pathStyle"] = ::toJson(pathStyle);
    putOptional(json, "midNormX", midNormX);
    putOptional(json, "midNormY", midNormY);
    putOptional(json, "colorHex", colorHex);
    return json;
}

PlayMovement PlayMovement::fromJson(const Json& json)
{
    PlayMovement movement;
    movement.readStrokeFields(json);
    return movement;
}

PlayDribble PlayDribble::fromJson(const Json& json)
{
    PlayDribble dribble;
    dribble.readStrokeFields(json);
    return dribble;
}

PlayScreen PlayScreen::fromJson(const Json& json)
{
    PlayScreen screen;
    screen.readStrokeFields(json);
    screen.barAngle = JsonReader(json).optionalDouble("barAngle");
    return screen;
}

Json PlayScreen::toJson() const
{
    Json json = strokeJson();
    putOptional(json, "barAngle", barAngle);
    return json;
}

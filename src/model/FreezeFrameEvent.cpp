#include "model/FreezeFrameEvent.h"

#include "model/JsonCoding.h"

namespace {

constexpr EnumText<FreezeFrameObjectType> kObjectTypes[] = {
    {FreezeFrameObjectType::arrow, "arrow"},         {FreezeFrameObjectType::circle, "circle"},
    {FreezeFrameObjectType::rectangle, "rectangle"}, {FreezeFrameObjectType::line, "line"},
    {FreezeFrameObjectType::text, "text"},           {FreezeFrameObjectType::screen, "screen"},
    {FreezeFrameObjectType::dribble, "dribble"},
};

PlayPathStyle pathStyleFromJson(const Json& value)
{
    return playPathStyleFromJson(value);
}

} // namespace

QString storedText(FreezeFrameObjectType value)
{
    return QString::fromLatin1(enumText<FreezeFrameObjectType>(value, kObjectTypes));
}

std::optional<FreezeFrameObjectType> freezeFrameObjectTypeFromText(const QString& text)
{
    return enumFromText<FreezeFrameObjectType>(text, kObjectTypes);
}

bool usesLineGeometry(FreezeFrameObjectType type)
{
    switch (type) {
    case FreezeFrameObjectType::arrow:
    case FreezeFrameObjectType::line:
    case FreezeFrameObjectType::screen:
    case FreezeFrameObjectType::dribble:
        return true;
    case FreezeFrameObjectType::circle:
    case FreezeFrameObjectType::rectangle:
    case FreezeFrameObjectType::text:
        return false;
    }
    return false;
}

FreezeFrameObject FreezeFrameObject::fromJson(const Json& json)
{
    const JsonReader reader(json);
    FreezeFrameObject object;
    object.id = reader.requiredUuid("id");
    object.type =
        reader.requiredEnum<FreezeFrameObjectType>("type", kObjectTypes, "FreezeFrameObjectType");
    object.position = reader.requiredRecord<CGPointCodable>("position");
    object.size = reader.requiredRecord<CGSizeCodable>("size");
    object.colorHex = reader.requiredString("colorHex");
    object.rotation = reader.optionalDouble("rotation");
    object.text = reader.optionalString("text");
    object.fontSize = reader.optionalDouble("fontSize");
    object.textHasBackground = reader.optionalBool("textHasBackground");
    object.fontName = reader.optionalString("fontName");
    object.textBackgroundColorHex = reader.optionalString("textBackgroundColorHex");
    object.strokeWidth = reader.optionalDouble("strokeWidth");
    object.fillColorHex = reader.optionalString("fillColorHex");
    object.opacity = reader.optionalDouble("opacity");
    object.textBackgroundOpacity = reader.optionalDouble("textBackgroundOpacity");
    if (reader.hasValue("pathStyle"))
        object.pathStyle = decodingAt(QStringLiteral("pathStyle"),
                                      [&] { return pathStyleFromJson(*reader.find("pathStyle")); });
    object.midNormX = reader.optionalDouble("midNormX");
    object.midNormY = reader.optionalDouble("midNormY");
    return object;
}

Json FreezeFrameObject::toJson() const
{
    Json json = Json::object();
    json["id"] = jsonFromUuid(id);
    json["type"] = enumText<FreezeFrameObjectType>(type, kObjectTypes);
    json["position"] = position.toJson();
    json["size"] = size.toJson();
    json["colorHex"] = colorHex;
    putOptional(json, "rotation", rotation);
    putOptional(json, "text", text);
    putOptional(json, "fontSize", fontSize);
    putOptional(json, "textHasBackground", textHasBackground);
    putOptional(json, "fontName", fontName);
    putOptional(json, "textBackgroundColorHex", textBackgroundColorHex);
    putOptional(json, "strokeWidth", strokeWidth);
    putOptional(json, "fillColorHex", fillColorHex);
    putOptional(json, "opacity", opacity);
    putOptional(json, "textBackgroundOpacity", textBackgroundOpacity);
    putOptional(json, "pathStyle", pathStyle, [](PlayPathStyle style) { return ::toJson(style); });
    putOptional(json, "midNormX", midNormX);
    putOptional(json, "midNormY", midNormY);
    return json;
}

FreezeFrameEvent FreezeFrameEvent::fromJson(const Json& json)
{
    const JsonReader reader(json);
    FreezeFrameEvent event;
    event.id = reader.requiredUuid("id");
    event.markId = reader.requiredUuid("markId");
    event.timestampMs = reader.requiredInt("timestampMs");
    event.durationMs = reader.requiredInt("durationMs");
    event.capturedImageData = reader.optionalBytes("capturedImageData");
    event.drawingData = reader.optionalBytes("drawingData");
    event.objects = reader.requiredList<FreezeFrameObject>("objects");
    event.canvasSize = reader.requiredRecord<CGSizeCodable>("canvasSize");
    return event;
}

Json FreezeFrameEvent::toJson() const
{
    Json json = Json::object();
    json["id"] = jsonFromUuid(id);
    json["markId"] = jsonFromUuid(markId);
    json["timestampMs"] = timestampMs;
    json["durationMs"] = durationMs;
    putOptional(json, "capturedImageData", capturedImageData, jsonFromBytes);
    putOptional(json, "drawingData", drawingData, jsonFromBytes);
    json["objects"] = jsonArrayOfRecords(objects);
    json["canvasSize"] = canvasSize.toJson();
    return json;
}

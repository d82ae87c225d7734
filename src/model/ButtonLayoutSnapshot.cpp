#include "model/ButtonLayoutSnapshot.h"

#include "model/JsonCoding.h"

#include <algorithm>

namespace {

constexpr EnumText<ButtonType> kTypes[] = {
    {ButtonType::category, "category"},
    {ButtonType::descriptor, "descriptor"},
    {ButtonType::master, "master"},
    {ButtonType::systemPicker, "systemPicker"},
    {ButtonType::playerPicker, "playerPicker"},
};

constexpr EnumText<ButtonShape> kShapes[] = {
    {ButtonShape::roundedRect, "roundedRect"},
    {ButtonShape::capsule, "capsule"},
    {ButtonShape::circle, "circle"},
};

constexpr double kMinFontSize = 8.0;
constexpr double kMaxFontSize = 96.0;
constexpr double kDefaultFontSize = 16.0;

} // namespace

QString storedText(ButtonType value)
{
    return QString::fromLatin1(enumText<ButtonType>(value, kTypes));
}

QString storedText(ButtonShape value)
{
    return QString::fromLatin1(enumText<ButtonShape>(value, kShapes));
}

std::optional<ButtonType> buttonTypeFromText(const QString& text)
{
    return enumFromText<ButtonType>(text, kTypes);
}

std::optional<ButtonShape> buttonShapeFromText(const QString& text)
{
    return enumFromText<ButtonShape>(text, kShapes);
}

bool isMarkCreating(ButtonType type)
{
    return type == ButtonType::category || type == ButtonType::systemPicker;
}

bool isPicker(ButtonType type)
{
    return type == ButtonType::systemPicker || type == ButtonType::playerPicker;
}

ButtonDefinition ButtonDefinition::fromJson(const Json& json)
{
    const JsonReader reader(json);
    ButtonDefinition button;
    button.id = reader.requiredUuid("id");
    button.title = reader.requiredString("title");
    button.type = reader.requiredEnum<ButtonType>("type", kTypes, "ButtonType");
    button.frame = reader.requiredRecord<CGRectCodable>("frame");
    button.backgroundColor = reader.requiredString("backgroundColor");
    button.foregroundColor = reader.requiredString("foregroundColor");
    button.shape = reader.requiredEnum<ButtonShape>("shape", kShapes, "ButtonShape");
    button.shortcut = reader.optionalString("shortcut");
    const double fontSize = reader.doubleOr("fontSize", kDefaultFontSize);
    button.fontSize = std::min(std::max(fontSize, kMinFontSize), kMaxFontSize);
    button.markPreSeconds = reader.doubleOr("markPreSeconds", 0.0);
    button.markPostSeconds = reader.doubleOr("markPostSeconds", 0.0);
    if (!isMarkCreating(button.type)) {
        button.markPreSeconds = 0.0;
        button.markPostSeconds = 0.0;
    }
    const bool requestsCourt = reader.boolOr("requestsCourtCoordinates", false);
    button.requestsCourtCoordinates = button.type == ButtonType::descriptor && requestsCourt;
    button.isEnabled = reader.boolOr("isEnabled", true);
    return button;
}

Json ButtonDefinition::toJson() const
{
    Json json = Json::object();
    json["id"] = jsonFromUuid(id);
    json["title"] = title;
    json["type"] = enumText<ButtonType>(type, kTypes);
    json["frame"] = frame.toJson();
    json["backgroundColor"] = backgroundColor;
    json["foregroundColor"] = foregroundColor;
    json["shape"] = enumText<ButtonShape>(shape, kShapes);
    putOptional(json, "shortcut", shortcut);
    json["fontSize"] = jsonFromDouble(fontSize);
    if (isMarkCreating(type)) {
        json["markPreSeconds"] = jsonFromDouble(markPreSeconds);
        json["markPostSeconds"] = jsonFromDouble(markPostSeconds);
    }
    if (type == ButtonType::descriptor)
        json["requestsCourtCoordinates"] = requestsCourtCoordinates;
    if (isPicker(type))
        json["isEnabled"] = isEnabled;
    return json;
}

ButtonLayoutSnapshot ButtonLayoutSnapshot::fromJson(const Json& json)
{
    const JsonReader reader(json);
    ButtonLayoutSnapshot snapshot;
    snapshot.buttons = reader.requiredList<ButtonDefinition>("buttons");
    snapshot.masterButtonFrame = reader.optionalRecord<CGRectCodable>("masterButtonFrame");
    snapshot.createdAt = reader.requiredDate("createdAt");
    snapshot.dynamicPalette = reader.optionalRecord<DynamicButtonPalette>("dynamicPalette");
    return snapshot;
}

Json ButtonLayoutSnapshot::toJson() const
{
    Json json = Json::object();
    json["buttons"] = jsonArrayOfRecords(buttons);
    if (masterButtonFrame)
        json["masterButtonFrame"] = masterButtonFrame->toJson();
    json["createdAt"] = jsonFromDate(createdAt);
    if (dynamicPalette)
        json["dynamicPalette"] = dynamicPalette->toJson();
    return json;
}

#include "storage/StoreSettingsRecords.h"

#include "model/JsonCoding.h"

#include <array>

namespace {
constexpr std::array<EnumText<ExportMode>, 2> kModes{{
    {ExportMode::clips, "clips"},
    {ExportMode::montage, "montage"},
}};
constexpr std::array<EnumText<ExportResolution>, 4> kResolutions{{
    {ExportResolution::original, "original"},
    {ExportResolution::fullHD, "fullHD"},
    {ExportResolution::hd, "hd"},
    {ExportResolution::sd, "sd"},
}};
constexpr std::array<EnumText<ExportBitrate>, 3> kBitrates{{
    {ExportBitrate::baja, "baja"},
    {ExportBitrate::media, "media"},
    {ExportBitrate::alta, "alta"},
}};
} // namespace

QString storedText(ExportMode value)
{
    return QString::fromLatin1(enumText(value, std::span<const EnumText<ExportMode>>(kModes)));
}

QString storedText(ExportResolution value)
{
    return QString::fromLatin1(
        enumText(value, std::span<const EnumText<ExportResolution>>(kResolutions)));
}

QString storedText(ExportBitrate value)
{
    return QString::fromLatin1(
        enumText(value, std::span<const EnumText<ExportBitrate>>(kBitrates)));
}

OverlayStyleSettings OverlayStyleSettings::fromJson(const Json& json)
{
    const JsonReader reader(json);
    OverlayStyleSettings settings;
    settings.textSize = reader.requiredDouble("textSize");
    settings.horizontalPosition = reader.requiredDouble("horizontalPosition");
    settings.verticalPosition = reader.requiredDouble("verticalPosition");
    settings.fontColorHex = reader.requiredString("fontColorHex");
    settings.includeBackground = reader.requiredBool("includeBackground");
    settings.backgroundOpacity = reader.requiredDouble("backgroundOpacity");
    settings.backgroundColorHex = reader.requiredString("backgroundColorHex");
    settings.includeCategory = reader.requiredBool("includeCategory");
    settings.includeDescriptors = reader.requiredBool("includeDescriptors");
    settings.includeNotes = reader.requiredBool("includeNotes");
    return settings;
}

Json OverlayStyleSettings::toJson() const
{
    Json json = Json::object();
    json["textSize"] = jsonFromDouble(textSize);
    json["horizontalPosition"] = jsonFromDouble(horizontalPosition);
    json["verticalPosition"] = jsonFromDouble(verticalPosition);
    json["fontColorHex"] = fontColorHex;
    json["includeBackground"] = includeBackground;
    json["backgroundOpacity"] = jsonFromDouble(backgroundOpacity);
    json["backgroundColorHex"] = backgroundColorHex;
    json["includeCategory"] = includeCategory;
    json["includeDescriptors"] = includeDescriptors;
    json["includeNotes"] = includeNotes;
    return json;
}

ExportPreferences ExportPreferences::fromJson(const Json& json)
{
    const JsonReader reader(json);
    ExportPreferences preferences;
    preferences.defaultMode = reader.requiredEnum(
        "defaultMode", std::span<const EnumText<ExportMode>>(kModes), "ExportMode");
    preferences.defaultResolution = reader.requiredEnum(
        "defaultResolution", std::span<const EnumText<ExportResolution>>(kResolutions),
        "ExportResolution");
    preferences.defaultBitrate = reader.requiredEnum(
        "defaultBitrate", std::span<const EnumText<ExportBitrate>>(kBitrates), "ExportBitrate");
    preferences.defaultMute = reader.requiredBool("defaultMute");
    preferences.defaultIncludeCategory = reader.requiredBool("defaultIncludeCategory");
    preferences.defaultIncludeDescriptors = reader.requiredBool("defaultIncludeDescriptors");
    preferences.defaultIncludeNotes = reader.requiredBool("defaultIncludeNotes");
    preferences.defaultDestinationPath = reader.optionalString("defaultDestinationPath");
    return preferences;
}

Json ExportPreferences::toJson() const
{
    Json json = Json::object();
    json["defaultMode"] = storedText(defaultMode);
    json["defaultResolution"] = storedText(defaultResolution);
    json["defaultBitrate"] = storedText(defaultBitrate);
    json["defaultMute"] = defaultMute;
    json["defaultIncludeCategory"] = defaultIncludeCategory;
    json["defaultIncludeDescriptors"] = defaultIncludeDescriptors;
    json["defaultIncludeNotes"] = defaultIncludeNotes;
    putOptional(json, "defaultDestinationPath", defaultDestinationPath);
    return json;
}

#include "state/AppStateSettings.h"

#include "model/JsonCoding.h"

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
    preferences.defaultMode = reader.requiredString("defaultMode");
    preferences.defaultResolution = reader.requiredString("defaultResolution");
    preferences.defaultBitrate = reader.requiredString("defaultBitrate");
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
    json["defaultMode"] = defaultMode;
    json["defaultResolution"] = defaultResolution;
    json["defaultBitrate"] = defaultBitrate;
    json["defaultMute"] = defaultMute;
    json["defaultIncludeCategory"] = defaultIncludeCategory;
    json["defaultIncludeDescriptors"] = defaultIncludeDescriptors;
    json["defaultIncludeNotes"] = defaultIncludeNotes;
    if (defaultDestinationPath)
        json["defaultDestinationPath"] = *defaultDestinationPath;
    return json;
}

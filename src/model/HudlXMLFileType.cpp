#include "model/HudlXMLFileType.h"

#include "model/JsonCoding.h"

namespace {

constexpr EnumText<HudlXMLFileType> kFileTypes[] = {
    {HudlXMLFileType::actions, "actions"},
    {HudlXMLFileType::players, "players"},
};

} // namespace

QString storedText(HudlXMLFileType value)
{
    return QString::fromLatin1(enumText<HudlXMLFileType>(value, kFileTypes));
}

std::optional<HudlXMLFileType> hudlXMLFileTypeFromText(const QString& text)
{
    return enumFromText<HudlXMLFileType>(text, kFileTypes);
}

HudlXMLFileType hudlXMLFileTypeFromJson(const Json& value)
{
    return enumFromJson<HudlXMLFileType>(value, kFileTypes, "HudlXMLFileType");
}

Json toJson(HudlXMLFileType value)
{
    return Json(enumText<HudlXMLFileType>(value, kFileTypes));
}

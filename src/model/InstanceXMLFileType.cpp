#include "model/InstanceXMLFileType.h"

#include "model/JsonCoding.h"

namespace {

constexpr EnumText<InstanceXMLFileType> kFileTypes[] = {
    {InstanceXMLFileType::actions, "actions"},
    {InstanceXMLFileType::players, "players"},
};

} // namespace

QString storedText(InstanceXMLFileType value)
{
    return QString::fromLatin1(enumText<InstanceXMLFileType>(value, kFileTypes));
}

std::optional<InstanceXMLFileType> instanceXMLFileTypeFromText(const QString& text)
{
    return enumFromText<InstanceXMLFileType>(text, kFileTypes);
}

InstanceXMLFileType instanceXMLFileTypeFromJson(const Json& value)
{
    return enumFromJson<InstanceXMLFileType>(value, kFileTypes, "InstanceXMLFileType");
}

Json toJson(InstanceXMLFileType value)
{
    return Json(enumText<InstanceXMLFileType>(value, kFileTypes));
}

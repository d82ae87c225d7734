#include "model/PlayDiagramTextStyle.h"

#include "model/JsonCoding.h"

namespace {

constexpr EnumText<PlayDiagramTextAlignment> kAlignments[] = {
    {PlayDiagramTextAlignment::leading, "leading"},
    {PlayDiagramTextAlignment::center, "center"},
    {PlayDiagramTextAlignment::trailing, "trailing"},
};

} // namespace

QList<PlayDiagramTextAlignment> allPlayDiagramTextAlignments()
{
    return {PlayDiagramTextAlignment::leading, PlayDiagramTextAlignment::center,
            PlayDiagramTextAlignment::trailing};
}

QString storedText(PlayDiagramTextAlignment value)
{
    return QString::fromLatin1(enumText<PlayDiagramTextAlignment>(value, kAlignments));
}

std::optional<PlayDiagramTextAlignment> playDiagramTextAlignmentFromText(const QString& text)
{
    return enumFromText<PlayDiagramTextAlignment>(text, kAlignments);
}

PlayDiagramTextAlignment playDiagramTextAlignmentFromJson(const Json& value)
{
    return enumFromJson<PlayDiagramTextAlignment>(value, kAlignments, "PlayDiagramTextAlignment");
}

Json toJson(PlayDiagramTextAlignment value)
{
    return Json(enumText<PlayDiagramTextAlignment>(value, kAlignments));
}

QList<PlayTextResizeCorner> allPlayTextResizeCorners()
{
    return {PlayTextResizeCorner::topLeft, PlayTextResizeCorner::topRight,
            PlayTextResizeCorner::bottomLeft, PlayTextResizeCorner::bottomRight};
}

std::optional<PlayTextResizeCorner> playTextResizeCornerFromInt(int value)
{
    if (value < 0 || value > 3)
        return std::nullopt;
    return PlayTextResizeCorner(value);
}

#include "model/PlayDiagramTypography.h"

#include "model/JsonCoding.h"

namespace {


constexpr EnumText<PlayPathStyle> kPathStyles[] = {
    {PlayPathStyle::straight, "straight"},
    {PlayPathStyle::angled, "angled"},
    {PlayPathStyle::curved, "curved"},
};
constexpr const char* kPathStyleKeys[] = {"diagram.recta", "diagram.angulo", "diagram.curva"};

constexpr EnumText<PlayDiagramFontWeight> kWeights[] = {
    {PlayDiagramFontWeight::regular, "regular"},
    {PlayDiagramFontWeight::semibold, "semibold"},
    {PlayDiagramFontWeight::bold, "bold"},
};
constexpr const char* kWeightKeys[] = {"diagram.peso.regular", "diagram.peso.semibold",
                                       "diagram.peso.bold"};

constexpr EnumText<PlayDiagramFontDesign> kDesigns[] = {
    {PlayDiagramFontDesign::defaultDesign, "default"},
    {PlayDiagramFontDesign::rounded, "rounded"},
    {PlayDiagramFontDesign::serif, "serif"},
    {PlayDiagramFontDesign::monospaced, "monospaced"},
};
constexpr const char* kDesignKeys[] = {"diagram.estilo.sistema", "diagram.estilo.redondeada",
                                       "diagram.estilo.serif", "diagram.estilo.mono"};

} // namespace

QList<PlayPathStyle> allPlayPathStyles()
{
    return enumCases(kPathStyles);
}
QList<PlayDiagramFontWeight> allPlayDiagramFontWeights()
{
    return enumCases(kWeights);
}
QList<PlayDiagramFontDesign> allPlayDiagramFontDesigns()
{
    return enumCases(kDesigns);
}

QString storedText(PlayPathStyle value)
{
    return QString::fromLatin1(enumText<PlayPathStyle>(value, kPathStyles));
}
QString storedText(PlayDiagramFontWeight value)
{
    return QString::fromLatin1(enumText<PlayDiagramFontWeight>(value, kWeights));
}
QString storedText(PlayDiagramFontDesign value)
{
    return QString::fromLatin1(enumText<PlayDiagramFontDesign>(value, kDesigns));
}

QString titleKey(PlayPathStyle value) { return QString::fromLatin1(kPathStyleKeys[int(value)]); }
QString titleKey(PlayDiagramFontWeight value) { return QString::fromLatin1(kWeightKeys[int(value)]); }
QString titleKey(PlayDiagramFontDesign value) { return QString::fromLatin1(kDesignKeys[int(value)]); }

std::optional<PlayPathStyle> playPathStyleFromText(const QString& text)
{
    return enumFromText<PlayPathStyle>(text, kPathStyles);
}
std::optional<PlayDiagramFontWeight> playDiagramFontWeightFromText(const QString& text)
{
    return enumFromText<PlayDiagramFontWeight>(text, kWeights);
}
std::optional<PlayDiagramFontDesign> playDiagramFontDesignFromText(const QString& text)
{
    return enumFromText<PlayDiagramFontDesign>(text, kDesigns);
}

PlayPathStyle playPathStyleFromJson(const Json& value)
{
    return enumFromJson<PlayPathStyle>(value, kPathStyles, "PlayPathStyle");
}
PlayDiagramFontWeight playDiagramFontWeightFromJson(const Json& value)
{
    return enumFromJson<PlayDiagramFontWeight>(value, kWeights, "PlayDiagramFontWeight");
}
PlayDiagramFontDesign playDiagramFontDesignFromJson(const Json& value)
{
    return enumFromJson<PlayDiagramFontDesign>(value, kDesigns, "PlayDiagramFontDesign");
}

Json toJson(PlayPathStyle value) { return Json(storedText(value).toStdString()); }
Json toJson(PlayDiagramFontWeight value) { return Json(storedText(value).toStdString()); }
Json toJson(PlayDiagramFontDesign value) { return Json(storedText(value).toStdString()); }

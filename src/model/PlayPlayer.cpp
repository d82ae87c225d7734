#include "model/PlayPlayer.h"

#include "model/JsonCoding.h"

#include <algorithm>
#include <cmath>

PlayPlayer PlayPlayer::fromJson(const Json& json)
{
    JsonReader reader(json);
    PlayPlayer player;
    player.id = reader.requiredUuid("id");
    player.label = reader.requiredString("label");
    player.normX = reader.requiredDouble("normX");
    player.normY = reader.requiredDouble("normY");
    player.hasBall = reader.boolOr("hasBall", false);
    player.colorHex = reader.optionalString("colorHex");
    player.fontSize = reader.optionalDouble("fontSize");
    if (reader.hasValue("fontWeight"))
        player.fontWeight = decodingAt(QStringLiteral("fontWeight"), [&] {
            return playDiagramFontWeightFromJson(*reader.find("fontWeight"));
        });
    if (reader.hasValue("fontDesign"))
        player.fontDesign = decodingAt(QStringLiteral("fontDesign"), [&] {
            return playDiagramFontDesignFromJson(*reader.find("fontDesign"));
        });
    return player;
}

Json PlayPlayer::toJson() const
{
    Json json = Json::object();
    json["id"] = jsonFromUuid(id);
    json["label"] = label;
    json["normX"] = jsonFromDouble(normX);
    json["normY"] = jsonFromDouble(normY);
    json["hasBall"] = hasBall;
    putOptional(json, "colorHex", colorHex);
    putOptional(json, "fontSize", fontSize);
    if (fontWeight)
        json["fontWeight"] = ::toJson(*fontWeight);
    if (fontDesign)
        json["fontDesign"] = ::toJson(*fontDesign);
    return json;
}

PlayDiagramTypographySettings
PlayPlayer::resolvedTypography(double defaultSize, PlayDiagramFontWeight defaultWeight,
                               PlayDiagramFontDesign defaultDesign) const
{
    return {fontSize.value_or(defaultSize), fontWeight.value_or(defaultWeight),
            fontDesign.value_or(defaultDesign)};
}

PlayDiagramTypographySettings
PlayPlayer::resolvedTypography(const PlayDiagramTypographySettings& defaults) const
{
    return resolvedTypography(defaults.fontSize, defaults.fontWeight, defaults.fontDesign);
}

QList<PlayPlayer> separateOverlappingPlayers(QList<PlayPlayer> players, double size)
{
    if (players.size() < 2)
        return players;
    const double minimum = (size * 0.52 + size * 0.52) / 220.0;
    if (!(minimum > 0))
        return players;
    for (int pass = 0; pass < 4; ++pass) {
        for (qsizetype i = 0; i < players.size(); ++i) {
            for (qsizetype j = i + 1; j < players.size(); ++j) {
                PlayPlayer& a = players[i];
                PlayPlayer& b = players[j];
                const double dx = b.normX - a.normX;
                const double dy = b.normY - a.normY;
                const double dist = std::hypot(dx, dy);
                // Also leaves NaN positions alone.
                if (!(dist < minimum))
                    continue;
                const double push = (minimum - std::max(dist, 1e-9)) * 0.5;
                const double ux = dist > 1e-9 ? dx / dist : 1.0;
                const double uy = dist > 1e-9 ? dy / dist : 0.0;
                a.normX = std::clamp(a.normX - push * ux, 0.0, 1.0);
                a.normY = std::clamp(a.normY - push * uy, 0.0, 1.0);
                b.normX = std::clamp(b.normX + push * ux, 0.0, 1.0);
                b.normY = std::clamp(b.normY + push * uy, 0.0, 1.0);
            }
        }
    }
    return players;
}

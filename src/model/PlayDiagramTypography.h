#pragma once

#include "model/Json.h"

#include <QList>
#include <QString>

#include <optional>

// Vocabularies that style diagram texts and strokes; also used by freeze frames and title cards.
// Stored as their case names; an unknown text fails the reading of the enclosing record.
// Menus show localizedAppString(titleKey(...)).

enum class PlayPathStyle { straight, angled, curved };
enum class PlayDiagramFontWeight { regular, semibold, bold };
enum class PlayDiagramFontDesign { defaultDesign, rounded, serif, monospaced };

QList<PlayPathStyle> allPlayPathStyles();
QList<PlayDiagramFontWeight> allPlayDiagramFontWeights();
QList<PlayDiagramFontDesign> allPlayDiagramFontDesigns();

QString storedText(PlayPathStyle value);
QString storedText(PlayDiagramFontWeight value);
QString storedText(PlayDiagramFontDesign value);

QString titleKey(PlayPathStyle value);
QString titleKey(PlayDiagramFontWeight value);
QString titleKey(PlayDiagramFontDesign value);

std::optional<PlayPathStyle> playPathStyleFromText(const QString& text);
std::optional<PlayDiagramFontWeight> playDiagramFontWeightFromText(const QString& text);
std::optional<PlayDiagramFontDesign> playDiagramFontDesignFromText(const QString& text);

// Strict JSON forms: a text outside the table is dataCorrupted.
PlayPathStyle playPathStyleFromJson(const Json& value);
PlayDiagramFontWeight playDiagramFontWeightFromJson(const Json& value);
PlayDiagramFontDesign playDiagramFontDesignFromJson(const Json& value);
Json toJson(PlayPathStyle value);
Json toJson(PlayDiagramFontWeight value);
Json toJson(PlayDiagramFontDesign value);

// Typography of player labels; handed to the canvas, never stored as such.
struct PlayDiagramTypographySettings {
    double fontSize = 0.0;
    PlayDiagramFontWeight fontWeight = PlayDiagramFontWeight::regular;
    PlayDiagramFontDesign fontDesign = PlayDiagramFontDesign::defaultDesign;

    bool operator==(const PlayDiagramTypographySettings&) const = default;
};

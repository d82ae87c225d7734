#pragma once

#include "model/Json.h"
#include "model/PlayDiagramTypography.h"

#include <QList>
#include <QString>

#include <optional>

// Horizontal alignment of text boxes and captions; stored as its case name.
enum class PlayDiagramTextAlignment { leading, center, trailing };

QList<PlayDiagramTextAlignment> allPlayDiagramTextAlignments();
QString storedText(PlayDiagramTextAlignment value);
std::optional<PlayDiagramTextAlignment> playDiagramTextAlignmentFromText(const QString& text);
PlayDiagramTextAlignment playDiagramTextAlignmentFromJson(const Json& value); // strict
Json toJson(PlayDiagramTextAlignment value);

// The handle of a text box that the editor drags while resizing; never stored.
enum class PlayTextResizeCorner { topLeft = 0, topRight = 1, bottomLeft = 2, bottomRight = 3 };

QList<PlayTextResizeCorner> allPlayTextResizeCorners();
std::optional<PlayTextResizeCorner> playTextResizeCornerFromInt(int value);

// The style of a text box or caption while a sheet or panel edits it; never stored.
struct PlayDiagramTextStyle {
    double fontSize = 16.0;
    PlayDiagramFontWeight fontWeight = PlayDiagramFontWeight::bold;
    PlayDiagramFontDesign fontDesign = PlayDiagramFontDesign::rounded;
    bool isItalic = false;
    bool isUnderline = false;
    std::optional<QString> colorHex;
    PlayDiagramTextAlignment alignment = PlayDiagramTextAlignment::leading;

    // Drives the bold toggle: semibold counts as bold.
    bool isBold() const { return fontWeight != PlayDiagramFontWeight::regular; }

    bool operator==(const PlayDiagramTextStyle&) const = default;
};

#pragma once

#include "model/Json.h"
#include "model/PlayDiagramTextStyle.h"

#include <QString>
#include <QUuid>

#include <optional>

// A free text box of a step; (normX, normY) is its top-left corner.
struct PlayTextAnnotation {
    QUuid id;
    QString text = QStringLiteral("Texto");
    double normX = 0.0;
    double normY = 0.0;
    double widthNorm = 0.28;
    double heightNorm = 0.1;
    std::optional<QString> colorHex;
    double fontSize = 16.0;
    PlayDiagramFontWeight fontWeight = PlayDiagramFontWeight::bold;
    PlayDiagramFontDesign fontDesign = PlayDiagramFontDesign::rounded;
    bool isItalic = false;
    bool isUnderline = false;
    PlayDiagramTextAlignment alignment = PlayDiagramTextAlignment::leading;

    static PlayTextAnnotation fromJson(const Json& json);
    Json toJson() const;

    PlayDiagramTextStyle style() const;
    void applyStyle(const PlayDiagramTextStyle& style);

    bool operator==(const PlayTextAnnotation&) const = default;
};

// The caption of a step (none or one per step).
struct PlayStepCaption {
    QString text;
    std::optional<QString> colorHex;
    double fontSize = 14.0;
    PlayDiagramFontWeight fontWeight = PlayDiagramFontWeight::regular;
    PlayDiagramFontDesign fontDesign = PlayDiagramFontDesign::rounded;
    bool isItalic = false;
    bool isUnderline = false;
    PlayDiagramTextAlignment alignment = PlayDiagramTextAlignment::leading;

    // Every key is optional.
    static PlayStepCaption fromJson(const Json& json);
    Json toJson() const;

    PlayDiagramTextStyle style() const;
    void applyStyle(const PlayDiagramTextStyle& style);

    bool operator==(const PlayStepCaption&) const = default;
};

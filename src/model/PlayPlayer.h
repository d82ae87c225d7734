#pragma once

#include "model/Json.h"
#include "model/PlayDiagramTypography.h"

#include <QList>
#include <QPointF>
#include <QString>
#include <QUuid>

#include <optional>

// One player token of a step, centred at (normX, normY). The font fields override the
// playbook's player typography each on its own.
struct PlayPlayer {
    QUuid id;
    QString label;
    double normX = 0.0;
    double normY = 0.0;
    bool hasBall = false;
    std::optional<QString> colorHex;
    std::optional<double> fontSize;
    std::optional<PlayDiagramFontWeight> fontWeight;
    std::optional<PlayDiagramFontDesign> fontDesign;

    static PlayPlayer fromJson(const Json& json);
    Json toJson() const;

    QPointF position() const { return QPointF(normX, normY); }

    // The player's own size, weight and design, each falling back on the given default.
    PlayDiagramTypographySettings resolvedTypography(double defaultSize,
                                                     PlayDiagramFontWeight defaultWeight,
                                                     PlayDiagramFontDesign defaultDesign) const;
    PlayDiagramTypographySettings
    resolvedTypography(const PlayDiagramTypographySettings& defaults) const;

    bool operator==(const PlayPlayer&) const = default;
};

// Pushes players apart to about one token diameter (size × 1.04 / 220 in court units) in four
// pairwise passes, clamped to the court; only positions change.
QList<PlayPlayer> separateOverlappingPlayers(QList<PlayPlayer> players, double size);

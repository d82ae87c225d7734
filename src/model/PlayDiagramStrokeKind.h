#pragma once

#include "model/PlayDiagramStrokeLink.h"
#include "model/PlayDiagramTypography.h"

#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

// The kinds a drawn stroke can be turned into, in the palette's order. Raw values are the case
// names; titles are localisation keys.
enum class PlayDiagramStrokeKind { screen, movement, dribble, pass };

QList<PlayDiagramStrokeKind> allPlayDiagramStrokeKinds();
QString rawValue(PlayDiagramStrokeKind kind);
std::optional<PlayDiagramStrokeKind> playDiagramStrokeKindFromRawValue(const QString& text);
QString titleKey(PlayDiagramStrokeKind kind); // shown through localizedAppString

// What the four stroke records share, taken from one stroke to build another kind from it
// (PlayStep::strokePayload, PlayStep::insertStroke). Never stored.
struct PlayDiagramStrokePayload {
    QUuid id;
    double fromNormX = 0.0; // the resolved start, where the stroke is drawn from
    double fromNormY = 0.0;
    double toNormX = 0.0;
    double toNormY = 0.0;
    PlayPathStyle pathStyle = PlayPathStyle::straight;
    std::optional<double> midNormX;
    std::optional<double> midNormY;
    std::optional<QString> colorHex;
    std::optional<QUuid> playerId;                      // anchor, or the passer of a pass
    std::optional<PlayDiagramStrokeLink> continuesFrom; // movements, screens, dribbles
    std::optional<QUuid> fromPlayerId;                  // for a pass made from it
    std::optional<QUuid> toPlayerId;

    bool operator==(const PlayDiagramStrokePayload&) const = default;
};

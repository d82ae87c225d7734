#pragma once

#include "model/Json.h"
#include "model/PlayDiagramStrokeLink.h"
#include "model/PlayDiagramTypography.h"

#include <QPointF>
#include <QString>
#include <QUuid>

#include <optional>

// The fields that movements, dribbles and screens share, so that code can treat the three
// kinds alike. The drawn start is resolved by PlayStep::resolvedStrokeStart: the end of the
// stroke named by continuesFrom, else the anchored player, else (fromNormX, fromNormY).
struct PlayDiagramDirectedStroke {
    QUuid id;
    std::optional<QUuid> playerId;
    std::optional<PlayDiagramStrokeLink> continuesFrom;
    double fromNormX = 0.0;
    double fromNormY = 0.0;
    double toNormX = 0.0;
    double toNormY = 0.0;
    PlayPathStyle pathStyle = PlayPathStyle::straight;
    // Corner (angled) or control point (curved); used only when both are present.
    std::optional<double> midNormX;
    std::optional<double> midNormY;
    std::optional<QString> colorHex;

    QPointF storedStart() const { return QPointF(fromNormX, fromNormY); }
    QPointF storedEnd() const { return QPointF(toNormX, toNormY); }
    std::optional<QPointF> middlePoint() const;

    bool operator==(const PlayDiagramDirectedStroke&) const = default;

protected:
    void readStrokeFields(const Json& json);
    Json strokeJson() const;
};

// A run of a player.
struct PlayMovement : PlayDiagramDirectedStroke {
    static PlayMovement fromJson(const Json& json);
    Json toJson() const { return strokeJson(); }
    bool operator==(const PlayMovement&) const = default;
};

// A dribble; the same fields and JSON as a movement.
struct PlayDribble : PlayDiagramDirectedStroke {
    static PlayDribble fromJson(const Json& json);
    Json toJson() const { return strokeJson(); }
    bool operator==(const PlayDribble&) const = default;
};

// A screen. barAngle is the direction of the end bar in radians (y down); without it the bar
// stands perpendicular to the stroke.
struct PlayScreen : PlayDiagramDirectedStroke {
    std::optional<double> barAngle;

    static PlayScreen fromJson(const Json& json);
    Json toJson() const;
    bool operator==(const PlayScreen&) const = default;
};

#pragma once

#include "model/Json.h"

#include <QPointF>
#include <QString>
#include <QUuid>

#include <optional>

// A pass. When it names its players, the drawn ends follow them (PlayStep::resolvedPassEndpoints);
// the stored points matter only for a free end.
struct PlayPass {
    QUuid id;
    double fromNormX = 0.0;
    double fromNormY = 0.0;
    double toNormX = 0.0;
    double toNormY = 0.0;
    std::optional<QUuid> fromPlayerId;
    std::optional<QUuid> toPlayerId;
    std::optional<QString> colorHex;

    // Reads the current form (with "fromNormX") and the earlier one (only the two player ids,
    // coordinates 0); writes the current form.
    static PlayPass fromJson(const Json& json);
    Json toJson() const;

    QPointF storedStart() const { return QPointF(fromNormX, fromNormY); }
    QPointF storedEnd() const { return QPointF(toNormX, toNormY); }

    bool operator==(const PlayPass&) const = default;
};

// A hand-off drawn at (normX, normY), from the giver towards the receiver.
struct PlayHandoff {
    QUuid id;
    double normX = 0.0;
    double normY = 0.0;
    QUuid fromPlayerId;
    QUuid toPlayerId;
    std::optional<QString> colorHex;

    static PlayHandoff fromJson(const Json& json);
    Json toJson() const;

    QPointF position() const { return QPointF(normX, normY); }

    bool operator==(const PlayHandoff&) const = default;
};

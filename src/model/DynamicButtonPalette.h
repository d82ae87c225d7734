#pragma once

#include "model/Json.h"

#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

// What the picker buttons produce while marking: the systems and players picked, the roster the
// player picker offers, and the choices last made in the pickers.

struct DynamicPaletteEntry {
    QUuid playId;
    QUuid playbookId;
    QString displayName;
    QString colorHex;
    std::optional<QUuid> descriptorId;
    std::optional<QString> playerNumber;
    std::optional<QString> playerPosition;
    std::optional<QString> playerName;
    std::optional<QUuid> rosterPlayerId;

    // The descriptor the entry stands for, else its play.
    QUuid id() const { return descriptorId.value_or(playId); }

    static DynamicPaletteEntry fromJson(const Json& json);
    Json toJson() const;

    bool operator==(const DynamicPaletteEntry&) const = default;
};

struct DynamicButtonPalette {
    QList<DynamicPaletteEntry> systems;
    QList<DynamicPaletteEntry> players;
    QList<DynamicPaletteEntry> playerRoster;
    std::optional<QUuid> lastPlaybookId;
    std::optional<QString> lastSeasonFilter; // absent: all seasons
    std::optional<QString> lastTeamFilter;   // absent: all teams
    std::optional<QString> lastGroupFilter;  // absent: all groups

    // The three lists are required on reading, empty ones included.
    static DynamicButtonPalette fromJson(const Json& json);
    Json toJson() const;

    bool operator==(const DynamicButtonPalette&) const = default;
};

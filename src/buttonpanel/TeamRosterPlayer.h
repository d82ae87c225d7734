#pragma once

#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

// The six positions of a roster player, stored as "PG", "SG", "G", "F", "PF", "C".
enum class BasketballPlayerPosition { pg, sg, g, f, pf, c };

QList<BasketballPlayerPosition> allBasketballPlayerPositions();
QString rawValue(BasketballPlayerPosition position);
// Only for exactly one of the six upper-case texts.
std::optional<BasketballPlayerPosition> basketballPlayerPositionFromRawValue(const QString& text);

// One player of a team roster; its texts are kept as stored.
struct TeamRosterPlayer {
    QUuid id;
    QString team;
    QString playerName;
    QString playerNumber;
    QString playerPosition;
    QString colorHex;

    bool operator==(const TeamRosterPlayer&) const = default;
};

#include "model/PlayStepFormation.h"

#include <array>

void removeElements(PlayStep& step, const QSet<PlayDiagramSelection>& selections)
{
    for (const PlayDiagramSelection& selection : selections)
        step.removeElement(selection);
}

void placeBaseFormation(PlayStep& step, const QString& colorHex)
{
    struct Spot {
        const char* label;
        double x;
        double y;
    };
    static constexpr std::array<Spot, 5> spots{{{"1", 0.5, 0.72},
                                                {"2", 0.82, 0.58},
                                                {"3", 0.18, 0.58},
                                                {"4", 0.68, 0.82},
                                                {"5", 0.32, 0.82}}};
    step.players.removeIf([](const PlayPlayer& player) {
        for (const Spot& spot : spots) {
            if (player.label == QLatin1String(spot.label))
                return true;
        }
        return false;
    });
    for (const Spot& spot : spots) {
        PlayPlayer player;
        player.id = QUuid::createUuid();
        player.label = QString::fromLatin1(spot.label);
        player.normX = spot.x;
        player.normY = spot.y;
        player.colorHex = colorHex;
        step.players.append(player);
    }
}

void movePlayer(PlayStep& step, const QUuid& playerId, QPointF point)
{
    for (PlayPlayer& player : step.players) {
        if (player.id == playerId) {
            player.normX = point.x();
            player.normY = point.y();
            return;
        }
    }
}

#include "model/PlayStep.h"

#include <array>

void PlayStep::removeElements(const QSet<PlayDiagramSelection>& selections)
{
    for (const PlayDiagramSelection& selection : selections)
        removeElement(selection);
}

void PlayStep::placeBaseFormation(const QString& colorHex)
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
    players.removeIf([](const PlayPlayer& player) {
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
        players.append(player);
    }
}

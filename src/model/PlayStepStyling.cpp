#include "model/PlayStepStyling.h"

#include <algorithm>

void applyTypography(PlayStep& step, const QList<QUuid>& playerIds,
                     const PlayDiagramTypographySettings& typography, const QList<QUuid>& textIds)
{
    for (const QUuid& id : playerIds) {
        const auto player = std::find_if(step.players.begin(), step.players.end(),
                                         [&id](const PlayPlayer& p) { return p.id == id; });
        if (player == step.players.end())
            continue;
        player->fontSize = typography.fontSize;
        player->fontWeight = typography.fontWeight;
        player->fontDesign = typography.fontDesign;
    }
    for (const QUuid& id : textIds) {
        const auto text = std::find_if(step.texts.begin(), step.texts.end(),
                                       [&id](const PlayTextAnnotation& t) { return t.id == id; });
        if (text == step.texts.end())
            continue;
        text->fontSize = typography.fontSize;
        text->fontWeight = typography.fontWeight;
        text->fontDesign = typography.fontDesign;
    }
}

void setColorForSelections(PlayStep& step, const QSet<PlayDiagramSelection>& selections,
                           const QString& colorHex)
{
    for (const PlayDiagramSelection& selection : selections)
        step.setElementColor(colorHex, selection);
}

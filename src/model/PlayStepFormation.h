#pragma once

#include "model/PlayStep.h"

// Whole-step edits of the diagram editor.

// Each named element, as PlayStep::removeElement does; names of elements already gone do nothing.
void removeElements(PlayStep& step, const QSet<PlayDiagramSelection>& selections);
// Players "1" to "5" at their base places (new ids, the given colour), replacing any players with
// those labels; other players stay in order.
void placeBaseFormation(PlayStep& step, const QString& colorHex);
// The first player with the id stands at the point; nothing for a missing id.
void movePlayer(PlayStep& step, const QUuid& playerId, QPointF point);

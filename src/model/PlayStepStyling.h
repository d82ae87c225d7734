#pragma once

#include "model/PlayStep.h"

// Typography, colour and ball edits of the diagram editor's tool menus.

// Each listed player, then each listed text, takes the whole typography; ids without an element
// are skipped.
void applyTypography(PlayStep& step, const QList<QUuid>& playerIds,
                     const PlayDiagramTypographySettings& typography, const QList<QUuid>& textIds);
// Every named element that exists in the step takes the colour.
void setColorForSelections(PlayStep& step, const QSet<PlayDiagramSelection>& selections,
                           const QString& colorHex);

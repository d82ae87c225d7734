#pragma once

#include "model/PlayDiagramTypography.h"

#include <QFont>

// System fonts of diagram texts. Sizes are in drawing units (the other platform's points) and
// are set as QFont point sizes; a painter on a device other than 72 dpi scales text by its own
// logical dpi, so canvases that want one unit per point draw with a 72-dpi scale.

// max(size × scale, 10) points; used by caption bars and the text editing sheet.
QFont playDiagramFont(double size, PlayDiagramFontWeight weight, PlayDiagramFontDesign design,
                      double scale);

// max(courtSide / 220 × (baseSize × factor), 8) points: a base size is meant for a 220-unit
// court square.
QFont scaledDiagramFont(PlayDiagramFontWeight weight, PlayDiagramFontDesign design,
                        double courtSide, double baseSize, double factor);

// The pieces the two builders share, for callers that build fonts of their own.
QFont::Weight qtFontWeight(PlayDiagramFontWeight weight);
void applyPlayDiagramFontDesign(QFont& font, PlayDiagramFontDesign design);

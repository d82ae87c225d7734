#pragma once

#include <QColor>
#include <QString>

// Colours of the court canvas.

// A colour from a hex text: characters other than letters and digits are trimmed from both
// ends, three characters are doubled, the leading hex digits read as one number N (0 when none);
// red, green and blue are bits 16-23, 8-15 and 0-7, the opacity bits 24-31 of an eight-character
// text (else opaque). Never fails.
QColor playDiagramColorFromHex(const QString& hex);

// The same colour with its own opacity multiplied by `opacity` (clamped to 0...1).
QColor playDiagramColorWithOpacity(QColor color, double opacity);

// Selection outlines, selected hand-offs and filled handles.
QColor playDiagramAccentColor();

// The ball ring of the orange ball style and the dashed handles; made once for the process.
const QColor& playDiagramStandardOrange();

#pragma once

#include <QColor>
#include <QString>

// Colours of the court canvas.

// A colour from a hex text, read by the documents' one reader (colorFromHex): an unreadable text
// gives black. Never fails.
QColor playDiagramColorFromHex(const QString& hex);

// The same colour with its own opacity multiplied by `opacity` (clamped to 0...1).
QColor playDiagramColorWithOpacity(QColor color, double opacity);

// Selection outlines, selected hand-offs and filled handles.
QColor playDiagramAccentColor();

// The ball ring of the orange ball style and the dashed handles; made once for the process.
const QColor& playDiagramStandardOrange();

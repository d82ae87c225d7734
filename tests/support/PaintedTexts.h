#pragma once

#include <QStringList>

class QWidget;

// The texts a widget and its children paint themselves (QPainter::drawText and the like), in the
// order they are painted: what a canvas shows, which no label holds.
QStringList paintedTexts(QWidget& widget);

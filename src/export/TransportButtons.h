#pragma once

#include <QString>

class QToolButton;
class QWidget;

// The round transport buttons under the videos of the clip editors: a white symbol on a white
// circle at 14 % opacity, or on red at 65 % when primary (play and pause); the speed buttons
// carry a caption (8 points, semibold) under their symbol. Tooltips are localisation keys.
QToolButton* transportIconLabel(const QString& symbol, bool primary, const QString& tooltipKey,
                                QWidget* parent);
QToolButton* transportSpeedLabel(const QString& symbol, const QString& caption,
                                 const QString& tooltipKey, QWidget* parent);
// Shows another symbol on a transport button (play and pause, sound on and off).
void setTransportSymbol(QToolButton* button, const QString& symbol);

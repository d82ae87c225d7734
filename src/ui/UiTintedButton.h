#pragma once

#include <QColor>
#include <QString>

class QPushButton;

// The filled look of a prominent button in any fill colour, for the few buttons that the design
// tints with a colour of their own instead of the accent.
QString uiProminentButtonStyle(const QColor& fill);
void applyTintedProminentLook(QPushButton* button, const QColor& tint);

// The platform's green, the tint of creating buttons.
QColor uiSystemGreen();

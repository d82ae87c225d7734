#pragma once

#include <QColor>

#include <optional>

class QPushButton;
class QWidget;

// The filled look of a prominent button in any fill colour, for the few buttons that the design
// tints with a colour of their own instead of the accent.
void applyTintedProminentLook(QPushButton* button, const QColor& tint);

// The fill of a button given the prominent look (of any tint), none for any other button: the
// application's style draws such a button filled, with a darker border and white text.
std::optional<QColor> uiProminentFill(const QWidget* button);

// The platform's green, the tint of creating buttons.
QColor uiSystemGreen();

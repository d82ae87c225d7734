#pragma once

#include "production/tables/ProductionTablePalette.h"

#include <QColor>
#include <QList>
#include <QString>

#include <optional>

// Colours and small texts that the production tables share with the production screen.

// The production accent red (sRGB 0.9, 0.18, 0.18): check boxes, checked rows, the marked count.
QColor productionAccentRed();

// One colour of the row-colour palette: its localisation key and the hex text stored for it.
struct RowColorPaletteEntry {
    QString key;
    QString hex;
};
// Green, yellow, blue, pink, purple, orange, in this order.
const QList<RowColorPaletteEntry>& rowColorPalette();

// A blended with fraction f of B: each RGBA component becomes (1 − f)·A + f·B.
QColor blendedColor(const QColor& a, double fraction, const QColor& b);

// The colour a stored hex text names, trimmed first; none when it names none.
std::optional<QColor> storedRowColor(const std::optional<QString>& hex);

// "N marked" for the toolbar's badge: "production.marcado.n.fmt" with the count and a plural
// suffix ("s" unless the count is 1).
QString productionMarkedCountText(int count);

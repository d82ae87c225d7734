#pragma once

#include <QColor>
#include <QPalette>

// The semantic colours the production tables paint with, read from a palette.
struct ProductionTablePalette {
    QColor controlBackground;
    QColor label;
    QColor secondaryLabel;
    QColor tertiaryLabel;
    QColor selectedContentBackground;
    QColor separator;

    static ProductionTablePalette from(const QPalette& palette);

    // The base of a row: the control background at 42 % on odd rows, nothing on even ones.
    QColor stripe(int row) const;
};

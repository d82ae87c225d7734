#pragma once

#include <QFont>

// The font at another weight.
inline QFont courtWeightedFont(QFont font, QFont::Weight weight)
{
    font.setWeight(weight);
    return font;
}

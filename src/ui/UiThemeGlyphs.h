#pragma once

#include <QString>

// Breeze draws its small sizes (16 and 22 pixels) as one-colour glyphs and its larger sizes as
// coloured pictures: a document sheet, a filled folder. A symbol tinted to one colour must take
// its outline from a glyph, drawn as a vector at whatever size it is shown, or it comes out as a
// filled block. Qt's own choice of file for a size does not serve: past 22 pixels, and for some
// names even at 22, it takes a coloured picture.

// The SVG file of the current theme's one-colour drawing of `iconName`, of the glyph size closest
// to `pixels`, found through the theme's index and search paths; empty when the theme has none
// (then the caller falls back to the icon the theme gives for the size).
QString uiMonochromeThemeIconFile(const QString& iconName, int pixels);

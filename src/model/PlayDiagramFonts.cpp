#include "model/PlayDiagramFonts.h"

#include <QStringList>

#include <cmath>

QFont::Weight qtFontWeight(PlayDiagramFontWeight weight)
{
    switch (weight) {
    case PlayDiagramFontWeight::regular:
        return QFont::Normal;
    case PlayDiagramFontWeight::semibold:
        return QFont::DemiBold;
    case PlayDiagramFontWeight::bold:
        return QFont::Bold;
    }
    return QFont::Normal;
}

void applyPlayDiagramFontDesign(QFont& font, PlayDiagramFontDesign design)
{
    // Linux has no system rounded face: prefer common rounded families, else the sans default.
    switch (design) {
    case PlayDiagramFontDesign::defaultDesign:
        font.setStyleHint(QFont::SansSerif);
        font.setFamilies({QStringLiteral("sans-serif")});
        break;
    case PlayDiagramFontDesign::rounded:
        font.setStyleHint(QFont::SansSerif);
        font.setFamilies({QStringLiteral("Nunito"), QStringLiteral("Varela Round"),
                          QStringLiteral("M PLUS Rounded 1c"), QStringLiteral("sans-serif")});
        break;
    case PlayDiagramFontDesign::serif:
        font.setStyleHint(QFont::Serif);
        font.setFamilies({QStringLiteral("serif")});
        break;
    case PlayDiagramFontDesign::monospaced:
        font.setStyleHint(QFont::Monospace);
        font.setFamilies({QStringLiteral("monospace")});
        break;
    }
}

namespace {

QFont diagramFont(double pointSize, PlayDiagramFontWeight weight, PlayDiagramFontDesign design,
                  double minimumSize)
{
    // A size that is not a number (bad input upstream) falls to the minimum.
    if (!std::isfinite(pointSize) || pointSize < minimumSize)
        pointSize = minimumSize;
    QFont font;
    applyPlayDiagramFontDesign(font, design);
    font.setWeight(qtFontWeight(weight));
    font.setPointSizeF(pointSize);
    return font;
}

} // namespace

QFont playDiagramFont(double size, PlayDiagramFontWeight weight, PlayDiagramFontDesign design,
                      double scale)
{
    return diagramFont(size * scale, weight, design, 10.0);
}

QFont scaledDiagramFont(PlayDiagramFontWeight weight, PlayDiagramFontDesign design,
                        double courtSide, double baseSize, double factor)
{
    return diagramFont(courtSide / 220.0 * (baseSize * factor), weight, design, 8.0);
}

#include "production/tables/ProductionTableColors.h"

#include "model/HexColor.h"
#include "platform/LocalizedFormat.h"
#include "ui/UiStyle.h"

QColor productionAccentRed()
{
    static const QColor color = QColor::fromRgbF(0.9f, 0.18f, 0.18f, 1.0f);
    return color;
}

const QList<RowColorPaletteEntry>& rowColorPalette()
{
    static const QList<RowColorPaletteEntry> palette{
        {QStringLiteral("production.rowcolor.green"), QStringLiteral("#DCFCE7")},
        {QStringLiteral("production.rowcolor.yellow"), QStringLiteral("#FEF9C3")},
        {QStringLiteral("production.rowcolor.blue"), QStringLiteral("#DBEAFE")},
        {QStringLiteral("production.rowcolor.pink"), QStringLiteral("#FCE7F3")},
        {QStringLiteral("production.rowcolor.purple"), QStringLiteral("#EDE9FE")},
        {QStringLiteral("production.rowcolor.orange"), QStringLiteral("#FFEDD5")},
    };
    return palette;
}

QColor blendedColor(const QColor& a, double fraction, const QColor& b)
{
    const auto mix = [fraction](float x, float y) {
        return float((1.0 - fraction) * x + fraction * y);
    };
    return QColor::fromRgbF(mix(a.redF(), b.redF()), mix(a.greenF(), b.greenF()),
                            mix(a.blueF(), b.blueF()), mix(a.alphaF(), b.alphaF()));
}

std::optional<QColor> storedRowColor(const std::optional<QString>& hex)
{
    if (!hex)
        return std::nullopt;
    return colorFromHexIfReadable(hex->trimmed());
}

ProductionTablePalette ProductionTablePalette::from(const QPalette& palette)
{
    ProductionTablePalette colors;
    colors.controlBackground = uiColor(UiColor::controlBackground, palette);
    colors.label = uiColor(UiColor::primary, palette);
    colors.secondaryLabel = uiColor(UiColor::secondary, palette);
    colors.tertiaryLabel = uiColor(UiColor::tertiary, palette);
    colors.selectedContentBackground = uiColor(UiColor::selectedContentBackground, palette);
    colors.separator = uiColor(UiColor::separator, palette);
    return colors;
}

QColor ProductionTablePalette::stripe(int row) const
{
    if (row % 2 == 0)
        return Qt::transparent;
    QColor color = controlBackground;
    color.setAlpha(qRound(0.42 * 255));
    return color;
}

QString productionMarkedCountText(int count)
{
    return localizedAppFormat(QStringLiteral("production.marcado.n.fmt"),
                              {count, count == 1 ? QString() : QStringLiteral("s")});
}

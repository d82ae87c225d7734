#include "support/QtPrinting.h"
#include "ui/UiStyle.h"
#include "ui/UiWidgets.h"

#include <QFont>
#include <QImage>

#include <gtest/gtest.h>


namespace {

QImage elidedLabelPicture(const QString& text, const QFont& font, int width)
{
    ElidedLabel label(text, Qt::ElideMiddle);
    label.setFont(font);
    label.setTextColor(Qt::black);
    label.resize(width, label.sizeHint().height());
    QImage image(label.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    label.render(&image, {}, {}, QWidget::DrawChildren);
    return image;
}

// Whether the columns [from, to) of an image hold any ink.
bool elidedLabelHasInk(const QImage& image, int from, int to)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = from; x < to; ++x)
            if (image.pixelColor(x, y) != QColor(Qt::white))
                return true;
    return false;
}

} // namespace

// Laid out at its size hint, a label shows its whole text, painted as a wider one paints it: the
// fonts of the screens that use it, and fonts whose advances fall between pixels.
TEST(ElidedLabel, AtItsSizeHintShowsItsWholeText)
{
    const QString texts[] = {
        QStringLiteral("Proyección: Defensa en zona"),
        QStringLiteral("Proyección: 3 listas"),
        QStringLiteral("Projection: Zone defence"),
        QStringLiteral("Edición: Año más señalado, pequeño ajuste"),
        QStringLiteral("Ííí ÁÉÓÚ ñññ ¿qué?"),
        QStringLiteral("Projection"),
        QStringLiteral("i"),
    };
    QFont title3 = uiFont(UiTextStyle::title3);
    title3.setWeight(QFont::DemiBold);
    QFont fractional = uiFont(UiTextStyle::body);
    fractional.setPointSizeF(10.3);
    QFont spaced = uiFont(UiTextStyle::subheadline);
    spaced.setLetterSpacing(QFont::AbsoluteSpacing, 0.35);
    QFont unhinted = uiFont(UiTextStyle::title2);
    unhinted.setHintingPreference(QFont::PreferNoHinting);
    const std::pair<const char*, QFont> fonts[] = {
        {"title3 semibold", title3},
        {"body", uiFont(UiTextStyle::body)},
        {"caption", uiFont(UiTextStyle::caption)},
        {"headline", uiFont(UiTextStyle::headline)},
        {"10.3 points", fractional},
        {"letter spacing 0.35", spaced},
        {"unhinted", unhinted},
    };
    for (const auto& [fontName, font] : fonts) {
        for (const QString& text : texts) {
            ElidedLabel label(text, Qt::ElideMiddle);
            label.setFont(font);
            const QSize hint = label.sizeHint();
            label.resize(hint);
            EXPECT_EQ(label.shownText(), text)
                << fontName << ", width " << hint.width() << ": " << text.toStdString();
            // Nothing is cut off: the picture at the hint is the start of a wider one's, which
            // paints nothing beyond the hint.
            const QImage atHint = elidedLabelPicture(text, font, hint.width());
            const QImage wide = elidedLabelPicture(text, font, hint.width() + 40);
            EXPECT_TRUE(atHint == wide.copy(0, 0, hint.width(), hint.height()))
                << fontName << ": " << text.toStdString();
            EXPECT_FALSE(elidedLabelHasInk(wide, hint.width(), wide.width()))
                << fontName << ": " << text.toStdString();
        }
    }
}

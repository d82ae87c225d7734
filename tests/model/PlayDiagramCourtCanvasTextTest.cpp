#include "model/PlayDiagramCourtCanvasText.h"
#include "model/PlayDiagramCourtCanvasColors.h"
#include "support/QtPrinting.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

PlayTextAnnotation boxAt(double x, double y)
{
    PlayTextAnnotation box;
    box.id = QUuid::createUuid();
    box.normX = x;
    box.normY = y;
    return box;
}

TEST(PlayDiagramCourtCanvasText, LayoutSizes)
{
    PlayTextAnnotation box = boxAt(0.1, 0.2);
    const auto layout = playDiagramTextBoxLayout(box, {220, 10, 0}, 1);
    EXPECT_DOUBLE_EQ(layout.fontSize, 16);
    EXPECT_DOUBLE_EQ(layout.lineStep, 21.6);
    EXPECT_DOUBLE_EQ(layout.box.left(), 32);
    EXPECT_DOUBLE_EQ(layout.box.top(), 44);
    EXPECT_DOUBLE_EQ(layout.box.height(), 22.4); // 1.4 x 16 beats 220 x 0.1
    EXPECT_EQ(layout.selectionFrame(), layout.box.adjusted(-2, -2, 2, 2));

    box.widthNorm = 0.05;
    EXPECT_DOUBLE_EQ(playDiagramTextBoxLayout(box, {300, 0, 0}, 1).box.width(), 24);
    box.fontSize = 10;
    EXPECT_DOUBLE_EQ(playDiagramTextBoxLayout(box, {110, 0, 0}, 1).fontSize, 8);
}

TEST(PlayDiagramCourtCanvasText, LinesKeepEmptyOnesAndAnEmptyTextShowsTexto)
{
    PlayTextAnnotation box = boxAt(0, 0);
    box.text = QStringLiteral("uno\n\ntres\n");
    EXPECT_EQ(playDiagramTextBoxLayout(box, {220, 0, 0}, 1).lines,
              QStringList({"uno", "", "tres", ""}));
    box.text = QString();
    EXPECT_EQ(playDiagramTextBoxLayout(box, {220, 0, 0}, 1).lines, QStringList({"Texto"}));
    box.text = QStringLiteral("   ");
    EXPECT_EQ(playDiagramTextBoxLayout(box, {220, 0, 0}, 1).lines, QStringList({"   "}));
}

TEST(PlayDiagramCourtCanvasText, AlignmentInTheBox)
{
    const QRectF box(10, 0, 100, 20);
    EXPECT_DOUBLE_EQ(playDiagramTextLineX(box, PlayDiagramTextAlignment::leading, 40), 10);
    EXPECT_DOUBLE_EQ(playDiagramTextLineX(box, PlayDiagramTextAlignment::center, 40), 40);
    EXPECT_DOUBLE_EQ(playDiagramTextLineX(box, PlayDiagramTextAlignment::trailing, 40), 70);
    EXPECT_DOUBLE_EQ(playDiagramTextLineX(box, PlayDiagramTextAlignment::trailing, 140), 10);
}

TEST(PlayDiagramCourtCanvasText, HandleSide)
{
    EXPECT_DOUBLE_EQ(playDiagramHandleSide(0.3), 2.5);
    EXPECT_DOUBLE_EQ(playDiagramHandleSide(1), 5);
}

TEST(PlayDiagramCourtCanvasText, DrawsTextInItsColourAndTheSelectionFrame)
{
    QImage image(220, 220, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    PlayTextAnnotation box = boxAt(0.1, 0.1);
    box.text = QStringLiteral("MMMM");
    box.fontSize = 30;
    box.colorHex = QStringLiteral("#FF0000");
    paintPlayDiagramTextBox(painter, box, true, {220, 0, 0}, 1, QStringLiteral("#000000"));
    painter.end();
    // Some red glyph pixels inside the first line, and the blue frame 2 points outside the box.
    int red = 0;
    for (int x = 22; x < 120; ++x)
        for (int y = 22; y < 50; ++y)
            red += image.pixelColor(x, y) == QColor(Qt::red);
    EXPECT_GT(red, 50);
    const QColor frame = image.pixelColor(20, 30);
    EXPECT_LT(frame.red(), 200);
    EXPECT_GT(frame.blue(), 200);
}

TEST(PlayDiagramCourtCanvasText, FontSizesAreCanvasPointsOnAnyDevice)
{
    QImage image(10, 10, QImage::Format_ARGB32_Premultiplied);
    image.setDotsPerMeterY(7874); // 200 dpi
    const QFont font = playDiagramCanvasFont(QFont(), 20, &image);
    EXPECT_NEAR(font.pointSizeF(), 20 * 72.0 / image.logicalDpiY(), 1e-9);
}

} // namespace

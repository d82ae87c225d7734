#include "model/PlayDiagramCourtCanvasText.h"
#include "model/PlayDiagramCourtCanvas.h"
#include "model/PlayDiagramCourtCanvasColors.h"
#include "support/CourtTextInk.h"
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

QImage selectedOnCourt(const PlayTextAnnotation& text, int side, double compactScale)
{
    PlayDiagramCourtCanvas canvas;
    canvas.step.id = QUuid::createUuid();
    canvas.step.texts = {text};
    canvas.selectedElements = {PlayDiagramSelection::text(text.id)};
    canvas.compactScale = compactScale;
    return canvas.render(QSize(side, side));
}

struct CourtTextCase {
    const char* name;
    QString words;
    double normX;
    double normY;
    int side;
    double compactScale;
};

void PrintTo(const CourtTextCase& row, std::ostream* out)
{
    *out << row.name;
}

class PlayDiagramCourtTextOnTheCourt : public ::testing::TestWithParam<CourtTextCase> {};

// A text that fits the court is drawn whole on it, as wide as it measures in its face, and the
// selection frame goes round all of it: the editor at 1920 and 1366 pixels and a thumbnail.
TEST_P(PlayDiagramCourtTextOnTheCourt, IsDrawnWholeInsideItsFrame)
{
    const CourtTextCase row = GetParam();
    const PlayTextAnnotation text = CourtTextInk::courtText(row.words, row.normX, row.normY);
    const QImage picture = selectedOnCourt(text, row.side, row.compactScale);
    const double measured = CourtTextInk::measuredWidth(text, row.side, row.compactScale);
    const double size =
        PlayDiagramTokenSizes::labelFontSize(row.side, text.fontSize, row.compactScale);
    ASSERT_LT(measured, row.side) << "the case is meant to fit the court";

    const QRect ink = CourtTextInk::textInk(picture);
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_GT(ink.left(), 0);
    EXPECT_LT(ink.right(), row.side - 1) << "cut at the court's right edge";
    EXPECT_LT(ink.bottom(), row.side - 1) << "cut at the court's bottom edge";
    EXPECT_GE(ink.width(), measured - 0.3 * size - 2) << "the text is not drawn whole";

    const QRect frame = CourtTextInk::frameInk(picture);
    ASSERT_FALSE(frame.isEmpty());
    EXPECT_LT(frame.left(), ink.left());
    EXPECT_GT(frame.right(), ink.right()) << "the frame covers " << frame.right() - ink.left()
                                          << " of " << ink.width() << " pixels of text";
    EXPECT_LT(frame.top(), ink.top());
    EXPECT_GT(frame.bottom(), ink.bottom());
}

INSTANTIATE_TEST_SUITE_P(
    Texts, PlayDiagramCourtTextOnTheCourt,
    ::testing::Values(CourtTextCase{"mid-court, editor at 1920",
                                    QStringLiteral("Quedan 5 segundos"), 0.5, 0.5, 700, 1},
                      CourtTextCase{"mid-court, editor at 1366",
                                    QStringLiteral("Quedan 5 segundos"), 0.5, 0.5, 215, 1},
                      CourtTextCase{"mid-court, step thumbnail",
                                    QStringLiteral("Quedan 5 segundos"), 0.5, 0.5, 112, 0.42},
                      CourtTextCase{"wider than its box, 1920", QStringLiteral("Bloqueo ciego"),
                                    0.1, 0.2, 700, 1},
                      CourtTextCase{"wider than its box, 1366", QStringLiteral("Bloqueo ciego"),
                                    0.1, 0.2, 215, 1},
                      CourtTextCase{"three lines at the baseline", QStringLiteral("Uno\nDos\nTres"),
                                    0.3, 0.92, 300, 1},
                      CourtTextCase{"trailing edge of the court", QStringLiteral("Texto"), 0.97,
                                    0.5, 300, 1}));

// Forty letters are wider than the court: they start by its left edge, are cut at the right one,
// and the frame spans what is drawn.
TEST(PlayDiagramCourtCanvasText, ATextWiderThanTheCourtStartsAtItsLeftEdge)
{
    const PlayTextAnnotation text = CourtTextInk::courtText(
        QStringLiteral("Cuarenta letras en el centro de la pista"), 0.5, 0.5);
    const int side = 300;
    ASSERT_GT(CourtTextInk::measuredWidth(text, side, 1), side);
    const QImage picture = selectedOnCourt(text, side, 1);
    const QRect ink = CourtTextInk::textInk(picture);
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_LE(ink.left(), 8);
    EXPECT_GE(ink.right(), side - 4);
    const QRect frame = CourtTextInk::frameInk(picture);
    EXPECT_LE(frame.left(), 3);
    EXPECT_GE(frame.right(), side - 2);

    const auto layout = playDiagramTextBoxLayout(text, {double(side), 0, 0}, 1);
    EXPECT_TRUE(layout.cutAtCourtEdge);
    EXPECT_EQ(layout.drawn.left(), 4);
    EXPECT_EQ(layout.drawn.right(), side);
}

// A press on the part of a text that runs past its box catches the text, as its frame shows.
TEST(PlayDiagramCourtCanvasText, APressOnWhatIsDrawnCatchesTheText)
{
    const PlayTextAnnotation text =
        CourtTextInk::courtText(QStringLiteral("Bloqueo ciego"), 0.1, 0.2);
    PlayStep step = PlayStep::makeEmpty();
    step.texts = {text};
    const QSizeF canvas(215, 215);
    const QImage picture = selectedOnCourt(text, 215, 1);
    const QRect ink = CourtTextInk::textInk(picture);
    ASSERT_GT(ink.right(), 215 * (text.normX + text.widthNorm) + 4) << "runs past its box";
    EXPECT_EQ(step.hitTest(QPointF(ink.right() - 1, ink.center().y()), canvas),
              PlayDiagramSelection::text(text.id));
    EXPECT_EQ(step.marqueeSelection(QRectF(ink.right() - 3, ink.top(), 3, 3), canvas),
              QSet<PlayDiagramSelection>{PlayDiagramSelection::text(text.id)});
}

} // namespace

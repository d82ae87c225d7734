#include "model/PlayDiagramCourtCanvasMetrics.h"
#include "model/PlayDiagramCourtCanvasColors.h"
#include "support/QtPrinting.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(PlayDiagramCourtCanvasMetrics, CourtSquareIsCentredInTheSpace)
{
    const auto wide = PlayDiagramCourtSquare::inSpace({400, 300});
    EXPECT_EQ(wide.side, 300);
    EXPECT_EQ(wide.offX, 50);
    EXPECT_EQ(wide.offY, 0);
    EXPECT_EQ(wide.canvasPoint(0.5, 0.5), QPointF(200, 150));

    const auto square = PlayDiagramCourtSquare::inSpace({300, 300});
    EXPECT_EQ(square.canvasPoint(0, 0), QPointF(0, 0));
    EXPECT_EQ(square.canvasPoint(1, 1), QPointF(300, 300));
    // Outside the court is not clamped.
    EXPECT_EQ(square.canvasPoint(1.2, -0.1), QPointF(360, -30));

    const auto broken = PlayDiagramCourtSquare::inSpace({NAN, 100});
    EXPECT_EQ(broken.side, 0);
}

TEST(PlayDiagramCourtCanvasMetrics, StrokeMetricsFollowTheFlooredScales)
{
    struct Case {
        double compact;
        double exportScale;
        double s;
    };
    const Case cases[] = {
        {1, 1, 1},   {0.1, 1, 0.35},   {0.35, 1, 0.35},
        {1, 0.5, 1}, {0.5, 2, 1},      {1, 3.436363636363636, 3.436363636363636},
        {NAN, 1, 1}, {1, INFINITY, 1},
    };
    for (const Case& c : cases) {
        const auto m = PlayDiagramCourtLineStyle::strokeMetrics(c.compact, c.exportScale);
        EXPECT_DOUBLE_EQ(m.lineWidth, 2.75 * c.s) << c.compact << " " << c.exportScale;
        EXPECT_DOUBLE_EQ(m.arrowHeadLen, 17 * c.s);
        EXPECT_DOUBLE_EQ(m.arrowHeadWidth, 10 * c.s);
        EXPECT_DOUBLE_EQ(m.screenBarHalf, 11 * c.s);
        EXPECT_DOUBLE_EQ(m.zigzagAmplitude, 2.8 * c.s);
        EXPECT_DOUBLE_EQ(m.zigzagWavelength, 14 * c.s);
        ASSERT_EQ(m.dashPattern.size(), 2);
        EXPECT_DOUBLE_EQ(m.dashPattern[0], 5 * c.s);
        EXPECT_DOUBLE_EQ(m.dashPattern[1], 4 * c.s);
    }
}

TEST(PlayDiagramCourtCanvasMetrics, TokenSizes)
{
    using T = PlayDiagramTokenSizes;
    EXPECT_DOUBLE_EQ(T::labelFontSize(220, 14, 1), 14);
    EXPECT_DOUBLE_EQ(T::labelFontSize(110, 14, 1), 8);
    EXPECT_DOUBLE_EQ(T::labelFontSize(300, 14, 0.24), 8);
    EXPECT_DOUBLE_EQ(T::labelFontSize(NAN, 14, 1), 8);
    EXPECT_NEAR(T::tokenRadius(14, "1", 1), 8.12, 1e-12);
    EXPECT_NEAR(T::tokenRadius(14, "12", 1), 8.12, 1e-12);
    // 0.52 x 14 = 7.28 is below the floor 8 x compactScale.
    EXPECT_DOUBLE_EQ(T::tokenRadius(14, "123", 1), 8);
    EXPECT_NEAR(T::tokenRadius(20, "123", 1), 10.4, 1e-12);
    EXPECT_DOUBLE_EQ(T::tokenRadius(8, "1", 1), 8);
    EXPECT_NEAR(T::tokenRadius(8, "1", 0.24), 4.64, 1e-12);
    // One emoji and one accented letter made of two code points count as one character each.
    EXPECT_EQ(T::visibleCharacterCount(QString::fromUtf8("\xF0\x9F\x8F\x80"
                                                         "e\xCC\x81")),
              2);
    EXPECT_EQ(T::visibleCharacterCount(""), 0);
    // A one-character label of size 14 on a 300-point court: font 19.0909, radius 11.0727.
    const double font = T::labelFontSize(300, 14, 1);
    const double radius = T::tokenRadius(font, "5", 1);
    EXPECT_NEAR(font, 19.0909, 1e-4);
    EXPECT_NEAR(radius, 11.0727, 1e-4);
    EXPECT_NEAR(T::tokenClearance(radius, 2.75, 300), 0.043784, 1e-6);
    EXPECT_EQ(T::tokenClearance(radius, 2.75, 0), 0);
}

TEST(PlayDiagramCourtCanvasColors, HexTexts)
{
    struct Case {
        const char* hex;
        QColor color;
    };
    const Case cases[] = {
        {"#FF8000", QColor(255, 128, 0)},
        {"ff8000", QColor(255, 128, 0)},
        {"#f80", QColor(255, 136, 0)},
        {"  #00ff00 ", QColor(0, 255, 0)},
        {"#80FF0000", QColor(255, 0, 0, 128)},
        {"#zzzzzz", QColor(0, 0, 0)},
        {"", QColor(0, 0, 0)},
        {"12zz", QColor(0, 0, 0x12)},
        {"#FFFFFFFFFFFFFFFFFFFF", QColor(255, 255, 255)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(playDiagramColorFromHex(c.hex), c.color) << c.hex;
}

TEST(PlayDiagramCourtCanvasColors, OpacityMultiplies)
{
    EXPECT_EQ(playDiagramColorWithOpacity(QColor(10, 20, 30, 128), 0.5).alpha(), 64);
    EXPECT_EQ(playDiagramColorWithOpacity(QColor(10, 20, 30), 7).alpha(), 255);
    EXPECT_EQ(playDiagramColorWithOpacity(QColor(10, 20, 30), NAN).alpha(), 255);
    EXPECT_EQ(&playDiagramStandardOrange(), &playDiagramStandardOrange());
}

} // namespace

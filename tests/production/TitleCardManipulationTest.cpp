// Moving and resizing title-card layers: the corner-drag box, the frame a box writes back, and
// the drag's threshold and selection.

#include "production/slides/TitleCardLayerManipulation.h"
#include "support/QtPrinting.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using Corner = TitleCardCornerAnchor;

struct ResizeCase {
    const char* name;
    Corner corner;
    QRectF start;
    QPointF translation;
    QSizeF minSize;
    bool lock;
    QRectF expected;
};

void PrintTo(const ResizeCase& row, std::ostream* out)
{
    *out << row.name;
}

class ResizedRect : public ::testing::TestWithParam<ResizeCase> {};

TEST_P(ResizedRect, FollowsTheCornerWithinTheLimits)
{
    const ResizeCase& row = GetParam();
    const QRectF result =
        titleCardResizedRect(row.corner, row.start, row.translation, row.minSize, row.lock);
    EXPECT_NEAR(result.x(), row.expected.x(), 1e-9);
    EXPECT_NEAR(result.y(), row.expected.y(), 1e-9);
    EXPECT_NEAR(result.width(), row.expected.width(), 1e-9);
    EXPECT_NEAR(result.height(), row.expected.height(), 1e-9);
}

const QSizeF kText(72, 22);
const QSizeF kImage(36, 36);

INSTANTIATE_TEST_SUITE_P(
    Corners, ResizedRect,
    ::testing::Values(
        ResizeCase{"bottomRightGrows", Corner::bottomRight, {10, 10, 200, 60}, {20, 5}, kText,
                   false, {10, 10, 220, 65}},
        ResizeCase{"bottomRightToMinimum", Corner::bottomRight, {0, 0, 200, 60}, {-300, -100},
                   kText, false, {0, 0, 72, 22}},
        ResizeCase{"topLeftToMinimumKeepsBottomRight", Corner::topLeft, {100, 100, 200, 60},
                   {250, 80}, kText, false, {228, 138, 72, 22}},
        ResizeCase{"topRightMovesTop", Corner::topRight, {0, 100, 200, 60}, {10, -20}, kText,
                   false, {0, 80, 210, 80}},
        ResizeCase{"bottomLeftMovesLeft", Corner::bottomLeft, {100, 0, 200, 60}, {-10, 20},
                   kText, false, {90, 0, 210, 80}},
        ResizeCase{"lockedBottomRight", Corner::bottomRight, {0, 0, 100, 50}, {50, 0}, kImage,
                   true, {0, 0, 150, 75}},
        ResizeCase{"lockedTopLeftKeepsBottomRight", Corner::topLeft, {0, 0, 100, 50}, {-50, 0},
                   kImage, true, {-50, -25, 150, 75}},
        ResizeCase{"lockedToMinimum", Corner::bottomRight, {0, 0, 100, 100}, {-90, -90}, kImage,
                   true, {0, 0, 36, 36}},
        ResizeCase{"lockedTopRight", Corner::topRight, {0, 0, 100, 50}, {0, -50}, kImage, true,
                   {0, -50, 200, 100}},
        ResizeCase{"lockedBottomLeft", Corner::bottomLeft, {100, 0, 100, 50}, {-100, 0}, kImage,
                   true, {0, 0, 200, 100}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FrameForRect, IsHeldInsideTheCard)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Row {
        const char* name;
        QRectF rect;
        QSizeF canvas;
        ProductionTitleCardElementFrame expected;
    };
    const Row rows[] = {
        {"inside", {100, 50, 200, 100}, {1000, 500}, {0.2, 0.2, 0.2, 0.2}},
        {"tooWide", {-500, 0, 2000, 50}, {1000, 500}, {0.5, 0.05, 0.96, 0.1}},
        {"tooSmall", {500, 250, 1, 1}, {1000, 500}, {0.50 + 0.0005, 0.5 + 0.001, 0.06, 0.04}},
        {"pastTheRight", {950, 0, 100, 50}, {1000, 500}, {0.95, 0.05, 0.1, 0.1}},
        {"zeroCanvas", {10, 10, 50, 50}, {0, 0}, {0.5, 0.5, 0.2, 0.1}},
        {"notANumber", {nan, nan, nan, nan}, {1000, 500}, {0.03, 0.02, 0.06, 0.04}},
    };
    for (const Row& row : rows) {
        const ProductionTitleCardElementFrame frame = titleCardFrameForRect(row.rect, row.canvas);
        EXPECT_NEAR(frame.width, row.expected.width, 1e-9) << row.name;
        EXPECT_NEAR(frame.height, row.expected.height, 1e-9) << row.name;
        EXPECT_NEAR(frame.centerX, row.expected.centerX, 1e-9) << row.name;
        EXPECT_NEAR(frame.centerY, row.expected.centerY, 1e-9) << row.name;
    }
    // A 2000-wide box on a 1000-wide canvas: 96 % wide, centred near the middle.
    const auto wide = titleCardFrameForRect({-200, 0, 2000, 50}, {1000, 500});
    EXPECT_DOUBLE_EQ(wide.width, 0.96);
    EXPECT_GE(wide.centerX, 0.48);
    EXPECT_LE(wide.centerX, 0.52);
}

TitleCardManipulableElement element(bool selected, bool lock = false)
{
    TitleCardManipulableElement result;
    result.layerId = QUuid::createUuid();
    result.rect = QRectF(100, 100, 200, 60);
    result.isSelected = selected;
    result.label = QStringLiteral("Texto");
    result.minSize = lock ? kImage : kText;
    result.lockAspectRatio = lock;
    return result;
}

TEST(ElementDrag, ShortDragsSelectWithoutMoving)
{
    struct Row {
        QPointF end;
        bool selects;
    };
    // A press and release at or below 4 points moves nothing; below 4 it selects, at exactly 4
    // it does neither.
    for (const Row& row : {Row{{0, 0}, true}, Row{{3, 0}, true}, Row{{4, 0}, false}}) {
        const TitleCardManipulableElement e = element(false);
        auto drag = TitleCardElementDrag::onBody(e, {150, 120});
        const auto moved = drag.moved(QPointF(150, 120) + row.end);
        EXPECT_FALSE(moved.rect);
        EXPECT_FALSE(moved.selects);
        const auto released = drag.released(QPointF(150, 120) + row.end);
        EXPECT_FALSE(released.rect);
        EXPECT_EQ(released.selects, row.selects) << row.end.x();
    }
}

TEST(ElementDrag, BodyDragMovesByTheTranslationAndSelects)
{
    const TitleCardManipulableElement e = element(false);
    auto drag = TitleCardElementDrag::onBody(e, {150, 120});
    const auto first = drag.moved({160, 115});
    ASSERT_TRUE(first.rect);
    EXPECT_TRUE(first.selects);
    const auto second = drag.moved({180, 110});
    ASSERT_TRUE(second.rect);
    EXPECT_EQ(*second.rect, QRectF(130, 90, 200, 60));
    EXPECT_TRUE(second.selects);
}

TEST(ElementDrag, KnobsOnlyOnTheSelectedElement)
{
    const TitleCardManipulableElement unselected = element(false);
    EXPECT_FALSE(unselected.knobAt({300, 160}));
    const TitleCardManipulableElement selected = element(true);
    ASSERT_TRUE(selected.knobAt({300, 160}));
    EXPECT_EQ(*selected.knobAt({300, 160}), Corner::bottomRight);
    EXPECT_EQ(*selected.knobAt({105, 105}), Corner::topLeft);
    EXPECT_FALSE(selected.knobAt({200, 130}));
    // A knob drag follows from the first movement, with no threshold.
    auto drag = TitleCardElementDrag::onKnob(selected, Corner::bottomRight, {300, 160});
    const auto change = drag.moved({301, 161});
    ASSERT_TRUE(change.rect);
    EXPECT_EQ(*change.rect, QRectF(100, 100, 201, 61));
}

TEST(ElementBox, IsAtLeastTheMinimumAroundTheRectCentre)
{
    TitleCardManipulableElement e = element(true);
    e.rect = QRectF(100, 100, 10, 10);
    EXPECT_EQ(e.box(), QRectF(69, 94, 72, 22));
}

} // namespace

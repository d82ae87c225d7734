#include "FreezeFrameTestSupport.h"

#include "export/FreezeFrameGeometry.h"
#include "platform/Localization.h"

#include <cmath>
#include <numbers>

TEST(FreezeFrameGeometry, ResizedBoundsFollowTheHandleAndStopAtTheMinimum)
{
    const QRectF start(100, 100, 100, 60);
    struct Row {
        FreezeFrameResizeTarget target;
        QPointF point;
        QRectF expected;
    };
    const Row rows[] = {
        {FreezeFrameResizeTarget::corner(Corner::topLeft), {80, 90}, {80, 90, 120, 70}},
        {FreezeFrameResizeTarget::corner(Corner::bottomRight), {250, 200}, {100, 100, 150, 100}},
        {FreezeFrameResizeTarget::corner(Corner::topRight), {260, 50}, {100, 50, 160, 110}},
        {FreezeFrameResizeTarget::corner(Corner::bottomLeft), {50, 170}, {50, 100, 150, 70}},
        // Past the opposite corner: stopped at the minimum side instead of flipping.
        {FreezeFrameResizeTarget::corner(Corner::topLeft), {400, 400}, {176, 136, 24, 24}},
        // Edges move one side only, whatever the other coordinate.
        {FreezeFrameResizeTarget::edge(Edge::right), {20, 999}, {100, 100, 24, 60}},
        {FreezeFrameResizeTarget::edge(Edge::left), {50, -5}, {50, 100, 150, 60}},
        {FreezeFrameResizeTarget::edge(Edge::top), {999, 120}, {100, 120, 100, 40}},
        {FreezeFrameResizeTarget::edge(Edge::bottom), {0, 300}, {100, 100, 100, 200}},
    };
    for (const Row& row : rows)
        EXPECT_EQ(resizedFreezeFrameBounds(row.target, start, row.point, 24), row.expected)
            << row.point;
}

TEST(FreezeFrameGeometry, ResizingFitsEachKindToTheNewBounds)
{
    const QSizeF canvas(1000, 500);
    // A rectangle from 200 x 100 at (100, 100) to 400 x 100 at the same corner.
    auto rect = freezeObject(Type::rectangle, 0.2, 0.3, 0.2, 0.2);
    rect.rotation = 30;
    const auto resized =
        resizedFreezeFrameObject(rect, {100, 100, 400, 100}, canvas, {100, 100, 200, 100});
    EXPECT_DOUBLE_EQ(resized.position.x, 0.3);
    EXPECT_DOUBLE_EQ(resized.position.y, 0.3);
    EXPECT_DOUBLE_EQ(resized.size.width, 0.4);
    EXPECT_DOUBLE_EQ(resized.size.height, 0.2);
    EXPECT_EQ(resized.rotation, 30.0);

    // A line maps its start and end; its control point stays.
    auto line = freezeObject(Type::line, 0.1, 0.2, 0.2, 0.2); // (100, 100) to (300, 200)
    line.midNormX = 0.5;
    line.midNormY = 0.5;
    line.pathStyle = PlayPathStyle::curved;
    const auto stretched =
        resizedFreezeFrameObject(line, {100, 100, 400, 200}, canvas, {100, 100, 200, 100});
    EXPECT_DOUBLE_EQ(stretched.position.x, 0.1);
    EXPECT_DOUBLE_EQ(stretched.size.width, 0.4);
    EXPECT_DOUBLE_EQ(stretched.size.height, 0.4);
    EXPECT_EQ(stretched.midNormX, 0.5);
    EXPECT_EQ(stretched.pathStyle, PlayPathStyle::curved);

    struct TextRow {
        std::optional<double> fontSize;
        double newWidth;
        double expected;
    };
    const TextRow texts[] = {{0.05, 400, 0.1}, {0.08, 400, 0.12}, {std::nullopt, 400, 0.08},
                             {0.04, 20, 0.02}};
    for (const TextRow& row : texts) {
        auto text = freezeObject(Type::text, 0.5, 0.5, 0.2, 0.1);
        text.fontSize = row.fontSize;
        text.pathStyle = PlayPathStyle::angled;
        const auto result =
            resizedFreezeFrameObject(text, {0, 0, row.newWidth, 50}, canvas, {0, 0, 200, 50});
        EXPECT_DOUBLE_EQ(*result.fontSize, row.expected) << row.newWidth;
        EXPECT_FALSE(result.pathStyle);
    }

    // Bounds under one point change nothing; a canvas without size gives zero geometry.
    EXPECT_EQ(resizedFreezeFrameObject(rect, {0, 0, 0.5, 10}, canvas, {0, 0, 10, 10}).toJson(),
              rect.toJson());
    const auto zero = resizedFreezeFrameObject(rect, {0, 0, 20, 10}, {0, 500}, {0, 0, 10, 10});
    EXPECT_EQ(zero.position.x, 0.0);
    EXPECT_EQ(zero.size.width, 0.0);
}

TEST(FreezeFrameGeometry, PathStylesPlaceTheirControlPoint)
{
    auto segment = freezeObject(Type::arrow, 0.1, 0.5, 0.8, 0);
    const auto curved = freezeFrameObjectWithPathStyle(segment, PlayPathStyle::curved);
    EXPECT_NEAR(*curved.midNormX, 0.5, 1e-12);
    EXPECT_NEAR(*curved.midNormY, 0.62, 1e-12); // offset min(0.8 x 0.35, 0.12)

    auto diagonal = freezeObject(Type::line, 0.2, 0.2, 0.3, 0.3); // |dx| = |dy|
    const auto angled = freezeFrameObjectWithPathStyle(diagonal, PlayPathStyle::angled);
    EXPECT_DOUBLE_EQ(*angled.midNormX, 0.5); // horizontal leg first
    EXPECT_DOUBLE_EQ(*angled.midNormY, 0.2);

    const auto straight = freezeFrameObjectWithPathStyle(angled, PlayPathStyle::straight);
    EXPECT_FALSE(straight.midNormX);
    EXPECT_FALSE(freezeFrameObjectPathControlPoint(straight));
    const auto box = freezeObject(Type::circle, 0.5, 0.5, 0.1, 0.1);
    EXPECT_FALSE(freezeFrameObjectWithPathStyle(box, PlayPathStyle::curved).pathStyle);

    // Without a stored point the style's default is used; a tiny curve keeps the midpoint.
    auto tiny = freezeObject(Type::line, 0.3, 0.3, 0.00001, 0);
    tiny.pathStyle = PlayPathStyle::curved;
    EXPECT_NEAR(freezeFrameObjectPathControlPoint(tiny)->x(), 0.300005, 1e-9);
    EXPECT_EQ(freezeFrameObjectPathSamplePoints(tiny, 100, 100).size(), 29);

    // The angled stroke arrives from its elbow.
    auto angledArrow = freezeObject(Type::arrow, 0.1, 0.1, 0.5, 0.2);
    angledArrow.pathStyle = PlayPathStyle::angled;
    const QPointF end = freezeFrameObjectEnd(angledArrow, 100, 100);
    EXPECT_NEAR(freezeFrameObjectEndTangentAngle(angledArrow, end, 100, 100),
                std::numbers::pi / 2, 1e-12);
    EXPECT_NEAR(freezeFrameObjectDistanceToPath(angledArrow, {60, 5}, 100, 100), 5, 1e-9);
}

TEST(FreezeFrameGeometry, BoundsOfEachKind)
{
    struct Row {
        FreezeFrameObject object;
        QRectF layout;
        QRectF visual; // margin 0
        const char* why;
    };
    auto thick = freezeObject(Type::line, 0.1, 0.1, 0.2, 0);
    thick.strokeWidth = 0.02; // 20 points on 1000
    const Row rows[] = {
        {freezeObject(Type::line, 0.1, 0.5, 0.3, 0), {92, 492, 316, 24}, {96.5, 496.5, 307, 7},
         "a horizontal line is 24 high, growing downwards"},
        {freezeObject(Type::circle, 0.5, 0.5, 0.001, 0.002), {488, 488, 24, 24}, {496, 496, 8, 8},
         "a tiny circle"},
        {thick, {80, 80, 240, 40}, {80, 80, 240, 40}, "a stroke wider than 8"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(freezeFrameObjectCanvasBounds(row.object, 1000, 1000), row.layout) << row.why;
        const QRectF visual = freezeFrameObjectVisualBounds(row.object, 1000, 1000, 0);
        EXPECT_NEAR(visual.left(), row.visual.left(), 1e-9) << row.why;
        EXPECT_NEAR(visual.width(), row.visual.width(), 1e-9) << row.why;
        EXPECT_NEAR(visual.height(), row.visual.height(), 1e-9) << row.why;
    }
    // The arrow head and the screen bar widen the drawn extent at the end.
    const auto arrow = freezeObject(Type::arrow, 0.1, 0.5, 0.3, 0);
    EXPECT_GT(freezeFrameObjectVisualBounds(arrow, 1000, 1000, 0).height(), 20);
    const auto screen = freezeObject(Type::screen, 0.1, 0.5, 0.3, 0);
    EXPECT_NEAR(freezeFrameObjectVisualBounds(screen, 1000, 1000, 0).height(), 8 * 3.5, 1e-9);
}

TEST(FreezeFrameGeometry, SelectionBoundsCoverTheTurnedObject)
{
    auto rect = freezeObject(Type::rectangle, 0.5, 0.5, 0.1, 0.05); // 100 x 50 at (500, 500)
    EXPECT_EQ(freezeFrameObjectSelectionBounds(rect, 1000, 1000), QRectF(450, 475, 100, 50));
    rect.rotation = 90;
    const QRectF turned = freezeFrameObjectSelectionBounds(rect, 1000, 1000);
    EXPECT_NEAR(turned.left(), 475 - 4, 1e-9);
    EXPECT_NEAR(turned.width(), 50 + 8, 1e-9);
    EXPECT_NEAR(turned.height(), 100 + 8, 1e-9);
    rect.rotation = 0.0005; // below the threshold
    EXPECT_EQ(freezeFrameObjectSelectionBounds(rect, 1000, 1000), QRectF(450, 475, 100, 50));
}

TEST(FreezeFrameGeometry, HitTestFindsObjectsWhereTheyAreDrawn)
{
    auto rect = freezeObject(Type::rectangle, 0.5, 0.5, 0.2, 0.04); // 200 x 40 at (500, 500)
    auto turned = rect;
    turned.rotation = 90;
    const auto arrow = freezeObject(Type::arrow, 0.1, 0.1, 0.5, 0); // (100, 100) to (600, 100)
    auto line = arrow;
    line.type = Type::line;
    auto screen = arrow;
    screen.type = Type::screen;
    struct Row {
        FreezeFrameObject object;
        QPointF point;
        bool hit;
        const char* why;
    };
    const Row rows[] = {
        {rect, {590, 505}, true, "inside the box"},
        {rect, {500, 580}, false, "below the box"},
        {turned, {500, 580}, true, "where the turned box is drawn"},
        {turned, {590, 505}, false, "where the unturned box would be"},
        {rect, {608, 500}, true, "within the tolerance"},
        {arrow, {300, 113}, true, "beside the shaft within tolerance + stroke"},
        {arrow, {300, 120}, false, "too far from the shaft"},
        {arrow, {590, 121}, true, "beside the head, inside its box grown by the tolerance"},
        {line, {590, 121}, false, "the same point beside a plain line"},
        {screen, {600, 122}, true, "beside the end bar"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(freezeFrameObjectHitTest(row.object, row.point, 1000, 1000, 10), row.hit)
            << row.why;
}

TEST(FreezeFrameGeometry, CurvesAreMeasuredAlongTheirChords)
{
    auto curve = freezeObject(Type::line, 0.1, 0.5, 0.8, 0);
    curve.pathStyle = PlayPathStyle::curved; // control point (500, 620) on 1000 x 1000
    // The top of the curve lies at y = 560 below its middle.
    EXPECT_NEAR(freezeFrameObjectDistanceToPath(curve, {500, 560}, 1000, 1000), 0, 0.5);
    EXPECT_NEAR(freezeFrameObjectDistanceToPath(curve, {500, 500}, 1000, 1000), 60, 0.5);
    EXPECT_EQ(freezeFrameObjectStrokePath(curve, 1000, 1000).elementCount(), 4); // quad
}

TEST(FreezeFrameGeometry, MarqueeCollectsIntersectingObjects)
{
    const auto a = freezeObject(Type::circle, 0.1, 0.1, 0.05, 0.05);
    const auto b = freezeObject(Type::line, 0.5, 0.5, 0.2, 0.2);
    const QList<FreezeFrameObject> objects{a, b};
    EXPECT_EQ(freezeFrameObjectIdsInMarquee(objects, {0, 0, 200, 200}, 1000, 1000),
              QSet<QUuid>{a.id});
    EXPECT_EQ(freezeFrameObjectIdsInMarquee(objects, {0, 0, 1000, 1000}, 1000, 1000),
              (QSet<QUuid>{a.id, b.id}));
    EXPECT_TRUE(freezeFrameObjectIdsInMarquee(objects, {0, 0, 1, 1000}, 1000, 1000).isEmpty());
}

TEST(FreezeFrameGeometry, ListLabels)
{
    auto text = freezeObject(Type::text, 0.5, 0.5, 0.1, 0.1);
    text.text = QStringLiteral("  Bloqueo \n");
    EXPECT_EQ(freezeFrameObjectListLabel(text), QStringLiteral("Bloqueo"));
    text.text = QStringLiteral(" \n ");
    EXPECT_EQ(freezeFrameObjectListLabel(text), localizedAppString("editor.tool.texto"));
    EXPECT_EQ(freezeFrameObjectListLabel(freezeObject(Type::screen, 0, 0, 0, 0)),
              localizedAppString("editor.tool.pick.and.roll"));
    EXPECT_EQ(freezeFrameObjectTypeToolLabelKey(Type::dribble), "editor.tool.bote");
}

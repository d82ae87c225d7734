#include "model/PlayDiagramCourtCanvasStrokes.h"
#include "support/QtPrinting.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

using Metrics = PlayDiagramStrokeMetrics;

const Metrics unitMetrics = PlayDiagramCourtLineStyle::strokeMetrics(1, 1);
const PlayDiagramCourtSquare square100{100, 0, 0};

QList<QPointF> elements(const QPainterPath& path)
{
    QList<QPointF> points;
    for (int i = 0; i < path.elementCount(); ++i)
        points.append(path.elementAt(i));
    return points;
}

void expectNear(QPointF actual, QPointF expected, double tolerance = 1e-9)
{
    EXPECT_NEAR(actual.x(), expected.x(), tolerance) << "(y " << actual.y() << ")";
    EXPECT_NEAR(actual.y(), expected.y(), tolerance) << "(x " << actual.x() << ")";
}

template <typename Stroke>
Stroke strokeTo(QPointF end, PlayPathStyle style = PlayPathStyle::straight)
{
    Stroke stroke;
    stroke.id = QUuid::createUuid();
    stroke.toNormX = end.x();
    stroke.toNormY = end.y();
    stroke.pathStyle = style;
    return stroke;
}

PlayPlayer playerAt(QPointF at, const QString& label = QStringLiteral("1"))
{
    PlayPlayer player;
    player.id = QUuid::createUuid();
    player.label = label;
    player.normX = at.x();
    player.normY = at.y();
    return player;
}

TEST(PlayDiagramCourtCanvasStrokes, BendPointByPathStyle)
{
    auto straight = strokeTo<PlayMovement>({0.6, 0.6});
    straight.midNormX = 0.1;
    straight.midNormY = 0.9;
    EXPECT_FALSE(playDiagramStrokeBendPoint(straight, {0.2, 0.2}).has_value());

    const auto angled = strokeTo<PlayMovement>({0.6, 0.6}, PlayPathStyle::angled);
    EXPECT_EQ(playDiagramStrokeBendPoint(angled, {0.2, 0.2}), QPointF(0.6, 0.2));

    const auto curved = strokeTo<PlayMovement>({0.4, 0.4}, PlayPathStyle::curved);
    EXPECT_EQ(playDiagramStrokeBendPoint(curved, {0.4, 0.4}), QPointF(0.4, 0.4));

    // Only a complete middle point counts.
    auto half = strokeTo<PlayMovement>({0.6, 0.6}, PlayPathStyle::angled);
    half.midNormX = 0.3;
    EXPECT_EQ(playDiagramStrokeBendPoint(half, {0.2, 0.2}), QPointF(0.6, 0.2));
}

TEST(PlayDiagramCourtCanvasStrokes, MovementStopsShortOfItsHead)
{
    auto movement = strokeTo<PlayMovement>({1, 0});
    movement.midNormX = 0.5; // ignored on a straight stroke
    movement.midNormY = 0.5;
    const auto withHead = playDiagramMovementDrawing(movement, unitMetrics, true, {0, 0}, {100, 0},
                                                     {0, 0}, square100);
    const QList<QPointF> line = elements(withHead.line);
    ASSERT_EQ(line.size(), 2);
    expectNear(line[1], {100 - 16.15, 0});
    const QList<QPointF> head = elements(withHead.head);
    expectNear(head[0], {100, 0});
    expectNear(head[1], {83, 10});

    const auto continued = playDiagramMovementDrawing(movement, unitMetrics, false, {0, 0},
                                                      {100, 0}, {0, 0}, square100);
    expectNear(elements(continued.line)[1], {100, 0});
    EXPECT_TRUE(continued.head.isEmpty());
}

TEST(PlayDiagramCourtCanvasStrokes, AngledMovementTurnsAtItsCornerAndAimsFromIt)
{
    const auto movement = strokeTo<PlayMovement>({0.6, 0.6}, PlayPathStyle::angled);
    const auto drawing = playDiagramMovementDrawing(movement, unitMetrics, true, {20, 20}, {60, 60},
                                                    {0.2, 0.2}, square100);
    const QList<QPointF> line = elements(drawing.line);
    ASSERT_EQ(line.size(), 3);
    expectNear(line[1], {60, 20});
    // The last leg runs straight down into the head.
    expectNear(line[2], {60, 60 - 16.15});
    expectNear(elements(drawing.head)[1], {50, 43});
}

TEST(PlayDiagramCourtCanvasStrokes, ScreenBars)
{
    struct Case {
        const char* name;
        PlayScreen screen;
        QPointF start;
        QPointF end;
        std::optional<QLineF> bar;
    };
    auto barAngleZero = strokeTo<PlayScreen>({0.5, 1});
    barAngleZero.barAngle = 0;
    const Case cases[] = {
        {"down", strokeTo<PlayScreen>({0.5, 1}), {50, 0}, {50, 100}, QLineF(61, 100, 39, 100)},
        {"short", strokeTo<PlayScreen>({0.5, 0.04}), {50, 0}, {50, 4}, std::nullopt},
        {"bar angle", barAngleZero, {50, 0}, {50, 100}, QLineF(39, 100, 61, 100)},
        // Angled: the bar stands across the chord from start to end, not the last leg.
        {"angled",
         strokeTo<PlayScreen>({1, 1}, PlayPathStyle::angled),
         {0, 0},
         {100, 100},
         QLineF(100 + 11 / std::sqrt(2.0), 100 - 11 / std::sqrt(2.0), 100 - 11 / std::sqrt(2.0),
                100 + 11 / std::sqrt(2.0))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto drawing = playDiagramScreenDrawing(c.screen, unitMetrics, true, c.start, c.end,
                                                      c.start / 100, square100);
        expectNear(elements(drawing.line).last(), c.end);
        if (!c.bar) {
            EXPECT_TRUE(drawing.bar.isEmpty());
            continue;
        }
        const QList<QPointF> bar = elements(drawing.bar);
        ASSERT_EQ(bar.size(), 2);
        expectNear(bar[0], c.bar->p1());
        expectNear(bar[1], c.bar->p2());
    }
}

TEST(PlayDiagramCourtCanvasStrokes, DribbleWaveStopsBeforeItsHead)
{
    const auto dribble = strokeTo<PlayDribble>({1, 0});
    const auto drawing =
        playDiagramDribbleDrawing(dribble, unitMetrics, true, {0, 0}, {100, 0}, {0, 0}, square100);
    const QList<QPointF> wave = elements(drawing.line);
    EXPECT_EQ(wave.size(), 34);
    EXPECT_NEAR(wave.last().x(), 82.5, 1e-9);
    EXPECT_FALSE(drawing.head.isEmpty());

    const auto tiny = playDiagramDribbleDrawing(dribble, unitMetrics, true, {0, 0}, {0.0005, 0},
                                                {0, 0}, square100);
    EXPECT_TRUE(tiny.line.isEmpty());
    EXPECT_FALSE(tiny.head.isEmpty());

    const auto curved = strokeTo<PlayDribble>({1, 0}, PlayPathStyle::curved);
    const auto curvedDrawing =
        playDiagramDribbleDrawing(curved, unitMetrics, false, {0, 0}, {100, 0}, {0, 0}, square100);
    // The curve bulges downwards by up to 6 points (half of its 12-point control offset).
    EXPECT_GT(curvedDrawing.line.boundingRect().bottom(), 5);
}

TEST(PlayDiagramCourtCanvasStrokes, PassLineStopsShortOfItsHead)
{
    const auto drawing = playDiagramPassDrawing({0, 0}, {0, 100}, unitMetrics);
    expectNear(elements(drawing.line)[1], {0, 100 - 16.15});
    expectNear(elements(drawing.head)[0], {0, 100});
    EXPECT_TRUE(playDiagramPassDrawing({NAN, 0}, {0, 100}, unitMetrics).line.isEmpty());
}

TEST(PlayDiagramCourtCanvasStrokes, PassEndsKeepOffTheTokens)
{
    const PlayDiagramTokenSizing sizing{300, 2.75, 14, 1};
    const double k = 0.0437837;
    PlayStep step;
    step.players = {playerAt({0.2, 0.5}), playerAt({0.8, 0.5})};
    PlayPass pass;
    pass.id = QUuid::createUuid();
    pass.fromPlayerId = step.players[0].id;
    pass.toPlayerId = step.players[1].id;
    PlayPassEndpoints ends = playDiagramPassDrawEndpoints(step, pass, sizing);
    EXPECT_NEAR(ends.from.x(), 0.2 + k, 1e-6);
    EXPECT_NEAR(ends.to.x(), 0.8 - k, 1e-6);

    // A very short pass: the start moves 0.85 of it, the end at most 0.45 of what is left.
    step.players[1].normX = 0.22;
    ends = playDiagramPassDrawEndpoints(step, pass, sizing);
    EXPECT_NEAR(ends.from.x(), 0.2 + 0.85 * 0.02, 1e-9);
    EXPECT_NEAR(ends.to.x(), 0.22 - 0.45 * 0.003, 1e-9);
    EXPECT_LT(ends.from.x(), ends.to.x());

    // A giver whose pass starts elsewhere (after his own movement) keeps that start.
    step.players[1].normX = 0.8;
    auto run = strokeTo<PlayMovement>({0.4, 0.2});
    run.playerId = step.players[0].id;
    step.movements = {run};
    ends = playDiagramPassDrawEndpoints(step, pass, sizing);
    expectNear(ends.from, {0.4, 0.2});

    // Missing players leave the stored ends alone.
    PlayPass free;
    free.toNormX = 0.5;
    free.fromPlayerId = QUuid::createUuid();
    ends = playDiagramPassDrawEndpoints(step, free, sizing);
    expectNear(ends.from, {0, 0});
    expectNear(ends.to, {0.5, 0});
}

TEST(PlayDiagramCourtCanvasStrokes, StrokeStartsAtTheTokenEdge)
{
    PlayStep step;
    step.players = {playerAt({0.2, 0.5})};
    const PlayDiagramTokenSizing sizing{300, 2.75, 14, 1};
    const QPointF start = playDiagramStrokeStartClearOfToken(step, step.players[0].id, {0.2, 0.5},
                                                             {0.2, 0.9}, sizing);
    EXPECT_NEAR(start.y(), 0.5 + 0.0437837, 1e-6);
    EXPECT_EQ(playDiagramStrokeStartClearOfToken(step, QUuid::createUuid(), {0.2, 0.5}, {0.2, 0.9},
                                                 sizing),
              QPointF(0.2, 0.5));
    EXPECT_EQ(
        playDiagramStrokeStartClearOfToken(step, std::nullopt, {0.2, 0.5}, {0.2, 0.5}, sizing),
        QPointF(0.2, 0.5));
}

TEST(PlayDiagramCourtCanvasStrokes, EndMarkersOfChains)
{
    PlayStep step;
    const auto first = strokeTo<PlayMovement>({0.5, 0.5});
    auto second = strokeTo<PlayMovement>({0.7, 0.5});
    second.continuesFrom = PlayDiagramStrokeLink::movement(first.id);
    const auto screen = strokeTo<PlayScreen>({0.9, 0.9});
    auto afterScreen = strokeTo<PlayDribble>({0.1, 0.1});
    afterScreen.continuesFrom = PlayDiagramStrokeLink::screen(screen.id);
    step.movements = {first, second};
    step.screens = {screen};
    step.dribbles = {afterScreen};
    const auto firstLink = PlayDiagramStrokeLink::movement(first.id);
    const auto secondLink = PlayDiagramStrokeLink::movement(second.id);
    const auto screenLink = PlayDiagramStrokeLink::screen(screen.id);
    EXPECT_FALSE(playDiagramStrokeShowsEndMarker(step, firstLink, std::nullopt));
    EXPECT_TRUE(playDiagramStrokeShowsEndMarker(step, secondLink, std::nullopt));
    EXPECT_FALSE(playDiagramStrokeShowsEndMarker(step, secondLink, secondLink));
    EXPECT_TRUE(playDiagramStrokeShowsEndMarker(step, screenLink, std::nullopt));
    EXPECT_TRUE(playDiagramStrokeShowsEndMarker(step, screenLink, screenLink));
}

TEST(PlayDiagramCourtCanvasStrokes, HandoffSymbolSizes)
{
    PlayStep step;
    step.players = {playerAt({0.4, 0.5}), playerAt({0.4, 0.7})};
    PlayHandoff handoff;
    handoff.normX = 0.5;
    handoff.normY = 0.5;
    handoff.fromPlayerId = step.players[0].id;
    handoff.toPlayerId = step.players[1].id;

    const auto small = playDiagramHandoffSymbol(handoff, step, false, {220, 0, 0}, 1);
    EXPECT_DOUBLE_EQ(small.width, 2.2);
    ASSERT_EQ(small.bars.size(), 3);
    EXPECT_NEAR(small.bars[0].length(), 20.8, 1e-9);
    EXPECT_NEAR(small.bars[0].dx(), 0, 1e-9) << "giver above receiver: a vertical main bar";
    EXPECT_NEAR(small.bars[1].length(), 10.4, 1e-9);
    expectNear(small.bars[1].center(), {110, 110 - 2.275});
    expectNear(small.bars[2].center(), {110, 110 + 2.275});

    const auto large = playDiagramHandoffSymbol(handoff, step, true, {600, 0, 0}, 1);
    EXPECT_NEAR(large.width, 3.6 * 1.15, 1e-9);
    EXPECT_NEAR(large.bars[0].length(), 32 * 1.05, 1e-9);

    handoff.toPlayerId = QUuid::createUuid();
    const auto orphan = playDiagramHandoffSymbol(handoff, step, false, {220, 0, 0}, 1);
    EXPECT_NEAR(orphan.bars[0].dy(), 0, 1e-9) << "missing receiver: horizontal";
}

} // namespace

#include "model/PlayDiagramCourtCanvas.h"
#include "model/PlayDiagramCourtCanvasColors.h"
#include "support/QtPrinting.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

QString courtCanvasCacheFolder()
{
    const QString folder = TestEnvironment::testCacheFolder() + "/court-canvas";
    QDir().mkpath(folder);
    return folder;
}

PlayPlayer player(const QString& label, QPointF at)
{
    PlayPlayer p;
    p.id = QUuid::createUuid();
    p.label = label;
    p.normX = at.x();
    p.normY = at.y();
    return p;
}

template <typename Stroke>
Stroke stroke(const std::optional<QUuid>& playerId, QPointF from, QPointF to,
              PlayPathStyle style = PlayPathStyle::straight)
{
    Stroke s;
    s.id = QUuid::createUuid();
    s.playerId = playerId;
    s.fromNormX = from.x();
    s.fromNormY = from.y();
    s.toNormX = to.x();
    s.toNormY = to.y();
    s.pathStyle = style;
    return s;
}

PlayZone zone(PlayZoneKind kind, QList<PlayZoneVertex> vertices)
{
    PlayZone z;
    z.id = QUuid::createUuid();
    z.kind = kind;
    z.vertices = vertices;
    return z;
}

// A step with something of every kind.
PlayStep sampleStep()
{
    PlayStep step;
    step.id = QUuid::createUuid();
    step.players = {player("1", {0.5, 0.78}), player("2", {0.15, 0.45}), player("3", {0.85, 0.45}),
                    player("4", {0.3, 0.2}), player("5", {0.7, 0.2})};
    step.players[0].hasBall = true;
    step.players[4].colorHex = QStringLiteral("#D01010");
    step.movements = {
        stroke<PlayMovement>(step.players[1].id, {}, {0.2, 0.08}, PlayPathStyle::curved),
        stroke<PlayMovement>(step.players[4].id, {}, {0.45, 0.35})};
    step.screens = {stroke<PlayScreen>(step.players[3].id, {}, {0.42, 0.4}, PlayPathStyle::angled)};
    step.dribbles = {stroke<PlayDribble>(step.players[0].id, {}, {0.7, 0.6})};
    PlayPass pass;
    pass.id = QUuid::createUuid();
    pass.fromPlayerId = step.players[0].id;
    pass.toPlayerId = step.players[2].id;
    step.passes = {pass};
    step.zones = {
        zone(PlayZoneKind::rectangle, {{0.38, 0.0}, {0.62, 0.0}, {0.62, 0.36}, {0.38, 0.36}})};
    step.zones[0].colorHex = QStringLiteral("#2060FF");
    PlayTextAnnotation text;
    text.id = QUuid::createUuid();
    text.text = QStringLiteral("Bloqueo\ny continuación");
    text.normX = 0.05;
    text.normY = 0.86;
    text.fontSize = 12;
    step.texts = {text};
    return step;
}

PlayDiagramCourtCanvas canvasOf(const PlayStep& step)
{
    PlayDiagramCourtCanvas canvas;
    canvas.step = step;
    canvas.showAllPlayerCircles = true;
    return canvas;
}

bool near(const QColor& a, const QColor& b, int tolerance = 40)
{
    return std::abs(a.red() - b.red()) <= tolerance &&
           std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

// The count of pixels of `color` within `radius` of `centre`.
int pixelsNear(const QImage& image, QPointF centre, double radius, const QColor& color)
{
    int count = 0;
    for (int y = int(centre.y() - radius); y <= int(centre.y() + radius); ++y) {
        for (int x = int(centre.x() - radius); x <= int(centre.x() + radius); ++x) {
            if (image.rect().contains(x, y) && near(image.pixelColor(x, y), color))
                ++count;
        }
    }
    return count;
}

TEST(PlayDiagramCourtCanvas, CourtSquareIsCentredAndTheRestStaysTransparent)
{
    const QImage image = canvasOf(PlayStep()).render(QSize(400, 300));
    EXPECT_EQ(image.pixelColor(20, 150).alpha(), 0);
    EXPECT_EQ(image.pixelColor(380, 150).alpha(), 0);
    EXPECT_EQ(image.pixelColor(200, 150).alpha(), 255);
    EXPECT_EQ(image.pixelColor(52, 150).alpha(), 255);
}

TEST(PlayDiagramCourtCanvas, CourtStylesPickTheirPictures)
{
    EXPECT_EQ(PlayDiagramCourtCanvas::courtPicture(PlayDiagramCourtStyle::classic),
              BasketballCourtPicture::specForImageName("BasketballHalfCourt"));
    EXPECT_EQ(PlayDiagramCourtCanvas::courtPicture(PlayDiagramCourtStyle::lineArt),
              BasketballCourtPicture::specForImageName("PistaQuillmereLineArt"));
}

TEST(PlayDiagramCourtCanvas, AnimationFrameReplacesPlayersAndStrokeSource)
{
    PlayDiagramCourtCanvas canvas = canvasOf(sampleStep());
    EXPECT_EQ(canvas.effectivePlayers(), canvas.step.players);
    EXPECT_EQ(&canvas.effectiveStep(), &canvas.step);
    PlayDiagramAnimationFrame frame;
    frame.players = {player("9", {0.1, 0.1})};
    frame.strokeSourceStep = PlayStep();
    canvas.animationFrame = frame;
    EXPECT_EQ(canvas.effectivePlayers(), frame.players);
    EXPECT_EQ(canvas.effectiveStep(), frame.strokeSourceStep);
}

TEST(PlayDiagramCourtCanvas, SingleSelectedStroke)
{
    const QUuid a = QUuid::createUuid();
    const QUuid b = QUuid::createUuid();
    struct Case {
        QSet<PlayDiagramSelection> selection;
        std::optional<PlayDiagramSelection> expected;
    };
    const Case cases[] = {
        {{PlayDiagramSelection::pass(a)}, PlayDiagramSelection::pass(a)},
        {{PlayDiagramSelection::dribble(a)}, PlayDiagramSelection::dribble(a)},
        {{PlayDiagramSelection::player(a)}, std::nullopt},
        {{PlayDiagramSelection::zone(a)}, std::nullopt},
        {{PlayDiagramSelection::movement(a), PlayDiagramSelection::movement(b)}, std::nullopt},
        {{}, std::nullopt},
    };
    for (const Case& c : cases) {
        PlayDiagramCourtCanvas canvas;
        canvas.selectedElements = c.selection;
        EXPECT_EQ(canvas.singleSelectedStroke(), c.expected);
    }
}

TEST(PlayDiagramCourtCanvas, KnownStepLooksRightAtChosenPixels)
{
    const PlayStep step = sampleStep();
    PlayDiagramCourtCanvas canvas = canvasOf(step);
    const QImage image = canvas.render(QSize(440, 440));
    ASSERT_TRUE(image.save(courtCanvasCacheFolder() + "/sample-step.png"));

    const PlayDiagramCourtSquare square{440, 0, 0};
    // Player 5 in its own red: the token outline (radius 0.58 x 30 = 17.4) shows it.
    EXPECT_GT(pixelsNear(image, square.canvasPoint(0.7, 0.2) + QPointF(17.4, 0), 2,
                         QColor(0xD0, 0x10, 0x10)),
              2);
    // The token's disc is white.
    EXPECT_TRUE(near(image.pixelColor(square.canvasPoint(0.7, 0.2).toPoint() + QPoint(-12, -10)),
                     Qt::white, 10));
    // The ball holder's orange ring.
    EXPECT_GT(pixelsNear(image, square.canvasPoint(0.5, 0.78) + QPointF(0, 17.4), 2,
                         playDiagramStandardOrange()),
              3);
    // The movement of player 5 ends in a black arrow head just before its end.
    const QPointF tip = square.canvasPoint(0.45, 0.35);
    const QPointF from = square.canvasPoint(0.7, 0.2);
    const QPointF along = (tip - from) / std::hypot((tip - from).x(), (tip - from).y());
    EXPECT_TRUE(near(image.pixelColor((tip - 6 * along).toPoint()), Qt::black, 60));
    // The court's baseline is drawn under everything.
    EXPECT_LT(image.pixelColor(60, int(0.6 / 16.2 * 440)).lightness(), 110);
    // The zone tints the key with its blue.
    const QPoint inZone = square.canvasPoint(0.58, 0.03).toPoint();
    canvas.step.zones.clear();
    const QColor bare = canvas.render(QSize(440, 440)).pixelColor(inZone);
    EXPECT_GT(image.pixelColor(inZone).blue(), bare.blue() + 30);
    EXPECT_LT(image.pixelColor(inZone).red(), bare.red() - 30);
}

TEST(PlayDiagramCourtCanvas, SelectionLooksAndHandles)
{
    PlayStep step;
    step.players = {player("1", {0.2, 0.8})};
    step.movements = {
        stroke<PlayMovement>(std::nullopt, {0.2, 0.2}, {0.8, 0.2}, PlayPathStyle::curved)};
    PlayDiagramCourtCanvas canvas = canvasOf(step);
    canvas.courtStyle = PlayDiagramCourtStyle::lineArt;
    canvas.selectedElements = {PlayDiagramSelection::movement(step.movements[0].id)};
    const PlayDiagramCourtSquare square{400, 0, 0};
    // The control point sits 0.12 below the chord's middle.
    const QPointF bend = square.canvasPoint(0.5, 0.32);
    const QPointF end = square.canvasPoint(0.8, 0.2);

    const QImage without = canvas.render(QSize(400, 400));
    EXPECT_EQ(pixelsNear(without, bend, 3, playDiagramStandardOrange()), 0);

    canvas.showHandles = true;
    const QImage with = canvas.render(QSize(400, 400));
    EXPECT_GT(pixelsNear(with, bend, 3, playDiagramStandardOrange()), 0);
    EXPECT_GT(pixelsNear(with, end, 2, playDiagramAccentColor()), 3);

    // No handles while an animation frame is shown.
    PlayDiagramAnimationFrame frame;
    frame.players = step.players;
    frame.strokeSourceStep = step;
    canvas.animationFrame = frame;
    EXPECT_EQ(pixelsNear(canvas.render(QSize(400, 400)), bend, 3, playDiagramStandardOrange()), 0);
}

TEST(PlayDiagramCourtCanvas, FloatingBallAndHiddenText)
{
    PlayStep step;
    PlayTextAnnotation text;
    text.id = QUuid::createUuid();
    text.text = QStringLiteral("WWWW");
    text.colorHex = QStringLiteral("#00A000");
    text.normX = 0.1;
    text.normY = 0.6;
    step.texts = {text};
    PlayDiagramCourtCanvas canvas = canvasOf(step);
    canvas.courtStyle = PlayDiagramCourtStyle::lineArt;
    const QPointF textArea(0.1 * 440 + 25, 0.6 * 440 + 10);
    EXPECT_GT(pixelsNear(canvas.render(QSize(440, 440)), textArea, 12, QColor(0, 0xA0, 0)), 5);
    canvas.hiddenTextId = text.id;
    EXPECT_EQ(pixelsNear(canvas.render(QSize(440, 440)), textArea, 12, QColor(0, 0xA0, 0)), 0);

    PlayDiagramAnimationFrame frame;
    frame.strokeSourceStep = step;
    frame.floatingBall = QPointF(0.5, 0.5);
    canvas.animationFrame = frame;
    // L = 30 on a 440-point square, so the ring's radius is 17.4.
    const QImage image = canvas.render(QSize(440, 440));
    EXPECT_GT(pixelsNear(image, QPointF(220 + 17.4, 220), 2, playDiagramStandardOrange()), 3);
    EXPECT_TRUE(near(image.pixelColor(220, 220), Qt::white, 5)) << "the ring is not filled";
}

TEST(PlayDiagramCourtCanvas, BadInputNeverBreaksTheDrawing)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    PlayStep step = sampleStep();
    step.players.append(player("N", {nan, 0.5}));
    step.players.append(player("far", {1e12, -1e12}));
    step.movements.append(stroke<PlayMovement>(std::nullopt, {nan, nan}, {0.5, nan}));
    step.movements.append(stroke<PlayMovement>(std::nullopt, {0, 0}, {1e9, 1e9}));
    auto dangling = stroke<PlayMovement>(step.players[0].id, {}, {0.9, 0.9});
    dangling.continuesFrom = PlayDiagramStrokeLink::screen(QUuid::createUuid());
    step.movements.append(dangling);
    auto oddStyle = stroke<PlayMovement>(std::nullopt, {0.1, 0.1}, {0.3, 0.3});
    oddStyle.pathStyle = static_cast<PlayPathStyle>(42);
    step.movements.append(oddStyle);
    step.dribbles.append(stroke<PlayDribble>(std::nullopt, {0, 0}, {-5e8, 3e8}));
    step.dribbles.append(
        stroke<PlayDribble>(std::nullopt, {0, 0}, {nan, 0.2}, PlayPathStyle::curved));
    auto screen = stroke<PlayScreen>(std::nullopt, {0.1, 0.1}, {0.2, 0.2});
    screen.barAngle = nan;
    step.screens.append(screen);
    PlayPass farPass;
    farPass.toNormX = 1e10;
    farPass.toNormY = nan;
    step.passes.append(farPass);
    PlayPass longPass;
    longPass.toNormX = 1e7;
    longPass.toNormY = 1e7;
    step.passes.append(longPass);
    PlayHandoff handoff;
    handoff.normX = nan;
    step.handoffs.append(handoff);
    handoff.normX = 0.5;
    handoff.normY = 0.5;
    handoff.fromPlayerId = step.players[5].id; // the player without a position
    handoff.toPlayerId = step.players[0].id;
    step.handoffs.append(handoff);
    step.zones.append(zone(PlayZoneKind::rectangle, {{0.1, 0.1}, {0.2, 0.2}}));
    step.zones.append(zone(PlayZoneKind::trapezoid, {}));
    step.zones.append(zone(static_cast<PlayZoneKind>(7), {{0.1, 0.1}}));
    step.zones.append(zone(PlayZoneKind::circle, {{nan, 0.1}, {0.3, nan}, {0, 0}, {1, 1}}));
    step.zones.last().opacity = nan;
    PlayTextAnnotation text;
    text.normX = nan;
    text.fontSize = nan;
    text.alignment = static_cast<PlayDiagramTextAlignment>(9);
    step.texts.append(text);
    step.players[0].fontSize = nan;
    step.players[1].colorHex = QStringLiteral("#not a colour");
    step.players[2].fontWeight = static_cast<PlayDiagramFontWeight>(11);

    PlayDiagramCourtCanvas canvas = canvasOf(step);
    canvas.compactScale = nan;
    canvas.strokeExportScale = -3;
    canvas.showHandles = true;
    canvas.selectedElements = {PlayDiagramSelection::pass(farPass.id)};
    canvas.pendingChainFrom = PlayDiagramStrokeLink::dribble(QUuid::createUuid());
    PlayDiagramAnimationFrame frame;
    frame.players = step.players;
    frame.strokeSourceStep = step;
    frame.floatingBall = QPointF(nan, 0.5);
    const QImage first = canvas.render(QSize(300, 300));
    EXPECT_FALSE(first.isNull());
    canvas.animationFrame = frame;
    EXPECT_FALSE(canvas.render(QSize(300, 300)).isNull());
    EXPECT_TRUE(canvas.render(QSize(0, 300)).isNull());
    canvas.typography.fontSize = nan;
    EXPECT_FALSE(canvas.render(QSize(1, 1)).isNull());
}

TEST(PlayDiagramCourtCanvas, LabelsGoThroughTheHostsLookup)
{
    PlayStep step;
    step.players = {player("diagram.base", {0.3, 0.3}), player("7", {0.6, 0.6})};
    PlayDiagramCourtCanvas canvas = canvasOf(step);
    QStringList asked;
    canvas.localizedLabel = [&asked](const QString& label) {
        asked.append(label);
        return label.startsWith("diagram.") ? QStringLiteral("B") : label;
    };
    canvas.render(QSize(200, 200));
    EXPECT_EQ(asked, QStringList({"diagram.base", "7"}));
}

TEST(PlayDiagramCourtCanvas, PrintLookWithSelectionsAndPreviews)
{
    PlayStep step = sampleStep();
    PlayHandoff handoff;
    handoff.id = QUuid::createUuid();
    handoff.normX = 0.5;
    handoff.normY = 0.2;
    handoff.fromPlayerId = step.players[3].id;
    handoff.toPlayerId = step.players[4].id;
    step.handoffs = {handoff};
    PlayDiagramCourtCanvas canvas = canvasOf(step);
    canvas.courtStyle = PlayDiagramCourtStyle::lineArt;
    canvas.ballStyle = PlayDiagramBallStyle::printMonochrome;
    canvas.selectedElements = {PlayDiagramSelection::player(step.players[2].id),
                               PlayDiagramSelection::zone(step.zones[0].id),
                               PlayDiagramSelection::text(step.texts[0].id)};
    canvas.zonePreview =
        zone(PlayZoneKind::circle, {{0.75, 0.7}, {0.95, 0.7}, {0.95, 0.9}, {0.75, 0.9}});
    canvas.movementPreview = stroke<PlayMovement>(std::nullopt, {0.1, 0.6}, {0.3, 0.7});
    const QImage image = canvas.render(QSize(440, 440));
    ASSERT_TRUE(image.save(courtCanvasCacheFolder() + "/print-look.png"));
    const PlayDiagramCourtSquare square{440, 0, 0};
    // A black ring instead of the orange one.
    EXPECT_GT(pixelsNear(image, square.canvasPoint(0.5, 0.78) + QPointF(0, 17.4), 2, Qt::black), 3);
    EXPECT_EQ(pixelsNear(image, square.canvasPoint(0.5, 0.78) + QPointF(0, 17.4), 2,
                         playDiagramStandardOrange()),
              0);
    // The hand-off symbol lies over the tokens' layer in the line colour.
    EXPECT_GT(pixelsNear(image, square.canvasPoint(0.5, 0.2), 2, Qt::black), 3);
    // The selected player's dashed accent frame (half side 0.52 x 30).
    EXPECT_GT(pixelsNear(image, square.canvasPoint(0.85, 0.45) + QPointF(15.6, 0), 3,
                         playDiagramAccentColor()),
              0);
}

TEST(PlayDiagramCourtCanvas, ExportScaleWidensStrokesOnly)
{
    PlayStep step;
    step.movements = {stroke<PlayMovement>(std::nullopt, {0.1, 0.5}, {0.9, 0.5})};
    PlayDiagramCourtCanvas canvas = canvasOf(step);
    canvas.courtStyle = PlayDiagramCourtStyle::lineArt;
    auto thickness = [](const QImage& image) {
        int dark = 0;
        for (int y = 0; y < image.height(); ++y)
            dark += image.pixelColor(150, y).lightness() < 60;
        return dark;
    };
    const int normal = thickness(canvas.render(QSize(400, 400)));
    canvas.strokeExportScale = 3.436363636363636;
    const int exported = thickness(canvas.render(QSize(400, 400)));
    EXPECT_GE(normal, 2);
    EXPECT_GE(exported, 3 * normal - 2);
}

} // namespace

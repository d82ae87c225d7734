// The projection's video surface and its layers: the picture rectangle, the text anchor and
// scale, strokes in unit coordinates (drags from the bars land on the edge), the cached stroke
// layer, the three click zones and the freeze frame's fades.

#include "ProjectionTestSupport.h"

#include "platform/media/MediaPlayer.h"
#include "platform/media/PlayerSurface.h"
#include "projection/ProjectionDrawingLayers.h"
#include "projection/ProjectionVideoSurface.h"

#include <QPainterPath>
#include <QTest>

#include <gtest/gtest.h>

namespace {

void expectRect(const QRectF& actual, const QRectF& expected)
{
    EXPECT_NEAR(actual.x(), expected.x(), 1e-9);
    EXPECT_NEAR(actual.y(), expected.y(), 1e-9);
    EXPECT_NEAR(actual.width(), expected.width(), 1e-9);
    EXPECT_NEAR(actual.height(), expected.height(), 1e-9);
}

bool isRed(QRgb pixel)
{
    return qRed(pixel) > 200 && qGreen(pixel) < 60 && qBlue(pixel) < 60 && qAlpha(pixel) > 200;
}

} // namespace

TEST(ProjectionVideoGeometry, PictureRectangleAndUnitPoints)
{
    const double r = 16.0 / 9.0;
    const struct {
        QSizeF size;
        QRectF expected;
    } fits[] = {
        {{1920, 1080}, {0, 0, 1920, 1080}},
        {{2000, 1080}, {40, 0, 1920, 1080}},          // pillarbox
        {{1280, 1000}, {0, 140, 1280, 720}},          // letterbox
        {{0, 500}, {0, 0, 1, 1}},                     // no area
        {{-20, -5}, {0, 0, 1, 1}},
    };
    for (const auto& c : fits)
        expectRect(projectionAspectFitRect(c.size, r), c.expected);
    const QRectF picture(40, 0, 1920, 1080);
    const struct {
        QPointF location;
        QPointF unit;
    } points[] = {
        {{40 + 960, 540}, {0.5, 0.5}},
        {{10, 540}, {0, 0.5}},       // left bar: the left edge
        {{2000, -30}, {1, 0}},       // right bar, above
        {{1960, 2000}, {1, 1}},
    };
    for (const auto& c : points) {
        const QPointF p = projectionUnitPoint(c.location, picture);
        EXPECT_NEAR(p.x(), c.unit.x(), 1e-9);
        EXPECT_NEAR(p.y(), c.unit.y(), 1e-9);
    }
    EXPECT_EQ(projectionUnitPoint({3, 4}, QRectF(0, 0, 0, 10)), QPointF(0.5, 0.5));
}

TEST(ProjectionVideoGeometry, TextAnchorRoomAndLayoutScale)
{
    OverlayStyleSettings style;
    const struct {
        QSizeF size;
        double h, v;
        QPointF anchor;
        double roomW, roomH;
    } anchors[] = {
        {{1920, 1080}, 100, 100, {1919, 1079}, 1, 1}, // 1 point inside the bottom-right corner
        {{1920, 1080}, 0, 0, {0, 0}, 1920, 1080},
        {{2000, 1080}, 0, 50, {40, 540}, 1920, 540}, // from the picture's left edge, not the view's
        {{1920, 1080}, -20, 400, {0, 1079}, 1920, 1},
    };
    for (const auto& c : anchors) {
        style.horizontalPosition = c.h;
        style.verticalPosition = c.v;
        const ProjectionOverlayTextPlacement at = projectionOverlayTextPlacement(c.size, style);
        EXPECT_NEAR(at.anchor.x(), c.anchor.x(), 1e-9) << c.h;
        EXPECT_NEAR(at.anchor.y(), c.anchor.y(), 1e-9) << c.v;
        EXPECT_NEAR(at.availableWidth, c.roomW, 1e-9);
        EXPECT_NEAR(at.availableHeight, c.roomH, 1e-9);
    }
    const struct {
        double width;
        double scale;
    } scales[] = {{100, 0.25}, {480, 0.25}, {1920, 1.0}, {3840, 2.0}, {20000, 6.0}};
    for (const auto& c : scales)
        EXPECT_NEAR(projectionOverlayTextPlacement({c.width, c.width * 9 / 16}, style).layoutScale,
                    c.scale, 1e-9)
            << c.width;
}

TEST(ProjectionStrokeCanvas, OnePathOfStrokesWithTwoPointsAtLeast)
{
    const ProjectionStrokes strokes{{}, {QPointF(0.5, 0.5)}, {QPointF(0, 0), QPointF(1, 1)}};
    const QPainterPath path = projectionStrokesPath(strokes, QRectF(10, 20, 100, 50));
    EXPECT_EQ(path.elementCount(), 2);
    EXPECT_EQ(QPointF(path.elementAt(0)), QPointF(10, 20));
    EXPECT_EQ(QPointF(path.elementAt(1)), QPointF(110, 70));
}

TEST(ProjectionStrokeCanvas, FinishedStrokesStayInTheLayerWhileTheLiveOneMoves)
{
    ProjectionDrawingStrokeCanvas canvas(16.0 / 9.0);
    canvas.resize(320, 180);
    const ProjectionStroke across{QPointF(0.1, 0.5), QPointF(0.9, 0.5)};
    canvas.setStrokes({across});
    QImage picture = canvas.grab().toImage();
    EXPECT_TRUE(isRed(picture.pixel(160, 90)));
    EXPECT_EQ(canvas.layerRedraws(), 1);
    // The stroke in progress and new strokes at the end leave the layer as it is.
    ProjectionStroke live{QPointF(0.5, 0.1)};
    for (int i = 1; i < 10; ++i) {
        live.append(QPointF(0.5, 0.1 + i * 0.08));
        canvas.setLiveStroke(live);
        canvas.grab();
    }
    canvas.setStrokes({across, live});
    canvas.setLiveStroke({});
    picture = canvas.grab().toImage();
    EXPECT_TRUE(isRed(picture.pixel(160, 40)));
    EXPECT_EQ(canvas.layerRedraws(), 1);
    // Any other change draws the layer again.
    canvas.setStrokes({live});
    picture = canvas.grab().toImage();
    EXPECT_EQ(canvas.layerRedraws(), 2);
    EXPECT_FALSE(isRed(picture.pixel(60, 90)));
    canvas.resize(640, 360);
    canvas.grab();
    EXPECT_EQ(canvas.layerRedraws(), 3);
}

TEST(ProjectionDrawing, ADragFromTheBarsAddsOneStrokeOnThePictureAtTheRelease)
{
    ProjectionStrokes strokes;
    int starts = 0;
    QList<qsizetype> mirrored;
    ProjectionDrawingOverlay overlay(16.0 / 9.0);
    overlay.resize(1000, 360); // picture 640 x 360 at x 180
    overlay.setDrawingStrokes(UiBinding<ProjectionStrokes>::of(strokes));
    overlay.onStartDrawing = [&] { ++starts; };
    overlay.onCurrentStrokeChanged = [&](const ProjectionStroke& s) { mirrored.append(s.size()); };
    overlay.show();
    QTest::mousePress(&overlay, Qt::LeftButton, {}, QPoint(20, 180));
    EXPECT_EQ(starts, 1);
    EXPECT_TRUE(strokes.isEmpty()); // nothing is committed during the drag
    QMouseEvent move(QEvent::MouseMove, QPointF(500, 90), overlay.mapToGlobal(QPointF(500, 90)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&overlay, &move);
    QTest::mouseRelease(&overlay, Qt::LeftButton, {}, QPoint(990, 400));
    ASSERT_EQ(strokes.size(), 1);
    EXPECT_EQ(starts, 1);
    const ProjectionStroke& s = strokes.first();
    ASSERT_EQ(s.size(), 2);
    EXPECT_EQ(s[0], QPointF(0, 0.5));
    EXPECT_EQ(s[1], QPointF(0.5, 0.25));
    EXPECT_EQ(mirrored, (QList<qsizetype>{1, 2, 0}));
    EXPECT_TRUE(overlay.currentStroke().isEmpty());
    // A click without movement: a stroke of one point.
    QTest::mouseClick(&overlay, Qt::LeftButton, {}, QPoint(500, 180));
    ASSERT_EQ(strokes.size(), 2);
    EXPECT_EQ(strokes[1].size(), 1);
    EXPECT_EQ(starts, 2);
    // Hiding the layer mid-stroke drops the stroke.
    QTest::mousePress(&overlay, Qt::LeftButton, {}, QPoint(300, 100));
    overlay.hide();
    EXPECT_TRUE(overlay.currentStroke().isEmpty());
    EXPECT_EQ(strokes.size(), 2);
}

TEST(ProjectionClickZones, SidesTakeDoubleClicksAndTheMiddleSingleOnes)
{
    int rewinds = 0, toggles = 0, advances = 0;
    VideoGestureOverlay zones([&] { ++rewinds; }, [&] { ++toggles; }, [&] { ++advances; });
    zones.resize(900, 300);
    zones.show();
    const struct {
        int x;
        bool doubleClick;
        int rewinds, toggles, advances;
    } cases[] = {
        {100, false, 0, 0, 0}, {100, true, 1, 0, 0}, {450, false, 1, 1, 0},
        {800, false, 1, 1, 0}, {800, true, 1, 1, 1}, {299, true, 2, 1, 1},
    };
    for (const auto& c : cases) {
        QWidget* target = zones.childAt(c.x, 150);
        ASSERT_NE(target, nullptr);
        const QPoint at = target->mapFrom(&zones, QPoint(c.x, 150));
        if (c.doubleClick) {
            QTest::mouseDClick(target, Qt::LeftButton, {}, at);
        } else {
            QTest::mouseClick(target, Qt::LeftButton, {}, at);
            QTest::qWait(QApplication::doubleClickInterval() + 20);
        }
        EXPECT_EQ(rewinds, c.rewinds) << c.x;
        EXPECT_EQ(toggles, c.toggles) << c.x;
        EXPECT_EQ(advances, c.advances) << c.x;
    }
    EXPECT_EQ(zones.zone(0)->width() + zones.zone(1)->width() + zones.zone(2)->width(), 900);
}

TEST(ProjectionFreezeFrame, FadesInAndOutAndShowsAnnotationsWithoutAPicture)
{
    FreezeFrameOverlay overlay;
    overlay.resize(320, 180);
    FreezeFrameEvent freeze;
    freeze.id = QUuid::createUuid();
    freeze.capturedImageData = QByteArray("not a picture");
    freeze.canvasSize = {320, 180};
    FreezeFrameObject box;
    box.id = QUuid::createUuid();
    box.type = FreezeFrameObjectType::rectangle;
    box.position = {160, 90}; // canvas points: converted to unit coordinates
    box.size = {100, 60};
    box.colorHex = QStringLiteral("#00FF00");
    box.fillColorHex = QStringLiteral("#00FF00");
    freeze.objects = {box};
    overlay.setFreezeFrame(freeze);
    EXPECT_TRUE(overlay.isVisible());
    EXPECT_TRUE(overlay.picture().isNull());
    EXPECT_EQ(overlay.targetOpacity(), 1.0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return overlay.opacity() == 1.0; }, 2000));
    const QImage shown = overlay.grab().toImage();
    // The annotation is drawn where the canvas puts it, over 90 % black.
    EXPECT_GT(qGreen(shown.pixel(160, 90)), 120);
    EXPECT_LT(qGray(shown.pixel(20, 20)), 40);
    overlay.setFreezeFrame(std::nullopt);
    EXPECT_TRUE(overlay.isVisible()); // fading out
    EXPECT_TRUE(QTest::qWaitFor([&] { return !overlay.isVisible(); }, 2000));
    EXPECT_EQ(overlay.opacity(), 0.0);
}

TEST(ProjectionVideoView, LayersFollowThePlayerAndDrawMode)
{
    ProjectionStrokes strokes;
    int starts = 0;
    VideoPlayerView::Actions actions;
    actions.onStartDrawing = [&] { ++starts; };
    VideoPlayerView view(actions, UiBinding<ProjectionStrokes>::of(strokes));
    view.resize(1000, 400);
    view.show();
    QWidget* placeholder = view.findChild<QWidget*>(QStringLiteral("projectionVideoPlaceholder"));
    ASSERT_NE(placeholder, nullptr);
    EXPECT_TRUE(placeholder->isVisible());
    EXPECT_FALSE(view.gestureOverlay()->isVisible());
    EXPECT_FALSE(view.drawingOverlay()->isVisible());
    MediaPlayer player;
    view.setPlayer(&player);
    EXPECT_FALSE(placeholder->isVisible());
    EXPECT_TRUE(view.gestureOverlay()->isVisible());
    EXPECT_EQ(view.playerSurface()->geometry(), QRect(144, 0, 711, 400)); // 16:9 fit, centred
    view.setDrawModeActive(true);
    EXPECT_FALSE(view.gestureOverlay()->isVisible());
    ASSERT_TRUE(view.drawingOverlay()->isVisible());
    dragThrough(view.drawingOverlay(), {QPoint(5, 0), QPoint(500, 200), QPoint(999, 399)});
    ASSERT_EQ(strokes.size(), 1);
    EXPECT_EQ(strokes[0].first(), QPointF(0, 0)); // from the left bar to the picture's edge
    EXPECT_EQ(strokes[0].last().x(), 1.0);
    EXPECT_NEAR(strokes[0].last().y(), 399.0 / 400, 1e-9);
    EXPECT_EQ(starts, 1);
    view.setPlayer(nullptr);
    EXPECT_FALSE(view.drawingOverlay()->isVisible());
    EXPECT_TRUE(placeholder->isVisible());
}

#include "DiagramTestFixtures.h"

#include "diagram/editor/PlayDiagramStrokeHandleOverlay.h"
#include "diagram/playback/PlayDiagramAnimationEngine.h"
#include "diagram/playback/PlayDiagramExportFrame.h"
#include "diagram/playback/PlayDiagramStepCaptionBar.h"
#include "diagram/playback/PlayDiagramStepFilmstrip.h"
#include "diagram/playback/PlayDiagramStepGridView.h"
#include "model/PlayDiagramCourtCanvas.h"
#include "model/PlayDiagramCourtCanvasColors.h"
#include "support/CoachView.h"
#include "ui/UiStyle.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QLineF>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

// The step views as a coach sees them (every text whole, no control over another), an exported
// frame and the stroke handles, each checked at the pixels the drawers' geometry names;
// scripts/pictures keeps their pictures for a person to look at.
namespace {

// Five players, a pass and a screen: enough to read a thumbnail.
Play sampleSet()
{
    Play play;
    play.id = testId(900);
    play.name = QStringLiteral("Cuernos — salida por línea de fondo");
    PlayStep first = PlayStep::makeEmpty();
    first.players = {testPlayer(1, 0.5, 0.72, true), testPlayer(2, 0.82, 0.58),
                     testPlayer(3, 0.18, 0.58), testPlayer(4, 0.68, 0.82),
                     testPlayer(5, 0.32, 0.82)};
    first.movements = {testStroke<PlayMovement>(10, 2, {}, {0.7, 0.3}),
                       testStroke<PlayMovement>(11, 3, {}, {0.3, 0.3})};
    first.movements[0].pathStyle = PlayPathStyle::curved;
    first.screens = {testStroke<PlayScreen>(12, 4, {}, {0.55, 0.65})};
    first.passes = {testPass(20, 1, 2)};
    PlayStepCaption caption;
    caption.text = QStringLiteral("El 2 sale por el bloqueo y recibe");
    first.caption = caption;
    PlayStep second = first.continuationStep();
    second.title = QStringLiteral("Recepción");
    play.steps = {first, second, second.continuationStep()};
    return play;
}

} // namespace

TEST(PlayDiagramStepViewsPictures, FilmstripAndGrid)
{
    const Play play = sampleSet();
    int index = 0;
    bool loop = true;
    double speed = 0.5625;
    PlayDiagramStepFilmstrip strip;
    strip.setStepIndexBinding(UiBinding<int>::of(index));
    strip.setLoopPlaybackBinding(UiBinding<bool>::of(loop));
    strip.setPlaybackSpeedBinding(UiBinding<double>::of(speed));
    strip.setActions({{}, {}, {}, {}, {}, [](int) {}, [](int) {}, [](int) {}});
    strip.setSteps(play.steps);
    strip.resize(620, 190);
    strip.setPlaybackState(true, true, 0.4);
    strip.show();
    QApplication::processEvents();
    CoachView::expectSeenWhole(strip, QStringLiteral("diagram-filmstrip-transition"));

    double zoom = 100;
    PlayDiagramStepGridView grid;
    grid.setSteps(play.steps);
    grid.setStepIndexBinding(UiBinding<int>::of(index));
    grid.setZoomPercentBinding(UiBinding<double>::of(zoom));
    grid.setColumnCount(2);
    grid.setCaptionEditing(true, std::nullopt, std::nullopt);
    grid.setActiveCourt([&](double width) {
        auto* court = new QLabel;
        court->setPixmap(QPixmap::fromImage(
            PlayDiagramCourtCanvas{.step = play.steps[index], .compactScale = width / 260}.render(
                QSize(int(width), int(width)))));
        return court;
    });
    grid.resize(560, 700);
    grid.show();
    QApplication::processEvents();
    CoachView::expectSeenWhole(grid, QStringLiteral("diagram-step-grid"));
}

namespace {

// Labels and strokes are black; the court's lines are a dark brown that must not count.
bool isDark(const QColor& color)
{
    return std::max({color.red(), color.green(), color.blue()}) < 40;
}

bool isCloseTo(const QColor& color, const QColor& wanted, int tolerance = 24)
{
    return std::abs(color.red() - wanted.red()) <= tolerance &&
           std::abs(color.green() - wanted.green()) <= tolerance &&
           std::abs(color.blue() - wanted.blue()) <= tolerance;
}

QColor blended(const QColor& over, double opacity, const QColor& under)
{
    const auto mix = [opacity](int a, int b) {
        return int(std::lround(opacity * a + (1 - opacity) * b));
    };
    return QColor(mix(over.red(), under.red()), mix(over.green(), under.green()),
                  mix(over.blue(), under.blue()));
}

// Whether a pixel of the picture within `radius` of `centre` passes `test`.
bool anyPixelNear(const QImage& image, QPointF centre, double radius,
                  const std::function<bool(QPoint)>& test)
{
    const QRect box = QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius)
                          .toAlignedRect()
                          .intersected(image.rect());
    for (int y = box.top(); y <= box.bottom(); ++y) {
        for (int x = box.left(); x <= box.right(); ++x) {
            if (QLineF(centre, QPointF(x + 0.5, y + 0.5)).length() <= radius && test({x, y}))
                return true;
        }
    }
    return false;
}

bool anyColourNear(const QImage& image, QPointF centre, double radius,
                   const std::function<bool(const QColor&)>& test)
{
    return anyPixelNear(image, centre, radius,
                        [&](QPoint pixel) { return test(image.pixelColor(pixel)); });
}

bool differsNear(const QImage& one, const QImage& other, QPointF centre, double radius)
{
    return anyPixelNear(one, centre, radius,
                        [&](QPoint pixel) { return one.pixel(pixel) != other.pixel(pixel); });
}

QColor pixelAt(const QImage& image, QPointF point)
{
    return image.pixelColor(int(std::floor(point.x())), int(std::floor(point.y())));
}

} // namespace

// The exported frame at 0.6 of the first transition: every player's label where the animation
// puts him (and nothing left where he started), the ball in flight, the strokes at export width
// and the name's plate, all found where the drawers' own geometry says.
TEST(PlayDiagramStepViewsPictures, ExportFrameDrawsTheAnimationFrame)
{
    const Play play = sampleSet();
    PlayDiagramExportFrame frame;
    PlaybookDocument document;
    frame.document = &document;
    frame.playName = play.name;
    frame.step = play.steps[0];
    frame.animationFrame = PlayDiagramAnimationEngine::frame(play.steps[0], play.steps[1], 0.6);
    const QImage exported = frame.render();
    ASSERT_FALSE(exported.isNull());
    CoachView::savePicture(exported, QStringLiteral("diagram-export-frame"));

    const int side = PlayDiagramExportFrame::side;
    const PlayDiagramCourtSquare square = PlayDiagramCourtSquare::inSpace(QSizeF(side, side));
    const double labelSize =
        PlayDiagramTokenSizes::labelFontSize(square.side, document.playerFontSize, 1);
    // The same frame with blank labels draws no token at all.
    PlayDiagramExportFrame unlabelled = frame;
    for (PlayPlayer& player : unlabelled.animationFrame->players)
        player.label.clear();
    const QImage withoutLabels = unlabelled.render();
    const auto labelDrawnNear = [&](QPointF centre, double radius) {
        return differsNear(exported, withoutLabels, centre, radius);
    };
    for (const PlayPlayer& player : frame.animationFrame->players) {
        SCOPED_TRACE(player.label.toStdString());
        const double radius = PlayDiagramTokenSizes::tokenRadius(labelSize, player.label, 1);
        const QPointF shown = square.canvasPoint(player.position());
        EXPECT_TRUE(labelDrawnNear(shown, radius / 2)) << "no label at the token";
        const auto start = std::find_if(play.steps[0].players.begin(), play.steps[0].players.end(),
                                        [&](const PlayPlayer& p) { return p.id == player.id; });
        ASSERT_NE(start, play.steps[0].players.end());
        const QPointF started = square.canvasPoint(start->position());
        if (QLineF(started, shown).length() > 2 * radius) {
            EXPECT_FALSE(labelDrawnNear(started, radius))
                << "a label is still drawn where the player started";
        }
    }

    ASSERT_TRUE(frame.animationFrame->floatingBall) << "the pass is in flight at 0.6";
    const QPointF ball = square.canvasPoint(*frame.animationFrame->floatingBall);
    const double ballRadius = PlayDiagramTokenSizes::tokenRadius(labelSize, QStringLiteral("1"), 1);
    for (const QPointF& onRing : {ball + QPointF(ballRadius, 0), ball - QPointF(ballRadius, 0),
                                  ball + QPointF(0, ballRadius), ball - QPointF(0, ballRadius)}) {
        EXPECT_TRUE(anyColourNear(
            exported, onRing, 1.5,
            [](const QColor& color) { return isCloseTo(color, playDiagramStandardOrange(), 40); }))
            << "no ball ring at " << onRing.x() << ", " << onRing.y();
    }

    // Player 3's straight run, a third of the way from his start to its end.
    const PlayMovement& run = play.steps[0].movements[1];
    const QPointF runStart = play.steps[0].resolvedStrokeStart(run);
    const QPointF onRun = square.canvasPoint(runStart + (run.storedEnd() - runStart) / 3);
    const double lineWidth =
        PlayDiagramCourtLineStyle::strokeMetrics(1, PlayDiagramExportFrame::strokeExportScale)
            .lineWidth;
    EXPECT_GT(lineWidth, 4.0) << "strokes are widened for export";
    EXPECT_TRUE(anyColourNear(exported, onRun, lineWidth / 4, isDark)) << "no run drawn";

    // The plate: one line of 24-pixel semibold text, 12 pixels from the corner.
    QFont font;
    font.setPixelSize(24);
    font.setWeight(QFont::DemiBold);
    const QFontMetricsF metrics(font);
    const QRectF plate(12, 12, metrics.horizontalAdvance(play.name.trimmed()) + 20,
                       metrics.height() + 12);
    PlayDiagramExportFrame unnamed = frame;
    unnamed.playName.clear();
    const QImage bare = unnamed.render();
    for (const QPointF& inside :
         {plate.bottomLeft() + QPointF(3, -3), plate.topRight() + QPointF(-3, 3)}) {
        const QColor wanted = blended(Qt::white, 0.85, pixelAt(bare, inside));
        EXPECT_TRUE(isCloseTo(pixelAt(exported, inside), wanted, 6)) << "no plate there";
    }
    const QPointF beside = plate.topRight() + QPointF(4, 3);
    EXPECT_EQ(pixelAt(exported, beside), pixelAt(bare, beside)) << "the plate is too wide";
    EXPECT_TRUE(anyColourNear(
        exported, QPointF(plate.left() + 10 + metrics.averageCharWidth(), plate.center().y()),
        metrics.averageCharWidth(), isDark))
        << "no name on the plate";
}

// The handles of a selected curved run over the court: each painted in its own square in its own
// colours, the court untouched around them.
TEST(PlayDiagramStepViewsPictures, StrokeHandlesSitOnTheirSquares)
{
    const Play play = sampleSet();
    QLabel canvas;
    canvas.setPixmap(
        QPixmap::fromImage(PlayDiagramCourtCanvas{.step = play.steps[0]}.render(QSize(500, 500))));
    canvas.resize(500, 500);
    PlayDiagramStrokeHandleOverlay overlay(&canvas);
    const PlayDiagramStrokeHandleAnchors anchors = PlayDiagramStrokeHandleAnchors::forSelection(
        PlayDiagramSelection::movement(testId(10)), play.steps[0], 500, 500, 15, 1);
    overlay.setAnchors(anchors);
    canvas.show();
    QApplication::processEvents();
    CoachView::savePicture(canvas, QStringLiteral("diagram-stroke-handles"));

    const QImage court = canvas.pixmap().toImage();
    const QImage shown = canvas.grab().toImage();
    ASSERT_EQ(shown.size(), court.size());
    const QColor window = uiColor(UiColor::windowBackground, overlay.palette());
    const QColor accent = uiColor(UiColor::accent, overlay.palette());
    int handles = 0;
    for (const PlayDiagramStrokeHandleKind kind : allPlayDiagramStrokeHandleKinds()) {
        SCOPED_TRACE(int(kind));
        const QRectF square = overlay.handleRect(kind);
        const std::optional<QPointF> anchor = anchors.point(kind);
        if (!anchor) {
            EXPECT_TRUE(square.isEmpty());
            continue;
        }
        ++handles;
        EXPECT_EQ(square.center(), *anchor) << "a handle off its anchor";
        const QColor under = pixelAt(court, square.center());
        QColor wanted;
        switch (kind) {
        case PlayDiagramStrokeHandleKind::start:
            wanted = window;
            break;
        case PlayDiagramStrokeHandleKind::end:
            wanted = accent;
            break;
        case PlayDiagramStrokeHandleKind::mid:
            wanted = blended(window, 0.85, under);
            break;
        case PlayDiagramStrokeHandleKind::bar:
            wanted = uiSystemOrange();
            break;
        }
        EXPECT_TRUE(isCloseTo(pixelAt(shown, square.center()), wanted))
            << "handle painted " << pixelAt(shown, square.center()).name().toStdString()
            << ", wanted " << wanted.name().toStdString();
        // Just outside its square the court shows as it is.
        for (const QPointF& beside : {square.center() + QPointF(square.width(), 0),
                                      square.center() - QPointF(0, square.height())})
            EXPECT_EQ(pixelAt(shown, beside), pixelAt(court, beside));
    }
    EXPECT_EQ(handles, 3) << "a curved run has a start, an end and a middle handle";
}

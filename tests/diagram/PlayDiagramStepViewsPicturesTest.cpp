#include "DiagramTestFixtures.h"

#include "diagram/editor/PlayDiagramStrokeHandleOverlay.h"
#include "diagram/playback/PlayDiagramAnimationEngine.h"
#include "diagram/playback/PlayDiagramExportFrame.h"
#include "diagram/playback/PlayDiagramStepCaptionBar.h"
#include "diagram/playback/PlayDiagramStepFilmstrip.h"
#include "diagram/playback/PlayDiagramStepGridView.h"
#include "model/PlayDiagramCourtCanvas.h"
#include "support/CoachView.h"

#include <QApplication>
#include <QPainter>

#include <gtest/gtest.h>

// The step views as a coach sees them (every text whole, no control over another), an exported
// frame and the stroke handles; scripts/pictures keeps their pictures for a person to look at.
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

TEST(PlayDiagramStepViewsPictures, FilmstripGridFrameAndHandles)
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

    PlayDiagramExportFrame frame;
    PlaybookDocument document;
    frame.document = &document;
    frame.playName = play.name;
    frame.step = play.steps[0];
    frame.animationFrame = PlayDiagramAnimationEngine::frame(play.steps[0], play.steps[1], 0.6);
    const QImage exported = frame.render();
    ASSERT_FALSE(exported.isNull());
    CoachView::savePicture(exported, QStringLiteral("diagram-export-frame"));

    QLabel canvas;
    canvas.setPixmap(
        QPixmap::fromImage(PlayDiagramCourtCanvas{.step = play.steps[0]}.render(QSize(500, 500))));
    canvas.resize(500, 500);
    PlayDiagramStrokeHandleOverlay overlay(&canvas);
    overlay.setAnchors(PlayDiagramStrokeHandleAnchors::forSelection(
        PlayDiagramSelection::movement(testId(10)), play.steps[0], 500, 500, 15, 1));
    canvas.show();
    QApplication::processEvents();
    CoachView::savePicture(canvas, QStringLiteral("diagram-stroke-handles"));
}

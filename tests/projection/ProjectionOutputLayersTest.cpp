// The players' window's layers from the shared model: the slide layer in front of video and
// diagram, the held freeze frame over the video, the strokes and the stroke in progress over
// the video and the diagram; and the strokes drawn over the projection view of a diagram.

#include "ProjectionTestSupport.h"

#include "diagram/playback/PlayDiagramPlaybackController.h"
#include "platform/NotificationCenter.h"
#include "production/slides/ProductionStaticSlidePlaybackView.h"
#include "projection/PlayDiagramProjectionView.h"
#include "projection/ProjectionOutputWindow.h"
#include "projection/ProjectionVideoSurface.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>


class ProjectionOutputLayers : public ProjectionTest {
protected:
    void SetUp() override
    {
        ProjectionTest::SetUp();
        notifications.observe(ProjectionNotification::playPauseKey, &receiver,
                              [this](const QVariantMap&) { ++playPauses; });
        window = std::make_unique<ProjectionOutputWindow>(model, notifications, nullptr, store.get());
        window->show();
        model.setPlayer(std::make_shared<FakeAppStatePlayer>());
        QCoreApplication::processEvents();
    }

    void TearDown() override
    {
        notifications.removeObserver(&receiver);
        window.reset();
        ProjectionTest::TearDown();
    }

    ProjectionOutputView& out() const { return *window->view(); }

    ProjectionOutputModel model;
    std::unique_ptr<ProjectionOutputWindow> window;
    QObject receiver;
    int playPauses = 0;
};

TEST_F(ProjectionOutputLayers, ASlideReplacesVideoAndDiagramAndATapOnItPostsPlayPause)
{
    using Mode = ProjectionOutputModel::DisplayMode;
    model.setDiagram(PlaybookDocument::create(QStringLiteral("Ataques")), playOfEmptySteps(3),
                     QUuid::createUuid());
    ProductionItem card = makeClipItem(std::nullopt);
    card.kind = ProductionItemKind::titleCard;
    card.titleOverride = QStringLiteral("Segunda parte");
    model.setStaticSlideItem(card);
    for (const Mode mode : {Mode::video, Mode::diagram, Mode::videoAndDiagram}) {
        model.setDisplayMode(mode);
        EXPECT_EQ(out().content(), ProjectionOutputView::Content::slide) << int(mode);
    }
    ProductionStaticSlidePlaybackView* slide = out().slideView();
    ASSERT_NE(slide, nullptr);
    EXPECT_TRUE(slide->isVisible());
    EXPECT_FALSE(out().videoColumn()->isVisible());
    EXPECT_FALSE(out().diagramPanel()->isVisible());
    EXPECT_EQ(slide->item().id, card.id);
    EXPECT_EQ(slide->geometry(), QRect(0, 0, 1280, 720)); // 16:9 fit of the window
    model.setStaticSlideIsPlaying(true);
    EXPECT_TRUE(slide->isPlaying());
    QWidget* tap = window->findChild<QWidget*>(QStringLiteral("projectionOutputSlideTap"));
    ASSERT_NE(tap, nullptr);
    QTest::mouseClick(tap, Qt::LeftButton, {}, tap->rect().center());
    EXPECT_EQ(playPauses, 1);
    model.setStaticSlideItem(std::nullopt);
    EXPECT_EQ(out().slideView(), nullptr);
    EXPECT_EQ(out().content(), ProjectionOutputView::Content::videoAndDiagram);
}

TEST_F(ProjectionOutputLayers, AFreezeFrameShowsOverTheVideoButNotOverASlide)
{
    FreezeFrameEvent freeze;
    freeze.id = QUuid::createUuid();
    freeze.canvasSize = {1280, 720};
    model.setActiveFreezeFrame(freeze);
    FreezeFrameOverlay* overlay = out().freezeFrameOverlay();
    EXPECT_TRUE(overlay->isVisible());
    EXPECT_EQ(overlay->geometry(), out().videoColumn()->rect());
    ProductionItem card = makeClipItem(std::nullopt);
    card.kind = ProductionItemKind::titleCard;
    model.setStaticSlideItem(card);
    EXPECT_FALSE(overlay->isVisible());
    model.setStaticSlideItem(std::nullopt);
    EXPECT_TRUE(overlay->isVisible());
    model.setPlayer(nullptr); // no video: the placeholder, no freeze frame
    EXPECT_EQ(out().content(), ProjectionOutputView::Content::noVideo);
    EXPECT_FALSE(overlay->freezeFrame().has_value());
}

TEST_F(ProjectionOutputLayers, StrokesAndTheStrokeInProgressOverVideoAndDiagram)
{
    model.setDiagram(PlaybookDocument::create(QStringLiteral("Ataques")), playOfEmptySteps(3),
                     QUuid::createUuid());
    model.setDisplayMode(ProjectionOutputModel::DisplayMode::videoAndDiagram);
    const ProjectionStrokes strokes{{QPointF(0.1, 0.1), QPointF(0.9, 0.9)}};
    model.setDrawingStrokes(strokes);
    model.setDiagramDrawingStrokes(strokes);
    EXPECT_EQ(out().strokeCanvas()->strokes(), strokes);
    ProjectionDrawingStrokeCanvas* diagramStrokes = out().diagramPanel()->strokeCanvas();
    EXPECT_EQ(diagramStrokes->strokes(), strokes);
    EXPECT_EQ(diagramStrokes->geometry(), out().diagramPanel()->courtRect().toRect());
    // A point of the stroke in progress reaches both canvases without a full refresh.
    QSignalSpy refreshes(&model, &ProjectionOutputModel::changed);
    const ProjectionStroke live{QPointF(0.5, 0.5), QPointF(0.6, 0.5)};
    model.setCurrentDrawingStroke(live);
    model.setCurrentDiagramDrawingStroke(live);
    EXPECT_EQ(refreshes.count(), 0);
    EXPECT_EQ(out().strokeCanvas()->liveStroke(), live);
    EXPECT_EQ(diagramStrokes->liveStroke(), live);
    // The strokes show whether or not the analyst draws: only the model decides.
    EXPECT_TRUE(out().strokeCanvas()->isVisible());
}

TEST(PlayDiagramProjectionDrawing, LayersFollowDrawModeAndTheStrokes)
{
    PlaybookDocument document = PlaybookDocument::create(QStringLiteral("Ataques"));
    PlayDiagramProjectionView view(document, playOfEmptySteps(3),
                                   PlayDiagramProjectionView::Layout::embedded);
    view.resize(500, 700);
    view.show();
    QCoreApplication::processEvents();
    ProjectionStrokes strokes;
    int starts = 0;
    view.onStartDiagramDrawing = [&] { ++starts; };
    // No strokes given: no layer in either mode.
    view.setDiagramDrawing(true, {});
    EXPECT_FALSE(view.drawingOverlay()->isVisible());
    EXPECT_FALSE(view.strokeCanvas()->isVisible());
    view.setDiagramDrawing(true, UiBinding<ProjectionStrokes>::of(strokes));
    ASSERT_TRUE(view.drawingOverlay()->isVisible());
    // Unit coordinates of the court's square; a drag beyond it lands on its edge.
    const QRectF court = view.courtRect();
    const QPoint origin = view.drawingOverlay()->geometry().topLeft();
    const QPoint centre = (court.center() - QPointF(origin)).toPoint();
    dragThrough(view.drawingOverlay(), {centre, centre + QPoint(int(court.width()), 0)});
    ASSERT_EQ(strokes.size(), 1);
    EXPECT_NEAR(strokes[0].first().x(), 0.5, 0.01);
    EXPECT_EQ(strokes[0].last().x(), 1.0);
    EXPECT_EQ(starts, 1);
    view.setDiagramDrawing(false, UiBinding<ProjectionStrokes>::of(strokes));
    EXPECT_FALSE(view.drawingOverlay()->isVisible());
    EXPECT_TRUE(view.strokeCanvas()->isVisible());
    EXPECT_EQ(view.strokeCanvas()->strokes(), strokes);
    strokes.clear();
    view.diagramDrawingStrokesChanged();
    EXPECT_FALSE(view.strokeCanvas()->isVisible());
}

TEST(PlayDiagramProjectionDrawing, PlaybackStartsAreReportedWhoeverStartsThem)
{
    PlaybookDocument document = PlaybookDocument::create(QStringLiteral("Ataques"));
    PlayDiagramPlaybackController playback;
    int index = 0;
    PlayDiagramProjectionView view(document, playOfEmptySteps(3),
                                   PlayDiagramProjectionView::Layout::embedded, &playback,
                                   UiBinding<int>::of(index));
    int starts = 0;
    view.onDiagramPlaybackStart = [&] { ++starts; };
    playback.togglePlayback(3, UiBinding<int>::of(index));
    EXPECT_EQ(starts, 1);
    playback.stop();
    EXPECT_EQ(starts, 1);
    view.handleKey(Qt::Key_Space, Qt::NoModifier);
    EXPECT_EQ(starts, 2);
    playback.stop();
}

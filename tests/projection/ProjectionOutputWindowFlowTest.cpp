// The projection screen and its players' window over real players on a generated video, the
// real controller and store: the side-by-side columns of a clip with a linked play, a stroke
// drawn on the screen reaching the players, a click on their video, and the window's close.

#include "ProjectionRealScreenSupport.h"

#include "platform/NotificationCenter.h"
#include "projection/ProjectionDrawingLayers.h"
#include "projection/ProjectionOutputWindow.h"
#include "projection/ProjectionVideoSurface.h"
#include "projection/ProjectionView.h"
#include "state/MediaAppStatePlayer.h"
#include "support/TestVideos.h"

#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

class ProjectionOutputWindowFlow : public ProjectionRealScreen {
protected:
    ProjectionOutputWindowFlow()
    {
        clipCount = 3;
        videoSpec = TestVideoSpec{};
        videoSpec.fps = 30.0;
        videoSpec.durationSeconds = 10.0;
    }

    void SetUp() override
    {
        ProjectionRealScreen::SetUp();
        if (HasFatalFailure())
            return;
        linkPlayToItems({0}); // the first clip is linked to a play of three steps
        notifications.observe(ProjectionNotification::outputWindowDidClose, &commandReceiver,
                              [this](const QVariantMap&) { ++closes; });
    }

    int closes = 0;
};

TEST_F(ProjectionOutputWindowFlow, SideBySideStrokeClickAndClose)
{
    view = std::make_unique<ProjectionView>(inputs, services);
    view->resize(1400, 800);
    view->show();
    ProjectionViewController& c = view->controller();
    ASSERT_TRUE(QTest::qWaitFor([&] { return c.player() && c.player()->mediaPlayer() && !c.isSeeking(); },
                                20000));
    ASSERT_TRUE(c.cachedLinkedDiagram().has_value());
    view->findChild<QPushButton*>(QStringLiteral("projectionOutputWindowButton"))->click();
    auto* window = qobject_cast<ProjectionOutputWindow*>(c.outputWindow());
    ASSERT_NE(window, nullptr);
    c.setOutputLayoutMode(OutputLayoutMode::videoAndDiagram);
    QCoreApplication::processEvents();
    ASSERT_EQ(window->size(), QSize(1280, 720));
    ProjectionOutputView* out = window->view();
    EXPECT_EQ(out->content(), ProjectionOutputView::Content::videoAndDiagram);
    EXPECT_NEAR(out->videoColumnWidth(), 780.032, 1e-6);
    EXPECT_NEAR(out->diagramPanelWidth(), 499.968, 1e-6);
    EXPECT_EQ(out->videoColumn()->width(), 780);
    EXPECT_EQ(out->diagramPanel()->width(), 500);

    // A drag in draw mode over the screen's video, starting in a letterbox bar.
    c.setIsDrawModeActive(true);
    auto* surface = view->findChild<ProjectionVideoSurface*>();
    ASSERT_NE(surface, nullptr);
    ProjectionDrawingOverlay* drawing = surface->drawingOverlay();
    ASSERT_TRUE(drawing->isVisible());
    const QRectF picture = surface->pictureRect();
    const QList<QPoint> points{QPoint(1, 1), picture.center().toPoint(),
                               QPoint(drawing->width() - 1, drawing->height() - 1)};
    QTest::mousePress(drawing, Qt::LeftButton, {}, points[0]);
    for (const QPoint& p : points.mid(1)) {
        QMouseEvent move(QEvent::MouseMove, QPointF(p), drawing->mapToGlobal(QPointF(p)),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(drawing, &move);
    }
    // The stroke in progress is on the players' window before the release.
    EXPECT_EQ(c.outputModel().currentDrawingStroke().size(), 3);
    EXPECT_EQ(out->strokeCanvas()->liveStroke().size(), 3);
    QTest::mouseRelease(drawing, Qt::LeftButton, {}, points.last());
    const ProjectionStrokes& strokes = c.outputModel().drawingStrokes();
    ASSERT_EQ(strokes.size(), 1);
    ASSERT_EQ(strokes[0].size(), 3);
    for (const QPointF& p : strokes[0]) {
        EXPECT_GE(p.x(), 0.0);
        EXPECT_LE(p.x(), 1.0);
        EXPECT_GE(p.y(), 0.0);
        EXPECT_LE(p.y(), 1.0);
    }
    EXPECT_NEAR(strokes[0][1].x(), 0.5, 0.01);
    EXPECT_TRUE(c.outputModel().currentDrawingStroke().isEmpty());
    EXPECT_EQ(out->strokeCanvas()->strokes(), strokes);
    EXPECT_FALSE(c.isPlayingClip()); // drawing paused the video

    // A click on the players' video.
    QWidget* tap = window->findChild<QWidget*>(QStringLiteral("projectionOutputTap"));
    ASSERT_NE(tap, nullptr);
    QTest::mouseClick(tap, Qt::LeftButton, {}, tap->rect().center());
    QCoreApplication::processEvents();
    EXPECT_EQ(playPauses, 1);
    EXPECT_TRUE(c.isPlayingClip());

    window->close();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(c.outputLayoutMode(), OutputLayoutMode::mirror);
    EXPECT_EQ(c.outputWindow(), nullptr);
    c.togglePlayPause();
}

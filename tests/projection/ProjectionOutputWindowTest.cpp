// The players' window over the real controller: its geometry, what it shows per display mode,
// the play/pause post of a click and the one close notification by either path.

#include "ProjectionTestSupport.h"

#include "platform/NotificationCenter.h"
#include "projection/ProjectionOutputWindow.h"
#include "projection/ProjectionView.h"

#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

TEST(ProjectionOutputGeometry, SideBySideWidthsAndTheFloor)
{
    EXPECT_NEAR(projectionOutputDiagramPanelWidth(1280, 720), 499.968, 1e-9);
    EXPECT_NEAR(1280 - projectionOutputDiagramPanelWidth(1280, 720), 780.032, 1e-9);
    EXPECT_NEAR(projectionOutputDiagramPanelWidth(640, 360), 342.24, 1e-9);
    EXPECT_NEAR(projectionOutputDiagramPanelWidth(300, 900), 342.24, 1e-9);
    EXPECT_NEAR(projectionOutputDiagramPanelWidth(3000, 500), 500 * 0.92 * 0.93, 1e-9);
    const QRectF fit = projectionAspectFitRect(QRectF(0, 0, 1000, 1000), 16.0 / 9.0);
    EXPECT_NEAR(fit.width(), 1000, 1e-9);
    EXPECT_NEAR(fit.height(), 562.5, 1e-9);
    EXPECT_NEAR(fit.top(), 218.75, 1e-9);
}

class ProjectionOutputWindowTest : public ProjectionTest {
protected:
    void SetUp() override
    {
        ProjectionTest::SetUp();
        notifications.observe(ProjectionNotification::outputWindowDidClose, &receiver,
                              [this](const QVariantMap&) { ++closes; });
        notifications.observe(ProjectionNotification::playPauseKey, &receiver,
                              [this](const QVariantMap&) { ++playPauses; });
    }

    void TearDown() override
    {
        notifications.removeObserver(&receiver);
        view.reset();
        ProjectionTest::TearDown();
    }

    ProjectionView& openView()
    {
        view = std::make_unique<ProjectionView>(inputs, services);
        view->resize(1280, 800);
        view->show();
        QCoreApplication::processEvents();
        return *view;
    }

    ProjectionOutputWindow* outputWindow() const
    {
        return qobject_cast<ProjectionOutputWindow*>(view->controller().outputWindow());
    }

    static void setDiagram(ProjectionOutputModel& model, int steps)
    {
        PlaybookDocument document;
        document.name = QStringLiteral("Ofensiva");
        Play play;
        play.id = QUuid::createUuid();
        play.name = QStringLiteral("Cuernos");
        for (int i = 0; i < steps; ++i) {
            PlayStep step;
            step.id = QUuid::createUuid();
            play.steps.append(step);
        }
        model.setDiagram(document, play, QUuid::createUuid());
    }

    QObject receiver;
    int closes = 0;
    int playPauses = 0;
    std::unique_ptr<ProjectionView> view;
};

TEST_F(ProjectionOutputWindowTest, OpensTitledSizedAndClosesWithOneNotification)
{
    openView();
    ProjectionViewController& c = view->controller();
    c.setOutputLayoutMode(OutputLayoutMode::video);
    view->openOutputWindow();
    ProjectionOutputWindow* window = outputWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(c.outputModel().isOutputWindowOpen());
    EXPECT_EQ(window->size(), QSize(1280, 720));
    EXPECT_EQ(window->minimumSize(), QSize(640, 360));
    EXPECT_TRUE(window->windowTitle().startsWith(QStringLiteral("Quillmere — ")));
    EXPECT_FALSE(window->windowFlags() & Qt::WindowMinimizeButtonHint);
    view->openOutputWindow(); // while one is open: nothing
    EXPECT_EQ(outputWindow(), window);

    window->close(); // its own close button
    EXPECT_EQ(closes, 0); // posted after the close
    QCoreApplication::processEvents();
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(c.outputWindow(), nullptr);
    EXPECT_FALSE(c.outputModel().isOutputWindowOpen());
    EXPECT_EQ(c.outputLayoutMode(), OutputLayoutMode::mirror);

    // From the header, the same way back, and still one notification.
    auto* button = view->findChild<QPushButton*>(QStringLiteral("projectionOutputWindowButton"));
    button->click();
    ASSERT_NE(outputWindow(), nullptr);
    button->click();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(closes, 2);
    EXPECT_EQ(c.outputWindow(), nullptr);
}

TEST_F(ProjectionOutputWindowTest, DisplayModesAndTheSideBySideColumns)
{
    openView();
    view->openOutputWindow();
    ProjectionOutputWindow* window = outputWindow();
    ASSERT_NE(window, nullptr);
    window->show();
    QCoreApplication::processEvents();
    ProjectionOutputModel& model = view->controller().outputModel();
    ProjectionOutputView* out = window->view();
    using Mode = ProjectionOutputModel::DisplayMode;
    using Content = ProjectionOutputView::Content;
    const Content video = model.player() ? Content::video : Content::noVideo;
    model.clearDiagram();
    const QList<std::tuple<Mode, int, Content>> table{
        {Mode::video, 3, video},          {Mode::diagram, 3, Content::diagram},
        {Mode::videoAndDiagram, 3, Content::videoAndDiagram},
        {Mode::diagram, 0, video},        {Mode::videoAndDiagram, 0, video}};
    for (const auto& [mode, steps, expected] : table) {
        setDiagram(model, steps);
        model.setDisplayMode(mode);
        EXPECT_EQ(out->content(), expected) << int(mode) << " " << steps;
    }
    setDiagram(model, 3);
    model.setDisplayMode(Mode::videoAndDiagram);
    window->resize(1280, 720);
    QCoreApplication::processEvents();
    ASSERT_EQ(out->size(), QSize(1280, 720));
    EXPECT_EQ(out->videoColumn()->width(), 780); // 780.032
    EXPECT_EQ(out->diagramPanel()->width(), 500); // 499.968, rounded up
    window->resize(640, 360);
    QCoreApplication::processEvents();
    EXPECT_EQ(out->videoColumn()->width(), 640 - 343);
}

TEST_F(ProjectionOutputWindowTest, AClickOnTheVideoPostsPlayPauseOnce)
{
    openView();
    ProjectionViewController& c = view->controller();
    c.playClip(0);
    view->openOutputWindow();
    ProjectionOutputWindow* window = outputWindow();
    window->show();
    QCoreApplication::processEvents();
    const bool playing = c.isPlayingClip();
    QWidget* tap = window->findChild<QWidget*>(QStringLiteral("projectionOutputTap"));
    ASSERT_NE(tap, nullptr);
    QTest::mouseClick(tap, Qt::LeftButton, {}, tap->rect().center());
    EXPECT_EQ(playPauses, 1);
    EXPECT_NE(c.isPlayingClip(), playing);
}

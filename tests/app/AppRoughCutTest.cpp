#include "ShellFixture.h"

#include "app/AppMarkingContent.h"
#include "app/AppMarkingWorkspace.h"
#include "buttonpanel/TeamPlayerRosterCatalog.h"
#include "court/assistant/CourtEnvironmentV11SetupView.h"
#include "court/regions/CourtEnvironmentROIEditorView.h"
#include "marking/MarkingMultiWindowManager.h"
#include "marking/MarkingWorkspaceSession.h"
#include "state/PlayLibraryMetadataCatalog.h"
#include "support/TestVideos.h"

#include <QCoreApplication>
#include <QElapsedTimer>

namespace {

// The rough cut as the application wires it: the assistant in the marking window of its kind,
// talking to the real session, and the court region editor on the marking screen's viewer.
class AppRoughCutTest : public ShellFixture {
protected:
    void SetUp() override
    {
        setUpShell(true);
        catalog = std::make_unique<PlayLibraryMetadataCatalog>(*defaults, *persistence);
        roster = std::make_unique<TeamPlayerRosterCatalog>(*persistence);
        content =
            std::make_unique<AppMarkingContent>(*persistence, *playerFactory, *catalog, *roster);
        workspace = std::make_unique<AppMarkingWorkspace>(*store, *defaults, notifications,
                                                          &content->playbookFiling());
    }

    void TearDown() override
    {
        host.reset();
        workspace.reset();
        content.reset();
        roster.reset();
        catalog.reset();
        ShellFixture::TearDown();
    }

    bool loadVideo()
    {
        bool done = false;
        store->loadVideo(QUrl::fromLocalFile(TestVideos::path({320, 240, 25.0, 12.0})),
                         [&](std::optional<Media>) { done = true; });
        QElapsedTimer clock;
        clock.start();
        while ((!done || !store->player()) && clock.elapsed() < 15000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return done && store->player();
    }

    std::unique_ptr<PlayLibraryMetadataCatalog> catalog;
    std::unique_ptr<TeamPlayerRosterCatalog> roster;
    std::unique_ptr<AppMarkingContent> content;
    std::unique_ptr<AppMarkingWorkspace> workspace;
    std::unique_ptr<QWidget> host = std::make_unique<QWidget>();
};

TEST_F(AppRoughCutTest, TheAssistantFollowsTheSession)
{
    MarkingWindowContentFactory& factory = content->factory();
    EXPECT_TRUE(factory.makesContent(MarkingWindowContentKind::iaEnvironment));
    int dismissals = 0;
    MarkingWindowContentContext context{
        workspace->session(), workspace->viewModel(), *store, [&] { ++dismissals; }, {}, {}, {}};
    auto* assistant = qobject_cast<CourtEnvironmentV11SetupView*>(
        factory.makeContent(MarkingWindowContentKind::iaEnvironment, context, host.get()));
    ASSERT_NE(assistant, nullptr);
    host->show();
    QCoreApplication::processEvents();

    workspace->session().setIaRoughCutGeneratedClipCount(3);
    workspace->session().setShowIARoughCutNextStep(true);
    ASSERT_TRUE(assistant->nextStepSheet());
    assistant->nextStepSheet()->findChild<QPushButton*>("roughCutContinueLive")->click();
    QCoreApplication::processEvents();
    EXPECT_FALSE(workspace->session().showIARoughCutNextStep());
    EXPECT_EQ(dismissals, 1);
}

TEST_F(AppRoughCutTest, TheMainViewerShowsTheCourtRegionEditor)
{
    ASSERT_TRUE(loadVideo());
    auto* screen = qobject_cast<MarkingView*>(workspace->makeMarkingScreen({}, {}, host.get()));
    ASSERT_NE(screen, nullptr);
    store->setIsIAROIEditingOnMainViewer(true);
    QCoreApplication::processEvents();
    auto* editor = qobject_cast<CourtEnvironmentROIEditorView*>(screen->zoneEditor());
    ASSERT_NE(editor, nullptr);
    editor->model().appendLivePoint({0.1, 0.1}, false);
    editor->model().appendLivePoint({0.4, 0.1}, false);
    editor->model().appendLivePoint({0.4, 0.4}, false);
    editor->model().closeZone();
    EXPECT_EQ(store->currentCourtEnvironment().paintStrokes.size(), 1);
    // Cancel puts the record back as it was shown, and the video returns.
    editor->model().cancelEditing();
    EXPECT_TRUE(store->currentCourtEnvironment().paintStrokes.isEmpty());
    EXPECT_FALSE(store->isIAROIEditingOnMainViewer());
}

} // namespace

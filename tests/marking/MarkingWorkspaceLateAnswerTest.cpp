#include "FakeWindowContentFactory.h"
#include "MarkingStoreFixture.h"
#include "WorkspaceFrameText.h"
#include "marking/MarkingMultiWindowManager.h"
#include "marking/MarkingWorkspaceFrames.h"
#include "marking/MarkingWorkspaceGeometry.h"
#include "marking/MarkingWorkspaceWindow.h"
#include "ui/StoredWindowFrame.h"

#include <QMoveEvent>

// A window manager answers frame requests later, in the order they were made. Here the test
// plays that window manager for the main viewer: a request changes the viewer's frame at once,
// as Qt does, and the window manager's answers come when the test gives them. The panels are
// ordinary offscreen windows on a 1440 × 875 screen.

using Kind = MarkingAuxiliaryWindowKind;

namespace {

class LateWindowManager : public MarkingWorkspaceScreens {
public:
    std::optional<QRectF> mainVisibleFrame() const override { return screen; }
    std::optional<QRectF> visibleFrameOf(const QWidget*) const override { return screen; }
    QList<QRectF> visibleFrames() const override { return {screen}; }
    QRectF frameOf(const QWidget* window) const override
    {
        return window == viewer ? viewerFrame : StoredWindowFrame::frameOf(window);
    }
    void setFrame(QWidget* window, const QRectF& frame) const override
    {
        if (window != viewer) {
            StoredWindowFrame::setFrame(window, frame);
            return;
        }
        viewerFrame = frame;
        notify();
    }
    // The window manager reports the viewer at `frame`.
    void answer(const QRectF& frame) const
    {
        viewerFrame = frame;
        notify();
    }
    void notify() const
    {
        QMoveEvent moved(viewer->pos(), viewer->pos());
        QCoreApplication::sendEvent(viewer, &moved);
    }

    QRectF screen{0, 0, 1440, 875};
    QWidget* viewer = nullptr;
    mutable QRectF viewerFrame;
};

bool sameFrameF(const QRectF& a, const QRectF& b)
{
    return std::abs(a.x() - b.x()) < 1 && std::abs(a.y() - b.y()) < 1 &&
           std::abs(a.width() - b.width()) < 1 && std::abs(a.height() - b.height()) < 1;
}

// Where the viewer stands before the workspace arranges it, and where closing puts it back.
const QRectF frameBeforeWorkspace(100, 100, 900, 600);

class MarkingWorkspaceLateAnswers : public MarkingStoreFixture {
protected:
    void SetUp() override
    {
        MarkingStoreFixture::SetUp();
        factory = std::make_unique<FakeWindowContentFactory>(*persistence);
        manager = std::make_unique<MarkingMultiWindowManager>(*defaults, notifications);
        auto screens = std::make_unique<LateWindowManager>();
        windowManager = screens.get();
        manager->setScreens(std::move(screens));
        manager->setContentFactory(factory.get());
        session->setWindowManager(manager.get());
        viewer = std::make_unique<QWidget>();
        viewer->show();
        windowManager->viewer = viewer.get();
        windowManager->viewerFrame = frameBeforeWorkspace;
    }
    void TearDown() override
    {
        manager.reset();
        session->buttonPanelLayoutModel.reset();
        viewer.reset();
        factory.reset();
        MarkingStoreFixture::TearDown();
    }

    void open()
    {
        manager->activateWorkspace(*session, model, *store, false);
        manager->registerMainViewerWindow(viewer.get());
        ASSERT_TRUE(waitUntil([&] { return !manager->hasPendingInitialGeometry(); }, 5000));
    }
    // Opens, and the window manager answers the frame the opening asked for.
    void openAndAnswer()
    {
        open();
        answer(viewerFrame());
        processEventsFor(20);
        ASSERT_TRUE(waitUntil([&] { return !manager->hasPendingRefit(); }, 5000));
    }
    void close()
    {
        manager->closeAllWorkspaceWindows();
        // The closing puts the viewer back on its frame of before (unanswered yet).
        windowManager->viewerFrame = frameBeforeWorkspace;
    }
    void answer(const QRectF& frame) { windowManager->answer(frame); }
    QRectF viewerFrame() const { return windowManager->viewerFrame; }
    // Long enough for a refit asked for now to run.
    static void waitForARefit()
    {
        processEventsFor(2 * MarkingMultiWindowManager::refitDebounceMs);
    }
    // Waits out every refit the frames seen so far have asked for.
    void settle()
    {
        processEventsFor(20);
        ASSERT_TRUE(waitUntil(
            [&] { return !manager->isAwaitingMainViewerFrame() && !manager->hasPendingRefit(); },
            5000));
        processEventsFor(20);
    }
    QHash<Kind, QRectF> panelFrames() const
    {
        QHash<Kind, QRectF> frames;
        for (auto it = manager->windows().begin(); it != manager->windows().end(); ++it)
            frames.insert(it.key(), it.value()->frame());
        return frames;
    }
    void expectPanels(const QHash<Kind, QRectF>& actual, const QHash<Kind, QRectF>& expected,
                      const char* what)
    {
        ASSERT_EQ(actual.size(), expected.size()) << what;
        for (auto it = expected.begin(); it != expected.end(); ++it)
            EXPECT_TRUE(sameFrameF(actual.value(it.key()), it.value()))
                << what << ": " << qPrintable(rawValue(it.key())) << " at "
                << frameText(actual.value(it.key())) << " instead of " << frameText(it.value());
    }
    void expectStoredViewerFrame(const QRectF& expected)
    {
        manager->frames().flush();
        const std::optional<QRectF> stored =
            MarkingWorkspaceFrames(*defaults).loadMainViewerFrame();
        ASSERT_TRUE(stored);
        EXPECT_TRUE(sameFrameF(*stored, expected))
            << "stored viewer " << frameText(*stored) << " instead of " << frameText(expected);
    }

    std::unique_ptr<FakeWindowContentFactory> factory;
    std::unique_ptr<MarkingMultiWindowManager> manager;
    LateWindowManager* windowManager = nullptr;
    std::unique_ptr<QWidget> viewer;
};

} // namespace

TEST_F(MarkingWorkspaceLateAnswers, TheClosingsFrameAnsweredLateMovesNothing)
{
    enum class Answered { beforeThePlacing, afterThePlacing, afterThePlacingOnly };
    struct Case {
        const char* name;
        bool storedFrames; // else the opening places the preset
        // When the window manager answers the closing's request; with `afterThePlacingOnly`
        // the workspace closes before the opening's own request is answered.
        Answered closingAnswered;
    };
    for (const Case& c :
         {Case{"stored frames, answered before the placing", true, Answered::beforeThePlacing},
          Case{"stored frames, answered after the placing", true, Answered::afterThePlacing},
          Case{"stored frames, closed before the last answer", true, Answered::afterThePlacingOnly},
          Case{"preset, answered before the placing", false, Answered::beforeThePlacing},
          Case{"preset, answered after the placing", false, Answered::afterThePlacing},
          Case{"preset, closed before the last answer", false, Answered::afterThePlacingOnly}}) {
        SCOPED_TRACE(c.name);
        defaults->remove(MarkingWorkspaceFrames::mainViewerFrameKey);
        defaults->remove(MarkingWorkspaceFrames::auxiliaryFramesKey);
        // A first opening, answered: the frames it leaves are the ones to keep.
        openAndAnswer();
        const QRectF arranged = viewerFrame();
        ASSERT_FALSE(sameFrameF(arranged, frameBeforeWorkspace));
        const QHash<Kind, QRectF> panels = panelFrames();
        ASSERT_EQ(panels.size(), 3);
        close();
        if (!c.storedFrames) {
            defaults->remove(MarkingWorkspaceFrames::mainViewerFrameKey);
            defaults->remove(MarkingWorkspaceFrames::auxiliaryFramesKey);
        }
        // The next opening comes before the window manager has answered the closing's request.
        manager->activateWorkspace(*session, model, *store, false);
        manager->registerMainViewerWindow(viewer.get());
        if (c.closingAnswered == Answered::beforeThePlacing)
            answer(frameBeforeWorkspace);
        ASSERT_TRUE(waitUntil([&] { return !manager->hasPendingInitialGeometry(); }, 5000));
        ASSERT_TRUE(sameFrameF(viewerFrame(), arranged))
            << frameText(viewerFrame()) << " instead of " << frameText(arranged);
        if (c.closingAnswered != Answered::beforeThePlacing) {
            // The first opening's request for the same frame is answered late too, before the
            // closing's: no answer tells which request it answers.
            answer(arranged);
            answer(frameBeforeWorkspace);
            waitForARefit();
            expectPanels(panelFrames(), panels, "after the late answer");
        }
        if (c.closingAnswered != Answered::afterThePlacingOnly) {
            answer(arranged);
            settle();
            expectPanels(panelFrames(), panels, "after the last answer");
        }
        manager->closeAllWorkspaceWindows();
        windowManager->viewerFrame = frameBeforeWorkspace;
        expectStoredViewerFrame(arranged);
        expectPanels(MarkingWorkspaceFrames(*defaults).loadAuxiliaryFrames(), panels, "stored");
    }
}

TEST_F(MarkingWorkspaceLateAnswers, FramesTheViewerReportsOnItsOwnStillRefitThePanels)
{
    struct Case {
        const char* name;
        // Where the viewer ends up, from its arranged frame.
        QRectF (*frame)(const QRectF& arranged);
        // Reopened, so that the closing's frame is answered late first.
        bool reopened;
    };
    const auto overTheActions = [](const QRectF&) { return QRectF(700, 100, 700, 500); };
    // A window manager that keeps the viewer lower than asked, over the panels.
    const auto lowerThanAsked = [](const QRectF& a) { return a.translated(0, -200); };
    for (const Case& c : {Case{"moved by the user", overTheActions, false},
                          Case{"placed elsewhere by the window manager", lowerThanAsked, true}}) {
        SCOPED_TRACE(c.name);
        defaults->remove(MarkingWorkspaceFrames::mainViewerFrameKey);
        defaults->remove(MarkingWorkspaceFrames::auxiliaryFramesKey);
        openAndAnswer();
        const QRectF arranged = viewerFrame();
        if (c.reopened) {
            close();
            open();
            answer(frameBeforeWorkspace);
        } else {
            settle();
        }
        const QHash<Kind, QRectF> before = panelFrames();
        const QRectF moved = c.frame(arranged);
        answer(moved);
        settle();
        const QRectF visible(0, 0, 1440, 875);
        QHash<Kind, QRectF> refitted;
        for (auto it = before.begin(); it != before.end(); ++it)
            refitted.insert(it.key(),
                            MarkingWorkspaceGeometry::refitFrame(it.value(), moved, visible)
                                .value_or(it.value()));
        ASSERT_NE(refitted, before);
        expectPanels(panelFrames(), refitted, "refitted");
        expectStoredViewerFrame(moved);
        close();
    }
}

TEST(MarkingAskedFrame, TheFrameAskedForHoldsUntilTheWaitEnds)
{
    const QRectF before(100, 100, 900, 600);
    const QRectF asked(101, 408, 1238, 455);
    const QRectF answered(101, 406, 1238, 455); // the window manager's own rounding
    const QRectF elsewhere(400, 50, 900, 600);
    struct Case {
        const char* name;
        QRectF askedFrom; // the frame before the request for `asked`
        QRectF reported;
        bool awaited;
        std::optional<QRectF> elsewhereAtTheEnd;
    };
    for (const Case& c : {
             Case{"an earlier request's answer", before, before, true, before},
             Case{"the answer", before, answered, true, std::nullopt},
             Case{"placed elsewhere", before, elsewhere, true, elsewhere},
             Case{"a request that changes too little to tell", answered, elsewhere, false,
                  std::nullopt},
         }) {
        SCOPED_TRACE(c.name);
        MarkingAskedFrame frame;
        EXPECT_EQ(frame.ask(c.askedFrom, asked), c.awaited);
        EXPECT_EQ(frame.frame(c.reported), c.awaited ? asked : c.reported);
        EXPECT_EQ(frame.endWait(c.reported), c.elsewhereAtTheEnd);
        EXPECT_EQ(frame.frame(c.reported), c.reported);
    }
}

TEST(MarkingAskedFrame, AWindowTakenOutOfMaximizedHasItsSizeBackWhenBothSidesAre)
{
    // Maximized on a 1366 × 768 screen; its own frame was 1282 × 793 (openbox gives the height
    // back first, then the width).
    const QSizeF zoomed(1366, 768);
    const QSizeF own(1282, 793);
    struct Case {
        const char* name;
        std::optional<QSizeF> normal;
        QSizeF now;
        bool answered;
    };
    for (const Case& c : {
             Case{"still zoomed", own, zoomed, false},
             Case{"the height given back, not the width", own, QSizeF(1368, 793), false},
             Case{"the width given back, not the height", own, QSizeF(1282, 770), false},
             Case{"both given back", own, own, true},
             Case{"within the window manager's rounding", own, QSizeF(1280, 790), true},
             Case{"an own width the zoomed one shares", QSizeF(1366, 600), QSizeF(1366, 600), true},
             Case{"no own size known: both sides must change", std::nullopt, QSizeF(1368, 793),
                  false},
             Case{"no own size known, both changed", std::nullopt, own, true},
             Case{"an own size read while zoomed tells nothing", zoomed, QSizeF(1368, 793), false},
         }) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MarkingAskedFrame::isUnzoomAnswered(zoomed, c.normal, c.now), c.answered);
    }
}

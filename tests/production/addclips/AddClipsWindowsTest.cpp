#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "production/addclips/ProductionAddClipsWindowPresenter.h"
#include "state/AppState.h"
#include "state/StoreOnDisk.h"
#include "support/ScopedInterfaceLanguage.h"
#include "support/TestEnvironment.h"
#include "ui/StoredWindowFrame.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Contents that record what the presenter hands them and let the test confirm or cancel.
class RecordingContents : public ProductionAddClipsContents {
public:
    void fillWindows(AppState&, const Flow& flow, QWidget* timeline, QWidget* viewer) override
    {
        last = flow;
        timelineWindow = timeline;
        viewerWindow = viewer;
        ++filled;
    }
    Flow last;
    QWidget* timelineWindow = nullptr;
    QWidget* viewerWindow = nullptr;
    int filled = 0;
};

class AddClipsWindowsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = TestEnvironment::makeTempFolder(QStringLiteral("add-clips"));
        defaults = std::make_unique<UserDefaults>(root + "/defaults.ini");
        disk = std::make_unique<StoreOnDisk>(root + "/data", root + "/internal", *defaults,
                                             notifications);
        AppStateServices services;
        services.storage = &disk->storage;
        services.userDefaults = defaults.get();
        services.notifications = &notifications;
        services.timings = {0, 0, 0};
        state = std::make_unique<AppState>(services);
        owner.show();
        presenter = std::make_unique<ProductionAddClipsWindowPresenter>(*defaults, contents, &owner);
        request.listName = QStringLiteral("Ataque");
    }

    void present()
    {
        presenter->present(
            *state, request, [this](const QList<QUuid>& ids) {
                confirmed = ids;
                windowsOpenAtConfirm = presenter->timelineWindow() != nullptr;
            },
            [this] { ++cancelled; });
    }

    void store(const QString& key, const QRectF& frame)
    {
        defaults->setData(key, StoredWindowFrame::encode(frame));
    }

    QRectF visible() const
    {
        return StoredWindowFrame::visibleFrame(StoredWindowFrame::mainScreen());
    }

    static QRectF frameOf(QWidget* window) { return StoredWindowFrame::frameOf(window); }

    QString root;
    NotificationCenter notifications;
    std::unique_ptr<UserDefaults> defaults;
    std::unique_ptr<StoreOnDisk> disk;
    std::unique_ptr<AppState> state;
    QWidget owner;
    RecordingContents contents;
    std::unique_ptr<ProductionAddClipsWindowPresenter> presenter;
    ProductionAddClipsRequest request;
    std::optional<QList<QUuid>> confirmed;
    bool windowsOpenAtConfirm = false;
    int cancelled = 0;
};

TEST_F(AddClipsWindowsTest, WindowsOpenInTheirCornersWithoutUsableSavedFrames)
{
    const QRectF screen = visible();
    const struct {
        const char* what;
        std::optional<QByteArray> timeline;
    } cases[] = {
        {"nothing saved", std::nullopt},
        {"damaged", QByteArray("{\"originX\": 10, \"originY\"")},
        {"too narrow", StoredWindowFrame::encode(QRectF(screen.x() + 10, screen.y() + 10, 700, 400))},
        {"off every screen", StoredWindowFrame::encode(QRectF(60000, 60000, 900, 500))},
    };
    for (const auto& c : cases) {
        if (c.timeline)
            defaults->setData(ProductionAddClipsWindowPresenter::timelineFrameKey, *c.timeline);
        else
            defaults->remove(ProductionAddClipsWindowPresenter::timelineFrameKey);
        defaults->remove(ProductionAddClipsWindowPresenter::viewerFrameKey);
        present();
        QWidget* timeline = presenter->timelineWindow();
        QWidget* viewer = presenter->viewerWindow();
        ASSERT_TRUE(timeline && viewer) << c.what;
        const QRectF t = frameOf(timeline);
        const QRectF v = frameOf(viewer);
        EXPECT_NEAR(t.left(), screen.left() + 24, 1) << c.what;
        EXPECT_NEAR(t.top(), screen.top() + 24, 1) << c.what; // bottom-left coordinates
        EXPECT_NEAR(v.right(), screen.right() - 24, 1) << c.what;
        EXPECT_NEAR(v.bottom(), screen.bottom() - 24, 1) << c.what;
        EXPECT_GE(timeline->width(), 720);
        EXPECT_GE(viewer->width(), 480);
        presenter->dismiss();
    }
    EXPECT_EQ(cancelled, 0);
}

// Both windows are titled in the interface's language, the timeline's with the list's name.
TEST_F(AddClipsWindowsTest, TheWindowsAreTitledInTheInterfacesLanguage)
{
    const struct {
        QuillmereLanguagePreference language;
        const char* timeline;
        const char* viewer;
    } rows[] = {
        {QuillmereLanguagePreference::spanish, "Quillmere — Línea de tiempo · Ataque",
         "Quillmere — Visor · Añadir clips"},
        {QuillmereLanguagePreference::english, "Quillmere — Timeline · Ataque",
         "Quillmere — Viewer · Add clips"},
    };
    for (const auto& row : rows) {
        ScopedInterfaceLanguage language(row.language);
        present();
        ASSERT_TRUE(presenter->timelineWindow() && presenter->viewerWindow());
        EXPECT_EQ(presenter->timelineWindow()->windowTitle(), QString::fromUtf8(row.timeline));
        EXPECT_EQ(presenter->viewerWindow()->windowTitle(), QString::fromUtf8(row.viewer));
        presenter->dismiss();
    }
}

TEST_F(AddClipsWindowsTest, ASavedFrameIsReusedAndTheFramesAreSavedOnClosing)
{
    const QRectF screen = visible();
    const QRectF saved(screen.x() + 40, screen.y() + 30, 760, 380);
    store(ProductionAddClipsWindowPresenter::timelineFrameKey, saved);
    present();
    EXPECT_EQ(frameOf(presenter->timelineWindow()).toRect(), saved.toRect());
    QWidget* viewer = presenter->viewerWindow();
    StoredWindowFrame::setFrame(viewer, QRectF(screen.x() + 100, screen.y() + 90, 500, 330));
    QCoreApplication::processEvents();
    presenter->dismiss();
    const auto timelineData = defaults->data(ProductionAddClipsWindowPresenter::timelineFrameKey);
    const auto viewerData = defaults->data(ProductionAddClipsWindowPresenter::viewerFrameKey);
    ASSERT_TRUE(timelineData && viewerData);
    EXPECT_EQ(StoredWindowFrame::decode(*timelineData)->toRect(), saved.toRect());
    EXPECT_EQ(StoredWindowFrame::decode(*viewerData)->size().toSize(), QSize(500, 330));
    // The next flow opens where this one ended.
    present();
    EXPECT_EQ(frameOf(presenter->viewerWindow()).size().toSize(), QSize(500, 330));
}

TEST_F(AddClipsWindowsTest, ConfirmHandsTheMarksOnBeforeTheWindowsClose)
{
    present();
    const QList<QUuid> ids{QUuid::createUuid(), QUuid::createUuid()};
    contents.last.confirm(ids);
    EXPECT_EQ(confirmed, ids);
    EXPECT_TRUE(windowsOpenAtConfirm);
    EXPECT_FALSE(presenter->isOpen());
    EXPECT_EQ(cancelled, 0);
}

TEST_F(AddClipsWindowsTest, ClosingTheTimelineWindowEndsTheFlowLikeACancel)
{
    present();
    QPointer<QWidget> viewer = presenter->viewerWindow();
    presenter->timelineWindow()->close();
    EXPECT_EQ(cancelled, 1);
    EXPECT_FALSE(confirmed);
    EXPECT_FALSE(presenter->isOpen());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(viewer.isNull());
}

TEST_F(AddClipsWindowsTest, ClosingTheViewerLeavesThePickerOpen)
{
    present();
    presenter->viewerWindow()->close();
    EXPECT_EQ(presenter->viewerWindow(), nullptr);
    ASSERT_NE(presenter->timelineWindow(), nullptr);
    contents.last.bringViewerForward(); // nothing to bring
    contents.last.cancel();
    EXPECT_EQ(cancelled, 1);
    EXPECT_FALSE(presenter->isOpen());
}

TEST_F(AddClipsWindowsTest, OpeningAgainClosesTheOpenFlowWithoutHandingOn)
{
    present();
    QPointer<QWidget> first = presenter->timelineWindow();
    present();
    EXPECT_EQ(contents.filled, 2);
    EXPECT_NE(presenter->timelineWindow(), first.data());
    EXPECT_EQ(cancelled, 0);
    EXPECT_FALSE(confirmed);
    // The screen going away: its cancel handler is dropped, then the flow is dismissed.
    presenter->forgetCancelHandler();
    presenter->dismiss();
    EXPECT_EQ(cancelled, 0);
}

} // namespace

#include "MarkingStoreFixture.h"
#include "RecordingWindowManager.h"
#include "marking/BasketballCourtCoordinatePicker.h"
#include "marking/MarkingAnalysisHeader.h"
#include "marking/MarkingView.h"
#include "marking/MarkingViewerPanel.h"
#include "marking/NotesEditorModal.h"
#include "support/CoachView.h"
#include "support/RealDisplay.h"
#include "support/TestVideos.h"

#include <QTest>
#include <QVBoxLayout>

// The marking screens as a coach sees them: the screen on a generated video (needs a real
// display), the court picker, the notes editor and the header, narrow and wide; texts whole, no
// control over another. scripts/pictures keeps the pictures (marking-view.png,
// marking-court-picker.png, marking-notes-editor.png, marking-header-narrow.png and
// marking-header-wide.png).

namespace {

class MarkingPictures : public MarkingStoreFixture {
protected:
    void SetUp() override
    {
        MarkingStoreFixture::SetUp();
        session->setWindowManager(&windows);
    }
    RecordingWindowManager windows;
};

class MarkingPicturesDisplay : public MarkingPictures {};

} // namespace

TEST_F(MarkingPicturesDisplay, MarkingViewOnAGeneratedVideo)
{
    QM_REQUIRE_REAL_DISPLAY();
    ASSERT_TRUE(MarkingViewerPanel::canShowPlayerSurfaces());
    players.real = true;
    TestVideoSpec spec;
    spec.width = 640;
    spec.height = 360;
    spec.durationSeconds = 6.0;
    const QString video = TestVideos::path(spec);
    ASSERT_FALSE(video.isEmpty());
    openVideo(video);

    QWidget window;
    window.resize(1100, 700);
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* view = new MarkingView(
        model, *store, *session, [] {}, [] {});
    layout->addWidget(view);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_TRUE(waitUntil([&] { return session->isVideoReadyForPlayback(); }));
    ASSERT_TRUE(waitUntil([&] { return session->isPlayerSurfaceReady(); }));
    std::optional<bool> landed;
    session->performSeek(2.0, *store, 0.0, [&](bool finished) { landed = finished; });
    ASSERT_TRUE(waitUntil([&] { return landed.has_value(); }));
    model.showMarkingFlowBanner(MarkingViewModel::bannerMarkStartFirst, 30);
    processEventsFor(500);

    const QImage picture = window.grab().toImage();
    CoachView::expectSeenWhole(window, "marking-view");
    // The video shows: the middle of the viewer is not black.
    const QRect viewer = view->viewerPanel()->geometry();
    const QColor middle = picture.pixelColor(viewer.center());
    EXPECT_GT(middle.red() + middle.green() + middle.blue(), 30);
}

TEST_F(MarkingPictures, PickerEditorAndNarrowHeader)
{
    BasketballCourtCoordinatePicker picker([](double, double) {}, [] {});
    picker.resize(608, 700);
    picker.show();
    CoachView::expectSeenWhole(picker, "marking-court-picker");

    NotesEditorModal editor({[] { return QStringLiteral("Buen bloqueo directo"); }, {}}, {}, {});
    editor.present();
    CoachView::expectSeenWhole(editor, "marking-notes-editor");

    MarkingAnalysisHeader narrow([] {}, [] {}, model, *session, *store);
    narrow.resize(500, 72);
    narrow.show();
    MarkingAnalysisHeader regular([] {}, [] {}, model, *session, *store);
    regular.resize(1100, 72);
    regular.show();
    processEventsFor(20);
    CoachView::expectSeenWhole(narrow, "marking-header-narrow");
    CoachView::expectSeenWhole(regular, "marking-header-wide");
}

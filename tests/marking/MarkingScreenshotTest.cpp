#include "MarkingStoreFixture.h"
#include "RecordingWindowManager.h"
#include "marking/BasketballCourtCoordinatePicker.h"
#include "marking/MarkingAnalysisHeader.h"
#include "marking/MarkingView.h"
#include "marking/MarkingViewerPanel.h"
#include "marking/NotesEditorModal.h"
#include "support/TestVideos.h"

#include <QTest>
#include <QVBoxLayout>

// Pictures of the marking screens for a person to look at, written beside the test cache:
// marking-view.png (the screen on a generated video; needs a display with OpenGL, for example
// xvfb-run with QT_QPA_PLATFORM=xcb), marking-court-picker.png, marking-notes-editor.png and
// marking-header-narrow.png.

namespace {

QString picturePath(const QString& name)
{
    QDir().mkpath(QStringLiteral(QM_TEST_CACHE_DIR));
    return QDir(QStringLiteral(QM_TEST_CACHE_DIR)).filePath(name);
}

class MarkingScreenshot : public MarkingStoreFixture {
protected:
    void SetUp() override
    {
        MarkingStoreFixture::SetUp();
        session->setWindowManager(&windows);
    }
    RecordingWindowManager windows;
};

} // namespace

TEST_F(MarkingScreenshot, MarkingViewOnAGeneratedVideo)
{
    if (!MarkingViewerPanel::canShowPlayerSurfaces())
        GTEST_SKIP() << "the video surface needs a display with OpenGL";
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
    ASSERT_TRUE(picture.save(picturePath("marking-view.png")));
    // The video shows: the middle of the viewer is not black.
    const QRect viewer = view->viewerPanel()->geometry();
    const QColor middle = picture.pixelColor(viewer.center());
    EXPECT_GT(middle.red() + middle.green() + middle.blue(), 30);
}

TEST_F(MarkingScreenshot, PickerEditorAndNarrowHeader)
{
    BasketballCourtCoordinatePicker picker([](double, double) {}, [] {});
    picker.resize(608, 700);
    picker.show();
    ASSERT_TRUE(picker.grab().save(picturePath("marking-court-picker.png")));

    NotesEditorModal editor({[] { return QStringLiteral("Buen bloqueo directo"); }, {}}, {}, {});
    editor.present();
    ASSERT_TRUE(editor.grab().save(picturePath("marking-notes-editor.png")));

    MarkingAnalysisHeader narrow([] {}, [] {}, model, *session, *store);
    narrow.resize(500, 72);
    narrow.show();
    MarkingAnalysisHeader regular([] {}, [] {}, model, *session, *store);
    regular.resize(1100, 72);
    regular.show();
    processEventsFor(20);
    QImage both(1100, 150, QImage::Format_ARGB32);
    both.fill(Qt::white);
    QPainter painter(&both);
    painter.drawPixmap(0, 0, regular.grab());
    painter.drawPixmap(0, 78, narrow.grab());
    painter.end();
    ASSERT_TRUE(both.save(picturePath("marking-header.png")));
}

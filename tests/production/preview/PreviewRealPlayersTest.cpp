// The preview over real players on generated videos: the frames clips open on, playback to the
// end of a clip or the timeline, relinked and returning videos, the stored shapes coaches' files
// come in; and on a real display, the player drawn in the preview.

#include "PreviewTestSupport.h"

#include "platform/media/MediaPlayer.h"
#include "platform/media/PlayerSurface.h"
#include "production/preview/TimelineEditor.h"
#include "state/MediaAppStatePlayer.h"
#include "support/RealDisplay.h"
#include "support/ScopedInterfaceLanguage.h"
#include "support/TestVideos.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>

#include <cmath>
#include <functional>

class PreviewRealPlayers : public PreviewView {
protected:
    void SetUp() override
    {
        PreviewView::SetUp();
        TestVideoSpec spec;
        spec.durationSeconds = 6.0;
        spec.fps = 25.0;
        videoPath = TestVideos::path(spec);
        ASSERT_FALSE(videoPath.isEmpty());
        services.playerFactory = &realPlayers;
        services.fileExists = {};
        services.loadDurationSeconds = {};
        state->setProductionMediaResolvedPaths({});
        inputs.mediaItems.first().videoPath = QUrl::fromLocalFile(videoPath);
    }

    static bool waitFor(const std::function<bool()>& condition, int timeoutMs = 20000)
    {
        return QTest::qWaitFor(condition, timeoutMs);
    }

    // The counter of the frame shown, read in the picture's stored orientation (a quarter-turned
    // video is shown upright).
    int shownFrame() const
    {
        MediaPlayer* player = preview->player() ? preview->player()->mediaPlayer() : nullptr;
        if (!player)
            return -1;
        const QImage image = player->videoFrameImage();
        for (const int turn : {0, 90, 270}) {
            const int frame =
                TestVideos::frameNumberInImage(image.transformed(QTransform().rotate(turn)));
            if (frame >= 0)
                return frame;
        }
        return -1;
    }

    MediaAppStatePlayerFactory realPlayers;
    QString videoPath;
};

TEST_F(PreviewRealPlayers, AClipOpensOnItsInPointFrameAndOneVideoKeepsItsPlayer)
{
    inputs.initialItemId = list.items[1].id; // in at 1 s: frame 25
    openPreview();
    ASSERT_NE(preview->player(), nullptr);
    ASSERT_TRUE(waitFor([&] { return shownFrame() == 25; })) << shownFrame();
    AppStatePlayer* first = preview->player();
    preview->setSelectedItemIds({list.items[2].id});
    ASSERT_TRUE(waitFor([&] { return shownFrame() == 50; })) << shownFrame();
    EXPECT_EQ(preview->player(), first);
}

TEST_F(PreviewRealPlayers, PlaybackPausesNearTheEndOfTheTimeline)
{
    openPreview(); // the first clip: 0 ... 3 s of a 6 s video
    ASSERT_TRUE(waitFor([&] { return preview->timelineUpperBoundMs() == 6000; }));
    preview->setPlaybackMode(PreviewPlaybackMode::full);
    preview->handleTimelineScrub(5500);
    ASSERT_TRUE(waitFor([&] { return std::fabs(preview->player()->currentTimeSeconds() - 5.5) < 0.05; }));
    preview->togglePlayPause();
    ASSERT_TRUE(waitFor([&] { return preview->player()->rate() == 0; }));
    EXPECT_GE(preview->player()->currentTimeSeconds(), 5.8);
    EXPECT_EQ(preview->speedMode(), PreviewSpeedMode::normal());
}

TEST_F(PreviewRealPlayers, InClipModeAClipStopsAtItsOutPointAndPlaysAgainFromItsIn)
{
    inputs.list.items[1].overrideOutMs = 1600; // 1 s ... 1.6 s
    inputs.initialItemId = list.items[1].id;
    openPreview();
    ASSERT_TRUE(waitFor([&] { return !preview->isAwaitingLength() && shownFrame() == 25; }));
    // It rests on the clip's last frame (39), the time at the out point.
    const auto restsAtTheEnd = [&] {
        return !preview->isPlaying() && shownFrame() == 39 &&
               std::fabs(preview->player()->currentTimeSeconds() - 1.6) < 1e-6;
    };
    preview->togglePlayPause();
    ASSERT_TRUE(waitFor([&] { return preview->isPlaying(); }));
    EXPECT_TRUE(waitFor(restsAtTheEnd)) << shownFrame();
    EXPECT_EQ(preview->speedMode(), PreviewSpeedMode::normal());
    preview->togglePlayPause();
    ASSERT_TRUE(waitFor([&] {
        const double now = preview->player()->currentTimeSeconds();
        return preview->isPlaying() && now >= 1.0 && now < 1.5;
    }));
    EXPECT_TRUE(waitFor(restsAtTheEnd)) << shownFrame();
}

TEST_F(PreviewRealPlayers, AtRestOnItsOutPointTheTimeShownIsTheClipsEnd)
{
    inputs.list.items[1].overrideOutMs = 2520; // 1 s ... 2.52 s
    inputs.initialItemId = list.items[1].id;
    DazudadurePreviewView& shown = showView();
    DazudadurePreviewController& c = shown.controller();
    auto* current = shown.findChild<QLabel*>(QStringLiteral("previewCurrentTime"));
    auto* end = shown.findChild<QLabel*>(QStringLiteral("previewEndTime"));
    ASSERT_TRUE(current && end);
    ASSERT_TRUE(waitFor([&] { return c.player() && !c.isAwaitingLength(); }));
    c.togglePlayPause();
    ASSERT_TRUE(waitFor([&] { return c.isPlaying(); }));
    ASSERT_TRUE(waitFor([&] {
        return !c.isPlaying() && std::fabs(c.player()->currentTimeSeconds() - 2.52) < 1e-6;
    }));
    EXPECT_EQ(c.currentTimeLabel(), QStringLiteral("00:02"));
    EXPECT_EQ(c.endTimeLabel(), QStringLiteral("00:02"));
    EXPECT_TRUE(waitFor([&] { return current->text() == QStringLiteral("00:02"); }))
        << current->text().toStdString();
    EXPECT_EQ(end->text(), QStringLiteral("00:02"));
}

TEST_F(PreviewRealPlayers, OutRightAfterOpeningWritesNoOtherRange)
{
    inputs.initialItemId = list.items[3].id; // 3 s ... 6 s
    openPreview();
    EXPECT_DOUBLE_EQ(preview->currentStartMs(), 3000);
    EXPECT_DOUBLE_EQ(preview->currentEndMs(), 6000);
    preview->setOutPointAtPlayhead();
    ASSERT_TRUE(waitFor([&] { return !preview->isAwaitingLength(); }));
    for (const PreviewCalls::Times& times : calls.times)
        EXPECT_EQ(times.inMs, 3000); // nothing but an out point of this clip
    EXPECT_DOUBLE_EQ(preview->currentStartMs(), 3000);
}

TEST_F(PreviewRealPlayers, RelinkingAMissingVideoReloadsIt)
{
    const QString gone = QDir(root).filePath("movido/Partido.mp4");
    inputs.mediaItems.first().videoPath = QUrl::fromLocalFile(gone);
    openPreview();
    ASSERT_TRUE(preview->videoLoadIssue());
    EXPECT_EQ(preview->videoLoadIssue()->originalPath, gone);
    MediaIdTextMap resolved;
    resolved.insert(media.id.toString(QUuid::WithoutBraces).toUpper(), videoPath);
    state->setProductionMediaResolvedPaths(resolved);
    QCoreApplication::processEvents();
    EXPECT_FALSE(preview->videoLoadIssue());
    ASSERT_TRUE(waitFor([&] { return shownFrame() == 0; })) << shownFrame();
}

TEST_F(PreviewRealPlayers, AnOutsideClipComesBackWhenItsFileIsThere)
{
    const QString outside = QDir(root).filePath("fuera/Jugada.mp4");
    inputs.list.items.first().markId.reset();
    inputs.list.items.first().externalVideoURL = QUrl::fromLocalFile(outside);
    inputs.list.items.first().overrideInMs = 2000;
    openPreview();
    ASSERT_TRUE(preview->videoLoadIssue());
    QDir().mkpath(QFileInfo(outside).path());
    ASSERT_TRUE(QFile::copy(videoPath, outside));
    state->setProductionVideoResolutionRevision(state->productionVideoResolutionRevision() + 1);
    QCoreApplication::processEvents();
    EXPECT_FALSE(preview->videoLoadIssue());
    ASSERT_TRUE(waitFor([&] { return shownFrame() == 50; })) << shownFrame();
    EXPECT_DOUBLE_EQ(preview->timelineUpperBoundMs(), 7000); // 6 s long, 1 s past its out
}

// Stored shapes coaches' files come in. Each case opens clip 1 (in at 1 s) and then clip 2 (in at
// 2 s) and reads the frame counter of what the player shows.
struct PreviewMediaShape {
    const char* name;
    std::function<QString()> make; // the file, made once
    int frameAtOneSecond;
    int frameAtTwoSeconds;
};

static QList<PreviewMediaShape> previewMediaShapes()
{
    const auto sized = [](int width, int height, int rotation = 0) {
        return [=] {
            TestVideoSpec spec;
            spec.width = width;
            spec.height = height;
            spec.durationSeconds = 4.0;
            spec.rotationDegrees = rotation;
            return TestVideos::path(spec);
        };
    };
    const auto withSound = [] {
        TestVideoSpec spec;
        spec.durationSeconds = 4.0;
        spec.withAudio = true;
        return TestVideos::path(spec);
    };
    return {
        {"568 wide", sized(568, 320), 25, 50},
        {"854 wide", sized(854, 480), 25, 50},
        {"1080 wide", sized(1080, 608), 25, 50},
        {"a quarter turn", sized(320, 240, 90), 25, 50},
        // A transport stream's clock starts near 1.4 s; the clip's times count from its start.
        {"transport stream",
         [=] {
             return TestVideos::derived(QStringLiteral("preview-shape-mute.ts"), sized(320, 240)(),
                                        {QStringLiteral("-c"), QStringLiteral("copy"),
                                         QStringLiteral("-f"), QStringLiteral("mpegts")});
         },
         25, 50},
        // 25 frames a second for the first second, 12.5 after: frames closer than the average.
        {"variable frame rate",
         [=] {
             return TestVideos::derived(
                 QStringLiteral("preview-shape-vfr.mp4"), sized(320, 240)(),
                 {QStringLiteral("-vf"),
                  QStringLiteral("setpts='if(lt(N,25),N/25,1+(N-25)/12.5)/TB'"),
                  QStringLiteral("-fps_mode"), QStringLiteral("vfr"), QStringLiteral("-c:v"),
                  QStringLiteral("libx264"), QStringLiteral("-preset"),
                  QStringLiteral("ultrafast"), QStringLiteral("-g"), QStringLiteral("12"),
                  QStringLiteral("-bf"), QStringLiteral("0")});
         },
         25, 37},
        // The sound starts half a second before the first picture.
        {"sound before picture",
         [=] {
             const QString source = withSound();
             return TestVideos::derived(
                 QStringLiteral("preview-shape-late-picture.mp4"), source,
                 {QStringLiteral("-itsoffset"), QStringLiteral("0.5"), QStringLiteral("-i"), source,
                  QStringLiteral("-map"), QStringLiteral("1:v"), QStringLiteral("-map"),
                  QStringLiteral("0:a"), QStringLiteral("-c"), QStringLiteral("copy")});
         },
         12, 37},
    };
}

TEST_F(PreviewRealPlayers, StoredShapesOpenOnTheirInPointFrames)
{
    for (const PreviewMediaShape& shape : previewMediaShapes()) {
        SCOPED_TRACE(shape.name);
        const QString file = shape.make();
        ASSERT_FALSE(file.isEmpty());
        inputs.mediaItems.first().videoPath = QUrl::fromLocalFile(file);
        inputs.initialItemId = list.items[1].id;
        openPreview();
        ASSERT_NE(preview->player(), nullptr);
        EXPECT_TRUE(waitFor([&] { return shownFrame() == shape.frameAtOneSecond; }, 5000))
            << shownFrame();
        EXPECT_TRUE(waitFor([&] { return preview->timelineUpperBoundMs() >= 3900; }))
            << preview->timelineUpperBoundMs();
        preview->setSelectedItemIds({list.items[2].id});
        EXPECT_TRUE(waitFor([&] { return shownFrame() == shape.frameAtTwoSeconds; }, 5000))
            << shownFrame();
        EXPECT_FALSE(preview->videoLoadIssue());
        preview.reset();
    }
}

// --- On a real display: the player drawn in the preview ---------------------------------------

// Saves what the window shows when QM_SCREENSHOT_DIR names a folder (for a person to look at).
static void saveShot(QWidget& widget, const QString& name)
{
    const QString folder = qEnvironmentVariable("QM_SCREENSHOT_DIR");
    if (!folder.isEmpty())
        widget.grab().save(QDir(folder).filePath(name + ".png"));
}

TEST_F(PreviewRealPlayers, AClipThatStartsPastItsVideosEndSaysSoAndPlaysNothing)
{
    // Of the 6 s video: 440 s past its end, and at its end.
    const struct {
        qint64 inMs;
        QuillmereLanguagePreference language;
        QString notice;
    } cases[] = {
        {446000, QuillmereLanguagePreference::english,
         "This clip starts at 07:26, at or after the end of its video (00:06): there is nothing "
         "of it to play."},
        {6000, QuillmereLanguagePreference::spanish,
         "Este clip empieza en 00:06, en el final de su vídeo o después (00:06): no hay nada que "
         "reproducir."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.inMs);
        ScopedInterfaceLanguage language(c.language);
        inputs.list.items[1].overrideInMs = c.inMs;
        inputs.list.items[1].overrideOutMs = c.inMs + 2000;
        inputs.initialItemId = list.items[1].id;
        DazudadurePreviewView& v = showView();
        DazudadurePreviewController& preview = v.controller();
        const auto* notice = v.findChild<QLabel*>(QStringLiteral("previewPastVideoEndNotice"));
        ASSERT_NE(notice, nullptr);
        ASSERT_TRUE(waitFor([&] { return notice->isVisible(); }));
        EXPECT_EQ(notice->text(), c.notice);
        // Neither Play nor the shuttle starts a player that has nothing to show.
        for (const char* button : {"previewPlayPause", "previewForward"}) {
            QTest::mouseClick(v.findChild<QToolButton*>(QString::fromLatin1(button)),
                              Qt::LeftButton);
            EXPECT_FALSE(preview.isPlaying()) << button;
            EXPECT_EQ(preview.forwardCaption(), QStringLiteral("×1"));
        }
        EXPECT_TRUE(notice->isVisible());
    }
    // A clip within the video says nothing.
    inputs.list.items[1].overrideInMs = 1000;
    inputs.list.items[1].overrideOutMs = 2000;
    DazudadurePreviewView& v = showView();
    ASSERT_TRUE(waitFor([&] { return !v.controller().isAwaitingLength(); }));
    EXPECT_FALSE(v.findChild<QLabel*>(QStringLiteral("previewPastVideoEndNotice"))->isVisible());
}

TEST_F(PreviewRealPlayers, AClipThatEndsPastItsVideosEndPlaysToItAndAgainFromItsIn)
{
    inputs.list.items[1].overrideInMs = 4000; // to 9 s of a 6 s video
    inputs.list.items[1].overrideOutMs = 9000;
    inputs.initialItemId = list.items[1].id;
    DazudadurePreviewView& v = showView();
    DazudadurePreviewController& preview = v.controller();
    ASSERT_TRUE(waitFor([&] {
        return !preview.isAwaitingLength() && preview.player() &&
               preview.player()->currentItemStatus() == AppStatePlayer::ItemStatus::readyToPlay;
    }));
    const auto position = [&] { return preview.player()->currentTimeSeconds(); };
    QTest::mouseClick(v.findChild<QToolButton*>(QStringLiteral("previewForward")), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return preview.isPlaying(); }));
    EXPECT_EQ(preview.forwardCaption(), QStringLiteral("×2"));
    ASSERT_TRUE(waitFor([&] { return !preview.isPlaying(); }));
    EXPECT_GE(position(), 5.8);
    EXPECT_EQ(preview.forwardCaption(), QStringLiteral("×1")) << "no shuttle left on";
    // Play again plays the clip again from its in point.
    QTest::mouseClick(v.findChild<QToolButton*>(QStringLiteral("previewPlayPause")),
                      Qt::LeftButton);
    EXPECT_TRUE(waitFor([&] { return preview.isPlaying() && position() < 5.0; })) << position();
}

class PreviewScreensDisplay : public PreviewRealPlayers {
protected:
    DazudadurePreviewView& showRealView()
    {
        return showView();
    }
};

TEST_F(PreviewScreensDisplay, APlayingClipIsDrawnUnderItsControls)
{
    QM_REQUIRE_REAL_DISPLAY();
    inputs.initialItemId = list.items[1].id;
    DazudadurePreviewView& v = showRealView();
    ASSERT_NE(v.playerSurface(), nullptr);
    DazudadurePreviewController& c = v.controller();
    ASSERT_TRUE(waitFor([&] { return c.player() && c.player()->currentItemStatus() ==
                                                      AppStatePlayer::ItemStatus::readyToPlay; }));
    c.togglePlayPause();
    ASSERT_TRUE(waitFor([&] { return c.currentVideoTime() > 1.5; }));
    EXPECT_TRUE(v.controlsPanel()->isVisible());
    EXPECT_FALSE(v.playerSurface()->grabFramebuffer().isNull());
    saveShot(v, "preview-playing");
    c.pausePlayback();
}

TEST_F(PreviewScreensDisplay, AShortClipDrawsNarrowHandles)
{
    QM_REQUIRE_REAL_DISPLAY();
    DazudadurePreviewView& v = showRealView();
    DazudadurePreviewController& c = v.controller();
    ASSERT_TRUE(waitFor([&] { return c.timelineUpperBoundMs() > 0; }));
    c.handleTrimEndChanged(c.currentStartMs() + 500);
    QCoreApplication::processEvents();
    EXPECT_TRUE(v.timelineEditor()->geometry().close);
    saveShot(v, "preview-narrow-handles");
}

TEST_F(PreviewScreensDisplay, AMissingVideoShowsThePanel)
{
    QM_REQUIRE_REAL_DISPLAY();
    inputs.mediaItems.first().videoPath = QUrl::fromLocalFile(QDir(root).filePath("no/Partido.mp4"));
    DazudadurePreviewView& v = showRealView();
    EXPECT_EQ(v.videoStack()->currentWidget(), v.issuePanel());
    saveShot(v, "preview-missing-video");
}

TEST_F(PreviewScreensDisplay, TheEditSheetOpensOverThePreview)
{
    QM_REQUIRE_REAL_DISPLAY();
    DazudadurePreviewView& v = showRealView();
    v.controller().openEditItemCategory();
    QCoreApplication::processEvents();
    ASSERT_NE(v.editSheet(), nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(v.editSheet()));
    saveShot(*v.editSheet(), "preview-edit-sheet");
    saveShot(v, "preview-with-sheet");
}

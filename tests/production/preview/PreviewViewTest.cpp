// The preview as a widget: its window's keys, the missing-video panel, the controls and the edit
// sheet; and the preview over real players on generated videos.

#include "PreviewTestSupport.h"

#include "export/ClipVideoLoadIssue.h"
#include "platform/media/MediaPlayer.h"
#include "platform/media/PlayerSurface.h"
#include "production/preview/DazudadurePreviewView.h"
#include "production/preview/PreviewEditSheet.h"
#include "production/preview/TimelineEditor.h"
#include "state/MediaAppStatePlayer.h"
#include "support/RealDisplay.h"
#include "support/TestVideos.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>

#include <cmath>

class PreviewView : public PreviewTest {
protected:
    DazudadurePreviewView& showView()
    {
        DazudadurePreviewCallbacks callbacks;
        callbacks.onClose = [this](const std::optional<QUuid>& id) { calls.closes.append(id); };
        callbacks.onEditItemCategoryName = [this](const QUuid&, const QUuid& id,
                                                  const std::optional<QString>& name,
                                                  const std::optional<QString>& note) {
            calls.nameNotes.append({id, name, note});
        };
        callbacks.onVideoNeedsRelinking = [this](const QUuid& mediaId, const QString&,
                                                 const std::optional<QString>&) {
            calls.relinks.append(mediaId);
        };
        view = std::make_unique<DazudadurePreviewView>(inputs, callbacks, services,
                                                       DazudadurePreviewPresenters{});
        view->resize(1280, 800);
        PlayerSurface::prepareHostWindow(view.get());
        view->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        QCoreApplication::processEvents();
        return *view;
    }

    void TearDown() override
    {
        view.reset();
        PreviewTest::TearDown();
    }

    std::unique_ptr<DazudadurePreviewView> view;
};

TEST_F(PreviewView, EscapeInAnotherWindowLeavesThePreviewOpen)
{
    showView();
    QWidget other;
    other.setWindowTitle(QStringLiteral("Proyección"));
    auto* field = new QLineEdit(&other);
    other.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));
    field->setFocus();
    QTest::keyClick(other.windowHandle(), Qt::Key_Escape);
    QTest::keyClick(other.windowHandle(), Qt::Key_W, Qt::ControlModifier);
    QTest::keyClick(other.windowHandle(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(calls.closes.isEmpty());
    EXPECT_EQ(calls.undos, 0);
    QTest::keyClick(view->windowHandle(), Qt::Key_Escape);
    ASSERT_EQ(calls.closes.size(), 1);
    EXPECT_EQ(calls.closes.first(), list.items.first().id); // the last clip shown
}

TEST_F(PreviewView, KeysOfItsOwnWindowDriveThePlayer)
{
    showView();
    player().time = 10;
    QTest::keyClick(view->windowHandle(), Qt::Key_L);
    EXPECT_DOUBLE_EQ(player().rate(), 2);
    QTest::keyClick(view->windowHandle(), Qt::Key_K);
    EXPECT_DOUBLE_EQ(player().rate(), 0);
}

TEST_F(PreviewView, TheMissingVideoPanelReplacesThePlayerAndRelinks)
{
    state->setProductionMediaResolvedPaths({});
    missingPaths.insert(media.videoPath->toLocalFile());
    showView();
    EXPECT_EQ(view->videoStack()->currentWidget(), view->issuePanel());
    EXPECT_FALSE(view->controlsPanel()->isVisible());
    auto* relink = view->issuePanel()->findChild<QPushButton*>("missingVideoRelinkButton");
    ASSERT_NE(relink, nullptr);
    EXPECT_TRUE(relink->isVisible());
    QTest::mouseClick(relink, Qt::LeftButton);
    EXPECT_EQ(calls.relinks, QList<QUuid>{media.id});
}

TEST_F(PreviewView, ThePanelShowsARelinkButtonOnlyWhenItCanRelink)
{
    ClipVideoLoadIssuePanel panel;
    panel.setIssue({QStringLiteral("production.clave"), QStringLiteral("a.mp4"), std::nullopt, {}},
                   false);
    auto* relink = panel.findChild<QPushButton*>("missingVideoRelinkButton");
    auto* path = panel.findChild<QLabel*>("missingVideoPath");
    EXPECT_TRUE(relink->isHidden());
    EXPECT_TRUE(path->isHidden());
    EXPECT_EQ(panel.findChild<QLabel*>("missingVideoClipLabel")->text(), "production.clave");
    panel.setIssue({QStringLiteral("x"), QStringLiteral("a.mp4"), QUuid::createUuid(),
                    QStringLiteral("/videos/a.mp4")},
                   true);
    EXPECT_FALSE(relink->isHidden());
    EXPECT_FALSE(path->isHidden());
    EXPECT_NE(ClipVideoLoadIssue({"x", "a.mp4", std::nullopt, std::nullopt}),
              ClipVideoLoadIssue({"x", "a.mp4", std::nullopt, QStringLiteral("/a.mp4")}));
}

TEST_F(PreviewView, TheEditSheetSavesThroughThePreview)
{
    showView();
    view->controller().openEditItemCategory();
    QCoreApplication::processEvents();
    auto* sheet = qobject_cast<PreviewEditSheet*>(view->editSheet());
    ASSERT_NE(sheet, nullptr);
    sheet->nameField()->setText(QStringLiteral("Contraataque"));
    sheet->save();
    ASSERT_EQ(calls.nameNotes.size(), 1);
    EXPECT_EQ(calls.nameNotes.first().name, "Contraataque");
    EXPECT_FALSE(view->controller().showingEditItemCategory());
}

TEST_F(PreviewView, TheRangeEditorTrimsAndCommitsOnRelease)
{
    extraCallbacks.clear();
    DazudadurePreviewView& v = showView();
    TimelineEditor* editor = v.timelineEditor();
    ASSERT_TRUE(editor->isVisible());
    const QPointF startHandle = editor->handleGroupRect(true).center();
    QTest::mousePress(editor, Qt::LeftButton, {}, startHandle.toPoint());
    QTest::mouseMove(editor, (startHandle + QPointF(40, 0)).toPoint());
    EXPECT_TRUE(editor->isDraggingStart());
    QTest::mouseRelease(editor, Qt::LeftButton, {}, (startHandle + QPointF(40, 0)).toPoint());
    EXPECT_GT(v.controller().currentStartMs(), 0);
}

// --- Real players on generated videos -------------------------------------------------------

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

    int shownFrame() const
    {
        MediaPlayer* player = preview->player() ? preview->player()->mediaPlayer() : nullptr;
        return player ? TestVideos::frameNumberInImage(player->videoFrameImage()) : -1;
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

// --- On a real display: the player drawn in the preview ---------------------------------------

// Saves what the window shows when QM_SCREENSHOT_DIR names a folder (for a person to look at).
static void saveShot(QWidget& widget, const QString& name)
{
    const QString folder = qEnvironmentVariable("QM_SCREENSHOT_DIR");
    if (!folder.isEmpty())
        widget.grab().save(QDir(folder).filePath(name + ".png"));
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

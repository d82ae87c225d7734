#include "marking/MarkingViewerPanel.h"
#include "FakeWindowContentFactory.h"
#include "MarkingStoreFixture.h"
#include "marking/MarkingPlayerSurfaceView.h"
#include "marking/MarkingViewerLayout.h"
#include "marking/MarkingViewerOverlays.h"
#include "marking/MarkingViewerTransport.h"
#include "platform/Localization.h"
#include "support/ScopedInterfaceLanguage.h"

#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdlib>

// The main viewer's states and controls, driven with QTest over the real store and session
// with a scripted player.

namespace {

class MarkingViewer : public MarkingStoreFixture {
protected:
    void SetUp() override
    {
        MarkingStoreFixture::SetUp();
        factory = std::make_unique<FakeWindowContentFactory>(*persistence);
        factory->painter = &painter;
        window.resize(1000, 700);
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        viewer = new MarkingViewerPanel(*session, model, *store);
        viewer->setContentFactory(factory.get());
        layout->addWidget(viewer);
    }
    void TearDown() override
    {
        window.hide();
        session->buttonPanelLayoutModel.reset();
        MarkingStoreFixture::TearDown();
    }
    void settle() { processEventsFor(10); }
    void showWithVideo(double duration = 120.0)
    {
        openVideo();
        fake().duration = duration;
        window.show();
        settle();
    }
    MarkingViewerTransportPanel* transport() const { return viewer->transport(); }
    QString status() const { return viewer->statusLine()->text(); }

    QWidget window;
    MarkingViewerPanel* viewer = nullptr;
    std::unique_ptr<FakeWindowContentFactory> factory;
    RecordingOverlayTextPainter painter;
};

} // namespace

TEST_F(MarkingViewer, WithoutAPlayerOnlyTheLoadingText)
{
    window.show();
    settle();
    EXPECT_TRUE(viewer->loadingLabel()->isVisible());
    EXPECT_EQ(viewer->loadingLabel()->text(), localizedAppString("marking.cargando.video"));
    EXPECT_FALSE(viewer->videoBlock()->isVisible());
    EXPECT_FALSE(viewer->banner()->isVisible());
    EXPECT_FALSE(transport()->isVisible());
    EXPECT_FALSE(viewer->statusLine()->isVisible());
    model.showMarkingFlowBanner("Marca con Inicio primero", 5);
    settle();
    EXPECT_FALSE(viewer->banner()->isVisible());
}

TEST_F(MarkingViewer, TheBottomRegionFollowsTheDuration)
{
    openVideo();
    Media media = *store->currentMedia();
    media.durationMs = 0;
    store->setCurrentMedia(media);
    fake().duration = std::nullopt;
    window.show();
    settle();
    EXPECT_TRUE(viewer->videoBlock()->isVisible());
    EXPECT_TRUE(viewer->statusLine()->isVisible());
    EXPECT_EQ(status(), localizedAppString("marking.video.preparando"));
    fake().becomeReady();
    settle();
    EXPECT_EQ(status(), localizedAppString("marking.video.duracion.no.disponible"));
    fake().duration = 90.0;
    fake().tick(0.0); // the next tick of the playing video redraws the viewer
    settle();
    EXPECT_TRUE(transport()->isVisible());
}

// A video that cannot be played says so in the interface's language; the player's own English
// reason stays out of the viewer.
TEST_F(MarkingViewer, AVideoThatCannotBePlayedSaysSo)
{
    openVideo();
    Media media = *store->currentMedia();
    media.durationMs = 0;
    store->setCurrentMedia(media);
    fake().duration = std::nullopt;
    window.show();
    settle();
    const struct {
        QuillmereLanguagePreference language;
        const char* reason;
        const char* sentence;
    } rows[] = {
        {QuillmereLanguagePreference::spanish, "unsupported codec", "No se pudo abrir el vídeo"},
        {QuillmereLanguagePreference::english, "loading failed", "The video could not be opened"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.sentence);
        const ScopedInterfaceLanguage scoped(row.language);
        fake().fail(row.reason);
        settle();
        EXPECT_TRUE(viewer->statusLine()->isVisible());
        EXPECT_EQ(status(), QString::fromUtf8(row.sentence));
        EXPECT_TRUE(viewer->failureLabel()->isVisible());
        EXPECT_EQ(viewer->failureLabel()->text(), QString::fromUtf8(row.sentence));
    }
}

TEST_F(MarkingViewer, TheSurfaceReportsReadyAndTheMuteSidesAlign)
{
    openVideo();
    fake().muted = true;
    session->setIsMuted(false);
    window.show();
    settle();
    EXPECT_TRUE(session->hasPlayerObservers());
    EXPECT_TRUE(session->isPlayerSurfaceReady());
    EXPECT_TRUE(session->isMuted());
    window.hide();
    settle();
    EXPECT_FALSE(session->hasPlayerObservers());

    // Neither side muted: both stay unmuted.
    fake().muted = false;
    session->setIsMuted(false);
    fake().duration = 60.0;
    window.show();
    settle();
    ASSERT_TRUE(transport()->isVisible());
    EXPECT_FALSE(session->isMuted());
    EXPECT_FALSE(fake().muted);
    QTest::mouseClick(transport()->muteButton(), Qt::LeftButton);
    settle();
    EXPECT_TRUE(fake().muted);
    EXPECT_EQ(transport()->muteButton()->symbol(), QString("speaker.slash.fill"));
}

TEST_F(MarkingViewer, TransportButtonsActThroughTheSession)
{
    showWithVideo();
    readyPlayer(10.0, 120.0);
    settle();
    ASSERT_TRUE(transport()->isVisible());
    QTest::mouseClick(transport()->playPauseButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(fake().rate(), 1.0);
    EXPECT_EQ(transport()->playPauseButton()->symbol(), QString("pause.fill"));
    QTest::mouseClick(transport()->forwardButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(fake().rate(), 2.0);
    EXPECT_EQ(transport()->forwardButton()->label(), QString("×2"));
    EXPECT_EQ(transport()->reverseButton()->label(), QString("×1"));
    QTest::mouseClick(transport()->playPauseButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(fake().rate(), 0.0);
    EXPECT_EQ(transport()->playPauseButton()->symbol(), QString("play.fill"));
    // A click on the picture toggles too.
    QTest::mouseClick(viewer->surfaceView()->tapCatcher(), Qt::LeftButton, {}, QPoint(50, 50));
    EXPECT_EQ(fake().rate(), 1.0);
}

TEST_F(MarkingViewer, PreviousAndNextActions)
{
    MarkingEventRecorder recorder;
    recorder.install(model);
    model.setActions({"00:01 → 00:02 – A", "00:05 → 00:06 – B", "00:09 → 00:10 – C"});
    showWithVideo();
    readyPlayer(0.0, 120.0);
    settle();
    EXPECT_FALSE(transport()->previousButton()->isEnabled());
    EXPECT_FALSE(transport()->nextButton()->isEnabled());
    model.selectAction(0);
    settle();
    EXPECT_FALSE(transport()->previousButton()->isEnabled());
    EXPECT_TRUE(transport()->nextButton()->isEnabled());
    fake().seeks.clear();
    QTest::mouseClick(transport()->nextButton(), Qt::LeftButton);
    EXPECT_EQ(model.selectedActionIndex(), 1);
    ASSERT_FALSE(fake().seeks.isEmpty());
    EXPECT_DOUBLE_EQ(fake().seeks.last().seconds, 5.0);
    settle();
    EXPECT_TRUE(transport()->previousButton()->isEnabled());
}

TEST_F(MarkingViewer, EditingThePanelElsewhereCoversTheVideo)
{
    showWithVideo();
    readyPlayer(10.0, 120.0);
    session->setIsButtonPanelEditingMode(true);
    settle();
    EXPECT_TRUE(viewer->editNotice()->isVisible());
    EXPECT_FALSE(viewer->surfaceView()->tapCatcher()->isVisible());
    EXPECT_FALSE(transport()->row()->isEnabled());
    EXPECT_FALSE(transport()->scrubBar()->isEnabled());
    EXPECT_DOUBLE_EQ(transport()->rowOpacity(), 0.5);
    // Clicks on the notice reach nothing.
    QTest::mouseClick(viewer->editNotice(), Qt::LeftButton, {}, QPoint(40, 40));
    EXPECT_EQ(fake().rate(), 0.0);

    // With the panel over the viewer: no notice, the panel sits over the video.
    session->setButtonPanelUsesViewerOverlay(true, model, *store);
    settle();
    EXPECT_FALSE(viewer->editNotice()->isVisible());
    EXPECT_TRUE(viewer->buttonPanelHost()->isVisible());
    ASSERT_TRUE(viewer->buttonPanelHost()->content());
    EXPECT_EQ(factory->count(MarkingWindowContentKind::viewerButtonPanel), 1);
    EXPECT_TRUE(session->buttonPanelLayoutModel);

    // Out of editing, a press the panel leaves to the video plays it.
    session->setIsButtonPanelEditingMode(false);
    settle();
    QTest::mouseClick(viewer->buttonPanelHost(), Qt::LeftButton, {}, QPoint(30, 30));
    EXPECT_EQ(fake().rate(), 1.0);
    session->setButtonPanelUsesViewerOverlay(false, model, *store);
    settle();
    EXPECT_FALSE(viewer->buttonPanelHost()->isVisible());
}

TEST_F(MarkingViewer, TheScrubBarHoldsItsProgressAndScrubs)
{
    showWithVideo();
    readyPlayer(10.0, 100.0);
    struct Row {
        double value;
        double shown;
    };
    for (const Row& row : {Row{1.3, 1.0}, Row{-0.2, 0.0}, Row{qQNaN(), 0.0}, Row{0.25, 0.25}}) {
        session->setTimelineProgressValue(row.value);
        settle();
        EXPECT_DOUBLE_EQ(transport()->scrubBar()->progress(), row.shown) << row.value;
    }
    UnifiedTimelineBar* bar = transport()->scrubBar();
    const QRectF track = bar->trackRect();
    const QPoint middle(int(track.center().x()), int(track.center().y()));
    QTest::mousePress(bar, Qt::LeftButton, {}, middle);
    EXPECT_TRUE(session->isScrubbingTimeline());
    QTest::mouseRelease(bar, Qt::LeftButton, {}, middle);
    fake().finishSeeks(); // the final seek lands
    EXPECT_FALSE(session->isScrubbingTimeline());
    EXPECT_NEAR(session->timelineProgressValue(), 0.5, 0.02);
}

TEST_F(MarkingViewer, TheBannerShowsKeysLocalisedAndTextsUnchanged)
{
    showWithVideo();
    model.showMarkingFlowBanner("Marca con Inicio primero", 5);
    settle();
    EXPECT_TRUE(viewer->banner()->isVisible());
    EXPECT_EQ(viewer->banner()->text(), QString("Marca con Inicio primero"));
    model.showMarkingFlowBanner("marking.video.preparando", 5);
    settle();
    EXPECT_EQ(viewer->banner()->text(), localizedAppString("marking.video.preparando"));
    EXPECT_TRUE(viewer->banner()->testAttribute(Qt::WA_TransparentForMouseEvents));
}

// The banner sits over the black video region: its capsule and text must stand out from black
// and from each other, not take the region's black as their own colour.
TEST_F(MarkingViewer, TheBannerIsReadableOverBlackVideo)
{
    showWithVideo();
    model.showMarkingFlowBanner("Marca con Inicio primero", 5);
    processEventsFor(MarkingViewerBanner::transitionMs + 150);
    MarkingViewerBanner* banner = viewer->banner();
    ASSERT_TRUE(banner->isVisible());
    const QImage shot =
        window.grab(QRect(banner->mapTo(&window, QPoint()), banner->size())).toImage();
    ASSERT_FALSE(shot.isNull());
    // Left inside the capsule, clear of the text.
    const int middle = shot.height() / 2;
    const QColor fill = shot.pixelColor(int(shot.height() * 0.6), middle);
    EXPECT_GT(qGray(fill.rgb()), 60) << "capsule " << fill.name().toStdString();
    int contrast = 0;
    for (int x = shot.width() / 4; x < shot.width() * 3 / 4; ++x)
        contrast = std::max(contrast, std::abs(qGray(shot.pixel(x, middle)) - qGray(fill.rgb())));
    EXPECT_GT(contrast, 60) << "text against its capsule";
}

TEST_F(MarkingViewer, TheTextPreviewPaintsWhereTheExportBurnsIt)
{
    MarkingEventRecorder recorder;
    recorder.install(model);
    model.setActions({"00:01 → 00:02 – Ataque > Tiro"});
    OverlayStyleSettings style;
    style.horizontalPosition = 10;
    style.verticalPosition = 20;
    store->setOverlayStyleSettings(style);
    showWithVideo();
    EXPECT_FALSE(viewer->textPreview()->isVisible());
    model.selectAction(0);
    model.updateSelectedActionNote("  Buen pase\n");
    settle();
    ASSERT_TRUE(viewer->textPreview()->isVisible());
    viewer->textPreview()->repaint();
    ASSERT_GT(painter.paints, 0);
    EXPECT_EQ(painter.lastBlock.categoryName, QString("Ataque"));
    EXPECT_EQ(painter.lastBlock.descriptorNames, QStringList{"Tiro"});
    EXPECT_EQ(painter.lastBlock.note, QString("Buen pase"));
    const QSize block = viewer->videoBlock()->size();
    const MarkingOverlayPreviewLayout expected =
        MarkingViewerLayout::overlayPreview(QSizeF(block), 16.0 / 9.0, 10, 20);
    EXPECT_EQ(painter.lastOrigin, expected.origin);
    EXPECT_DOUBLE_EQ(painter.lastBlock.layoutScale, expected.scale);
}

TEST(MarkingViewerLayout, ThePreviewRectangleScaleAndOrigin)
{
    const MarkingOverlayPreviewLayout square =
        MarkingViewerLayout::overlayPreview(QSizeF(1000, 1000), 16.0 / 9.0, 100, 0);
    EXPECT_EQ(square.picture, QRectF(0, 218.75, 1000, 562.5));
    EXPECT_NEAR(square.scale, 0.5208333, 1e-6);
    EXPECT_EQ(square.origin, QPointF(999, 218.75));
    EXPECT_EQ(square.availableWidth, 1);
    const MarkingOverlayPreviewLayout empty =
        MarkingViewerLayout::overlayPreview(QSizeF(0, 0), 16.0 / 9.0, 4, 4);
    EXPECT_EQ(empty.picture, QRectF(0, 0, 1, 1));
    EXPECT_EQ(empty.scale, 0.25);
    // A tall block: the picture is centred across; a huge one is held at scale 6.
    EXPECT_EQ(MarkingViewerLayout::fittedPicture(QSizeF(400, 1000), 1.0), QRectF(0, 300, 400, 400));
    EXPECT_EQ(MarkingViewerLayout::fittedPicture(QSizeF(1000, 400), 1.0), QRectF(300, 0, 400, 400));
    EXPECT_EQ(MarkingViewerLayout::overlayPreview(QSizeF(20000, 5000), 4.0, 0, 0).scale, 6.0);
}

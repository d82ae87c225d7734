#include "MarkingPanelsFixture.h"
#include "marking/MarkingTransportGlyphButton.h"
#include "marking/MarkingTrimEditorStyleTransportBar.h"
#include "marking/MarkingTrimEditorStyleVideoBlock.h"
#include "platform/Localization.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

class MarkingTrimTransportTest : public MarkingPanelsFixture {
protected:
    // A window holding a bar (and a text field for typing).
    MarkingTrimEditorStyleTransportBar& makeBar(bool shortcuts)
    {
        window = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(window.get());
        field = new QLineEdit(window.get());
        layout->addWidget(field);
        bar = new MarkingTrimEditorStyleTransportBar(*session, model, *store,
                                                     {[this] { ++previousPresses; },
                                                      [this] { ++nextPresses; },
                                                      [this] { session->toggleMute(*store); }},
                                                     shortcuts, window.get());
        layout->addWidget(bar);
        window->resize(600, 120);
        window->show();
        QApplication::setActiveWindow(window.get());
        return *bar;
    }

    void TearDown() override
    {
        window.reset();
        MarkingPanelsFixture::TearDown();
    }

    std::unique_ptr<QWidget> window;
    QLineEdit* field = nullptr;
    MarkingTrimEditorStyleTransportBar* bar = nullptr;
    int previousPresses = 0;
    int nextPresses = 0;
};

} // namespace

TEST_F(MarkingTrimTransportTest, SpeedLabelsFollowTheActiveMode)
{
    MarkingTrimEditorStyleTransportBar& transport = makeBar(false);
    EXPECT_EQ(transport.reverseSpeedLabel(), QStringLiteral("\u00D71"));
    EXPECT_EQ(transport.forwardSpeedLabel(), QStringLiteral("\u00D71"));
    transport.forwardButton()->click();
    transport.forwardButton()->click();
    EXPECT_EQ(transport.forwardSpeedLabel(), QStringLiteral("\u00D73"));
    EXPECT_EQ(transport.reverseSpeedLabel(), QStringLiteral("\u00D71"));
    EXPECT_EQ(transport.forwardButton()->label(), QStringLiteral("\u00D73"));
    session->applySpeedMode(MarkingSpeedMode::forward(5), *store);
    EXPECT_EQ(transport.forwardButton()->label(), QStringLiteral("\u00D710"));
    EXPECT_EQ(transport.playPauseSymbol(), "pause.fill");
    transport.frameForwardButton()->click();
    EXPECT_EQ(transport.forwardSpeedLabel(), QStringLiteral("\u00D71"));
    EXPECT_EQ(transport.playPauseSymbol(), "play.fill");
    EXPECT_EQ(fake().frameSteps, QList<int>({1}));
}

TEST_F(MarkingTrimTransportTest, ATrimPlayerTakesTheTransport)
{
    MarkingTrimEditorStyleTransportBar& transport = makeBar(false);
    auto trim = std::make_shared<FakeAppStatePlayer>();
    trim->status = AppStatePlayer::ItemStatus::readyToPlay;
    session->attachTrimEditorPlayer(trim, *store);
    transport.refresh();
    transport.playPauseButton()->click();
    EXPECT_EQ(trim->rate(), 1.0);
    EXPECT_EQ(fake().rate(), 0.0);
    EXPECT_EQ(transport.playPauseButton()->symbol(), "pause.fill");
    // The trim player's rate changes redraw the bar, even from elsewhere (its keys).
    session->stepSpeedForward(*store);
    QCoreApplication::processEvents();
    EXPECT_EQ(transport.forwardButton()->label(), QStringLiteral("\u00D72"));
    trim->setRate(0.0);
    QCoreApplication::processEvents();
    EXPECT_EQ(transport.playPauseButton()->symbol(), "play.fill");
    session->detachTrimEditorPlayer();
    transport.refresh();
    EXPECT_EQ(transport.forwardButton()->label(), QStringLiteral("\u00D71"));
}

TEST_F(MarkingTrimTransportTest, PreviousAndNextFollowTheSelectionOrTheOverrides)
{
    tag(1, 2, "A");
    tag(3, 4, "B");
    tag(5, 6, "C");
    MarkingTrimEditorStyleTransportBar& transport = makeBar(false);
    EXPECT_FALSE(transport.previousButton()->isEnabled());
    EXPECT_FALSE(transport.nextButton()->isEnabled());
    model.selectAction(0);
    EXPECT_FALSE(transport.previousButton()->isEnabled());
    EXPECT_TRUE(transport.nextButton()->isEnabled());
    transport.setMarkStepDisabled(false, true);
    EXPECT_TRUE(transport.previousButton()->isEnabled());
    EXPECT_FALSE(transport.nextButton()->isEnabled());
    transport.previousButton()->click();
    EXPECT_EQ(previousPresses, 1);
    EXPECT_EQ(nextPresses, 0);
}

TEST_F(MarkingTrimTransportTest, MuteShowsTheSessionsFlag)
{
    MarkingTrimEditorStyleTransportBar& transport = makeBar(false);
    const bool before = session->isMuted();
    transport.muteButton()->click();
    EXPECT_NE(session->isMuted(), before);
    EXPECT_EQ(transport.muteButton()->symbol(),
              session->isMuted() ? "speaker.slash.fill" : "speaker.wave.2.fill");
    transport.muteButton()->click();
    EXPECT_EQ(session->isMuted(), before);
    EXPECT_EQ(fake().muted, before);
}

TEST_F(MarkingTrimTransportTest, LetterKeysActOnlyWithShortcutsAndOutsideTextFields)
{
    makeBar(true);
    window->setFocus();
    QTest::keyClick(window.get(), Qt::Key_L);
    EXPECT_EQ(fake().rate(), 2.0);
    QTest::keyClick(window.get(), Qt::Key_M);
    EXPECT_EQ(fake().frameSteps, QList<int>({1}));
    QTest::keyClick(window.get(), Qt::Key_N);
    EXPECT_EQ(fake().frameSteps, QList<int>({1, -1}));

    // Typed into the field, the letters are text.
    field->setFocus();
    QTest::keyClicks(field, "jlmn");
    EXPECT_EQ(field->text(), "jlmn");
    EXPECT_EQ(fake().frameSteps.size(), 2);
    EXPECT_EQ(fake().rate(), 0.0);
}

TEST_F(MarkingTrimTransportTest, WithoutShortcutsTheLettersDoNothing)
{
    makeBar(false);
    window->setFocus();
    QTest::keyClick(window.get(), Qt::Key_L);
    QTest::keyClick(window.get(), Qt::Key_M);
    EXPECT_EQ(fake().rate(), 0.0);
    EXPECT_TRUE(fake().frameSteps.isEmpty());
}

TEST_F(MarkingTrimTransportTest, VideoBlockWaitsForAPlayerAndKeepsItsHeights)
{
    store->tearDownPlayer();
    MarkingTrimEditorStyleVideoBlock block(*session, *store, nullptr, false);
    EXPECT_FALSE(block.showsPlayer());
    EXPECT_EQ(block.loadingLabel()->text(), localizedAppString("marking.cargando.video"));
    EXPECT_EQ(block.minimumHeight(), 280);
    EXPECT_EQ(block.maximumHeight(), 520);
    EXPECT_EQ(block.sizeHint().height(), 360);
    MarkingTrimEditorStyleVideoBlock filling(*session, *store, nullptr, true);
    EXPECT_EQ(filling.minimumHeight(), 200);
    EXPECT_EQ(filling.maximumHeight(), QWIDGETSIZE_MAX);
}

TEST_F(MarkingTrimTransportTest, OnlyTheStoresSurfaceIsReportedReady)
{
    auto trim = std::make_shared<FakeAppStatePlayer>();
    MarkingTrimEditorStyleVideoBlock dedicated(*session, *store, trim, false);
    session->setIsPlayerSurfaceReady(false);
    dedicated.handleSurfaceReady();
    EXPECT_FALSE(session->isPlayerSurfaceReady());
    MarkingTrimEditorStyleVideoBlock main(*session, *store, nullptr, true);
    EXPECT_TRUE(main.showsPlayer());
    main.handleSurfaceReady();
    EXPECT_TRUE(session->isPlayerSurfaceReady());

    // A click on the video toggles the active player: the dedicated one when attached.
    session->attachTrimEditorPlayer(trim, *store);
    main.handleVideoTap();
    EXPECT_EQ(trim->rate(), 1.0);
    EXPECT_EQ(fake().rate(), 0.0);
}

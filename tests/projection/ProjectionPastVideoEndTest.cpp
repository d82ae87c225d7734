// Clips whose range lies past the end of their video (marks an import kept from a longer
// recording), on the real screen over real players and a video of 20 s: a clip that starts at
// or after the video's end is passed over with a notice in the interface's language, the way
// Next or Previous came to it, and the players see no picture of it; one that only ends after
// it plays to the video's end and ends there. None leaves the screen "playing" a picture that
// never moves.

#include "ProjectionRealScreenSupport.h"

#include "platform/Localization.h"
#include "projection/ProjectionPlaybackArea.h"
#include "state/ProductionListEditor.h"
#include "support/RealDisplay.h"
#include "support/ScopedInterfaceLanguage.h"
#include "ui/UnifiedTimelineBar.h"

#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

namespace {

class ProjectionPastVideoEnd : public ProjectionRealScreen {
protected:
    void name(int index, const QString& title)
    {
        state->listEditor().updateProductionItemCategoryName(list.id, list.items[index].id, title,
                                                             std::nullopt);
        inputs.productionList = *state->activeProductionList();
        inputs.productionLists = state->productionLists();
    }

    // The rows hidden from the projection (or shown again), handed in as the production screen
    // does.
    void setHidden(const QList<int>& rows, bool hidden)
    {
        QSet<QUuid> ids;
        for (int row : rows)
            ids.insert(list.items[row].id);
        state->listEditor().setProductionItemHiddenInProjection(ids, hidden);
        inputs.productionList = *state->activeProductionList();
        inputs.productionLists = state->productionLists();
    }

    QLabel* notice() const { return view->playbackPages()->notice(); }

    bool playing(ProjectionViewController& c) const
    {
        return c.isPlayingClip() && controls()->button(QStringLiteral("playPause"))->symbol() ==
                                        QStringLiteral("pause.fill");
    }

    // The latest player time until `done`.
    double latestTimeUntil(const std::function<bool()>& done)
    {
        ProjectionViewController& c = view->controller();
        double latest = 0;
        EXPECT_TRUE(waitFor([&] {
            if (c.player() && !c.isSeeking())
                latest = std::max(latest, c.player()->currentTimeSeconds());
            return done();
        })) << latest;
        return latest;
    }

    // The clip `index` plays on the screen, a few frames past the in point of its 30 fps video.
    bool plays(int index, int inFrame)
    {
        ProjectionViewController& c = view->controller();
        return waitFor([&] {
            const int frame = screenFrame();
            return c.currentClipItemId() == list.items[index].id && playing(c) && !c.isSeeking()
                   && frame >= inFrame + 3 && frame < inFrame + 30;
        });
    }

    // Anything but black on the players' window.
    bool playersShowAPicture() const
    {
        const QImage shot = playersView().grab().toImage();
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                if (qGray(shot.pixel(x, y)) > 48)
                    return true;
        return false;
    }
};

} // namespace

TEST_F(ProjectionPastVideoEnd, AClipStartingAtOrPastTheVideosEndIsPassedOverWithANotice)
{
    struct Case {
        qint64 inMs;
        QuillmereLanguagePreference language;
        QString notice;
    };
    const QList<Case> cases{
        {20000, QuillmereLanguagePreference::spanish,
         QStringLiteral("«Contraataque» empieza después del final de su vídeo y no se puede "
                        "reproducir.")},
        {460000, QuillmereLanguagePreference::english,
         QStringLiteral("“Contraataque” starts after the end of its video and cannot be played.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.inMs);
        const ScopedInterfaceLanguage language(c.language);
        setItem(0, 2000, 3000);
        setItem(1, c.inMs, c.inMs + 10000);
        setItem(2, 6000, 8000);
        name(1, QStringLiteral("Contraataque"));
        ProjectionViewController& p = openScreen();
        EXPECT_FALSE(notice()->isVisible());
        // Next from the first clip goes to the one past the end, which would start to play.
        controls()->button(QStringLiteral("nextClip"))->click();
        ASSERT_TRUE(waitFor([&] {
            return p.currentClipItemId() == list.items[2].id && playing(p) && screenFrame() >= 183;
        })) << screenFrame();
        EXPECT_TRUE(notice()->isVisible());
        EXPECT_EQ(notice()->text(), c.notice);
        view.reset();
    }
}

TEST_F(ProjectionPastVideoEnd, TheLastShownClipPastTheVideosEndStaysPausedAndSaysSo)
{
    setItem(0, 2000, 3000);
    setItem(1, 30000, 40000);
    setHidden({2, 3}, true);
    ProjectionViewController& p = openScreen();
    p.nextClip();
    ASSERT_TRUE(waitFor([&] { return notice()->isVisible() && !p.isSeeking(); }));
    EXPECT_EQ(p.currentClipItemId(), list.items[1].id);
    EXPECT_FALSE(playing(p));
    // Play, or the players' click, says it again and plays nothing.
    openPlayersWindow();
    for (const PlayPauseInput input : {PlayPauseInput::space, PlayPauseInput::playersClick}) {
        pressPlay();
        EXPECT_FALSE(playing(p));
        playPause(input);
        EXPECT_FALSE(playing(p));
    }
    EXPECT_EQ(p.currentClipItemId(), list.items[1].id);
    EXPECT_TRUE(notice()->isVisible());
}

TEST_F(ProjectionPastVideoEnd, AClipEndingPastTheVideosEndPlaysToItAndEndsThere)
{
    for (const bool last : {false, true}) {
        SCOPED_TRACE(last ? "the last clip" : "a clip followed by another");
        setItem(0, 18000, 25000);
        setItem(1, 2000, 3000);
        setHidden({1, 2, 3}, last);
        ProjectionViewController& p = openScreen();
        pressPlay();
        ASSERT_TRUE(waitFor([&] { return playing(p); }));
        const double latest = latestTimeUntil(
            [&] { return last ? !p.isPlayingClip() : p.currentClipItemId() == list.items[1].id; });
        EXPECT_GE(latest, 19.9);
        EXPECT_LE(latest, 20.05);
        EXPECT_FALSE(notice()->isVisible());
        if (last) {
            EXPECT_EQ(p.currentClipItemId(), list.items[0].id);
            EXPECT_DOUBLE_EQ(p.currentTime(), 20.0);
            // Play at the video's end ends the clip again at once.
            pressPlay();
            EXPECT_FALSE(playing(p));
            EXPECT_DOUBLE_EQ(p.currentTime(), 20.0);
        } else {
            ASSERT_TRUE(waitFor([&] { return playing(p) && screenFrame() >= 63; }))
                << screenFrame();
        }
        view.reset();
    }
}

TEST_F(ProjectionPastVideoEnd, TheBarOfAClipEndingPastTheVideosEndSpansWhatPlays)
{
    setItem(0, 18000, 25000);
    setHidden({1, 2, 3}, true);
    ProjectionViewController& p = openScreen();
    ASSERT_TRUE(waitFor([&] { return p.loadedVideoDurationMs().has_value(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(controls()->totalText(), QStringLiteral("00:02"));

    // The middle of the bar is the middle of what plays: 19 s, not past the video's end.
    UnifiedTimelineBar* bar = controls()->timeline();
    const QRectF track = bar->trackRect();
    const QPoint middle(int(std::lround(track.left() + bar->usableWidth() / 2)),
                        int(std::lround(track.center().y())));
    QTest::mouseClick(bar, Qt::LeftButton, {}, middle);
    // The press and the release each seek; the press's seek ends unfinished.
    ASSERT_TRUE(waitFor([&] { return !p.isSeeking() && std::fabs(p.currentTime() - 19.0) < 0.05; }))
        << p.currentTime();
    QCoreApplication::processEvents();
    EXPECT_NEAR(bar->progress(), 0.5, 0.03);

    // At the clip's end the bar is full and the time reads the total.
    pressPlay();
    ASSERT_TRUE(waitFor([&] { return playing(p); }));
    ASSERT_TRUE(waitFor([&] { return !p.isPlayingClip() && !p.isSeeking(); }));
    QCoreApplication::processEvents();
    EXPECT_DOUBLE_EQ(p.currentTime(), 20.0);
    EXPECT_DOUBLE_EQ(bar->progress(), 1.0);
    EXPECT_EQ(controls()->elapsedText(), controls()->totalText());
    EXPECT_EQ(controls()->totalText(), QStringLiteral("00:02"));
}

TEST_F(ProjectionPastVideoEnd, PreviousPassesAClipPastTheVideosEndOnBackwards)
{
    // The second clip starts 10 s after the end of the 20 s video.
    setItem(0, 2000, 3000);
    setItem(1, 30000, 40000);
    setItem(2, 6000, 9000);
    setHidden({3}, true);
    ProjectionViewController& p = openScreen();
    controls()->button(QStringLiteral("nextClip"))->click();
    ASSERT_TRUE(plays(2, 180)) << screenFrame();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        controls()->button(QStringLiteral("previousClip"))->click();
        ASSERT_TRUE(plays(0, 60)) << screenFrame();
        EXPECT_TRUE(notice()->isVisible());
        // Previous on the first clip: nothing before it, it plays on.
        EXPECT_FALSE(controls()->button(QStringLiteral("previousClip"))->isEnabled());
        p.previousClip();
        QCoreApplication::processEvents();
        EXPECT_EQ(p.currentClipItemId(), list.items[0].id);
        EXPECT_TRUE(playing(p));
        // Next passes it forwards again.
        controls()->button(QStringLiteral("nextClip"))->click();
        ASSERT_TRUE(plays(2, 180)) << screenFrame();
    }
}

TEST_F(ProjectionPastVideoEnd, PreviousOntoAFirstClipPastTheVideosEndStaysThereAndPlayGoesOn)
{
    setItem(0, 30000, 40000);
    setItem(1, 2000, 3000);
    setHidden({2, 3}, true);
    ProjectionViewController& p = openScreen(false);
    ASSERT_TRUE(waitFor([&] { return p.loadedVideoDurationMs().has_value() && !p.isSeeking(); }));
    // Play on the first clip passes it forwards.
    pressPlay();
    ASSERT_TRUE(plays(1, 60)) << screenFrame();
    controls()->button(QStringLiteral("previousClip"))->click();
    // Nothing lies before it: it stays, paused, and the second does not start again.
    ASSERT_TRUE(waitFor([&] {
        return p.currentClipItemId() == list.items[0].id && !p.isSeeking() && notice()->isVisible();
    }));
    QCoreApplication::processEvents();
    EXPECT_EQ(p.currentClipItemId(), list.items[0].id);
    EXPECT_FALSE(playing(p));
    // Play moves on forwards.
    pressPlay();
    ASSERT_TRUE(plays(1, 60)) << screenFrame();
}

namespace {

// The players' window draws its picture through OpenGL: on a real display.
class ProjectionPastVideoEndDisplay : public ProjectionPastVideoEnd {};

} // namespace

TEST_F(ProjectionPastVideoEndDisplay, ThePlayersSeeNoPictureOfAClipPastTheVideosEnd)
{
    QM_REQUIRE_REAL_DISPLAY();
    setItem(0, 2000, 3000);
    setItem(1, 30000, 40000);
    setHidden({2, 3}, true);
    ProjectionViewController& p = openScreen();
    openPlayersWindow();
    ASSERT_TRUE(waitFor([&] { return playersShowAPicture(); }));
    p.nextClip();
    ASSERT_TRUE(waitFor([&] { return notice()->isVisible() && !p.isSeeking(); }));
    ASSERT_EQ(p.currentClipItemId(), list.items[1].id);
    // The video's last picture would be a picture of no clip.
    ASSERT_TRUE(waitFor([&] { return screenFrame() >= 590; })) << screenFrame();
    QCoreApplication::processEvents();
    EXPECT_FALSE(playersShowAPicture());
    EXPECT_EQ(playersView().content(), ProjectionOutputView::Content::video);
    // Back on a clip it can play, the players see it again.
    p.previousClip();
    ASSERT_TRUE(waitFor([&] { return p.currentClipItemId() == list.items[0].id && !p.isSeeking(); }));
    EXPECT_TRUE(waitFor([&] { return playersShowAPicture(); }));
}

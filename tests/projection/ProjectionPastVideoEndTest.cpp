// Clips whose range lies past the end of their video (marks an import kept from a longer
// recording), on the real screen over real players and a video of 20 s: a clip that starts at
// or after the video's end is passed over with a notice in the interface's language, and one
// that only ends after it plays to the video's end and ends there. None leaves the screen
// "playing" a picture that never moves.

#include "ProjectionRealScreenSupport.h"

#include "platform/Localization.h"
#include "projection/ProjectionPlaybackArea.h"
#include "state/ProductionListEditor.h"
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

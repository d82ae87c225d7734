#include "MarkingStoreFixture.h"
#include "support/TestVideos.h"

#include <QDirIterator>
#include <QTest>

#include <cmath>

// The whole road as the shell wires it, over the real player, store and on-disk store: keys and
// panel taps reach the view model, its events reach the store, and the analysis file holds the
// marks and the marking state.

namespace {

class MarkingWholeRoad : public MarkingStoreFixture {
protected:
    void SetUp() override
    {
        MarkingStoreFixture::SetUp();
        players.real = true;
        TestVideoSpec spec;
        spec.durationSeconds = 12.0;
        videoPath = TestVideos::path(spec);
        ASSERT_FALSE(videoPath.isEmpty());
    }

    AppStatePlayer& player() { return *store->player(); }

    bool waitForTime(double seconds, double tolerance = 0.02)
    {
        return waitUntil([&] {
            const double now = player().currentTimeSeconds();
            return std::isfinite(now) && std::fabs(now - seconds) <= tolerance;
        });
    }

    QString analysisFile() const
    {
        QDirIterator files(QDir(root).filePath("data/Analisis"), {"*.ay"}, QDir::Files);
        return files.hasNext() ? files.next() : QString();
    }

    QString videoPath;
};

} // namespace

TEST_F(MarkingWholeRoad, KeysAndTapsReachTheAnalysisFile)
{
    writePanel("default", {button("Ataque", ButtonType::category, "a", 1, 1),
                           button("Tiro", ButtonType::descriptor, "t"),
                           button("Inicio", ButtonType::master, "i")});
    openVideo(videoPath);
    QWidget screen;
    screen.resize(400, 300);
    screen.show();
    session->attachPlayerObservers(*store);
    session->installKeyMonitor(model, *store);

    // A panel tap before the video is ready waits for its time.
    session->captureMarkTime(model, *store, std::nullopt, false);
    model.handleMasterTap();
    ASSERT_TRUE(waitUntil([&] { return session->isVideoReadyForPlayback(); }));
    session->markPlayerSurfaceReady(*store); // the viewer's surface shows the video
    EXPECT_EQ(model.actions().last(), QStringLiteral("00:00 – Marcación iniciada"));

    // Right arrow: 5 s on; the letter of the category marks from the master press.
    QTest::keyClick(&screen, Qt::Key_Right);
    ASSERT_TRUE(waitForTime(5.0));
    QTest::keyClick(&screen, Qt::Key_A);
    ASSERT_EQ(store->marks().size(), 1);
    EXPECT_EQ(store->marks()[0].tInMs, 0);
    EXPECT_EQ(store->marks()[0].tOutMs, 5000);
    QTest::keyClick(&screen, Qt::Key_T);
    EXPECT_EQ(store->marks()[0].descriptorIds.size(), 1);

    // L plays at 2x, K pauses; J then plays backwards.
    QTest::keyClick(&screen, Qt::Key_L);
    EXPECT_EQ(player().rate(), 2.0);
    ASSERT_TRUE(waitUntil([&] { return player().currentTimeSeconds() > 6.0; }));
    QTest::keyClick(&screen, Qt::Key_K);
    EXPECT_EQ(player().rate(), 0.0);
    const double before = player().currentTimeSeconds();
    QTest::keyClick(&screen, Qt::Key_J);
    EXPECT_EQ(player().rate(), -2.0);
    ASSERT_TRUE(waitUntil([&] { return player().currentTimeSeconds() < before - 0.3; }));
    QTest::keyClick(&screen, Qt::Key_K);
    EXPECT_EQ(player().rate(), 0.0);
    QTest::keyClick(&screen, Qt::Key_Left);
    QTest::keyClick(&screen, Qt::Key_I);
    const double masterSeconds = player().currentTimeSeconds();
    QTest::keyClick(&screen, Qt::Key_Up);
    ASSERT_TRUE(waitUntil([&] { return player().currentTimeSeconds() > masterSeconds + 5; }));
    // A tap of another category on the panel.
    session->captureMarkTime(model, *store, MarkingViewModel::MarkLead{0, 0}, true);
    model.handleCategoryTap("Defensa", 0, 0);
    ASSERT_EQ(store->marks().size(), 2);
    EXPECT_EQ(store->marks()[1].tInMs, qint64(masterSeconds * 1000));

    // Leaving the screen saves the analysis at once.
    store->setLatestMarkingState(model.makeViewState());
    store->finishMarkingSave();
    const QString path = analysisFile();
    ASSERT_FALSE(path.isEmpty());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const VideoBookmarkResolver::Result saved =
        persistence->decodeAnalysisPayload(file.readAll(), QFileInfo(path).fileName());
    ASSERT_EQ(saved.snapshot.marks.size(), 2);
    QStringList names;
    for (const Category& category : saved.snapshot.categories)
        names << category.name;
    EXPECT_TRUE(names.contains("Ataque"));
    EXPECT_TRUE(names.contains("Defensa"));
    ASSERT_TRUE(saved.snapshot.markingState);
    EXPECT_EQ(saved.snapshot.markingState->actions, model.actions());
    EXPECT_EQ(saved.snapshot.markingState->actions.first(),
              QStringLiteral("00:00 → 00:05 – Ataque > Tiro"));

    // Reopening restores the list from the file's marks and state.
    MarkingViewModel reopened;
    reopened.restoreState(*saved.snapshot.markingState, saved.snapshot.marks,
                          saved.snapshot.categories, saved.snapshot.descriptors);
    EXPECT_EQ(reopened.actions(), model.actions());
    session->removeKeyMonitor();
    session->detachPlayerObservers();
}

TEST_F(MarkingWholeRoad, SeeksAndTheEndOfTheRealVideo)
{
    openVideo(videoPath);
    session->attachPlayerObservers(*store);
    std::optional<bool> landed;
    session->performSeek(3.0, *store, 0.0, [&](bool finished) { landed = finished; });
    EXPECT_TRUE(session->hasPendingTimelineSeek());
    ASSERT_TRUE(waitUntil([&] { return session->isVideoReadyForPlayback(); }));
    session->markPlayerSurfaceReady(*store);
    ASSERT_TRUE(waitUntil([&] { return landed.has_value(); }));
    EXPECT_TRUE(*landed);
    EXPECT_NEAR(player().currentTimeSeconds(), 3.0, 0.001);
    EXPECT_EQ(session->resolvedVideoDurationMs(), 12000);
    EXPECT_NEAR(session->videoDisplayAspectRatio(), 320.0 / 240.0, 1e-6);

    // A seek to a mark plays at 1x once it landed.
    session->seekToMs(11000, *store, false);
    ASSERT_TRUE(waitUntil([&] { return player().rate() == 1.0; }));
    // Playing into the end margin pauses just before the end.
    ASSERT_TRUE(waitUntil([&] { return player().rate() == 0.0; }));
    EXPECT_EQ(session->timelineProgressValue(), 1.0);
    EXPECT_TRUE(session->speedMode().isNormal());
    session->detachPlayerObservers();
}

TEST_F(MarkingWholeRoad, AVideoThatFailsToOpenIsToldAndNothingWaits)
{
    const QString path = QDir(root).filePath("roto.mp4");
    QFile broken(path);
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a video at all");
    broken.close();
    openVideo(path);
    session->attachPlayerObservers(*store);
    session->captureMarkTime(model, *store, std::nullopt, false);
    model.handleMasterTap();
    ASSERT_TRUE(waitUntil([&] { return !session->playerFailureText().isEmpty(); }));
    EXPECT_FALSE(session->pendingMarkTimeCapture());
    std::optional<bool> result;
    session->performSeek(2.0, *store, 0.0, [&](bool finished) { result = finished; });
    EXPECT_EQ(result, false);
    session->detachPlayerObservers();
}

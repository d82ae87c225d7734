// Clip playback on fake players: moving between clips of one or two files, the same clip again,
// hidden items, missing and unplayable videos, play and pause, frame and speed steps.

#include "ProjectionTestSupport.h"

#include "support/ScopedInterfaceLanguage.h"

#include <QDir>

#include <gtest/gtest.h>

#include <cmath>

using ProjectionPlayback = ProjectionTest;

TEST_F(ProjectionPlayback, OpeningPreparesTheFirstClipPausedAtItsExactInPoint)
{
    ProjectionViewController& p = openProjection();
    ASSERT_NE(fakePlayer(), nullptr);
    EXPECT_EQ(players.made.size(), 1);
    EXPECT_EQ(p.currentClipItemId(), list.items[0].id);
    ASSERT_FALSE(fakePlayer()->seeks.isEmpty());
    const FakeAppStatePlayer::Seek& seek = fakePlayer()->seeks.last();
    EXPECT_DOUBLE_EQ(seek.seconds, 0.0);
    EXPECT_EQ(seek.toleranceBefore, 0.0);
    EXPECT_EQ(seek.toleranceAfter, 0.0);
    EXPECT_FALSE(p.isPlayingClip());
    EXPECT_EQ(fakePlayer()->periodicIntervals, QList<double>{1.0 / 30.0});
}

TEST_F(ProjectionPlayback, TheNextClipOfTheSameFileKeepsThePlayerAndPlaysFromItsExactStart)
{
    ProjectionViewController& p = openProjection();
    p.nextClip();
    EXPECT_EQ(players.made.size(), 1);
    EXPECT_EQ(p.currentClipIndex(), 1);
    const FakeAppStatePlayer::Seek& seek = fakePlayer()->seeks.last();
    EXPECT_DOUBLE_EQ(seek.seconds, 1.0);
    EXPECT_EQ(seek.toleranceBefore, 0.0);
    EXPECT_TRUE(p.isPlayingClip());
    EXPECT_DOUBLE_EQ(fakePlayer()->rate(), 1.0);
    EXPECT_DOUBLE_EQ(p.currentTime(), 1.0);
}

TEST_F(ProjectionPlayback, AClipOfAnotherFileGetsAPlayerOfItsOwn)
{
    Media other = media;
    other.id = QUuid::createUuid();
    other.videoPath = QUrl::fromLocalFile(QDir(root).filePath("videos/Otro.mp4"));
    inputs.mediaItems.append(other);
    inputs.marks[1].mediaId = other.id;
    ProjectionViewController& p = openProjection();
    std::shared_ptr<FakeAppStatePlayer> first = players.made.first();
    p.nextClip();
    ASSERT_EQ(players.made.size(), 2);
    EXPECT_EQ(players.urls.last(), *other.videoPath);
    EXPECT_DOUBLE_EQ(first->rate(), 0.0);
    EXPECT_EQ(p.activeProjectionVideoURL(), other.videoPath);
    EXPECT_TRUE(p.isPlayingClip());
    EXPECT_EQ(p.outputModel().player().get(), p.player()); // the output follows the new player
}

// The previous video's player, taken back, still stands where it was left: the surfaces keep the
// player left until its seek into the clip has landed, a new player at once (black until its
// first frame); a choice of another clip meanwhile leaves no player hidden.
TEST_F(ProjectionPlayback, APlayerTakenBackIsShownOnceItsSeekIntoTheClipLanded)
{
    Media other = media;
    other.id = QUuid::createUuid();
    other.videoPath = QUrl::fromLocalFile(QDir(root).filePath("videos/Otro.mp4"));
    inputs.mediaItems.append(other);
    inputs.marks[1].mediaId = other.id;
    players.seeksLandAtOnce = false;
    ProjectionViewController& p = openProjection();
    ASSERT_EQ(players.made.size(), 1);
    FakeAppStatePlayer* first = players.made[0].get();
    first->finishAllSeeks();
    EXPECT_EQ(p.shownPlayer(), first);
    p.nextClip();
    ASSERT_EQ(players.made.size(), 2);
    FakeAppStatePlayer* second = players.made[1].get();
    EXPECT_EQ(p.shownPlayer(), second) << "a new player is shown at once";
    second->finishAllSeeks();

    p.previousClip();
    ASSERT_EQ(p.player(), first);
    EXPECT_EQ(p.shownPlayer(), second);
    EXPECT_EQ(p.outputModel().player().get(), second);
    first->finishAllSeeks();
    EXPECT_EQ(p.shownPlayer(), first);
    EXPECT_EQ(p.outputModel().player().get(), first);
    EXPECT_TRUE(p.isPlayingClip());

    // Back and forth before the seek lands: the player shown all along is shown at once.
    p.nextClip();
    ASSERT_EQ(p.player(), second);
    EXPECT_EQ(p.shownPlayer(), first);
    p.previousClip();
    ASSERT_EQ(p.player(), first);
    EXPECT_EQ(p.shownPlayer(), first);
    EXPECT_EQ(p.outputModel().player().get(), first);
    // Stopped while one waits: none is shown.
    p.nextClip();
    EXPECT_EQ(p.shownPlayer(), first);
    p.stopPlayback();
    EXPECT_EQ(p.shownPlayer(), nullptr);
    EXPECT_EQ(p.outputModel().player(), nullptr);
}

TEST_F(ProjectionPlayback, PlayingTheCurrentClipAgainPausesAndReturnsToItsStartExactly)
{
    ProjectionViewController& p = openProjection();
    p.nextClip();
    fakePlayer()->tick(2.5);
    ASSERT_TRUE(p.isPlayingClip());
    p.playClip(1);
    EXPECT_FALSE(p.isPlayingClip());
    EXPECT_DOUBLE_EQ(fakePlayer()->seeks.last().seconds, 1.0);
    EXPECT_EQ(fakePlayer()->seeks.last().toleranceAfter, 0.0);
    EXPECT_DOUBLE_EQ(fakePlayer()->rate(), 0.0);
}

TEST_F(ProjectionPlayback, HiddenTargetsPlayTheNearestVisibleItem)
{
    editHandedInItems([&](ProductionItem& item) {
        item.isHiddenInProjection = item.id == list.items[1].id || item.id == list.items[3].id;
    });
    ProjectionViewController& p = openProjection();
    p.playClip(1);
    EXPECT_EQ(p.currentClipIndex(), 2);
    p.playClip(3); // nothing visible after it: the nearest before
    EXPECT_EQ(p.currentClipIndex(), 2);
    p.nextClip(); // only hidden items follow
    EXPECT_EQ(p.currentClipIndex(), 2);
    p.previousClip();
    EXPECT_EQ(p.currentClipIndex(), 0);
    p.previousClip();
    EXPECT_EQ(p.currentClipIndex(), 0);
}

TEST_F(ProjectionPlayback, WithEveryItemHiddenTheItemBecomesCurrentAndStaysPaused)
{
    editHandedInItems([](ProductionItem& item) { item.isHiddenInProjection = true; });
    ProjectionViewController& p = openProjection();
    p.playClip(2);
    EXPECT_EQ(p.currentClipIndex(), 2);
    EXPECT_EQ(p.currentClipItemId(), list.items[2].id);
    EXPECT_EQ(p.selectedClipIds(), QSet<QUuid>{list.items[2].id});
    EXPECT_FALSE(p.isPlayingClip());
}

TEST_F(ProjectionPlayback, HidingTheCurrentClipMovesOnAndReachesTheStore)
{
    ProjectionViewController& p = openProjection();
    p.nextClip();
    p.setClipsHiddenInProjection({list.items[1].id}, true);
    EXPECT_EQ(p.currentClipIndex(), 2);
    const QList<ProductionItem> stored = itemsOf(list.id);
    EXPECT_TRUE(stored[1].isHiddenInProjection);
    EXPECT_TRUE(p.tableItems()[1].isHiddenInProjection);
    EXPECT_TRUE(p.visibleItems().size() == 3);
    p.setClipsHiddenInProjection({list.items[0].id, list.items[2].id, list.items[3].id}, true);
    EXPECT_EQ(p.currentClipIndex(), 0);
    EXPECT_EQ(p.currentClipItemId(), list.items[0].id);
    EXPECT_FALSE(p.isPlayingClip());
}

TEST_F(ProjectionPlayback, PlayPauseResumesAtNormalSpeed)
{
    ProjectionViewController& p = openProjection();
    p.stepSpeed(true);
    EXPECT_DOUBLE_EQ(fakePlayer()->rate(), 2.0);
    p.togglePlayPause();
    EXPECT_FALSE(p.isPlayingClip());
    p.togglePlayPause();
    EXPECT_TRUE(p.isPlayingClip());
    EXPECT_DOUBLE_EQ(p.playbackRate(), 1.0);
    EXPECT_DOUBLE_EQ(fakePlayer()->rate(), 1.0);
}

TEST_F(ProjectionPlayback, SpeedStepsForwardAndReverse)
{
    ProjectionViewController& p = openProjection();
    QList<double> forward;
    for (int i = 0; i < 7; ++i) {
        p.stepSpeed(true);
        forward.append(p.playbackRate());
    }
    EXPECT_EQ(forward, (QList<double>{2, 3, 4, 5, 10, 15, 1}));
    p.stepSpeed(true);
    p.stepSpeed(false); // from 2 forward, J gives -3
    EXPECT_DOUBLE_EQ(p.playbackRate(), -3.0);
    EXPECT_DOUBLE_EQ(fakePlayer()->rate(), -3.0);
    for (int i = 0; i < 5; ++i) // -4, -5, -10, -15, then 1
        p.stepSpeed(false);
    EXPECT_DOUBLE_EQ(p.playbackRate(), 1.0); // past -15
    fakePlayer()->reversible = false;
    p.stepSpeed(false);
    EXPECT_DOUBLE_EQ(p.playbackRate(), 1.0);
}

TEST_F(ProjectionPlayback, FrameStepsMoveByTheMediaFrameRate)
{
    // A rate the media does not record (an analysis the store has not read whole) is the one
    // the player read from the file.
    struct Case {
        double fps;
        double playerFps;
        double from;
        int direction;
        std::optional<double> expected; // none: paused without a step
    };
    const QList<Case> cases{{30, 50, 1.0, 1, 1.0 + 1.0 / 30},
                            {25, 50, 1.0, -1, 0.96},
                            {25, 50, 0.02, -1, 0.0},
                            {0, 50, 1.0, 1, 1.02},
                            {std::nan(""), 50, 1.0, -1, 0.98},
                            {0, 0, 1.0, 1, std::nullopt},
                            {std::nan(""), 0, 1.0, 1, std::nullopt}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fps << " recorded, " << c.playerFps << " read");
        inputs.mediaItems.first().fps = c.fps;
        ProjectionViewController& p = openProjection();
        fakePlayer()->frameRate = c.playerFps;
        fakePlayer()->time = c.from;
        const qsizetype seeks = fakePlayer()->seeks.size();
        p.stepFrame(c.direction);
        EXPECT_FALSE(p.isPlayingClip());
        if (c.expected) {
            ASSERT_EQ(fakePlayer()->seeks.size(), seeks + 1);
            EXPECT_NEAR(fakePlayer()->seeks.last().seconds, *c.expected, 1e-9) << c.fps;
            EXPECT_EQ(fakePlayer()->seeks.last().toleranceBefore, 0.0);
            EXPECT_NEAR(p.currentTime(), *c.expected, 1e-9);
        } else {
            EXPECT_EQ(fakePlayer()->seeks.size(), seeks) << c.fps;
        }
    }
}

TEST_F(ProjectionPlayback, AFrameStepNotificationStepsForwardUnlessToldBackward)
{
    ProjectionViewController& p = openProjection();
    const QList<std::pair<QVariantMap, bool>> cases{{{}, true},
                                                    {{{"forward", false}}, false},
                                                    {{{"forward", true}}, true},
                                                    {{{"forward", QStringLiteral("no")}}, true}};
    for (const auto& [userInfo, forward] : cases) {
        fakePlayer()->time = 1.0;
        p.handleFrameStepNotification(userInfo);
        EXPECT_EQ(fakePlayer()->seeks.last().seconds > 1.0, forward);
    }
}

TEST_F(ProjectionPlayback, MissingVideosAreReportedAndGiveThePlayerNothing)
{
    ProductionItem external = makeClipItem(std::nullopt, 10);
    external.externalVideoURL = QUrl(QStringLiteral("https://example.com/partido.mp4"));
    external.externalVideoFilename = QStringLiteral("  partido.mp4 ");
    inputs.productionList->items.append(external);
    (*inputs.productionLists)[0] = *inputs.productionList;
    missingPaths.insert(media.videoPath->toLocalFile());
    ProjectionViewController& p = openProjection();
    ASSERT_TRUE(p.videoLoadIssue().has_value());
    EXPECT_EQ(p.videoLoadIssue()->filename, media.videoFilename);
    EXPECT_EQ(p.videoLoadIssue()->mediaId, media.id);
    EXPECT_EQ(p.player(), nullptr);
    EXPECT_TRUE(players.made.isEmpty());
    p.playClip(4); // a stream address is no video of this machine
    ASSERT_TRUE(p.videoLoadIssue().has_value());
    EXPECT_EQ(p.videoLoadIssue()->filename, QStringLiteral("partido.mp4"));
    EXPECT_EQ(p.videoLoadIssue()->mediaId, external.id);
    EXPECT_EQ(p.currentClipIndex(), 4);
    EXPECT_TRUE(players.made.isEmpty());
}

// A clip of neither a mark nor a video: its title, the player's caption and the report of its
// missing video read in the interface's language.
TEST_F(ProjectionPlayback, TheTextsOfAClipWithoutMarkOrVideoReadInTheInterfacesLanguage)
{
    const ProductionItem bare = makeClipItem(std::nullopt, 10);
    inputs.productionList->items.append(bare);
    (*inputs.productionLists)[0] = *inputs.productionList;
    struct Case {
        QuillmereLanguagePreference language;
        QString title;
        QString caption;
        QString filename;
    };
    const QList<Case> cases{
        {QuillmereLanguagePreference::spanish, QStringLiteral("Sin categoría"),
         QStringLiteral("Vídeo externo"), QStringLiteral("Vídeo no disponible")},
        {QuillmereLanguagePreference::english, QStringLiteral("No category"),
         QStringLiteral("External video"), QStringLiteral("Video not available")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(rawValue(c.language).toStdString());
        const ScopedInterfaceLanguage language(c.language);
        ProjectionViewController& p = openProjection();
        EXPECT_EQ(p.clipDisplayTitle(bare), c.title);
        p.playClip(4);
        EXPECT_EQ(p.outputModel().clipCategoryName(), c.caption);
        ASSERT_TRUE(p.videoLoadIssue().has_value());
        EXPECT_EQ(p.videoLoadIssue()->filename, c.filename);
        EXPECT_EQ(p.videoLoadIssue()->clipLabel, c.title);
    }
}

TEST_F(ProjectionPlayback, AFileThatDoesNotPlayIsReportedLikeAMissingOne)
{
    ProjectionViewController& p = openProjection();
    ASSERT_NE(fakePlayer(), nullptr);
    fakePlayer()->fail(QStringLiteral("no decoder"));
    ASSERT_TRUE(p.videoLoadIssue().has_value());
    EXPECT_EQ(p.videoLoadIssue()->filename, media.videoFilename);
    EXPECT_EQ(p.player(), nullptr);
}

TEST_F(ProjectionPlayback, AnEmptyFilterStopsAndClearsTheCurrentClip)
{
    ProjectionViewController& p = openProjection();
    p.nextClip();
    p.setSelectedLists({QUuid::createUuid()}); // a list no longer offered: nothing to project
    EXPECT_TRUE(p.filteredItems().isEmpty());
    EXPECT_EQ(p.player(), nullptr);
    EXPECT_FALSE(p.currentClipItemId().has_value());
    EXPECT_TRUE(p.selectedClipIds().isEmpty());
}

TEST_F(ProjectionPlayback, ALengthArrivingAfterAnotherVideoIsDropped)
{
    QList<std::function<void(std::optional<double>)>> pending;
    services.loadDurationSeconds = [&](const QUrl&, QObject*,
                                       std::function<void(std::optional<double>)> done) {
        pending.append(std::move(done));
    };
    Media other = media;
    other.id = QUuid::createUuid();
    other.videoPath = QUrl::fromLocalFile(QDir(root).filePath("videos/Otro.mp4"));
    inputs.mediaItems.append(other);
    inputs.marks[1].mediaId = other.id;
    ProjectionViewController& p = openProjection();
    p.nextClip();
    ASSERT_EQ(pending.size(), 2);
    pending[0](120.0); // the first video's, late
    EXPECT_DOUBLE_EQ(p.duration(), 0.0);
    pending[1](std::nan(""));
    EXPECT_DOUBLE_EQ(p.duration(), 0.0);
    pending[1](95.0);
    EXPECT_DOUBLE_EQ(p.duration(), 95.0);
}

TEST_F(ProjectionPlayback, AnInPointAfterItsOutPointStillEndsJustAfterIt)
{
    editHandedInItems([&](ProductionItem& item) {
        if (item.id == list.items[1].id) {
            item.overrideInMs = 4000;
            item.overrideOutMs = 2000;
        }
    });
    ProjectionViewController& p = openProjection();
    p.nextClip();
    EXPECT_DOUBLE_EQ(fakePlayer()->seeks.last().seconds, 4.0);
    EXPECT_EQ(fakePlayer()->window, std::make_pair(4.0, 4.5));
    playToWindowEnd();
    EXPECT_EQ(p.currentClipIndex(), 2);
}

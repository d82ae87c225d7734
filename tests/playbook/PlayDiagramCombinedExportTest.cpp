#include "playbook/PlayDiagramCombinedExport.h"

#include "PlayVideoExportFixture.h"
#include "diagram/DiagramTestFixtures.h"
#include "export/MontageConcatenation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using PlayDiagramLinkedVideoExporter::Completion;

PlayDiagramVideoExportSettings withSound(ExportResolution resolution)
{
    PlayDiagramVideoExportSettings settings;
    settings.resolution = resolution;
    settings.mute = false;
    return settings;
}

struct Status {
    QString text;
    double fraction;
};

class PlayDiagramCombinedExportTest : public PlayVideoExportFixture {
protected:
    // A playbook holding the play, with the given links.
    Play linkedPlay(int steps, const QList<PlayLink>& links)
    {
        Play play = testPlay(steps);
        play.links = links;
        document = PlaybookDocument::create(QStringLiteral("Ataque"));
        document.plays = {play};
        return play;
    }

    PlayDiagramVideoExportResult exportPlay(const Play& play, double speed,
                                            PlayDiagramVideoExportTools tools,
                                            QList<Status>* statuses = nullptr)
    {
        return runToEnd([&](QObject* context, Completion done) {
            exportDiagramWithLinkedClips(
                document, std::nullopt, play, store.store(), withSound(ExportResolution::hd), speed,
                destination,
                [statuses](const QString& text, double fraction) {
                    if (statuses)
                        statuses->append({text, fraction});
                },
                done, context, tools);
        });
    }

    PlaybookDocument document;
};

} // namespace

// A three-step play at normal speed has two transitions of round(30 x 0.65 / 0.375) = 52 frames:
// 104 frames at 30 fps. Its two clips of 2 s follow, one from a video without sound; with sound
// on, the picture and the sound each last 104/30 + 4 s, silent under the animation and under the
// soundless clip.
TEST_F(PlayDiagramCombinedExportTest, AnimationThenClipsWithSoundLastTheirSum)
{
    const QString loud = TestVideos::path({1280, 720, 30.0, 6.0, true});
    const QString quiet = TestVideos::path({720, 576, 25.0, 6.0, false});
    ASSERT_FALSE(loud.isEmpty());
    ASSERT_FALSE(quiet.isEmpty());
    const Play play = linkedPlay(3, {linkTo(loud, 1000, 3000), linkTo(quiet, 2000, 4000)});
    QList<Status> statuses;
    const PlayDiagramVideoExportResult result =
        exportPlay(play, 0.375, PlayDiagramVideoExportTools::system(), &statuses);
    ASSERT_FALSE(result.error.has_value()) << result.error->message.toStdString();
    EXPECT_EQ(result.droppedClipCount, 0);

    const double animation = 104.0 / 30.0;
    const double expected = animation + 4.0;
    const ProbedVideo probed = ProbedVideo::of(destination);
    ASSERT_TRUE(probed.readable);
    EXPECT_EQ(probed.width, 1280);
    EXPECT_EQ(probed.height, 720);
    EXPECT_NEAR(probed.videoSeconds, expected, kFrame);
    ASSERT_TRUE(probed.audioSeconds.has_value());
    EXPECT_NEAR(*probed.audioSeconds, expected, kFrame);
    EXPECT_LT(ProbedVideo::peakLevel(destination, 0.0, animation - 0.1), 0.001);
    EXPECT_GT(ProbedVideo::peakLevel(destination, animation + 0.2, animation + 1.8), 0.05);
    EXPECT_LT(ProbedVideo::peakLevel(destination, animation + 2.2, animation + 3.8), 0.001);

    ASSERT_GE(statuses.size(), 6);
    EXPECT_EQ(statuses.first().text, PlayDiagramCombinedExport::kAnimationText);
    EXPECT_EQ(statuses.first().fraction, 0.05);
    EXPECT_EQ(statuses.last().text, PlayDiagramCombinedExport::kFinishedText);
    EXPECT_EQ(statuses.last().fraction, 1.0);
    for (qsizetype i = 1; i < statuses.size(); ++i)
        EXPECT_GE(statuses[i].fraction, statuses[i - 1].fraction) << i;
    const QStringList stages{
        PlayDiagramCombinedExport::kAnimationText, PlayDiagramCombinedExport::kClipsText,
        PlayDiagramCombinedExport::kJoinText, PlayDiagramCombinedExport::kFinishedText};
    QStringList seen;
    for (const Status& status : statuses) {
        if (seen.isEmpty() || seen.last() != status.text)
            seen << status.text;
    }
    EXPECT_EQ(seen, stages);
    EXPECT_TRUE(leftInTemporaryFolder().isEmpty())
        << leftInTemporaryFolder().join(", ").toStdString();
}

// The animation's transitions take the playback's clamped time, whatever speed comes in.
TEST_F(PlayDiagramCombinedExportTest, TransitionsTakeThePlaybackTime)
{
    const QString video = store.videoFile(QStringLiteral("Partido.mp4"));
    const Play play = linkedPlay(3, {linkTo(video, 0, 2000)});
    struct Row {
        double speed;
        double seconds;
    };
    const Row rows[] = {{0.375, 0.65 / 0.375},
                        {1.0, 0.65 / 0.75},
                        {0.1, 0.65 / 0.1875},
                        {0.0, 0.65 / 0.1875},
                        {std::numeric_limits<double>::quiet_NaN(), 0.65 / 0.1875}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.speed);
        const auto prepared =
            PlayDiagramCombinedExport::prepare(document, std::nullopt, play, store.store(),
                                               withSound(ExportResolution::sd), row.speed);
        ASSERT_TRUE(std::holds_alternative<PlayDiagramCombinedExport::Plan>(prepared));
        const auto& plan = std::get<PlayDiagramCombinedExport::Plan>(prepared);
        EXPECT_NEAR(plan.animation.transitionSeconds, row.seconds, 1e-12);
        EXPECT_EQ(plan.animation.outputSize, QSize(720, 576));
    }
}

// The halves are written to be copied into the join rather than encoded again: the animation
// and a clip written with the plan's settings share one encoder setting at every frame size.
TEST_F(PlayDiagramCombinedExportTest, TheAnimationAndTheClipsShareOneSettingForTheCopyJoin)
{
    const QString video = TestVideos::path({1280, 720, 25.0, 4.0, true});
    ASSERT_FALSE(video.isEmpty());
    const Play play = linkedPlay(2, {linkTo(video, 0, 1000)});
    for (const ExportResolution resolution : {ExportResolution::hd, ExportResolution::sd}) {
        SCOPED_TRACE(int(resolution));
        const auto prepared = PlayDiagramCombinedExport::prepare(
            document, std::nullopt, play, store.store(), withSound(resolution), 0.75);
        ASSERT_TRUE(std::holds_alternative<PlayDiagramCombinedExport::Plan>(prepared));
        const auto& plan = std::get<PlayDiagramCombinedExport::Plan>(prepared);
        ASSERT_TRUE(plan.clips.clipEncoding.has_value());
        const QString folder = TestEnvironment::makeTempFolder(QStringLiteral("halves"));
        PlayDiagramAnimationRequest animation = plan.animation;
        animation.outputPath = QDir(folder).filePath(QStringLiteral("animation.mp4"));
        ASSERT_FALSE(PlayDiagramAnimationExporter::exportAnimation(animation));
        const QString clip = QDir(folder).filePath(QStringLiteral("clip_0.mp4"));
        const QSize frame = plan.clips.frameSize;
        ASSERT_TRUE(exportLinkedClipWithCaption(video, 0, 1000, clip, plan.clips.jobs[0].caption,
                                                plan.clips.style, true, frame.width(),
                                                frame.height(), {}, plan.clips.clipEncoding));
        EXPECT_EQ(concatenateMatchingFiles({animation.outputPath, clip},
                                           QDir(folder).filePath(QStringLiteral("joined.mp4")),
                                           true, frame),
                  CopyJoinResult::joined);
    }
}

// Exports that end without a new file: the older one stays and nothing is left in the
// temporary folder.
TEST_F(PlayDiagramCombinedExportTest, FailuresKeepTheOlderFile)
{
    const QString video = TestVideos::path({320, 240, 25.0, 4.0, false});
    ASSERT_FALSE(video.isEmpty());
    PlayDiagramVideoExportTools noFFmpeg = PlayDiagramVideoExportTools::system();
    noFFmpeg.locateFFmpeg = [] { return std::optional<QString>(); };
    struct Row {
        const char* name;
        int steps;
        bool linked;
        PlayDiagramVideoExportTools tools;
        PlayDiagramExportError error;
    };
    const Row rows[] = {
        {"one step", 1, true, PlayDiagramVideoExportTools::system(),
         PlayDiagramExportError::of(PlayDiagramExportError::Kind::noStepsToExport)},
        {"no playable clip", 3, false, PlayDiagramVideoExportTools::system(),
         PlayDiagramExportError::of(PlayDiagramExportError::Kind::noLinkedClips)},
        {"ffmpeg missing: the one clip is written, the join fails", 2, true, noFFmpeg,
         PlayDiagramExportError::exportFailed(PlayDiagramCombinedExport::kJoinFailedText)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QList<PlayLink> links{PlayLink{PlayLinkKind::mark, QUuid::createUuid(), std::nullopt}};
        if (row.linked)
            links = {linkTo(video, 0, 1000)};
        const PlayDiagramVideoExportResult result =
            exportPlay(linkedPlay(row.steps, links), 0.75, row.tools);
        EXPECT_EQ(result.error, row.error);
        EXPECT_TRUE(destinationIsOld());
        EXPECT_TRUE(leftInTemporaryFolder().isEmpty());
    }
}

TEST_F(PlayDiagramCombinedExportTest, ACancelDuringTheAnimationLeavesNothingBehind)
{
    const QString video = TestVideos::path({320, 240, 25.0, 4.0, false});
    ASSERT_FALSE(video.isEmpty());
    const Play play = linkedPlay(3, {linkTo(video, 0, 1000)});
    auto prepared = PlayDiagramCombinedExport::prepare(document, std::nullopt, play, store.store(),
                                                       withSound(ExportResolution::sd), 0.375);
    ASSERT_TRUE(std::holds_alternative<PlayDiagramCombinedExport::Plan>(prepared));
    const auto cancellation = std::make_shared<ExportCancellation>();
    const PlayDiagramVideoExportResult result = PlayDiagramCombinedExport::writeVideo(
        std::get<PlayDiagramCombinedExport::Plan>(prepared), destination,
        [&](const QString&, double fraction) {
            if (fraction > 0.05)
                cancellation->cancel();
        },
        cancellation, PlayDiagramVideoExportTools::system());
    ASSERT_TRUE(result.error.has_value());
    EXPECT_EQ(result.error->kind, PlayDiagramExportError::Kind::exportCancelled);
    EXPECT_TRUE(destinationIsOld());
    EXPECT_TRUE(leftInTemporaryFolder().isEmpty());
}

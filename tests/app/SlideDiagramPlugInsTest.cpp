// The slides' diagram interfaces, once app plugs them, reach the diagram exports and playback:
// a written animation moves between its steps, a slide player gets frames in between, and the
// play's name is drawn on the exports' plate.

#include "app/AppSlideDiagramPlugIns.h"
#include "diagram/playback/PlayDiagramExportFrame.h"
#include "export/SlideRenderers.h"
#include "platform/ExternalProgram.h"
#include "platform/media/FrameGrabber.h"
#include "production/slides/SlideDiagramPlayback.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A play whose only player runs from the left to the right between its two steps.
Play runningPlay()
{
    PlayPlayer player;
    player.id = QUuid::createUuid();
    player.label = QStringLiteral("1");
    player.normX = 0.15;
    player.normY = 0.5;
    PlayStep first = PlayStep::makeEmpty();
    first.players = {player};
    PlayStep second = PlayStep::makeEmpty();
    player.normX = 0.85;
    second.players = {player};
    Play play;
    play.id = QUuid::createUuid();
    play.name = QStringLiteral("Cuernos");
    play.steps = {first, second};
    return play;
}

int countedFrames(const QString& path)
{
    ExternalProgram ffprobe(QStringLiteral("ffprobe"));
    const ExternalProgramResult result = ffprobe.run(
        {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-count_frames"),
         QStringLiteral("-select_streams"), QStringLiteral("v:0"), QStringLiteral("-show_entries"),
         QStringLiteral("stream=nb_read_frames"), QStringLiteral("-of"),
         QStringLiteral("default=nokey=1:noprint_wrappers=1"), path},
        60000);
    return result.succeeded() ? result.standardOutput.trimmed().toInt() : -1;
}

class SlideDiagramPlugIns : public ::testing::Test {
protected:
    void SetUp() override { installSlideDiagramPlugIns(); }
};

TEST_F(SlideDiagramPlugIns, TheAnimationWriterIsTheDiagramExport)
{
    const auto writer = slideDiagramAnimationWriter();
    ASSERT_NE(dynamic_cast<PlayDiagramSlideAnimationWriter*>(writer.get()), nullptr);

    SlideDiagramAnimationRequest request;
    request.plays = {runningPlay()};
    request.document = PlaybookDocument::create(QStringLiteral("Sistemas"));
    request.transitionSeconds = 0.5;
    request.outputSize = QSize(360, 360);
    request.encoderPreset = QStringLiteral("ultrafast");
    request.outputPath =
        QDir(TestEnvironment::makeTempFolder(QStringLiteral("slide-animation")))
            .filePath(QStringLiteral("cuernos.mp4"));
    double lastProgress = 0;
    const SlideDiagramAnimationResult result =
        writer->write(request, nullptr, [&](double value) { lastProgress = value; });
    ASSERT_EQ(result.status, SlideDiagramAnimationResult::Status::written)
        << result.errorDescription.toStdString();
    EXPECT_DOUBLE_EQ(lastProgress, 1.0);
    EXPECT_EQ(countedFrames(request.outputPath), slideDiagramFramesPerTransition(0.5));

    // The player runs across the court: the first frame is not the held last step.
    FrameGrabber grabber(request.outputPath);
    const QImage first = grabber.grab(0.0);
    const QImage last = grabber.grab(0.45);
    ASSERT_FALSE(first.isNull());
    ASSERT_FALSE(last.isNull());
    EXPECT_NE(first, last);

    // A play with one step has nothing to animate: the slide is written as a still instead.
    Play still = runningPlay();
    still.steps.removeLast();
    request.plays = {still};
    EXPECT_EQ(writer->write(request, nullptr, {}).status,
              SlideDiagramAnimationResult::Status::noStepsToExport);
}

TEST_F(SlideDiagramPlugIns, SlidePlayersGetFramesBetweenTheSteps)
{
    std::unique_ptr<SlideDiagramPlayback> playback = slideDiagramPlaybackFactory()();
    ASSERT_NE(dynamic_cast<PlayDiagramSlidePlayback*>(playback.get()), nullptr);
    const QList<PlayStep> steps = runningPlay().steps;
    int stepIndex = 0;
    const auto binding = SlideDiagramPlayback::StepIndex::of(stepIndex);
    playback->setPlaybackSpeed(0.75);
    playback->setIsPlaying(true);
    playback->playNextTransition(int(steps.size()), binding);
    EXPECT_TRUE(playback->isTransitioning());
    bool sawFrame = false;
    EXPECT_TRUE(QTest::qWaitFor([&] {
        sawFrame = sawFrame || playback->currentAnimationFrame(steps, stepIndex).has_value();
        return stepIndex == 1;
    }));
    EXPECT_TRUE(sawFrame);
    EXPECT_FALSE(playback->isPlaying()); // the last step ends the play
}

TEST_F(SlideDiagramPlugIns, ThePlayNameIsDrawnOnTheExportsPlate)
{
    const auto drawn = [](const std::function<void(QPainter&)>& paint) {
        QImage image(540, 200, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        paint(painter);
        painter.end();
        return image;
    };
    const QString name = QStringLiteral("Cuernos flex");
    const QImage plugged = drawn([&](QPainter& painter) {
        slideDiagramNameLabelPainter()(painter, name, 1.0, 540);
    });
    const QImage exports = drawn([&](QPainter& painter) {
        paintPlayDiagramExportPlayNameLabel(painter, name, 1.0, 540);
    });
    EXPECT_EQ(plugged, exports);
    EXPECT_NE(plugged, drawn([](QPainter&) {}));
}

} // namespace

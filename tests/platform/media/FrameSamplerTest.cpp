#include "platform/media/FrameSampler.h"

#include "MediaTestFiles.h"
#include "support/QtPrinting.h"
#include "support/TestVideos.h"

#include <gtest/gtest.h>

namespace {

// 50 frames at 25 fps, a key frame every 12 frames (0, 12, 24, 36, 48).
const TestVideoSpec kSamplerVideo{320, 240, 25.0, 2.0, false, 0, 12};

QList<FrameSample>
collect(const std::function<bool(FrameSampler&, const FrameSampler::SampleHandler&)>& run,
        const QString& path = TestVideos::path(kSamplerVideo))
{
    FrameSampler sampler(path);
    EXPECT_TRUE(sampler.isOpen());
    QList<FrameSample> samples;
    const bool finished = run(sampler, [&](const FrameSample& sample) {
        samples.append(sample);
        return true;
    });
    EXPECT_TRUE(finished) << (sampler.error() ? sampler.error()->message.toStdString() : "");
    return samples;
}

QList<int> frameNumbers(const QList<FrameSample>& samples)
{
    QList<int> numbers;
    for (const FrameSample& sample : samples)
        numbers.append(TestVideos::frameNumberInImage(sample.image));
    return numbers;
}

TEST(FrameSamplerTest, KeyFramesAtAStepAreSmallGreyUprightPictures)
{
    const QList<FrameSample> samples = collect([](FrameSampler& sampler, const auto& handler) {
        return sampler.sampleKeyFrames(0.5, handler);
    });
    ASSERT_EQ(samples.size(), 4);
    EXPECT_EQ(frameNumbers(samples), (QList<int>{0, 12, 24, 36}));
    for (const FrameSample& sample : samples) {
        EXPECT_EQ(sample.image.format(), QImage::Format_Grayscale8);
        EXPECT_EQ(sample.image.size(), QSize(120, 90));
    }
    EXPECT_DOUBLE_EQ(samples[1].requestedSeconds, 0.5);
    EXPECT_NEAR(samples[1].frameSeconds, 0.48, 1e-6);
}

TEST(FrameSamplerTest, TimesOnOneKeyFrameShareItsPicture)
{
    const QList<double> times{0.1, 0.2, 0.45, 0.49, 1.9, 1.95, 1.0};
    const QList<FrameSample> samples = collect([&](FrameSampler& sampler, const auto& handler) {
        return sampler.sampleKeyFramesAt(times, handler);
    });
    ASSERT_EQ(samples.size(), times.size());
    EXPECT_EQ(frameNumbers(samples), (QList<int>{0, 0, 0, 12, 36, 48, 24}));
    for (int i = 0; i < samples.size(); ++i)
        EXPECT_DOUBLE_EQ(samples[i].requestedSeconds, times[i]);
}

TEST(FrameSamplerTest, EveryNthFrame)
{
    for (const int n : {1, 5, 7}) {
        const QList<FrameSample> samples = collect([&](FrameSampler& sampler, const auto& handler) {
            return sampler.sampleEveryNthFrame(n, handler);
        });
        QList<int> expected;
        for (int frame = 0; frame < 50; frame += n)
            expected.append(frame);
        EXPECT_EQ(frameNumbers(samples), expected) << "n = " << n;
    }
}

TEST(FrameSamplerTest, RotatedVideoSamplesAreUpright)
{
    const QString rotated = MediaTestFiles::rotatedCopy(TestVideos::path(kSamplerVideo), 90);
    const QList<FrameSample> samples =
        collect([](FrameSampler& sampler,
                   const auto& handler) { return sampler.sampleKeyFrames(1.0, handler); },
                rotated);
    ASSERT_EQ(samples.size(), 2);
    EXPECT_EQ(samples[0].image.size(), QSize(68, 90));
}

TEST(FrameSamplerTest, HandlerStopsAndCancelEnds)
{
    FrameSampler sampler(TestVideos::path(kSamplerVideo));
    int count = 0;
    EXPECT_TRUE(sampler.sampleEveryNthFrame(1, [&](const FrameSample&) { return ++count < 3; }));
    EXPECT_EQ(count, 3);

    sampler.cancel();
    EXPECT_FALSE(sampler.sampleKeyFrames(0.5, [](const FrameSample&) { return true; }));
    ASSERT_TRUE(sampler.error().has_value());
    EXPECT_EQ(sampler.error()->kind, MediaErrorKind::cancelled);
}

TEST(FrameSamplerTest, ABatchDecodesForwardPastFarKeyFramesInColour)
{
    FrameSampler sampler(TestVideos::path(kSamplerVideo));
    sampler.setImageFormat(QImage::Format_RGB32);
    QList<FrameSampleOutcome> outcomes;
    // Key frames at 0, 0.48, 0.96 s: 0.45 lies 0.45 s after its key frame, beyond the gap.
    EXPECT_TRUE(sampler.sampleFramesAt({0.1, 0.45, 1.0, 1.9}, 0.1,
                                       [&](const FrameSampleOutcome& outcome) {
                                           outcomes.append(outcome);
                                           return true;
                                       }));
    ASSERT_EQ(outcomes.size(), 4);
    QList<int> numbers;
    for (int i = 0; i < outcomes.size(); ++i) {
        EXPECT_EQ(outcomes[i].position, i);
        ASSERT_TRUE(outcomes[i].sample.has_value());
        EXPECT_EQ(outcomes[i].sample->image.format(), QImage::Format_RGB32);
        numbers.append(TestVideos::frameNumberInImage(outcomes[i].sample->image));
    }
    EXPECT_EQ(numbers, (QList<int>{0, 11, 24, 47}));

    sampler.cancel();
    EXPECT_FALSE(sampler.sampleFramesAt({0.1}, 1, [](const FrameSampleOutcome&) { return true; }));
    EXPECT_EQ(sampler.error()->kind, MediaErrorKind::cancelled);
}

TEST(FrameSamplerTest, BadArgumentsAndFiles)
{
    FrameSampler sampler(TestVideos::path(kSamplerVideo));
    EXPECT_FALSE(sampler.sampleEveryNthFrame(0, [](const FrameSample&) { return true; }));
    EXPECT_EQ(sampler.error()->kind, MediaErrorKind::invalidArgument);
    EXPECT_FALSE(sampler.sampleKeyFrames(0, [](const FrameSample&) { return true; }));
    EXPECT_EQ(sampler.error()->kind, MediaErrorKind::invalidArgument);

    FrameSampler missing(QStringLiteral("/quillmere/absent.mp4"));
    EXPECT_FALSE(missing.isOpen());
    EXPECT_EQ(missing.error()->kind, MediaErrorKind::fileNotFound);
    EXPECT_FALSE(missing.sampleKeyFrames(1.0, [](const FrameSample&) { return true; }));
}

} // namespace

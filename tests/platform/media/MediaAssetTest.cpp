#include "platform/media/MediaAsset.h"

#include "MediaTestFiles.h"
#include "platform/ExternalProgram.h"
#include "support/QtPrinting.h"
#include "support/TestEnvironment.h"
#include "support/TestVideos.h"

#include <QFile>
#include <QImage>
#include <QObject>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

struct AssetCase {
    const char* name;
    TestVideoSpec spec;
    int rotateTag; // 0: none
    QSize naturalSize;
    QSize storedSize;
};

class MediaAssetReadsTest : public ::testing::TestWithParam<AssetCase> {};

TEST_P(MediaAssetReadsTest, ReadsTheHeader)
{
    const AssetCase& row = GetParam();
    QString path = TestVideos::path(row.spec);
    if (row.rotateTag != 0)
        path = MediaTestFiles::rotatedCopy(path, row.rotateTag);
    const MediaAsset asset = MediaAsset::load(path);
    ASSERT_TRUE(asset.isValid()) << asset.error()->message.toStdString();
    EXPECT_EQ(asset.naturalSize(), row.naturalSize);
    EXPECT_EQ(asset.storedSize(), row.storedSize);
    // Which way a quarter turn goes is checked against the ffmpeg program's pictures (grabber).
    EXPECT_EQ(asset.rotationDegrees() % 180, row.rotateTag % 180);
    EXPECT_EQ(asset.rotationDegrees() != 0, row.rotateTag != 0);
    EXPECT_NEAR(asset.nominalFrameRate(), row.spec.fps, 0.01);
    EXPECT_NEAR(asset.durationSeconds(), row.spec.durationSeconds, 0.1);
    EXPECT_EQ(asset.hasAudio(), row.spec.withAudio);
    EXPECT_EQ(asset.videoCodec(), QStringLiteral("h264"));
    EXPECT_EQ(asset.audioCodec(), row.spec.withAudio ? QStringLiteral("aac") : QString());
}

INSTANTIATE_TEST_SUITE_P(
    MediaAssetVideos, MediaAssetReadsTest,
    ::testing::Values(
        AssetCase{"plain", {320, 240, 25.0, 2.0, false, 0, 12}, 0, {320, 240}, {320, 240}},
        AssetCase{"audio", {320, 240, 30.0, 1.5, true, 0, 12}, 0, {320, 240}, {320, 240}},
        AssetCase{"quarterTurn", {320, 240, 25.0, 1.0, false, 0, 12}, 90, {240, 320}, {320, 240}},
        AssetCase{"halfTurn", {320, 240, 25.0, 1.0, false, 0, 12}, 180, {320, 240}, {320, 240}},
        AssetCase{
            "threeQuarters", {320, 240, 25.0, 1.0, false, 0, 12}, 270, {240, 320}, {320, 240}},
        AssetCase{"ntscRate", {320, 240, 29.97, 1.0, false, 0, 12}, 0, {320, 240}, {320, 240}}),
    [](const auto& info) { return std::string(info.param.name); });

// 60 frames at 29.97 fps, whose picture ends at 2.002 s, with a sound that runs on to 2.03 s:
// the file is as long as its sound, the video as long as its picture, whether its track says
// how long it is (MP4) or not (Matroska: read from its last packets).
TEST(MediaAssetVideoEndTest, TheVideoEndsWhereItsPictureEnds)
{
    const QString picture = TestVideos::path({320, 240, 29.97, 1.97});
    const double pictureEnd = 60 * 1001 / 30000.0;
    const struct {
        const char* name;
        const char* soundCodec; // one that starts with the picture, in that container
    } files[] = {{"asset-sound-past-picture.mp4", "aac"},
                 {"asset-sound-past-picture.mkv", "pcm_s16le"}};
    for (const auto& file : files) {
        SCOPED_TRACE(file.name);
        const QString path = TestVideos::derived(
            QString::fromLatin1(file.name), picture,
            {"-f", "lavfi", "-i", "sine=frequency=440:sample_rate=44100:duration=2.03", "-map",
             "0:v", "-map", "1:a", "-c:v", "copy", "-c:a", file.soundCodec});
        ASSERT_FALSE(path.isEmpty());
        const MediaAsset asset = MediaAsset::load(path);
        ASSERT_TRUE(asset.isValid());
        EXPECT_NEAR(asset.videoEndSeconds(), pictureEnd, 0.0015);
        EXPECT_NEAR(asset.durationSeconds(), 2.03, 0.0015);
    }
    EXPECT_TRUE(std::isnan(MediaAsset::load(QStringLiteral("/nonexistent.mp4")).videoEndSeconds()));
}

// Files that are not usable videos, each made in a fresh folder.
class MediaAssetErrorTest : public ::testing::Test {
protected:
    QString folder = TestEnvironment::makeTempFolder(QStringLiteral("asset"));

    QString write(const QString& name, const QByteArray& bytes)
    {
        const QString path = folder + u'/' + name;
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    QString truncatedCopy(const QString& source, double keptFraction)
    {
        QFile file(source);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        return write(QStringLiteral("cut.mp4"), bytes.left(qsizetype(bytes.size() * keptFraction)));
    }

    static QString ffmpeg(const QStringList& arguments)
    {
        MediaTestFiles::ffmpeg(arguments);
        return arguments.last();
    }

    static MediaErrorKind kindOf(const QString& path)
    {
        const MediaAsset asset = MediaAsset::load(path);
        EXPECT_FALSE(asset.isValid()) << path.toStdString();
        return asset.isValid() ? MediaErrorKind::invalidArgument : asset.error()->kind;
    }
};

TEST_F(MediaAssetErrorTest, MissingFileAndFolder)
{
    EXPECT_EQ(kindOf(folder + QStringLiteral("/absent.mp4")), MediaErrorKind::fileNotFound);
    EXPECT_EQ(kindOf(folder), MediaErrorKind::notReadable);
    const MediaAsset asset = MediaAsset::load(folder + QStringLiteral("/absent.mp4"));
    EXPECT_TRUE(asset.error()->message.contains(QStringLiteral("absent.mp4")));
}

TEST_F(MediaAssetErrorTest, FilesThatAreNotVideos)
{
    EXPECT_EQ(kindOf(write(QStringLiteral("notes.mp4"), "just some words, not a movie\n")),
              MediaErrorKind::notAVideo);
    EXPECT_EQ(kindOf(write(QStringLiteral("notes.txt"), "just some words, not a movie\n")),
              MediaErrorKind::notAVideo);
    EXPECT_EQ(kindOf(write(QStringLiteral("empty.mp4"), QByteArray())), MediaErrorKind::notAVideo);

    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(Qt::red);
    const QString png = folder + QStringLiteral("/picture.png");
    ASSERT_TRUE(picture.save(png));
    EXPECT_EQ(kindOf(png), MediaErrorKind::notAVideo);

    const QString audioOnly =
        ffmpeg({QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                QStringLiteral("sine=duration=1"), QStringLiteral("-c:a"), QStringLiteral("aac"),
                folder + QStringLiteral("/voice.m4a")});
    EXPECT_EQ(kindOf(audioOnly), MediaErrorKind::notAVideo);
}

TEST_F(MediaAssetErrorTest, TruncatedFilesAreDamaged)
{
    const QString video = TestVideos::path({320, 240, 25.0, 2.0, true, 0, 12});
    // The index sits at the end of the file: a cut loses it.
    EXPECT_EQ(kindOf(truncatedCopy(video, 0.6)), MediaErrorKind::damaged);

    // The index sits at the start ("fast start"): the cut is found by the index pointing past
    // the end of the file.
    const QString fastStart =
        ffmpeg({QStringLiteral("-i"), video, QStringLiteral("-c"), QStringLiteral("copy"),
                QStringLiteral("-movflags"), QStringLiteral("+faststart"),
                folder + QStringLiteral("/fast.mp4")});
    ASSERT_TRUE(MediaAsset::load(fastStart).isValid());
    EXPECT_EQ(kindOf(truncatedCopy(fastStart, 0.6)), MediaErrorKind::damaged);
}

TEST(MediaAssetAsyncTest, LoadsOffTheMainThreadAndCompletesOnIt)
{
    const QString path = TestVideos::path({});
    QObject context;
    std::optional<MediaAsset> loaded;
    QThread* completionThread = nullptr;
    MediaAsset::loadAsync(path, &context, [&](const MediaAsset& asset) {
        loaded = asset;
        completionThread = QThread::currentThread();
    });
    EXPECT_FALSE(loaded.has_value()); // never synchronously
    ASSERT_TRUE(QTest::qWaitFor([&] { return loaded.has_value(); }, 10000));
    EXPECT_TRUE(loaded->isValid());
    EXPECT_EQ(completionThread, QThread::currentThread());
}

TEST(MediaAssetAsyncTest, NoCompletionAfterTheContextIsGone)
{
    bool called = false;
    {
        auto context = std::make_unique<QObject>();
        MediaAsset::loadAsync(TestVideos::path({}), context.get(),
                              [&](const MediaAsset&) { called = true; });
    }
    QTest::qWait(500);
    EXPECT_FALSE(called);
}

} // namespace

#include "state/VideoPropertyLoaders.h"

#include "state/MediaAppStatePlayer.h"
#include "support/FakeAppStatePlayer.h"
#include "support/QtPrinting.h"
#include "support/TestEnvironment.h"
#include "support/TestVideos.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Runs a loader and waits on the main loop for its one result.
template <class Value, class Start> Value resultOf(Start start)
{
    std::optional<Value> result;
    int calls = 0;
    QObject context;
    start(&context, [&](Value value) {
        result = std::move(value);
        ++calls;
    });
    EXPECT_FALSE(result) << "the completion ran inside the call";
    QElapsedTimer clock;
    clock.start();
    while (!result && clock.elapsed() < 15000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QCoreApplication::processEvents();
    EXPECT_EQ(calls, 1);
    if (!result) {
        ADD_FAILURE() << "no result";
        return Value{};
    }
    return *result;
}

std::optional<VideoAssetTrack> trackOf(const QString& path)
{
    return resultOf<std::optional<VideoAssetTrack>>([&](QObject* context, auto done) {
        loadVideoTracks(QUrl::fromLocalFile(path), context, done);
    });
}

double frameRateOf(const QString& path, double fallback)
{
    return resultOf<double>([&](QObject* context, auto done) {
        loadNominalFrameRate(VideoAssetTrack{path}, fallback, context, done);
    });
}

QSizeF naturalSizeOf(const QString& path)
{
    return resultOf<QSizeF>([&](QObject* context, auto done) {
        loadNaturalSize(VideoAssetTrack{path}, context, done);
    });
}

double aspectRatioOf(const std::shared_ptr<AppStatePlayer>& player)
{
    return resultOf<double>(
        [&](QObject* context, auto done) { loadVideoPresentationSize(player, context, done); });
}

// Files the shared test videos do not cover, made with the ffmpeg program.
class MadeFiles {
public:
    MadeFiles() : m_folder(TestEnvironment::makeTempFolder(QStringLiteral("loaders"))) {}

    QString video(const QString& name, const QString& rate)
    {
        return make(name, {"-f", "lavfi", "-i", "testsrc=size=160x120:rate=" + rate, "-t", "3",
                           "-pix_fmt", "yuv420p", "-c:v", "libx264"});
    }
    QString audioOnly()
    {
        return make("audio.m4a",
                    {"-f", "lavfi", "-i", "sine=frequency=440:duration=1", "-c:a", "aac"});
    }
    QString file(const QString& name, const QByteArray& bytes)
    {
        const QString path = QDir(m_folder).filePath(name);
        QFile out(path);
        out.open(QIODevice::WriteOnly);
        out.write(bytes);
        return path;
    }

private:
    QString make(const QString& name, QStringList args)
    {
        const QString path = QDir(m_folder).filePath(name);
        args.prepend("-y");
        args.prepend("error");
        args.prepend("-loglevel");
        args.append(path);
        EXPECT_TRUE(TestVideos::runFfmpeg(args)) << name.toStdString();
        return path;
    }

    QString m_folder;
};

class PlayerWithFile : public FakeAppStatePlayer {
public:
    QUrl currentItemUrl() const override { return hasItem ? file : QUrl(); }
    QUrl file;
};

} // namespace

TEST(VideoPropertyLoaders, TracksOfFilesOfEveryKind)
{
    MadeFiles files;
    const QString video = TestVideos::path();
    ASSERT_FALSE(video.isEmpty());
    const QString truncated = files.file("truncated.mp4", [&] {
        QFile whole(video);
        whole.open(QIODevice::ReadOnly);
        return whole.read(600);
    }());
    EXPECT_EQ(trackOf(video), VideoAssetTrack{video});
    for (const QString& path : {files.audioOnly(), truncated, files.file("text.mp4", "hola"),
                                QStringLiteral("/nowhere/missing.mp4"), QString()})
        EXPECT_FALSE(trackOf(path)) << path.toStdString();
}

TEST(VideoPropertyLoaders, FrameRatesAreSinglePrecisionWithTheCallersFallback)
{
    MadeFiles files;
    struct Case {
        QString path;
        double expected;
    };
    const QList<Case> cases = {
        {TestVideos::path(), 25.0},
        // The rate as single precision, widened: not 29.97002997.
        {files.video("ntsc.mp4", "30000/1001"), 29.970029830932617},
        {files.video("one.mp4", "1"), 30.0}, // a rate of 1 is no rate
        {files.audioOnly(), 30.0},
        {files.file("missing.mp4", ""), 30.0},
    };
    for (const Case& row : cases)
        EXPECT_EQ(frameRateOf(row.path, 30.0), row.expected) << row.path.toStdString();
    EXPECT_EQ(float(29.970029830932617), float(30000.0 / 1001.0));
}

TEST(VideoPropertyLoaders, DisplaySizesApplyTheRotation)
{
    TestVideoSpec rotated;
    rotated.rotationDegrees = 90;
    const QString turned = TestVideos::path(rotated);
    const QString upright = TestVideos::path();
    ASSERT_FALSE(turned.isEmpty());
    EXPECT_EQ(naturalSizeOf(upright), QSizeF(320, 240));
    EXPECT_EQ(naturalSizeOf(turned), QSizeF(240, 320));
    EXPECT_EQ(naturalSizeOf(QStringLiteral("/nowhere/missing.mp4")), QSizeF(0, 0));

    const QTransform transform = resultOf<QTransform>([&](QObject* context, auto done) {
        loadPreferredTransform(VideoAssetTrack{turned}, context, done);
    });
    EXPECT_EQ(std::abs(transform.m12()), 1.0);
    EXPECT_EQ(std::abs(transform.m21()), 1.0);
    EXPECT_EQ(transform.m11(), 0.0);
    const QTransform missing = resultOf<QTransform>([&](QObject* context, auto done) {
        loadPreferredTransform(VideoAssetTrack{"/nowhere/missing.mp4"}, context, done);
    });
    EXPECT_TRUE(missing.isIdentity());
}

TEST(VideoPropertyLoaders, DisplaySizeTable)
{
    const QSizeF full(1920, 1080);
    struct Case {
        QTransform transform;
        QSizeF natural;
        QSizeF expected;
    };
    const QList<Case> cases = {
        {QTransform(), full, full},
        {videoRotationTransform(90, full), full, QSizeF(1080, 1920)},
        {videoRotationTransform(180, full), full, full},
        {videoRotationTransform(270, full), full, QSizeF(1080, 1920)},
        {videoRotationTransform(-90, full), full, QSizeF(1080, 1920)},
        {QTransform(-1, 0, 0, 1, 1920, 0), full, full}, // mirrored: never negative
        {QTransform(0, 0, 0, 0, 0, 0), full, full},     // degenerate: the natural size
        {QTransform(), QSizeF(0, 0), QSizeF(0, 0)},
    };
    for (const Case& row : cases)
        EXPECT_EQ(videoDisplaySize(row.natural, row.transform), row.expected);
    // The display matrix maps the stored picture onto the shown one.
    EXPECT_EQ(videoRotationTransform(90, full).mapRect(QRectF(QPointF(0, 0), full)),
              QRectF(0, 0, 1080, 1920));
    EXPECT_EQ(videoRotationTransform(270, full).mapRect(QRectF(QPointF(0, 0), full)),
              QRectF(0, 0, 1080, 1920));
}

TEST(VideoPropertyLoaders, PlayerAspectRatios)
{
    MadeFiles files;
    TestVideoSpec rotated;
    rotated.rotationDegrees = 90;
    const QString turned = TestVideos::path(rotated);
    const double wide = 16.0 / 9.0;
    EXPECT_EQ(aspectRatioOf(nullptr), wide);
    struct Case {
        bool hasItem;
        QSize shown;
        QString file;
        double expected;
    };
    const QList<Case> cases = {
        {false, {1280, 720}, turned, wide},
        {true, {1280, 720}, turned, 1.7777777777777777},
        {true, {1, 1000}, turned, 0.01},
        // Not shown yet: the file's track decides.
        {true, {0, 0}, turned, 0.75},
        {true, {0, 0}, files.audioOnly(), wide},
        {true, {0, 0}, QStringLiteral("/nowhere/missing.mp4"), wide},
    };
    for (const Case& row : cases) {
        auto player = std::make_shared<PlayerWithFile>();
        player->hasItem = row.hasItem;
        player->size = row.shown;
        player->file = QUrl::fromLocalFile(row.file);
        EXPECT_EQ(aspectRatioOf(player), row.expected)
            << row.shown.width() << "x" << row.shown.height();
    }
}

TEST(VideoPropertyLoaders, TheStorePlayerNamesItsFile)
{
    const QString video = TestVideos::path();
    ASSERT_FALSE(video.isEmpty());
    auto player = std::make_shared<MediaAppStatePlayer>(QUrl::fromLocalFile(video));
    EXPECT_EQ(player->currentItemUrl(), QUrl::fromLocalFile(video));
    EXPECT_DOUBLE_EQ(aspectRatioOf(player), 320.0 / 240.0);
    player->replaceCurrentItemWithNone();
    EXPECT_TRUE(player->currentItemUrl().isEmpty());
}

TEST(VideoPropertyLoaders, NoCompletionAfterTheContextIsGone)
{
    bool called = false;
    {
        QObject context;
        loadNominalFrameRate(VideoAssetTrack{TestVideos::path()}, 25.0, &context,
                             [&](double) { called = true; });
        loadVideoPresentationSize(nullptr, &context, [&](double) { called = true; });
    }
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 500)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_FALSE(called);
}

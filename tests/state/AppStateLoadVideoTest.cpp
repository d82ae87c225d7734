#include "AppStateFixture.h"

#include "state/AssetMediaMetadataLoader.h"
#include "state/MediaMetadataLoader.h"
#include "support/TestVideos.h"

#include <QElapsedTimer>

#include <QTimer>

namespace {

class FakeMetadataLoader : public MediaMetadataLoader {
public:
    void load(const QUrl&, std::function<void(MediaMetadataResult)> completion) override
    {
        const MediaMetadataResult answer = result;
        QTimer::singleShot(0, [completion, answer] { completion(answer); });
    }
    MediaMetadataResult result;
};

} // namespace

TEST_F(AppStateTest, LoadVideoFallsBackOnMissingMetadataAndRefusesFilesWithoutVideo)
{
    struct Row {
        MediaMetadataResult result;
        bool loads;
        double fps;
        qint64 durationMs;
    };
    const Row rows[] = {
        {{MediaMetadata{12.3456, true, 29.97f}, {}}, true, double(29.97f), 12345},
        {{MediaMetadata{std::nullopt, true, 0.0f}, {}}, true, 30.0, 0},
        // Audio only, or a file the loader can't read: no media, no analysis of it.
        {{MediaMetadata{20.0, false, 0.0f}, {}}, false, 0, 0},
        {{std::nullopt, QStringLiteral("no se puede leer")}, false, 0, 0},
    };
    for (const Row& row : rows) {
        FakeMetadataLoader loader;
        loader.result = row.result;
        AppStateServices services;
        services.storage = storage.get();
        services.userDefaults = defaults.get();
        services.metadataLoader = &loader;
        services.timings = {0, 0, 0};
        AppState s(services);
        s.setMarks({makeMark(QUuid::createUuid(), QUuid::createUuid(), 0, 1000)});
        bool completed = false;
        std::optional<Media> received;
        s.loadVideo(QUrl::fromLocalFile("/videos/Clip.mp4"), [&](std::optional<Media> media) {
            completed = true;
            received = media;
        });
        EXPECT_TRUE(s.marks().isEmpty());
        EXPECT_TRUE(s.categories().isEmpty());
        EXPECT_FALSE(s.currentMedia());
        drainEvents();
        ASSERT_TRUE(completed);
        ASSERT_EQ(received.has_value(), row.loads);
        if (!row.loads) {
            EXPECT_FALSE(s.currentMedia());
            EXPECT_FALSE(s.player());
            continue;
        }
        EXPECT_EQ(received->fps, row.fps);
        EXPECT_EQ(received->durationMs, row.durationMs);
        EXPECT_EQ(received->videoFilename, QStringLiteral("Clip.mp4"));
        EXPECT_EQ(s.currentMedia()->id, received->id);
    }
}

TEST_F(AppStateTest, LoadVideoReadsARealFile)
{
    TestVideoSpec spec;
    spec.fps = 25.0;
    spec.durationSeconds = 2.0;
    const QString path = TestVideos::path(spec);
    ASSERT_FALSE(path.isEmpty());
    QObject context;
    AssetMediaMetadataLoader loader(&context);
    AppStateServices services;
    services.storage = storage.get();
    services.userDefaults = defaults.get();
    services.metadataLoader = &loader;
    AppState s(services);
    std::optional<Media> received;
    s.loadVideo(QUrl::fromLocalFile(path), [&](std::optional<Media> media) { received = media; });
    QElapsedTimer clock;
    clock.start();
    while (!received && clock.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    ASSERT_TRUE(received);
    EXPECT_EQ(received->fps, 25.0);
    EXPECT_NEAR(double(received->durationMs), 2000.0, 100.0);
}

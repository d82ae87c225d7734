#include "storage/IPadLoggerPayload.h"
#include "storage/PersistenceManager.h"

#include "model/MediaHash.h"
#include "support/TestEnvironment.h"
#include "support/TestVideos.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QObject>

#include <unistd.h>

namespace {

QByteArray payload(const QString& marks, const QString& extra = {},
                   const QString& version = QStringLiteral("1.0"))
{
    return QStringLiteral(R"({"version":"%1",%2"marks":[%3]})").arg(version, extra, marks).toUtf8();
}

QString mark(const QString& extra = {}, const QString& note = QStringLiteral(R"("note":"n",)"))
{
    return QStringLiteral(R"({"id":"m1",%1"tInMs":1000,"tOutMs":2000.0,"author":"Ana",
        "createdAt":1.5%2})")
        .arg(note, extra);
}

const QString kCategories = QStringLiteral(
    R"("categories":[{"id":"cat-1","name":"Ataque","colorHex":"#FF0000"},
                     {"id":"cat-1","name":"Ataque 2","colorHex":"nope"}],
       "descriptors":[{"id":"a","name":"Rápido","colorHex":"#00FF00"}],)");

TEST(IPadLoggerPayload, RecognitionIsStrict)
{
    const struct {
        const char* name;
        QByteArray data;
        bool recognized;
    } rows[] = {
        {"one mark", payload(mark()), true},
        {"with categories", payload(mark(R"(,"categoryId":"cat-1","descriptorIds":["a"])"), kCategories), true},
        {"nulls for optionals", payload(mark(R"(,"categoryId":null)"), R"("videoFilename":null,"categories":null,)"), true},
        {"version 1.0.0", payload(mark(), {}, "1.0.0"), false},
        {"version 1", payload(mark(), {}, "1"), false},
        {"empty marks", payload(""), false},
        {"no version", R"({"marks":[)" + mark().toUtf8() + "]}", false},
        {"a mark without note", payload(mark({}, {})), false},
        {"a fractional time", payload(mark().replace("2000.0", "2000.5")), false},
        {"a number as note", payload(mark({}, R"("note":3,)")), false},
        {"a category missing its colour",
         payload(mark(), R"("categories":[{"id":"c","name":"x"}],)"), false},
        {"a number as video name", payload(mark(), R"("videoFilename":7,)"), false},
        {"not JSON", "{", false},
        {"an array", "[]", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(PersistenceManager::isIPadLoggerPayloadData(row.data), row.recognized);
        EXPECT_EQ(IPadLoggerPayload::recognize(row.data).has_value(), row.recognized);
    }
}

TEST(IPadLoggerPayload, TheConversionGivesFreshIdsAndListsTheFallbackWhenUsed)
{
    const IPadLoggerPayload source = *IPadLoggerPayload::recognize(payload(
        mark(R"(,"categoryId":"cat-1","descriptorIds":["a","x","a"])") + "," +
            mark(R"(,"categoryId":"unknown")") + "," + mark(),
        kCategories));
    const AnalysisSnapshot snapshot = PersistenceManager::iPadLoggerAnalysis(
        source, QStringLiteral("/videos/clip.mov"), 25, 2000, 2048);

    EXPECT_EQ(snapshot.id, snapshot.media.id);
    EXPECT_EQ(snapshot.media.videoFilename, QStringLiteral("clip.mov"));
    EXPECT_EQ(snapshot.media.videoPath, QUrl::fromLocalFile(QStringLiteral("/videos/clip.mov")));
    EXPECT_EQ(snapshot.videoURL, snapshot.media.videoPath);
    EXPECT_EQ(snapshot.media.hash, mediaHashText(QStringLiteral("clip.mov"), 2048));
    ASSERT_EQ(snapshot.categories.size(), 3);
    EXPECT_EQ(snapshot.categories[0].name, QStringLiteral("Ataque"));
    EXPECT_EQ(snapshot.categories[1].colorHex, QStringLiteral("nope"));
    EXPECT_EQ(snapshot.categories[2].name, QStringLiteral("iPad Logger"));
    EXPECT_EQ(snapshot.categories[2].colorHex, QStringLiteral("#007AFF"));
    ASSERT_EQ(snapshot.marks.size(), 3);
    // The later of two categories with one id is the one marks name.
    EXPECT_EQ(snapshot.marks[0].categoryId, snapshot.categories[1].id);
    EXPECT_EQ(snapshot.marks[1].categoryId, snapshot.categories[2].id);
    EXPECT_EQ(snapshot.marks[2].categoryId, snapshot.categories[2].id);
    EXPECT_EQ(snapshot.marks[0].descriptorIds,
              (QList<QUuid>{snapshot.descriptors[0].id, snapshot.descriptors[0].id}));
    for (const Mark& converted : snapshot.marks) {
        EXPECT_EQ(converted.mediaId, snapshot.id);
        EXPECT_EQ(converted.tInMs, 1000);
        EXPECT_EQ(converted.tOutMs, 2000);
        EXPECT_EQ(converted.author, QStringLiteral("Ana"));
        EXPECT_EQ(converted.createdAt, Date::fromUnixSeconds(1.5));
    }

    // Without categories the fallback is the only one; reversed and negative times pass.
    const IPadLoggerPayload bare = *IPadLoggerPayload::recognize(payload(
        QStringLiteral(R"({"id":"","note":"","tInMs":-5,"tOutMs":-9,"author":"",
            "createdAt":1e300,"categoryId":"cat-1"})")));
    const AnalysisSnapshot alone =
        PersistenceManager::iPadLoggerAnalysis(bare, QStringLiteral("/v/a.mp4"), 30, 0, 0);
    ASSERT_EQ(alone.categories.size(), 1);
    EXPECT_EQ(alone.marks[0].categoryId, alone.categories[0].id);
    EXPECT_EQ(alone.marks[0].tInMs, -5);
    EXPECT_TRUE(alone.descriptors.isEmpty());
    // A date far beyond any calendar still converts and shows.
    EXPECT_FALSE(alone.marks[0].createdAt.toDateTime().toString().isNull());
}

TEST(IPadLoggerPayload, TheHashIsFnv1aOfNameAndSize)
{
    // FNV-1a of "" is its offset basis; of "a" a published value.
    EXPECT_EQ(fnv1a64(""), qint64(14695981039346656037ULL));
    EXPECT_EQ(fnv1a64("a"), qint64(0xaf63dc4c8601ec8cULL));
    EXPECT_EQ(mediaHashText(QStringLiteral("clip.mov"), 2048),
              QString::number(fnv1a64("clip.mov_2048")));
}

class IPadLoggerConversion : public ::testing::Test {
protected:
    std::optional<AnalysisSnapshot> convert(const std::optional<QString>& chosen,
                                            std::optional<QString> resolved = std::nullopt)
    {
        QObject context;
        bool done = false;
        std::optional<AnalysisSnapshot> result;
        PersistenceManager::convertIPadLoggerPayload(
            source, chosen,
            [&](const std::optional<QString>& name) {
                ++resolverCalls;
                askedName = name;
                return resolved;
            },
            &context, [&](std::optional<AnalysisSnapshot> snapshot) {
                result = std::move(snapshot);
                done = true;
            });
        QElapsedTimer clock;
        clock.start();
        while (!done && clock.elapsed() < 30000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        EXPECT_TRUE(done);
        return result;
    }

    IPadLoggerPayload source = *IPadLoggerPayload::recognize(
        payload(mark(R"(,"categoryId":"nobody")"), kCategories +
                                                       QStringLiteral(R"("videoFilename":"iPad.mov",)")));
    int resolverCalls = 0;
    std::optional<QString> askedName;
};

TEST_F(IPadLoggerConversion, AVideoIsProbedForItsRateAndDuration)
{
    const QString video = TestVideos::path(TestVideoSpec{});
    ASSERT_FALSE(video.isEmpty());
    const std::optional<AnalysisSnapshot> snapshot = convert(video);
    ASSERT_TRUE(snapshot);
    EXPECT_EQ(resolverCalls, 0);
    EXPECT_EQ(snapshot->media.fps, 25);
    EXPECT_NEAR(double(snapshot->media.durationMs), 2000, 40);
    EXPECT_EQ(snapshot->media.hash,
              mediaHashText(QFileInfo(video).fileName(), QFileInfo(video).size()));
    QStringList names;
    for (const Category& category : snapshot->categories)
        names.append(category.name);
    EXPECT_TRUE(names.contains(QStringLiteral("iPad Logger")));
    EXPECT_EQ(snapshot->categories.size(), 3);
}

TEST_F(IPadLoggerConversion, FilesThatAreNoVideoGiveTheDefaults)
{
    const QString folder = TestEnvironment::makeTempFolder(QStringLiteral("ipad"));
    QFile text(folder + "/texto.mp4");
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("no es un vídeo");
    text.close();
    const QString audio = TestVideos::derived(QStringLiteral("ipad-audio-only.m4a"),
                                              TestVideos::path(TestVideoSpec{.withAudio = true}),
                                              {"-vn", "-c:a", "copy"});
    const QString link = folder + "/zero.mp4";
    ASSERT_EQ(::symlink("/dev/zero", QFile::encodeName(link).constData()), 0);
    // The media layer opens no file without a picture: audio alone gives the defaults too.
    for (const QString& path : {text.fileName(), audio, link, folder, folder + "/missing.mp4"}) {
        SCOPED_TRACE(path.toStdString());
        const std::optional<AnalysisSnapshot> snapshot = convert(path);
        ASSERT_TRUE(snapshot);
        EXPECT_EQ(snapshot->media.fps, 30.0);
        EXPECT_EQ(snapshot->media.durationMs, 0);
    }
}

TEST_F(IPadLoggerConversion, WithoutAChosenVideoTheResolverIsAskedOnce)
{
    EXPECT_FALSE(convert(std::nullopt, std::nullopt));
    EXPECT_EQ(resolverCalls, 1);
    EXPECT_EQ(askedName, QStringLiteral("iPad.mov"));
}

} // namespace

#include "platform/VideoBookmark.h"

#include "support/QtPrinting.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

class VideoBookmarkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_folder = TestEnvironment::makeTempFolder(QStringLiteral("bookmark"));
    }

    QString makeFile(const QString& name, const QByteArray& bytes = "video")
    {
        const QString path = m_folder + "/" + name;
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    QString m_folder;
};

TEST_F(VideoBookmarkTest, ResolvesToTheSameFileWhileItStays)
{
    const QString path = makeFile("Partido 3.mp4");
    const auto bookmark = VideoBookmark::create(m_folder + "/./Partido 3.mp4");
    ASSERT_TRUE(bookmark);
    const auto resolution = VideoBookmark::resolve(*bookmark);
    ASSERT_TRUE(resolution);
    EXPECT_EQ(resolution->path, path);
    EXPECT_FALSE(resolution->isStale);
}

TEST_F(VideoBookmarkTest, MovedOrReplacedFilesMakeItStale)
{
    const QString path = makeFile("a.mp4");
    const auto bookmark = VideoBookmark::create(path);
    ASSERT_TRUE(bookmark);
    ASSERT_TRUE(QFile::rename(path, m_folder + "/b.mp4"));
    auto resolution = VideoBookmark::resolve(*bookmark);
    ASSERT_TRUE(resolution);
    EXPECT_EQ(resolution->path, path);
    EXPECT_TRUE(resolution->isStale);
    // Another file under the old name is not the file the bookmark was made of.
    makeFile("a.mp4", "other");
    resolution = VideoBookmark::resolve(*bookmark);
    ASSERT_TRUE(resolution);
    EXPECT_TRUE(resolution->isStale);
}

TEST_F(VideoBookmarkTest, MissingFilesAndForeignBytesGiveNothing)
{
    EXPECT_FALSE(VideoBookmark::create(m_folder + "/missing.mp4"));
    EXPECT_FALSE(VideoBookmark::create(m_folder));
    for (const QByteArray& bytes : {QByteArray(), QByteArray("bplist00"), QByteArray("{}"),
                                    QByteArray(R"({"quillmereVideoBookmark":1,"path":"rel.mp4",
                                                  "device":1,"inode":2})")})
        EXPECT_FALSE(VideoBookmark::resolve(bytes)) << bytes.constData();
}

// Damaged or foreign records never throw: they do not resolve, and the analysis falls back to
// its stored video locations.
TEST_F(VideoBookmarkTest, DamagedRecordsDoNotResolve)
{
    const QString path = makeFile("Partido.mp4");
    const auto bookmark = VideoBookmark::create(path);
    ASSERT_TRUE(bookmark);
    const nlohmann::json valid = nlohmann::json::parse(bookmark->toStdString());
    ASSERT_TRUE(VideoBookmark::resolve(*bookmark));

    const char* const wrongValues[] = {
        "null", "\"1\"", "[1]", "{\"v\":1}",           "1e300", "-1e300", "1.0", "1.5", "true",
        "2",    "0",     "-1",  "18446744073709551615"};
    for (const char* key : {"quillmereVideoBookmark", "path", "device", "inode"}) {
        for (const char* wrong : wrongValues) {
            nlohmann::json damaged = valid;
            damaged[key] = nlohmann::json::parse(wrong);
            const QByteArray bytes = QByteArray::fromStdString(damaged.dump());
            std::optional<VideoBookmark::Resolution> resolution;
            EXPECT_NO_THROW(resolution = VideoBookmark::resolve(bytes)) << bytes.constData();
            if (QLatin1String(key) != QLatin1String("device") &&
                QLatin1String(key) != QLatin1String("inode")) {
                EXPECT_FALSE(resolution) << bytes.constData();
            } else if (resolution) {
                EXPECT_TRUE(resolution->isStale) << bytes.constData();
            }
        }
    }
    for (const QByteArray& bytes :
         {QByteArray("[]"), QByteArray("\"quillmereVideoBookmark\""), QByteArray("null"),
          QByteArray("{\"quillmereVideoBookmark\":1"), QByteArray("\xff\xfe{}")})
        EXPECT_NO_THROW(EXPECT_FALSE(VideoBookmark::resolve(bytes))) << bytes.constData();
}

} // namespace

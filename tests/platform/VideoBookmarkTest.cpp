#include "platform/VideoBookmark.h"

#include "support/QtPrinting.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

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

} // namespace

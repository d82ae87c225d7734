#include "support/FilePermissions.h"
#include "support/TestEnvironment.h"
#include "ui/VideoFolderLookup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

void touch(const QString& path)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("x");
}

// A season folder as coaches keep them, with the traps a walk must get past: a hidden folder,
// a name twice, a link back up the tree, a link out of it, an unreadable folder.
class VideoFolderLookupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = TestEnvironment::makeTempFolder(QStringLiteral("video-lookup"));
        outside = TestEnvironment::makeTempFolder(QStringLiteral("video-outside"));
        touch(root + "/Partido 1.mp4");
        touch(root + "/Jornada 1/Partido 1.mp4");
        touch(root + "/Jornada 1/Partido 2.mp4");
        touch(root + "/Jornada 2/Partido 2.mp4");
        touch(root + "/Jornada 2/Partido 3.MP4");
        touch(root + "/.papelera/Partido 4.mp4");
        touch(root + "/Jornada 3/.Partido 5.mp4");
        touch(outside + "/Secreto.mp4");
        touch(outside + "/Partido 6.mp4");
        ASSERT_EQ(symlink((root + "/Jornada 1").toUtf8().constData(),
                          (root + "/Jornada 1/bucle").toUtf8().constData()),
                  0);
        ASSERT_EQ(symlink(outside.toUtf8().constData(), (root + "/fuera").toUtf8().constData()), 0);
        ASSERT_EQ(symlink((outside + "/Partido 6.mp4").toUtf8().constData(),
                          (root + "/Partido 6.mp4").toUtf8().constData()),
                  0);
        // Videos kept elsewhere and linked in, and links that lead to no video file.
        ASSERT_EQ(symlink((outside + "/Secreto.mp4").toUtf8().constData(),
                          (root + "/Jornada 3/Enlazado.mp4").toUtf8().constData()),
                  0);
        ASSERT_EQ(symlink((outside + "/Borrado.mp4").toUtf8().constData(),
                          (root + "/Colgante.mp4").toUtf8().constData()),
                  0);
        ASSERT_EQ(symlink(outside.toUtf8().constData(),
                          (root + "/Jornada 2/Carpeta.mp4").toUtf8().constData()),
                  0);
        touch(root + "/Cerrada/Partido 7.mp4");
        chmod((root + "/Cerrada").toUtf8().constData(), 0);
    }

    void TearDown() override { chmod((root + "/Cerrada").toUtf8().constData(), 0755); }

    QMap<QString, QString> lookUp(const QString& name)
    {
        return indexVideoFiles({{QStringLiteral("K"), name}}, root);
    }

    QString root;
    QString outside;
};

TEST_F(VideoFolderLookupTest, FindsEachNameByTheRules)
{
    struct Case {
        const char* name;
        const char* expected; // relative to the root; null: not found
    };
    const Case cases[] = {
        {"Partido 1.mp4", "/Partido 1.mp4"},            // directly in the folder wins
        {"Partido 3.MP4 ", "/Jornada 2/Partido 3.MP4"},  // trimmed
        {"Partido 3.mp4", nullptr},                     // letter case counts
        {"Partido 3.MP4", "/Jornada 2/Partido 3.MP4"},
        {"Partido 4.mp4", nullptr},                     // inside a hidden folder
        {".Partido 5.mp4", nullptr},                    // a hidden file below the folder
        {"Secreto.mp4", nullptr},                       // only behind a link out of the tree
        {"Partido 6.mp4", "/Partido 6.mp4"},            // a link to a file: found by its name
        {"Enlazado.mp4", "/Jornada 3/Enlazado.mp4"},    // also below the folder
        {"Colgante.mp4", nullptr},                      // a link to nothing
        {"Carpeta.mp4", nullptr},                       // a link to a folder
        {"   ", nullptr},
        {"", nullptr},
    };
    for (const Case& c : cases) {
        const QMap<QString, QString> found = lookUp(QString::fromUtf8(c.name));
        if (c.expected)
            EXPECT_EQ(found.value("K"), root + QString::fromUtf8(c.expected)) << c.name;
        else
            EXPECT_FALSE(found.contains("K")) << c.name << " → " << found.value("K").toStdString();
    }
}

// Names come from production files other people write: none may point out of the folder.
TEST_F(VideoFolderLookupTest, NamesThatAreNotPlainFileNamesFindNothing)
{
    touch(QFileInfo(root).path() + "/vecino.mp4");
    for (const QString& name :
         {QStringLiteral("../vecino.mp4"), QStringLiteral("Jornada 1/Partido 2.mp4"),
          outside + "/Secreto.mp4", QStringLiteral(".."), QStringLiteral("."),
          QStringLiteral("fuera/Secreto.mp4")})
        EXPECT_TRUE(lookUp(name).isEmpty()) << name.toStdString();
    // A folder named like the video is not a video.
    EXPECT_TRUE(lookUp(QStringLiteral("Jornada 1")).isEmpty());
}

// The file system's listing order decides between two folders; either way one answer, from one
// walk, for every key that names the file.
TEST_F(VideoFolderLookupTest, ANameInTwoSubfoldersTakesOneOfThem)
{
    const QMap<QString, QString> found =
        indexVideoFiles({{"A", "Partido 2.mp4"}, {"B", " Partido 2.mp4"}}, root);
    EXPECT_TRUE(found.value("A") == root + "/Jornada 1/Partido 2.mp4" ||
                found.value("A") == root + "/Jornada 2/Partido 2.mp4")
        << found.value("A").toStdString();
    EXPECT_EQ(found.value("A"), found.value("B"));
}

TEST_F(VideoFolderLookupTest, AnUnreadableFolderIsPassedOver)
{
    QM_ENFORCE_FILE_PERMISSIONS();
    const QMap<QString, QString> found =
        indexVideoFiles({{"A", "Partido 7.mp4"}, {"B", "Partido 3.MP4"}}, root);
    EXPECT_FALSE(found.contains("A"));
    EXPECT_EQ(found.value("B"), root + "/Jornada 2/Partido 3.MP4");
}

TEST_F(VideoFolderLookupTest, BothKeysOfOneVideoGetTheSamePath)
{
    const QMap<QString, QString> found = indexVideoFiles(
        {{"ABC", "Partido 2.mp4"}, {"abc", "Partido 2.mp4"}, {"X", "Nada.mp4"}}, root);
    EXPECT_EQ(found.size(), 2);
    EXPECT_EQ(found.value("ABC"), found.value("abc"));
}

TEST_F(VideoFolderLookupTest, AnEmptyRequestOrAMissingFolderGivesNothing)
{
    EXPECT_TRUE(indexVideoFiles({}, root).isEmpty());
    EXPECT_TRUE(indexVideoFiles({{"K", "Partido 1.mp4"}}, root + "/no-existe").isEmpty());
    const std::atomic_bool cancelled(true);
    EXPECT_TRUE(indexVideoFiles({{"K", "Partido 2.mp4"}}, root, &cancelled).isEmpty());
}

} // namespace

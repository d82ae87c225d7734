#include "platform/UserDefaults.h"
#include "support/FilePermissions.h"
#include "support/NamedPipe.h"
#include "support/QtPrinting.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

TEST(UserDefaults, TypedValuesSurviveAReopen)
{
    const QString path = TestEnvironment::makeTempFolder() + "/defaults.ini";
    {
        UserDefaults defaults(path);
        defaults.setBool("quillmere.marking.buttonPanelViewerOverlay", true);
        defaults.setInteger("quillmere.count", 42);
        defaults.setDouble("quillmere.split.width", 0.1 + 0.2);
        defaults.setString("quillmere.marking.preferredButtonLayoutName", "Ataque, zona");
        defaults.setStringList("quillmere.playLibrary.catalog.seasons", {"2025-26"});
        defaults.setStringList("quillmere.playLibrary.catalog.teams", {});
        defaults.setData("quillmere.frame.v1", QByteArray("\x00\x01{}", 4));
        defaults.sync();
    }
    UserDefaults defaults(path);
    EXPECT_TRUE(defaults.boolValue("quillmere.marking.buttonPanelViewerOverlay"));
    EXPECT_EQ(defaults.integer("quillmere.count"), 42);
    EXPECT_EQ(defaults.doubleValue("quillmere.split.width"), 0.1 + 0.2);
    EXPECT_EQ(defaults.string("quillmere.marking.preferredButtonLayoutName"), "Ataque, zona");
    EXPECT_EQ(defaults.stringList("quillmere.playLibrary.catalog.seasons"), QStringList{"2025-26"});
    EXPECT_EQ(defaults.stringList("quillmere.playLibrary.catalog.teams"), QStringList{});
    EXPECT_EQ(defaults.data("quillmere.frame.v1"), QByteArray("\x00\x01{}", 4));
}

TEST(UserDefaults, MissingAndMismatchedValues)
{
    UserDefaults defaults(TestEnvironment::makeTempFolder() + "/defaults.ini");
    EXPECT_FALSE(defaults.contains("quillmere.none"));
    EXPECT_FALSE(defaults.boolValue("quillmere.none"));
    EXPECT_EQ(defaults.integer("quillmere.none"), 0);
    EXPECT_FALSE(defaults.string("quillmere.none").has_value());
    EXPECT_FALSE(defaults.stringList("quillmere.none").has_value());
    defaults.setString("quillmere.text", "plain");
    EXPECT_FALSE(defaults.stringList("quillmere.text").has_value());
    EXPECT_FALSE(defaults.data("quillmere.text").has_value());
    defaults.remove("quillmere.text");
    EXPECT_FALSE(defaults.contains("quillmere.text"));
}

namespace {

struct Heard {
    QList<UserDefaults::Problem> problems;
    void listenTo(UserDefaults& defaults)
    {
        defaults.setProblemHandler(
            [this](const UserDefaults::Problem& problem) { problems.append(problem); });
    }
};

QStringList copiesIn(const QString& folder)
{
    return QDir(folder).entryList({"defaults.unreadable-*.ini"}, QDir::Files);
}

} // namespace

// A settings file the reader would pass over in part is copied aside before anything is written
// over it; what could be read is kept, and the next start reads the file written since.
TEST(UserDefaults, ADamagedFileIsCopiedAsideBeforeItIsWritten)
{
    static const char garbage[] = "\x01\x02\xff\xfe\x00garbage\x80\x81=\n\x00\xc3";
    const struct {
        const char* name;
        QByteArray bytes;
        bool keepsA;
    } rows[] = {
        {"binary garbage", QByteArray(garbage, sizeof garbage - 1), false},
        {"cut inside a value", "[General]\nquillmere.a=1\nquillmere.b=@ByteArray(he", true},
        {"cut inside a key", "[General]\nquillmere.a=1\nquillm", true},
        {"cut inside a section", "[Gene", false},
        {"not UTF-8", "[General]\nquillmere.a=1\nquillmere.t=\xff\xfe\n", true},
    };
    for (const auto& row : rows) {
        const QString folder = TestEnvironment::makeTempFolder();
        const QString path = folder + "/defaults.ini";
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(row.bytes);
        file.close();
        Heard heard;
        {
            UserDefaults defaults(path);
            heard.listenTo(defaults);
            EXPECT_FALSE(defaults.keepsChangesInMemory()) << row.name;
            const QStringList copies = copiesIn(folder);
            ASSERT_EQ(copies.size(), 1) << row.name;
            QFile copy(folder + "/" + copies[0]);
            ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
            EXPECT_EQ(copy.readAll(), row.bytes) << row.name;
            EXPECT_EQ(defaults.integer("quillmere.a"), row.keepsA ? 1 : 0) << row.name;
            defaults.setInteger("quillmere.x", 5);
            defaults.sync();
        }
        ASSERT_EQ(heard.problems.size(), 1) << row.name;
        EXPECT_EQ(heard.problems[0].titleKey, UserDefaults::unreadableTitleKey) << row.name;
        EXPECT_TRUE(heard.problems[0].detail.contains(copiesIn(folder).value(0))) << row.name;
        Heard again;
        UserDefaults reopened(path);
        again.listenTo(reopened);
        EXPECT_EQ(reopened.integer("quillmere.x"), 5) << row.name;
        EXPECT_EQ(reopened.integer("quillmere.a"), row.keepsA ? 1 : 0) << row.name;
        EXPECT_TRUE(again.problems.isEmpty()) << row.name;
        EXPECT_EQ(copiesIn(folder).size(), 1) << row.name;
    }
}

// The copy is made, but the file itself cannot be written again: both are said at start, once,
// and the run's changes are still read back.
TEST(UserDefaults, ADamagedFileThatCannotBeWrittenAgainIsSaidAtStart)
{
    QM_ENFORCE_FILE_PERMISSIONS();
    const QString folder = TestEnvironment::makeTempFolder();
    const QString path = folder + "/defaults.ini";
    const QByteArray damaged = "[General]\nquillmere.a=1\n[Gene";
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(damaged);
    file.close();
    ASSERT_TRUE(file.setPermissions(QFileDevice::ReadOwner));
    Heard heard;
    {
        UserDefaults defaults(path);
        heard.listenTo(defaults);
        ASSERT_EQ(heard.problems.size(), 2);
        EXPECT_EQ(heard.problems[0].titleKey, UserDefaults::unreadableTitleKey);
        EXPECT_EQ(heard.problems[1].titleKey, UserDefaults::unwritableTitleKey);
        EXPECT_EQ(copiesIn(folder).size(), 1);
        defaults.setInteger("quillmere.x", 5);
        defaults.sync();
        EXPECT_EQ(defaults.integer("quillmere.x"), 5);
        EXPECT_EQ(defaults.integer("quillmere.a"), 1);
    }
    EXPECT_EQ(heard.problems.size(), 2);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), damaged);
}

namespace {

// What cannot be read cannot be copied: the entry at the path is left as it is, this run's
// settings live in memory, and the start says so once.
void expectLeftAsItIs(const QString& path)
{
    const QFileInfo before(path);
    Heard heard;
    {
        UserDefaults defaults(path);
        heard.listenTo(defaults);
        EXPECT_TRUE(defaults.keepsChangesInMemory()) << path.toStdString();
        defaults.setBool("quillmere.b", true);
        EXPECT_TRUE(defaults.boolValue("quillmere.b"));
        defaults.remove("quillmere.b");
        EXPECT_FALSE(defaults.contains("quillmere.b"));
        defaults.setBool("quillmere.b", true);
        defaults.sync();
    }
    ASSERT_EQ(heard.problems.size(), 1) << path.toStdString();
    EXPECT_EQ(heard.problems[0].titleKey, UserDefaults::notSavedTitleKey);
    const QFileInfo after(path);
    EXPECT_EQ(after.isDir(), before.isDir());
    EXPECT_EQ(after.size(), before.size());
    EXPECT_TRUE(copiesIn(QFileInfo(path).absolutePath()).isEmpty());
}

} // namespace

// Nothing waits on a pipe, and a folder is no settings file.
TEST(UserDefaults, AnEntryThatIsNoFileIsLeftAsItIs)
{
    const QString pipeFolder = TestEnvironment::makeTempFolder();
    NamedPipe pipe(pipeFolder + "/defaults.ini");
    ASSERT_TRUE(pipe.made());
    expectLeftAsItIs(pipeFolder + "/defaults.ini");
    EXPECT_FALSE(pipe.releasedAReader());
    const QString folderFolder = TestEnvironment::makeTempFolder();
    QDir().mkpath(folderFolder + "/defaults.ini");
    expectLeftAsItIs(folderFolder + "/defaults.ini");
}

TEST(UserDefaults, AFileWithoutReadPermissionIsLeftAsItIs)
{
    QM_ENFORCE_FILE_PERMISSIONS();
    QFile closed(TestEnvironment::makeTempFolder() + "/defaults.ini");
    ASSERT_TRUE(closed.open(QIODevice::WriteOnly));
    closed.write("[General]\nquillmere.a=1\n");
    closed.close();
    closed.setPermissions({});
    expectLeftAsItIs(closed.fileName());
}

TEST(UserDefaults, ASettingsFileThatCannotBeWrittenIsReportedOnce)
{
    // Its folder would be a file: nothing can be written there.
    const QString blocker = TestEnvironment::makeTempFolder() + "/not-a-folder";
    QFile file(blocker);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    UserDefaults defaults(blocker + "/defaults.ini");
    Heard heard;
    heard.listenTo(defaults);
    for (int round = 0; round < 3; ++round) {
        defaults.setInteger("quillmere.x", round);
        defaults.sync();
    }
    EXPECT_EQ(defaults.integer("quillmere.x"), 2);
    ASSERT_EQ(heard.problems.size(), 1);
    EXPECT_EQ(heard.problems[0].titleKey, UserDefaults::unwritableTitleKey);
}

TEST(UserDefaults, ALinkInPlaceOfTheFileIsFollowed)
{
    const QString folder = TestEnvironment::makeTempFolder();
    const QString target = TestEnvironment::makeTempFolder() + "/real.ini";
    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[General]\nquillmere.a=1\n");
    file.close();
    ASSERT_TRUE(QFile::link(target, folder + "/defaults.ini"));
    {
        UserDefaults defaults(folder + "/defaults.ini");
        Heard heard;
        heard.listenTo(defaults);
        EXPECT_EQ(defaults.integer("quillmere.a"), 1);
        defaults.setInteger("quillmere.b", 2);
        defaults.sync();
        EXPECT_TRUE(heard.problems.isEmpty());
    }
    EXPECT_TRUE(QFileInfo(folder + "/defaults.ini").isSymLink());
    EXPECT_EQ(UserDefaults(target).integer("quillmere.b"), 2);
}

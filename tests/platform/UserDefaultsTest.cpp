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

namespace {

QByteArray fileOfValues(const QList<std::pair<QByteArray, QByteArray>>& lines)
{
    QByteArray bytes = "[General]\n";
    for (const auto& [key, value] : lines)
        bytes += key + '=' + value + '\n';
    return bytes;
}

// A file of exactly `size` bytes: small settings, then one filler value that takes the rest.
QByteArray fileOfSize(qint64 size)
{
    QByteArray bytes = fileOfValues({{"quillmere.a", "1"}});
    const QByteArray start = "quillmere.z=";
    bytes += start + QByteArray(size - bytes.size() - start.size() - 1, 'z') + '\n';
    return bytes;
}

} // namespace

// A settings file larger than any of ours is copied aside and reported before anything parses it:
// not one of its values is used, and the file left behind is empty for the next start. One just
// within the limit reads as ever.
TEST(UserDefaults, ASettingsFileOverTheSizeLimitIsSetAsideUnread)
{
    QByteArray millionKeys = "[General]\n";
    millionKeys.reserve(16 << 20);
    for (int i = 0; i < 1000000; ++i)
        millionKeys += "quillmere.k" + QByteArray::number(i) + "=1\n";
    const qint64 limit = UserDefaults::maximumFileBytes;
    const qsizetype valueLimit = UserDefaults::maximumValueBytes;
    // At the limit: four values just within the value limit fill the file exactly.
    QByteArray atLimit = fileOfValues({{"quillmere.a", "1"}});
    for (int i = 0; i < 3; ++i)
        atLimit += "quillmere.v" + QByteArray::number(i) + '=' + QByteArray(valueLimit, 'v') + '\n';
    atLimit += "quillmere.w=" + QByteArray(limit - atLimit.size() - 13, 'w') + '\n';
    ASSERT_EQ(atLimit.size(), limit);
    const struct {
        const char* name;
        QByteArray bytes;
        bool setAside;
    } rows[] = {
        {"at the limit", atLimit, false},
        {"one byte over", fileOfSize(limit + 1), true},
        {"50 MB in one value", fileOfValues({{"quillmere.a", "1"},
                                             {"quillmere.v", QByteArray(50 << 20, 'x')}}),
         true},
        {"a million keys", millionKeys, true},
        {"a 50 MB catalogue entry",
         fileOfValues({{"quillmere.a", "1"},
                       {"quillmere.playLibrary.catalog.seasons",
                        "list:, " + QByteArray(50 << 20, 's')}}),
         true},
        {"50 MB of window frames",
         fileOfValues({{"quillmere.a", "1"},
                       {"quillmere.marking.workspace.frames",
                        "@ByteArray({\\\"x\\\":" + QByteArray(50 << 20, '1') + "})"}}),
         true},
    };
    for (const auto& row : rows) {
        const QString folder = TestEnvironment::makeTempFolder();
        const QString path = folder + "/Quillmere.ini";
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(row.bytes);
        file.close();
        QStringList copies;
        Heard heard;
        {
            UserDefaults defaults(path);
            heard.listenTo(defaults);
            copies = QDir(folder).entryList({"Quillmere.unreadable-*.ini"}, QDir::Files);
            if (!row.setAside) {
                EXPECT_EQ(defaults.integer("quillmere.a"), 1) << row.name;
                EXPECT_EQ(defaults.string("quillmere.v2").value_or("").size(), valueLimit);
                EXPECT_TRUE(heard.problems.isEmpty()) << row.name;
                EXPECT_TRUE(copies.isEmpty()) << row.name;
                continue;
            }
            EXPECT_FALSE(defaults.contains("quillmere.a")) << row.name;
            EXPECT_FALSE(defaults.keepsChangesInMemory()) << row.name;
            defaults.setInteger("quillmere.x", 5);
        }
        ASSERT_EQ(heard.problems.size(), 1) << row.name;
        EXPECT_EQ(heard.problems[0].titleKey, UserDefaults::unreadableTitleKey) << row.name;
        EXPECT_TRUE(heard.problems[0].detail.contains("larger than")) << row.name;
        ASSERT_EQ(copies.size(), 1) << row.name;
        EXPECT_TRUE(heard.problems[0].detail.contains(copies[0])) << row.name;
        QFile copy(folder + "/" + copies[0]);
        ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
        EXPECT_TRUE(copy.readAll() == row.bytes) << row.name;
        // The next start reads what this run wrote, and says nothing.
        EXPECT_LT(QFileInfo(path).size(), 1024) << row.name;
        Heard again;
        UserDefaults reopened(path);
        again.listenTo(reopened);
        EXPECT_EQ(reopened.integer("quillmere.x"), 5) << row.name;
        EXPECT_TRUE(again.problems.isEmpty()) << row.name;
    }
}

// A value larger than any of ours is refused as unreadable: it reads as missing, the file is
// copied aside and written again without it, and the other values stay. Values at the limit, of
// every kind, read as ever.
TEST(UserDefaults, ASettingsValueOverTheSizeLimitIsRefusedAsUnreadable)
{
    const qsizetype limit = UserDefaults::maximumValueBytes;
    const struct {
        const char* name;
        QByteArray key;
        QByteArray stored;
        bool refused;
    } rows[] = {
        {"text at the limit", "quillmere.name", QByteArray(limit, 't'), false},
        {"text over the limit", "quillmere.name", QByteArray(limit + 1, 't'), true},
        {"catalogue over the limit", "quillmere.playLibrary.catalog.seasons",
         "list:, " + QByteArray(limit, 's'), true},
        {"window frames over the limit", "quillmere.marking.workspace.frames",
         "@ByteArray(" + QByteArray(limit + 1, '1') + ")", true},
    };
    for (const auto& row : rows) {
        const QString folder = TestEnvironment::makeTempFolder();
        const QString path = folder + "/Quillmere.ini";
        const QByteArray bytes = fileOfValues({{"quillmere.a", "1"}, {row.key, row.stored}});
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        Heard heard;
        {
            UserDefaults defaults(path);
            heard.listenTo(defaults);
            EXPECT_EQ(defaults.integer("quillmere.a"), 1) << row.name;
            EXPECT_EQ(defaults.contains(QString::fromLatin1(row.key)), !row.refused) << row.name;
            if (!row.refused) {
                EXPECT_TRUE(heard.problems.isEmpty()) << row.name;
                continue;
            }
        }
        ASSERT_EQ(heard.problems.size(), 1) << row.name;
        EXPECT_EQ(heard.problems[0].titleKey, UserDefaults::unreadableTitleKey) << row.name;
        EXPECT_TRUE(heard.problems[0].detail.contains(QString::fromLatin1(row.key))) << row.name;
        const QStringList copies = QDir(folder).entryList({"Quillmere.unreadable-*.ini"}, QDir::Files);
        ASSERT_EQ(copies.size(), 1) << row.name;
        QFile copy(folder + "/" + copies[0]);
        ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
        EXPECT_TRUE(copy.readAll() == bytes) << row.name;
        Heard again;
        UserDefaults reopened(path);
        again.listenTo(reopened);
        EXPECT_EQ(reopened.integer("quillmere.a"), 1) << row.name;
        EXPECT_FALSE(reopened.contains(QString::fromLatin1(row.key))) << row.name;
        EXPECT_TRUE(again.problems.isEmpty()) << row.name;
    }
}

// A settings folder that cannot be searched hides whether there are settings: none is read, the
// start says so once, and nothing is written there.
TEST(UserDefaults, ASettingsFolderWithoutPermissionIsSaidAtStart)
{
    QM_ENFORCE_FILE_PERMISSIONS();
    const QString folder = TestEnvironment::makeTempFolder() + "/Quillmere";
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile file(folder + "/Quillmere.ini");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[General]\nquillmere.a=1\n");
    file.close();
    ASSERT_TRUE(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    Heard heard;
    {
        UserDefaults defaults(folder + "/Quillmere.ini");
        heard.listenTo(defaults);
        EXPECT_TRUE(defaults.keepsChangesInMemory());
        defaults.setBool("quillmere.b", true);
        EXPECT_TRUE(defaults.boolValue("quillmere.b"));
        defaults.sync();
    }
    ASSERT_TRUE(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                  QFileDevice::ExeOwner));
    ASSERT_EQ(heard.problems.size(), 1);
    EXPECT_EQ(heard.problems[0].titleKey, UserDefaults::notSavedTitleKey);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "[General]\nquillmere.a=1\n");
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"Quillmere.ini"});
}

#include "platform/UserDefaults.h"
#include "support/QtPrinting.h"
#include "support/ChildTestRun.h"
#include "support/TestEnvironment.h"
#include "support/WaitUntil.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QSettings>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

namespace {

// What the file holds, read by a plain QSettings from a copy: Qt keeps what it read of a path
// for the process, and only a path it never saw is read from the disk.
QVariantMap onDisk(const QString& path)
{
    const QString copy = TestEnvironment::makeTempFolder("copy") + "/copy.ini";
    if (!QFile::copy(path, copy))
        return {};
    QSettings settings(copy, QSettings::IniFormat);
    QVariantMap values;
    for (const QString& key : settings.allKeys())
        values.insert(key, settings.value(key));
    return values;
}

QVariant readOnAnotherThread(const UserDefaults& defaults, const QString& key)
{
    QVariant seen;
    std::thread reader([&] { seen = defaults.value(key); });
    reader.join();
    return seen;
}

// A settings path whose folder is a file, which stops every write (the super-user's too) until a
// folder replaces it. Empty when the file could not be made.
QString unwritableSettingsPath(QString* folder)
{
    *folder = TestEnvironment::makeTempFolder() + "/settings";
    QFile blocker(*folder);
    if (!blocker.open(QIODevice::WriteOnly))
        return {};
    blocker.close();
    return *folder + "/defaults.ini";
}

// Runs `change` as the calling thread ends, once its function has returned: the last moment of
// a thread, before a join of it returns.
void changeAsTheThreadEnds(std::function<void()> change)
{
    struct AtEnd {
        std::function<void()> run;
        ~AtEnd()
        {
            if (run)
                run();
        }
    };
    thread_local AtEnd atEnd;
    atEnd.run = std::move(change);
}

} // namespace

// A change is read back at once, on any thread, before anything is written; once synced, the
// file holds it in QSettings' own form, and a new object on the file reads it as set.
TEST(UserDefaultsWriter, AChangeReadsAtOnceAndIsOnDiskAfterSync)
{
    const struct {
        const char* key;
        std::function<void(UserDefaults&)> set;
        std::function<bool(const UserDefaults&)> readsAsSet;
        QVariant asQSettingsReadsIt;
    } rows[] = {
        {"quillmere.flag", [](UserDefaults& d) { d.setBool("quillmere.flag", true); },
         [](const UserDefaults& d) { return d.boolValue("quillmere.flag"); }, QString("true")},
        {"quillmere.count", [](UserDefaults& d) { d.setInteger("quillmere.count", -42); },
         [](const UserDefaults& d) { return d.integer("quillmere.count") == -42; }, QString("-42")},
        {"quillmere.width", [](UserDefaults& d) { d.setDouble("quillmere.width", 0.1 + 0.2); },
         [](const UserDefaults& d) { return d.doubleValue("quillmere.width") == 0.1 + 0.2; },
         QString("0.30000000000000004")},
        {"quillmere.name",
         [](UserDefaults& d) {
             d.setString("quillmere.name", QString::fromUtf8("Ataque, zona ñ"));
         },
         [](const UserDefaults& d) {
             return d.string("quillmere.name") == QString::fromUtf8("Ataque, zona ñ");
         },
         QString::fromUtf8("Ataque, zona ñ")},
        {"quillmere.seasons",
         [](UserDefaults& d) { d.setStringList("quillmere.seasons", {"2025-26"}); },
         [](const UserDefaults& d) {
             return d.stringList("quillmere.seasons") == QStringList{"2025-26"};
         },
         QStringList{"list:", "2025-26"}},
        {"quillmere.frame",
         [](UserDefaults& d) { d.setData("quillmere.frame", QByteArray("\x00\x01{}", 4)); },
         [](const UserDefaults& d) {
             return d.data("quillmere.frame") == QByteArray("\x00\x01{}", 4);
         },
         QByteArray("\x00\x01{}", 4)},
    };
    const QString path = TestEnvironment::makeTempFolder() + "/defaults.ini";
    {
        UserDefaults defaults(path);
        for (const auto& row : rows) {
            row.set(defaults);
            EXPECT_TRUE(row.readsAsSet(defaults)) << row.key;
            EXPECT_TRUE(readOnAnotherThread(defaults, row.key).isValid()) << row.key;
        }
        defaults.sync();
        const QVariantMap disk = onDisk(path);
        for (const auto& row : rows)
            EXPECT_EQ(disk.value(row.key), row.asQSettingsReadsIt) << row.key;
    }
    const UserDefaults reopened(path);
    for (const auto& row : rows)
        EXPECT_TRUE(row.readsAsSet(reopened)) << row.key;
}

// Quick changes overtake the writes in progress: whatever was written in between, the file ends
// with the last value of every key, and what was removed last is gone.
TEST(UserDefaultsWriter, ManyQuickChangesEndAsTheLastValuesOnDisk)
{
    const QString path = TestEnvironment::makeTempFolder() + "/defaults.ini";
    UserDefaults defaults(path);
    QMap<QString, QString> expected;
    for (int round = 0; round < 400; ++round) {
        const QString key = QStringLiteral("quillmere.key%1").arg(round % 7);
        if (round % 5 == 4) {
            defaults.remove(key);
            expected.remove(key);
        } else {
            defaults.setInteger(key, round);
            expected.insert(key, QString::number(round));
        }
        defaults.setInteger("quillmere.round", round);
        expected.insert("quillmere.round", QString::number(round));
        if (round == 200)
            defaults.sync();
    }
    defaults.sync();
    const QVariantMap disk = onDisk(path);
    QMap<QString, QString> written;
    for (auto it = disk.cbegin(); it != disk.cend(); ++it)
        written.insert(it.key(), it.value().toString());
    EXPECT_EQ(written, expected);
}

// Leaving without sync loses nothing: the last changes are written while the object goes.
TEST(UserDefaultsWriter, DestructionWithoutSyncKeepsEverything)
{
    const struct {
        const char* name;
        bool syncsFirst;
    } rows[] = {{"nothing written yet", false}, {"after an earlier write", true}};
    for (const auto& row : rows) {
        const QString path = TestEnvironment::makeTempFolder() + "/defaults.ini";
        {
            UserDefaults defaults(path);
            defaults.setString("quillmere.early", "a");
            defaults.setString("quillmere.gone", "b");
            if (row.syncsFirst)
                defaults.sync();
            for (int i = 0; i < 50; ++i)
                defaults.setInteger(QStringLiteral("quillmere.late%1").arg(i), i);
            defaults.remove("quillmere.gone");
        }
        const QVariantMap disk = onDisk(path);
        EXPECT_EQ(disk.value("quillmere.early"), QString("a")) << row.name;
        EXPECT_FALSE(disk.contains("quillmere.gone")) << row.name;
        for (int i = 0; i < 50; ++i)
            EXPECT_EQ(disk.value(QStringLiteral("quillmere.late%1").arg(i)), QString::number(i))
                << row.name << " " << i;
    }
}

// A failed write is said once and loses nothing: the values stay readable, and once the file can
// be written, the next change writes them along with itself.
TEST(UserDefaultsWriter, AFailedWriteKeepsItsValuesForTheNextWrite)
{
    QString folder;
    const QString path = unwritableSettingsPath(&folder);
    ASSERT_FALSE(path.isEmpty());
    UserDefaults defaults(path);
    QList<UserDefaults::Problem> heard;
    defaults.setProblemHandler(
        [&heard](const UserDefaults::Problem& problem) { heard.append(problem); });
    defaults.setString("quillmere.a", "1");
    defaults.sync();
    defaults.setString("quillmere.b", "2");
    defaults.remove("quillmere.a");
    defaults.setString("quillmere.a", "3");
    defaults.sync();
    ASSERT_EQ(heard.size(), 1);
    EXPECT_EQ(heard[0].titleKey, UserDefaults::unwritableTitleKey);
    EXPECT_EQ(defaults.string("quillmere.a"), "3");
    EXPECT_EQ(defaults.string("quillmere.b"), "2");
    EXPECT_FALSE(defaults.keepsChangesInMemory());

    ASSERT_TRUE(QFile::remove(folder));
    ASSERT_TRUE(QDir().mkpath(folder));
    defaults.setString("quillmere.c", "4");
    defaults.sync();
    const QVariantMap disk = onDisk(path);
    EXPECT_EQ(disk.value("quillmere.a"), QString("3"));
    EXPECT_EQ(disk.value("quillmere.b"), QString("2"));
    EXPECT_EQ(disk.value("quillmere.c"), QString("4"));
    EXPECT_EQ(heard.size(), 1);
}

// Threads that change and read at the same time: each sees its own last change at once, and the
// file ends with every thread's last values.
TEST(UserDefaultsWriter, ChangesFromSeveralThreadsAllReachTheFile)
{
    const QString path = TestEnvironment::makeTempFolder() + "/defaults.ini";
    UserDefaults defaults(path);
    const int threadCount = 4;
    const int roundCount = 60;
    std::vector<int> mismatches(threadCount, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < threadCount; ++t) {
        threads.emplace_back([&, t] {
            for (int round = 0; round < roundCount; ++round) {
                const QString key = QStringLiteral("quillmere.t%1.k%2").arg(t).arg(round % 10);
                defaults.setInteger(key, round);
                defaults.setInteger(QStringLiteral("quillmere.t%1.last").arg(t), round);
                if (defaults.integer(key) != round)
                    ++mismatches[t];
                if (round % 20 == 0)
                    defaults.sync();
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    defaults.sync();
    const QVariantMap disk = onDisk(path);
    for (int t = 0; t < threadCount; ++t) {
        EXPECT_EQ(mismatches[t], 0) << t;
        EXPECT_EQ(disk.value(QStringLiteral("quillmere.t%1.last").arg(t)),
                  QString::number(roundCount - 1))
            << t;
        for (int k = 0; k < 10; ++k)
            EXPECT_EQ(disk.value(QStringLiteral("quillmere.t%1.k%2").arg(t).arg(k)),
                      QString::number(roundCount - 10 + k))
                << t << " " << k;
    }
}

// Ending the writer thread writes what is left first, a failed write's values too; changes made
// while it ends, and after it, reach the file through a writer started again.
TEST(UserDefaultsWriter, EndingTheWriterThreadLosesNoChange)
{
    // The first write fails.
    QString folder;
    const QString path = unwritableSettingsPath(&folder);
    ASSERT_FALSE(path.isEmpty());
    UserDefaults defaults(path);
    // The writer hears of the failure on its own thread, which makes a change as it ends: after
    // its last write, while the ending waits for it. Only a writer started again writes that.
    const std::thread::id testThread = std::this_thread::get_id();
    defaults.setProblemHandler([&](const UserDefaults::Problem&) {
        if (std::this_thread::get_id() != testThread)
            changeAsTheThreadEnds([&] { defaults.setString("quillmere.ending", "c"); });
    });
    defaults.endWriterThread(); // none started yet
    defaults.setString("quillmere.before", "a");
    defaults.sync();
    ASSERT_TRUE(QFile::remove(folder));
    ASSERT_TRUE(QDir().mkpath(folder));
    defaults.endWriterThread();
    EXPECT_EQ(onDisk(path).value("quillmere.before"), QString("a"));
    EXPECT_TRUE(waitUntilSeen(
        [&] { return onDisk(path).value("quillmere.ending") == QString("c"); }, 20000))
        << "the change made as the writer ended was left without a writer";

    const int roundCount = 300;
    std::atomic<bool> changing{true};
    std::thread changer([&] {
        for (int round = 0; round < roundCount; ++round) {
            defaults.setInteger("quillmere.during", round);
            std::this_thread::yield();
        }
        changing = false;
    });
    while (changing)
        defaults.endWriterThread();
    changer.join();
    defaults.setString("quillmere.after", "b");
    const auto allWritten = [&] {
        const QVariantMap disk = onDisk(path);
        return disk.value("quillmere.during") == QString::number(roundCount - 1) &&
               disk.value("quillmere.after") == QString("b");
    };
    EXPECT_TRUE(waitUntilSeen(allWritten, 20000)) << "a change was left without a writer";
}

namespace {
constexpr char kAtExitFileVariable[] = "QM_USER_DEFAULTS_AT_EXIT_FILE";
}

// The application's own settings object is a static, destroyed after the application object:
// what it holds then still reaches the file.
TEST(UserDefaultsWriter, AStaticWritesItsLastChangesAfterTheApplicationIsGone)
{
    if (qEnvironmentVariableIsSet(kAtExitFileVariable))
        GTEST_SKIP() << "the child runs UserDefaultsAtExit";
    const QString path = TestEnvironment::makeTempFolder() + "/defaults.ini";
    expectTestsPassInAChild(QStringLiteral("UserDefaultsAtExit.*"),
                            {QByteArray(kAtExitFileVariable) + "=" + QFile::encodeName(path)});
    const QVariantMap disk = onDisk(path);
    EXPECT_FALSE(disk.contains("quillmere.synced"));
    EXPECT_EQ(disk.value("quillmere.late"), QString("2"));
    EXPECT_EQ(disk.value("quillmere.frame"), QByteArray("\x01\x02"));
}

// Runs only in the child of the test above; its statics outlive the test program's main.
TEST(UserDefaultsAtExit, LeavesChangesUnsynced)
{
    if (!qEnvironmentVariableIsSet(kAtExitFileVariable))
        GTEST_SKIP() << "runs in the child of AStaticWritesItsLastChangesAfterTheApplicationIsGone";
    const QString path = qEnvironmentVariable(kAtExitFileVariable);
    static UserDefaults defaults(path);
    defaults.setString("quillmere.synced", "1");
    defaults.sync();
    // The settings' lock file, held until the statics made after the settings go, which is after
    // the application object: every write from here on waits until then.
    static QLockFile settingsLock(path + ".lock");
    ASSERT_TRUE(settingsLock.lock());
    defaults.remove("quillmere.synced");
    defaults.setInteger("quillmere.late", 2);
    defaults.setData("quillmere.frame", QByteArray("\x01\x02"));
    EXPECT_EQ(defaults.integer("quillmere.late"), 2);
}

// What a write puts for a moment outside the store's folders (the temporary file beside an
// exported package or video, the folder of a Wi-Fi send) is gone after the next start, or the
// next write of that file, when the program was killed in the middle: the store records it first.

#include "StoreTestSupport.h"

#include "storage/OutsideTemporaries.h"
#include "storage/StaleTemporaryFiles.h"
#include "support/KilledChild.h"

#include <csignal>
#include <functional>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr rlim_t kWrittenBeforeTheKill = 64 * 1024;
const QByteArray kPackage(1024 * 1024, 'p');

class OutsideTemporaries : public StoreFixture {
protected:
    void SetUp() override
    {
        StoreFixture::SetUp();
        chosen = TestEnvironment::makeTempFolder(QStringLiteral("escritorio"));
        writeFile(chosen + "/Notas.txt", "the user's own");
    }

    // A package export into the chosen folder, killed half-way; the temporary file it left.
    QString killedExport()
    {
        store();
        KilledChild child(*defaults, [this] {
            dieWritingPast(kWrittenBeforeTheKill);
            writeFileAtomically(chosen + "/Paquete.pb", kPackage);
        });
        EXPECT_EQ(child.wait(), SIGXFSZ);
        const QStringList left =
            QDir(chosen).entryList({QStringLiteral(".Paquete.pb.tmp-%1-*").arg(child.pid())},
                                   QDir::Files | QDir::Hidden);
        EXPECT_EQ(left.size(), 1);
        if (left.isEmpty())
            return {};
        const QString temporary = chosen + u'/' + left.first();
        EXPECT_EQ(QFileInfo(temporary).size(), qint64(kWrittenBeforeTheKill));
        return temporary;
    }

    QStringList records() const { return namesIn(internalRoot + "/OutsideTemporaries"); }

    QString chosen;
};

TEST_F(OutsideTemporaries, AKilledExportLeavesNothingBesideTheChosenFileAfterTheNextStart)
{
    const QString temporary = killedExport();
    ASSERT_FALSE(temporary.isEmpty());
    EXPECT_EQ(records().size(), 1);

    restartStore();
    store();

    EXPECT_FALSE(QFileInfo::exists(temporary));
    EXPECT_TRUE(records().isEmpty());
    EXPECT_EQ(namesIn(chosen), QStringList{"Notas.txt"});
    EXPECT_EQ(readFile(chosen + "/Notas.txt"), "the user's own");
    EXPECT_TRUE(alerts.isEmpty());
}

// A kill at every moment of a write outside the store, also between a temporary's making and
// its record, leaves nothing there after the next start: each is recorded before it is made.
TEST_F(OutsideTemporaries, AKillAtAnyMomentLeavesNothingOutsideTheStoreAfterTheNextStart)
{
    const QString parent = TestEnvironment::makeTempFolder(QStringLiteral("tmp"));
    const struct {
        const char* name;
        std::function<void()> write;
        QString folder;
        QStringList kept; // what the next start keeps there, when the write got that far
    } rows[] = {
        {"a package written beside the chosen file",
         [this] { writeFileAtomically(chosen + "/Paquete.pb", kPackage); },
         chosen,
         {"Notas.txt", "Paquete.pb"}},
        {"a send's folder in the system's temporary folder",
         [&parent] {
             const RecordedTemporaryDir folder(parent + "/quillmere-wifi-XXXXXX");
             ::raise(SIGKILL);
         },
         parent,
         {}},
        {"a file an encoder fills beside the chosen file",
         [this] {
             const TemporaryFileBeside part(chosen + "/1 Clip.mp4");
             QFile file(part.path());
             if (file.open(QIODevice::WriteOnly))
                 file.write(kPackage);
             file.close();
             ::raise(SIGKILL);
         },
         chosen,
         {"Notas.txt"}},
    };
    const auto everything = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
    store();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const int kills = killAtEverySystemCall(*defaults, row.write, [&](int stop) {
            restartStore();
            store();
            const QStringList left = QDir(row.folder).entryList(everything);
            for (const QString& name : left) {
                EXPECT_TRUE(row.kept.contains(name))
                    << name.toStdString() << " after the kill at stop " << stop;
            }
            if (left.contains("Paquete.pb")) {
                EXPECT_EQ(readFile(chosen + "/Paquete.pb"), kPackage) << "stop " << stop;
            }
            EXPECT_TRUE(records().isEmpty()) << "stop " << stop;
        });
        if (kills < 0)
            GTEST_SKIP() << "the system lets no test follow its child's system calls";
        EXPECT_GT(kills, 10);
        QFile::remove(chosen + "/Paquete.pb");
    }
    EXPECT_EQ(readFile(chosen + "/Notas.txt"), "the user's own");
    EXPECT_TRUE(alerts.isEmpty());
}

TEST_F(OutsideTemporaries, TheNextExportOfTheFileClearsWhatAKilledOneLeft)
{
    const QString temporary = killedExport();
    ASSERT_FALSE(temporary.isEmpty());
    // A live writer's file of that name, a link named like a dead one's and another file's
    // leftovers stay.
    const QString live = chosen + QStringLiteral("/.Paquete.pb.tmp-%1-7").arg(::getpid());
    writeFile(live, "being written");
    const QString link = chosen + "/.Paquete.pb.tmp-999999999-1";
    ASSERT_EQ(::symlink(QFile::encodeName(chosen + "/Notas.txt").constData(),
                        QFile::encodeName(link).constData()),
              0);
    const QString other = chosen + "/.Otro.pb.tmp-999999999-1";
    writeFile(other, "half");

    ASSERT_TRUE(writeFileAtomically(chosen + "/Paquete.pb", "{}"));

    EXPECT_FALSE(QFileInfo::exists(temporary));
    EXPECT_TRUE(QFileInfo::exists(live));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(readFile(chosen + "/Notas.txt"), "the user's own");
    EXPECT_TRUE(QFileInfo::exists(other));
    EXPECT_EQ(readFile(chosen + "/Paquete.pb"), "{}");
    // The write's own record went with its end; the killed one's goes at the start.
    EXPECT_EQ(records().size(), 1);
    restartStore();
    store();
    EXPECT_TRUE(records().isEmpty());
    // The other file's own next write clears its leftovers.
    ASSERT_TRUE(writeFileAtomically(chosen + "/Otro.pb", "{}"));
    EXPECT_FALSE(QFileInfo::exists(other));
}

// A file an encoder or another program fills beside the chosen file before it is moved over it.
TEST_F(OutsideTemporaries, AFileFilledBesideTheChosenFileGoesAtTheNextStartAfterAKill)
{
    store();
    const QString destination = chosen + "/1 Clip.mp4";
    KilledChild child(*defaults, [&destination] {
        const TemporaryFileBeside part(destination);
        dieWritingPast(kWrittenBeforeTheKill);
        QFile file(part.path());
        if (file.open(QIODevice::WriteOnly))
            file.write(kPackage);
    });
    EXPECT_EQ(child.wait(), SIGXFSZ);
    // The name holds the writer's id and keeps the extension the muxer chooses by.
    const QStringList left =
        QDir(chosen).entryList({QStringLiteral(".1 Clip.part-%1-*.mp4").arg(child.pid())},
                               QDir::Files | QDir::Hidden);
    ASSERT_EQ(left.size(), 1);
    EXPECT_EQ(QFileInfo(chosen + u'/' + left.first()).size(), qint64(kWrittenBeforeTheKill));
    EXPECT_EQ(records().size(), 1);

    restartStore();
    store();

    EXPECT_EQ(namesIn(chosen), QStringList{"Notas.txt"});
    EXPECT_TRUE(records().isEmpty());
}

TEST_F(OutsideTemporaries, TheNextFileBesideADestinationClearsWhatKilledWritesOfItLeft)
{
    store();
    const auto part = [this](const QString& name, qint64 pid, const QString& extension) {
        return chosen + QStringLiteral("/.%1.part-%2-0123abcd%3").arg(name).arg(pid).arg(extension);
    };
    const qint64 gone = 999999999;
    const QString killed = part("1 Clip", gone, ".mp4");
    const QString live = part("1 Clip", ::getpid(), ".mp4");
    const QString otherFile = part("2 Clip", gone, ".mp4");
    const QString otherExtension = part("1 Clip", gone, ".mov");
    for (const QString& path : {killed, live, otherFile, otherExtension})
        writeFile(path, "half");
    const QString link = part("1 Clip", gone + 1, ".mp4");
    ASSERT_EQ(::symlink(QFile::encodeName(chosen + "/Notas.txt").constData(),
                        QFile::encodeName(link).constData()),
              0);

    {
        const TemporaryFileBeside next(chosen + "/1 Clip.mp4");
        EXPECT_EQ(temporaryFileWriterPid(QFileInfo(next.path()).fileName()), ::getpid());
        EXPECT_EQ(QFileInfo(next.path()).absolutePath(), chosen);
        EXPECT_EQ(records().size(), 1);
        writeFile(next.path(), "cut short");
    }

    EXPECT_FALSE(QFileInfo::exists(killed));
    for (const QString& path : {live, otherFile, otherExtension})
        EXPECT_EQ(readFile(path), "half") << path.toStdString();
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(readFile(chosen + "/Notas.txt"), "the user's own");
    // A write that did not end in its move takes its file and its record with it.
    QStringList kept{"Notas.txt"};
    for (const QString& path : {live, otherFile, otherExtension, link})
        kept.append(QFileInfo(path).fileName());
    kept.sort();
    EXPECT_EQ(namesIn(chosen), kept);
    EXPECT_TRUE(records().isEmpty());
}

// An id that the system has given to another program since names no writer of ours.
TEST_F(OutsideTemporaries, ATemporaryFileOfAnIdNowRunningAnotherProgramIsStale)
{
    store();
    pid_t other = -1;
    const char* const arguments[] = {"sleep", "30", nullptr};
    ASSERT_EQ(::posix_spawnp(&other, "sleep", nullptr, nullptr, const_cast<char* const*>(arguments),
                             environ),
              0);
    const QString reused = chosen + QStringLiteral("/.Paquete.pb.tmp-%1-3").arg(other);
    writeFile(reused, "half");
    EXPECT_TRUE(writeFileAtomically(chosen + "/Paquete.pb", "{}"));
    EXPECT_FALSE(QFileInfo::exists(reused));
    ::kill(other, SIGKILL);
    ::waitpid(other, nullptr, 0);
}

// Writes inside the store's folders are not recorded: the start's own sweep covers them.
TEST_F(OutsideTemporaries, OnlyWritesOutsideTheStoresFoldersAreRecorded)
{
    const struct {
        QString folder;
        bool outside;
    } rows[] = {
        {dataRoot, false},
        {dataRoot + "/Analisis", false},
        {internalRoot + "/Layouts", false},
        {dataRoot + "/Analisis/mas/hondo", true},
        {chosen, true},
        {dataRoot + "/../Otra", true},
    };
    store();
    for (const auto& row : rows)
        EXPECT_EQ(OutsideTemporaryRecord::isRecordedFolder(row.folder), row.outside)
            << row.folder.toStdString();
    restartStore();
    EXPECT_FALSE(OutsideTemporaryRecord::isRecordedFolder(chosen)) << "no store records";
}

TEST_F(OutsideTemporaries, AKilledSendsFolderGoesAtTheNextStartAndALiveOnesStays)
{
    store();
    const QString parent = TestEnvironment::makeTempFolder(QStringLiteral("tmp"));
    KilledChild child(*defaults, [&parent] {
        RecordedTemporaryDir folder(parent + "/quillmere-wifi-XXXXXX");
        QFile file(folder.filePath(QStringLiteral("Quillmere_wifi_envio.json")));
        if (file.open(QIODevice::WriteOnly))
            file.write(kPackage);
        file.close();
        ::raise(SIGKILL);
    });
    EXPECT_EQ(child.wait(), SIGKILL);
    ASSERT_EQ(QDir(parent).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 1);

    auto live = std::make_unique<RecordedTemporaryDir>(parent + "/quillmere-wifi-XXXXXX");
    ASSERT_TRUE(live->isValid());
    restartStore();
    store();
    EXPECT_EQ(QDir(parent).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
              QStringList{QFileInfo(live->path()).fileName()});
    EXPECT_EQ(records().size(), 1);
    live.reset();
    EXPECT_TRUE(QDir(parent).isEmpty());
    EXPECT_TRUE(records().isEmpty());
}

// A record names what it names and nothing more: an entry that is no longer what was recorded,
// a link, or a path with ".." steps is left alone, and the record goes; what is still what was
// recorded goes as an entry itself, never through a link.
TEST_F(OutsideTemporaries, ARecordNeverRemovesWhatItDidNotRecord)
{
    const QString gone = QString::number(999999999);
    const QString folder = internalRoot + "/OutsideTemporaries";
    const QString userFolder = chosen + "/Fotos";
    writeFile(userFolder + "/uno.jpg", "picture");
    const QString linked = chosen + "/.Paquete.pb.tmp-" + gone + "-1";
    ASSERT_EQ(::symlink(QFile::encodeName(chosen + "/Notas.txt").constData(),
                        QFile::encodeName(linked).constData()),
              0);
    writeFile(chosen + "/Paquete.pb", "a finished package");
    const auto record = [&](const QString& name, const QByteArray& kind, const QString& path) {
        writeFile(folder + u'/' + name,
                  "quillmere-temporary\n" + gone.toUtf8() + "\n0\n" + kind + "\n" +
                      QFile::encodeName(path));
    };
    record("1.record", "folder", userFolder);                 // no folder of the program
    record("2.record", "file", linked);                       // a link
    record("3.record", "file", chosen + "/Paquete.pb");       // no temporary file
    record("4.record", "file", chosen + "/../" + QFileInfo(chosen).fileName() + "/Notas.txt");
    record("5.record", "folder", QStringLiteral("relativa/quillmere-x"));
    writeFile(folder + "/6.record", "garbage");
    record("8.record", "reservation", chosen + "/Notas.txt"); // written over since
    record("9.record", "reservation", linked);                // a link
    // What the record names and still is: a folder of the program's, with a link inside.
    const QString programs = chosen + "/quillmere_diagram_concat_1A2B";
    writeFile(programs + "/concat_list.txt", "file 'a.mp4'");
    ASSERT_EQ(::symlink(QFile::encodeName(userFolder).constData(),
                        QFile::encodeName(programs + "/fotos").constData()),
              0);
    record("7.record", "folder", programs);

    store();

    EXPECT_TRUE(records().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(programs));
    EXPECT_EQ(readFile(userFolder + "/uno.jpg"), "picture");
    EXPECT_TRUE(QFileInfo(linked).isSymLink());
    EXPECT_EQ(readFile(chosen + "/Notas.txt"), "the user's own");
    EXPECT_EQ(readFile(chosen + "/Paquete.pb"), "a finished package");
}

} // namespace

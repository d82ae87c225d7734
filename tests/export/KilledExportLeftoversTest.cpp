// What a video export puts outside the store (its working folders beside the destination and in
// the system's temporary folder, the unfinished file beside the chosen one) is gone after the
// next start when the program was killed in the middle of the export.

#include "export/ExportFileNaming.h"
#include "export/ExportWorkFolder.h"
#include "export/FFmpegJobs.h"
#include "export/FFmpegRunner.h"
#include "storage/StoreTestSupport.h"
#include "support/KilledChild.h"
#include "support/TestVideos.h"

#include <QUuid>

#include <csignal>
#include <functional>

namespace {

class KilledExports : public StoreFixture {
protected:
    void SetUp() override
    {
        StoreFixture::SetUp();
        chosen = TestEnvironment::makeTempFolder(QStringLiteral("escritorio"));
        temporary = TestEnvironment::makeTempFolder(QStringLiteral("tmp"));
        m_systemTemporary = qgetenv("TMPDIR");
    }

    void TearDown() override
    {
        if (m_systemTemporary.isEmpty())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", m_systemTemporary);
        StoreFixture::TearDown();
    }

    static QStringList entries(const QString& folder)
    {
        QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden |
                                                   QDir::System | QDir::NoDotAndDotDot);
        names.sort();
        return names;
    }

    QStringList records() const { return entries(internalRoot + "/OutsideTemporaries"); }

    // Runs in the child: what it makes in the system's temporary folder goes to the test's own.
    void useTestsTemporaryFolder() const { qputenv("TMPDIR", QFile::encodeName(temporary)); }

    QString chosen;
    QString temporary;

private:
    QByteArray m_systemTemporary;
};

TEST_F(KilledExports, AWorkingFolderKilledInMidPieceGoesAtTheNextStart)
{
    using Make = std::function<std::unique_ptr<ExportWorkFolder>()>;
    const struct {
        const char* name;
        Make make;
        bool inTemporaryFolder;
    } rows[] = {
        {"the pieces of a montage or a movie beside its destination",
         [this] { return ExportWorkFolder::create(chosen); }, false},
        {"a montage's pieces",
         [this] {
             return ExportWorkFolder::createNamed(
                 temporary,
                 "montage_" + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper());
         },
         true},
        {"a play export's clips",
         [this] {
             useTestsTemporaryFolder();
             return ExportWorkFolder::createTemporary(QStringLiteral("quillmere_play_export_"));
         },
         true},
    };
    store();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const QString parent = row.inTemporaryFolder ? temporary : chosen;
        // Another export that runs meanwhile keeps its folder.
        const std::unique_ptr<ExportWorkFolder> running = row.make();
        ASSERT_TRUE(running);
        const QString runningName = QFileInfo(running->path()).fileName();
        KilledChild child(*defaults, [&] {
            const std::unique_ptr<ExportWorkFolder> folder = row.make();
            if (!folder)
                return;
            dieWritingPast(64 * 1024);
            QFile piece(folder->filePath(QStringLiteral("clip_0.mp4")));
            if (piece.open(QIODevice::WriteOnly))
                piece.write(QByteArray(1024 * 1024, 'v'));
        });
        ASSERT_EQ(child.wait(), SIGXFSZ);
        ASSERT_EQ(entries(parent).size(), 2);
        EXPECT_EQ(records().size(), 2);

        restartStore();
        store();

        EXPECT_EQ(entries(parent), QStringList{runningName});
        EXPECT_EQ(records().size(), 1);
    }
    EXPECT_TRUE(records().isEmpty());
    EXPECT_TRUE(entries(chosen).isEmpty());
    EXPECT_TRUE(entries(temporary).isEmpty());
}

// An item's or a montage's name is taken by an empty file while it is written elsewhere: a kill
// then leaves the empty file, but never takes a file that was written over it.
TEST_F(KilledExports, AKilledExportsReservedNameIsGivenBackAtTheNextStart)
{
    store();
    for (const bool writtenOver : {false, true}) {
        SCOPED_TRACE(writtenOver ? "written over" : "still empty");
        KilledChild child(*defaults, [&] {
            const ReservedExportFile reserved = reserveUniqueExportFile(chosen, "1 Clip");
            if (writtenOver)
                writeFile(reserved.path, "a whole clip");
            ::raise(SIGKILL);
        });
        ASSERT_EQ(child.wait(), SIGKILL);
        ASSERT_EQ(entries(chosen), QStringList{"1 Clip.mp4"});
        EXPECT_EQ(records().size(), 1);

        restartStore();
        store();

        EXPECT_EQ(entries(chosen), writtenOver ? QStringList{"1 Clip.mp4"} : QStringList());
        EXPECT_TRUE(records().isEmpty());
    }
    EXPECT_EQ(readFile(chosen + "/1 Clip.mp4"), "a whole clip");
}

// A kill at any moment of reserving a name or making a working folder, also between the entry's
// making and its record, leaves nothing after the next start, and the next export takes the name.
TEST_F(KilledExports, AKillAtAnyMomentOfAReservationOrAWorkingFolderLeavesNothing)
{
    const struct {
        const char* name;
        std::function<void()> make;
    } rows[] = {
        {"a reserved name",
         [this] {
             const ReservedExportFile reserved = reserveUniqueExportFile(chosen, "1 Clip");
             ::raise(SIGKILL);
         }},
        {"a working folder beside the destination",
         [this] {
             const std::unique_ptr<ExportWorkFolder> folder = ExportWorkFolder::create(chosen);
             ::raise(SIGKILL);
         }},
    };
    store();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const int kills = killAtEverySystemCall(*defaults, row.make, [this](int stop) {
            restartStore();
            store();
            EXPECT_EQ(entries(chosen), QStringList()) << "after the kill at stop " << stop;
            EXPECT_EQ(records(), QStringList()) << "after the kill at stop " << stop;
        });
        if (kills < 0)
            GTEST_SKIP() << "the system lets no test follow its child's system calls";
        EXPECT_GT(kills, 10);
    }
    const ReservedExportFile next = reserveUniqueExportFile(chosen, "1 Clip");
    EXPECT_EQ(QFileInfo(next.path).fileName(), "1 Clip.mp4");
}

// The join of a play's clips writes its list into a folder of the system's temporary folder and
// the video, through ffmpeg, beside the chosen file: a kill while ffmpeg writes leaves both.
TEST_F(KilledExports, AJoinKilledWhileFFmpegWritesLeavesNothingAfterTheNextStart)
{
    if (!locateFFmpeg())
        GTEST_SKIP() << "no ffmpeg";
    const QString clip = TestVideos::path({640, 360, 25.0, 4.0});
    ASSERT_FALSE(clip.isEmpty());
    store();
    KilledChild child(*defaults, [&] {
        useTestsTemporaryFolder();
        ffmpegConcatList({clip, clip, clip}, chosen + "/Jugada.mp4", false, std::nullopt);
    });
    ASSERT_TRUE(child.killWhen([&] { return !entries(chosen).isEmpty(); }));
    child.wait();
    const QStringList written = entries(chosen);
    ASSERT_EQ(written.size(), 1);
    EXPECT_TRUE(written.first().startsWith(QStringLiteral(".Jugada.part-%1-").arg(child.pid())))
        << written.first().toStdString();
    const QStringList folders = entries(temporary);
    ASSERT_EQ(folders.size(), 1);
    EXPECT_TRUE(folders.first().startsWith("quillmere_diagram_concat_"));
    EXPECT_EQ(records().size(), 2); // the folder and the video

    restartStore();
    store();

    EXPECT_TRUE(entries(chosen).isEmpty());
    EXPECT_TRUE(entries(temporary).isEmpty());
    EXPECT_TRUE(records().isEmpty());
}

} // namespace

// Temporary files of writes cut short by a crash are removed when the store starts; a live
// writer's files, links and anything not named like them stay.

#include "StoreTestSupport.h"

#include "storage/StaleTemporaryFiles.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The id of a process that has ended (and been reaped), so no process has it for now.
qint64 goneProcessId()
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

QString temporaryName(const QString& document, qint64 pid, int counter)
{
    return QStringLiteral(".%1.tmp-%2-%3").arg(document).arg(pid).arg(counter);
}

TEST(TemporaryFileNames, GiveTheWritersProcessId)
{
    const struct {
        const char* name;
        qint64 pid;
    } rows[] = {
        {".Partido.ay.tmp-4242-7", 4242},
        {".Final 2.pr.tmp-1-0", 1},
        {"Partido.ay.tmp-4242-7", -1}, // not hidden
        {".Partido.ay.tmp-4242", -1},
        {".Partido.ay.tmp-x-1", -1},
        {".tmp-12-1", -1},
        {".a.tmp-12-1.pr", -1},
        // Files written by other ways before their move: the writer, a tag, the extension.
        {".1 Clip.part-4242-0123abcd.mp4", 4242},
        {".write-check.part-7-89abcdef", 7},
        {"..A.part-1-0123abcd.part-4242-89abcdef.mp4", 4242},
        {".1 Clip.part-4242-0123ABCD.mp4", -1},
        {".1 Clip.part-4242-0123abc.mp4", -1},
        {"1 Clip.part-4242-0123abcd.mp4", -1},
        {".1 Clip.mp4.part-0123abcd", -1}, // no writer named
    };
    for (const auto& row : rows)
        EXPECT_EQ(temporaryFileWriterPid(QString::fromUtf8(row.name)), row.pid) << row.name;
}

TEST(TemporaryFileNames, APartFileKeepsTheExtensionAndFitsAFolder)
{
    const struct {
        QString fileName;
        QString partName;
    } rows[] = {
        {"1 Clip.mp4", ".1 Clip.part-12-0123abcd.mp4"},
        {"write-check", ".write-check.part-12-0123abcd"},
        {".mp4", "..mp4.part-12-0123abcd"},
        {"a.b.extension-far-too-long", ".a.b.extension-far-too-long.part-12-0123abcd"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(partFileName(row.fileName, 12, "0123abcd"), row.partName);
    const QString longest = QString(125, QChar(0x00F1)) + ".mp4"; // 254 bytes
    const QString name = partFileName(longest, 4194304, "0123abcd");
    EXPECT_LE(name.toUtf8().size(), 255);
    EXPECT_TRUE(name.endsWith(".part-4194304-0123abcd.mp4"));
    EXPECT_EQ(temporaryFileWriterPid(name), 4194304);
}

class StaleTemporaryFilesTest : public StoreFixture {};

TEST_F(StaleTemporaryFilesTest, TheStoreRemovesOnlyGoneWritersFilesAtStart)
{
    const qint64 gone = goneProcessId();
    const qint64 live = ::getpid();
    const QString analyses = dataRoot + "/Analisis";
    const QString layouts = internalRoot + "/Layouts";
    const QString outside = dataRoot + "/../outside";
    writeFile(analyses + "/" + temporaryName("Partido.ay", gone, 3), "half");
    writeFile(analyses + "/" + temporaryName("Final.ay", live, 1), "writing");
    writeFile(analyses + "/Partido.ay", "{}");
    writeFile(analyses + "/" + QStringLiteral("Partido.ay.tmp-%1-1").arg(gone), "named alike");
    writeFile(layouts + "/" + temporaryName("overlay-style.json", gone, 0), "half");
    // An export's unfinished file in a folder of the store.
    const QString part = QStringLiteral("/.1 Clip.part-%1-0123abcd.mp4");
    writeFile(dataRoot + part.arg(gone), "half");
    writeFile(dataRoot + part.arg(live), "writing");
    writeFile(outside + "/target.pr", "not ours");
    writeFile(outside + "/" + temporaryName("Lejos.pr", gone, 1), "behind a link");
    QDir().mkpath(dataRoot + "/Produccion");
    const QString link = dataRoot + "/Produccion/" + temporaryName("Enlace.pr", gone, 2);
    ASSERT_EQ(::symlink(QFile::encodeName(outside + "/target.pr").constData(),
                        QFile::encodeName(link).constData()),
              0);
    QDir().mkpath(dataRoot + "/Produccion/" + temporaryName("Carpeta.pr", gone, 4));
    ASSERT_EQ(::symlink(QFile::encodeName(outside).constData(),
                        QFile::encodeName(dataRoot + "/Enlazada").constData()),
              0);

    store();

    EXPECT_EQ(namesIn(analyses), (QStringList{temporaryName("Final.ay", live, 1), "Partido.ay",
                                              QStringLiteral("Partido.ay.tmp-%1-1").arg(gone)}));
    EXPECT_FALSE(QFileInfo::exists(layouts + "/" + temporaryName("overlay-style.json", gone, 0)));
    EXPECT_FALSE(QFileInfo::exists(dataRoot + part.arg(gone)));
    EXPECT_TRUE(QFileInfo::exists(dataRoot + part.arg(live)));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(readFile(outside + "/target.pr"), "not ours");
    EXPECT_TRUE(QFileInfo::exists(outside + "/" + temporaryName("Lejos.pr", gone, 1)));
    EXPECT_TRUE(
        QFileInfo(dataRoot + "/Produccion/" + temporaryName("Carpeta.pr", gone, 4)).isDir());
    EXPECT_TRUE(alerts.isEmpty());
}

} // namespace

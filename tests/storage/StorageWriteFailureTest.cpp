// Writes that fail half-way (a file-size limit, a full disk) must report the failure and leave
// the old document as it was. The limits are set in a child process so the test runner keeps
// its own.

#include "StoreTestSupport.h"

#include "model/PlaybookDocument.h"

#include <QDirIterator>

#include <functional>
#include <initializer_list>

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int kSkipped = 77;

// Runs `body` in a forked child; its result is the exit status (0: every check held). Only the
// forking thread goes on in the child: `idle` are the settings whose writer threads must hold no
// lock then (Qt's environment lock among them), so their writes are waited for first.
int runInChild(const std::function<int()>& body, std::initializer_list<UserDefaults*> idle)
{
    for (UserDefaults* settings : idle)
        settings->sync();
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t pid = ::fork();
    if (pid == 0)
        ::_exit(body());
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Writes beyond `bytes` fail with EFBIG instead of killing the process.
void limitFileSize(rlim_t bytes)
{
    ::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{bytes, bytes};
    ::setrlimit(RLIMIT_FSIZE, &limit);
}

bool writeText(const char* path, const char* text)
{
    const int fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        return false;
    const bool written = ::write(fd, text, std::strlen(text)) == ssize_t(std::strlen(text));
    return ::close(fd) == 0 && written;
}

// A private mount namespace with a small tmpfs at `folder`; false when this system does not
// allow one (no privileges and no user namespaces).
bool mountSmallTmpfs(const QString& folder)
{
    if (::unshare(CLONE_NEWNS) != 0) {
        const uid_t uid = ::getuid();
        const gid_t gid = ::getgid();
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
            return false;
        writeText("/proc/self/setgroups", "deny");
        writeText("/proc/self/uid_map", QByteArray("0 " + QByteArray::number(uid) + " 1").data());
        writeText("/proc/self/gid_map", QByteArray("0 " + QByteArray::number(gid) + " 1").data());
    }
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return false;
    return ::mount("quillmere-test", QFile::encodeName(folder).constData(), "tmpfs", 0,
                   "size=64k") == 0;
}

// Fills the file system of `folder` with one file until no byte fits any more.
void fillUp(const QString& folder)
{
    const int fd = ::open(QFile::encodeName(folder + "/relleno").constData(),
                          O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const QByteArray block(4096, 'x');
    while (::write(fd, block.constData(), size_t(block.size())) > 0) {
    }
    const char one = 'x';
    while (::write(fd, &one, 1) > 0) {
    }
    ::close(fd);
}

QStringList entriesIn(const QString& folder)
{
    QStringList names =
        QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    names.sort();
    return names;
}

class FailingWrites : public StoreFixture {
protected:
    int runInChild(const std::function<int()>& body)
    {
        return ::runInChild(body, {&UserDefaults::standard(), defaults.get()});
    }
};

struct SizeCase {
    qint64 newBytes;
    rlim_t limit;
};

class FileSizeLimit : public FailingWrites, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(FileSizeLimit, AWriteBeyondTheLimitFailsAndKeepsTheOldFile)
{
    const QString folder = TestEnvironment::makeTempFolder(QStringLiteral("limit"));
    const QString path = folder + "/Partido.ay";
    const QByteArray old(100, 'o');
    writeFile(path, old);
    const int status = runInChild([&] {
        limitFileSize(GetParam().limit);
        StorageError error;
        const bool written =
            writeFileAtomically(path, QByteArray(int(GetParam().newBytes), 'n'), &error);
        int failed = 0;
        if (written)
            failed |= 1;
        if (error.description.isEmpty())
            failed |= 2;
        return failed;
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(readFile(path), old);
    EXPECT_EQ(entriesIn(folder), QStringList{"Partido.ay"}); // no temporary file left
}

INSTANTIATE_TEST_SUITE_P(Table, FileSizeLimit,
                         ::testing::Values(SizeCase{2000, 512}, SizeCase{513, 512},
                                           SizeCase{40000, 16384}, SizeCase{1, 0}));

TEST_F(FailingWrites, ARenameWhoseWriteFailsDeletesNothing)
{
    auto analysis = makeAnalysis("Viejo.mp4");
    store().saveAnalysis(analysis, std::nullopt);
    const QByteArray old = readFile(analysisPath("Viejo.ay"));
    ASSERT_FALSE(old.isEmpty());
    analysis.media.videoFilename = QStringLiteral("Nuevo.mp4");
    for (int i = 0; i < 20; ++i)
        analysis.marks.append(makeMark(analysis.media.id));
    const int status = runInChild([&] {
        limitFileSize(rlim_t(old.size() + 16));
        store().renameAnalysisFile(analysis, std::nullopt);
        processEvents();
        return alerts.size() == 1 && englishTitle(alerts[0]) == "Could not save the analysis" ? 0 : 1;
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(readFile(analysisPath("Viejo.ay")), old);
    EXPECT_EQ(entriesIn(dataRoot + "/Analisis"), QStringList{"Viejo.ay"});
}

TEST_F(FailingWrites, SettingsAndProductionsReportTheFailure)
{
    store().saveOverlayStyle(OverlayStyleSettings{});
    const QString stylePath = internalRoot + "/Layouts/overlay-style.json";
    const QByteArray oldStyle = readFile(stylePath);
    const QUuid media = QUuid::createUuid();
    const auto first = store().writeProduction(makeProduction(media), QStringLiteral("P.mp4"));
    ASSERT_TRUE(first);
    const QByteArray oldProduction = readFile(*first);
    const int status = runInChild([&] {
        limitFileSize(64);
        OverlayStyleSettings style;
        style.textSize = 30;
        store().saveOverlayStyle(style);
        const auto written = store().writeProduction(makeProduction(media, 3, 3), "P.mp4");
        processEvents();
        int failed = written ? 1 : 0;
        if (alerts.size() != 2)
            return failed | 2;
        if (englishTitle(alerts[0]) != "Could not save the overlay style")
            failed |= 4;
        if (englishTitle(alerts[1]) != "Could not save the production")
            failed |= 8;
        return failed;
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(readFile(stylePath), oldStyle);
    EXPECT_EQ(readFile(*first), oldProduction);
}

TEST_F(FailingWrites, AFullDiskKeepsTheOldFile)
{
    const QString folder = TestEnvironment::makeTempFolder(QStringLiteral("full"));
    const int status = runInChild([&] {
        if (!mountSmallTmpfs(folder))
            return kSkipped;
        const QString path = folder + "/Partido.pr";
        const QByteArray old(1000, 'o');
        if (!writeFileAtomically(path, old))
            return 1;
        fillUp(folder);
        StorageError error;
        int failed = 0;
        if (writeFileAtomically(path, QByteArray(20000, 'n'), &error))
            failed |= 2;
        if (error.description.isEmpty())
            failed |= 4;
        if (readWholeFile(path) != old)
            failed |= 8;
        if (entriesIn(folder) != QStringList({"Partido.pr", "relleno"}))
            failed |= 16;
        return failed;
    });
    if (status == kSkipped)
        GTEST_SKIP() << "no small file system can be mounted here (no privileges, no user "
                        "namespaces)";
    EXPECT_EQ(status, 0);
}

// The temporary file beside a document must not make a name that the file system accepts too
// long: a name of 255 bytes is written; one byte more fails, is reported and leaves nothing.
TEST_F(FailingWrites, NamesUpToTheFileSystemsLimitAreWritten)
{
    const QString folder = TestEnvironment::makeTempFolder(QStringLiteral("names"));
    for (const int bytes : {200, 240, 250, 255}) {
        // "ñ" takes two bytes: the limit counts bytes, not characters.
        const QString name = QString((bytes - 3) / 2, QChar(0x00F1)) +
                             QString((bytes - 3) % 2, u'x') + QStringLiteral(".pr");
        ASSERT_EQ(QFile::encodeName(name).size(), bytes);
        StorageError error;
        EXPECT_TRUE(writeFileAtomically(folder + "/" + name, "{}", &error))
            << bytes << " bytes: " << error.description.toStdString();
        EXPECT_TRUE(writeFileAtomically(folder + "/" + name, "{\"a\":1}", &error))
            << bytes << " bytes, replaced: " << error.description.toStdString();
        EXPECT_EQ(readFile(folder + "/" + name), "{\"a\":1}");
    }
    const QString tooLong = QString(253, u'x') + QStringLiteral(".pr");
    StorageError error;
    EXPECT_FALSE(writeFileAtomically(folder + "/" + tooLong, "{}", &error));
    EXPECT_FALSE(error.description.isEmpty());
    EXPECT_EQ(entriesIn(folder).size(), 4);

    const QString longVideo = QString(250, u'x') + QStringLiteral(".mp4");
    const auto written = store().writeProduction(makeProduction(QUuid::createUuid()), longVideo);
    ASSERT_TRUE(written);
    EXPECT_EQ(QFile::encodeName(lastPathComponent(*written)).size(), 253);
    processEvents();
    EXPECT_TRUE(alerts.isEmpty());
}

// A damaged document that cannot be copied aside (here: no room for the copy, though the new,
// smaller file would fit) is kept as it is; the failure to copy it is reported.
struct DamagedKind {
    const char* name;
    std::function<QString(PersistenceManager&)> path;
    std::function<void(PersistenceManager&)> save;
};

void PrintTo(const DamagedKind& kind, std::ostream* out)
{
    *out << kind.name;
}

class DamagedWithoutRoom : public FailingWrites,
                           public ::testing::WithParamInterface<DamagedKind> {};

TEST_P(DamagedWithoutRoom, IsKeptWhenItCannotBeCopiedAside)
{
    const QString folder = TestEnvironment::makeTempFolder(QStringLiteral("damaged"));
    const QByteArray damaged = "{\"" + QByteArray(40000, 'x');
    const int status = runInChild([&] {
        if (!mountSmallTmpfs(folder))
            return kSkipped;
        PersistenceManager store(folder + "/data", folder + "/internal", *defaults, *center);
        const QString path = GetParam().path(store);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(damaged) != damaged.size())
            return 1;
        file.close();
        GetParam().save(store);
        processEvents();
        int failed = 0;
        if (readWholeFile(path) != damaged)
            failed |= 2;
        if (std::none_of(alerts.cbegin(), alerts.cend(), [](const auto& alert) {
                return englishTitle(alert) == "Could not set an unreadable file aside";
            }))
            failed |= 4;
        return failed;
    });
    if (status == kSkipped)
        GTEST_SKIP() << "no small file system can be mounted here";
    EXPECT_EQ(status, 0);
}

const QUuid kPlaybookId = QUuid::createUuid();

INSTANTIATE_TEST_SUITE_P(
    Kinds, DamagedWithoutRoom,
    ::testing::Values(
        DamagedKind{"templatePanel",
                    [](PersistenceManager& store) {
                        return store.buttonLayoutFileURL(
                            PersistenceManager::defaultButtonLayoutTemplateName());
                    },
                    [](PersistenceManager& store) {
                        store.installDefaultButtonLayoutTemplate(
                            [](const QString& key) { return key; });
                    }},
        DamagedKind{"overlayStyle",
                    [](PersistenceManager& store) {
                        return store.internalFolder("Layouts") + "/overlay-style.json";
                    },
                    [](PersistenceManager& store) { store.saveOverlayStyle({}); }},
        DamagedKind{"exportPreferences",
                    [](PersistenceManager& store) {
                        return store.internalFolder("Layouts") + "/export-preferences.json";
                    },
                    [](PersistenceManager& store) { store.saveExportPreferences({}); }},
        DamagedKind{
            "production",
            [](PersistenceManager& store) { return store.productionFolder() + "/Partido.pr"; },
            [](PersistenceManager& store) {
                store.writeProduction(makeProduction(std::nullopt), "Partido.mp4");
            }},
        DamagedKind{"playbook",
                    [](PersistenceManager& store) {
                        PlaybookDocument document;
                        document.id = kPlaybookId;
                        return store.playbookFolder() + "/" + document.fileName();
                    },
                    [](PersistenceManager& store) {
                        PlaybookDocument document;
                        document.id = kPlaybookId;
                        document.name = QStringLiteral("Ataque");
                        store.savePlaybook(document);
                    }}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace

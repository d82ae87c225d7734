#include "export/ExportWorkFolder.h"

#include "export/ExportFiles.h"
#include "storage/StorageFiles.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

const QString kLockName = QStringLiteral(".lock");

int openLock(const QString& folder, int flags)
{
    return ::open(QFile::encodeName(QDir(folder).filePath(kLockName)).constData(),
                  flags | O_CLOEXEC | O_NOFOLLOW, 0600);
}

enum class LockState { none, free, held };

// Whether a running export holds the folder: its lock is taken.
LockState lockState(const QString& folder)
{
    const int descriptor = openLock(folder, O_RDONLY);
    if (descriptor < 0)
        return LockState::none;
    // A lock that cannot be asked for (a file system without locks) may be held.
    const bool held = ::flock(descriptor, LOCK_EX | LOCK_NB) != 0;
    ::close(descriptor);
    return held ? LockState::held : LockState::free;
}

// Removes the entries of the folder whose names start with the prefix and that the rule gives up.
template <typename GivenUp>
void clearEntries(const QString& parentFolder, const QString& prefix, GivenUp givenUp)
{
    if (parentFolder.isEmpty())
        return;
    const QDir folder(parentFolder);
    const QStringList names =
        folder.entryList({prefix + u'*'}, QDir::Dirs | QDir::Files | QDir::Hidden | QDir::System |
                                              QDir::NoDotAndDotDot);
    for (const QString& name : names) {
        const QString path = folder.filePath(name);
        if (givenUp(QFileInfo(path), path))
            removeItemQuietly(path);
    }
}

} // namespace

ExportWorkFolder::ExportWorkFolder(QString path, int lockDescriptor, OutsideTemporaryRecord record)
    : m_path(std::move(path)), m_lockDescriptor(lockDescriptor), m_record(std::move(record))
{
}

ExportWorkFolder::~ExportWorkFolder()
{
    removeItemQuietly(m_path);
    if (m_lockDescriptor >= 0)
        ::close(m_lockDescriptor);
}

QString ExportWorkFolder::filePath(const QString& name) const
{
    return QDir(m_path).filePath(name);
}

std::unique_ptr<ExportWorkFolder> ExportWorkFolder::create(const QString& destinationFolder)
{
    clearExportLeftovers(destinationFolder);
    return createNamed(destinationFolder, QString::fromLatin1(kExportWorkFolderPrefix) +
                                              QUuid::createUuid().toString(QUuid::Id128));
}

std::unique_ptr<ExportWorkFolder> ExportWorkFolder::createNamed(const QString& parentFolder,
                                                                const QString& name)
{
    const QString path = QDir(parentFolder).filePath(name);
    // Recorded before it exists, so that no kill leaves it unrecorded.
    OutsideTemporaryRecord record =
        OutsideTemporaryRecord::record(path, OutsideTemporaryRecord::Kind::folder);
    if (!QDir().mkdir(path))
        return nullptr;
    const int descriptor = openLock(path, O_RDWR | O_CREAT | O_EXCL);
    // A file system without locks (some network shares) still gets its folder: it is removed on
    // every way out, only a crash's is then left for good.
    if (descriptor < 0 || (::flock(descriptor, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK)) {
        if (descriptor >= 0)
            ::close(descriptor);
        removeItemQuietly(path);
        return nullptr;
    }
    return std::unique_ptr<ExportWorkFolder>(
        new ExportWorkFolder(path, descriptor, std::move(record)));
}

std::unique_ptr<ExportWorkFolder> ExportWorkFolder::createTemporary(const QString& prefix)
{
    const QString parent = QDir::tempPath();
    if (!ensureFolder(parent))
        return nullptr;
    return createNamed(parent,
                       prefix + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper());
}

void clearExportLeftovers(const QString& destinationFolder)
{
    // The name is the exports' own: one without a lock stopped while it was being made (a
    // minute ago at least, so that one being made now stays).
    const QDateTime minuteAgo = QDateTime::currentDateTimeUtc().addSecs(-60);
    clearEntries(destinationFolder, QString::fromLatin1(kExportWorkFolderPrefix),
                 [&](const QFileInfo& entry, const QString& path) {
                     if (entry.isSymLink() || !entry.isDir())
                         return true;
                     const LockState state = lockState(path);
                     return state == LockState::free ||
                            (state == LockState::none && entry.lastModified() < minuteAgo);
                 });
}

void clearLockedLeftovers(const QString& parentFolder, const QString& prefix)
{
    clearEntries(parentFolder, prefix, [](const QFileInfo& entry, const QString& path) {
        return !entry.isSymLink() && entry.isDir() && lockState(path) == LockState::free;
    });
}

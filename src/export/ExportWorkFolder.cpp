#include "export/ExportWorkFolder.h"

#include "export/ExportFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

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

// Whether a running export holds the folder: its lock is taken. A folder without a lock file is
// one whose export stopped while making it.
bool heldByARunningExport(const QString& folder)
{
    const int descriptor = openLock(folder, O_RDONLY);
    if (descriptor < 0)
        return false;
    const bool held = ::flock(descriptor, LOCK_EX | LOCK_NB) != 0;
    ::close(descriptor);
    return held;
}

} // namespace

ExportWorkFolder::ExportWorkFolder(QString path, int lockDescriptor)
    : m_path(std::move(path)), m_lockDescriptor(lockDescriptor)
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
    const QString path = QDir(destinationFolder)
                             .filePath(QString::fromLatin1(kExportWorkFolderPrefix) +
                                       QUuid::createUuid().toString(QUuid::Id128));
    if (!QDir().mkdir(path))
        return nullptr;
    const int descriptor = openLock(path, O_RDWR | O_CREAT | O_EXCL);
    if (descriptor < 0 || ::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        if (descriptor >= 0)
            ::close(descriptor);
        removeItemQuietly(path);
        return nullptr;
    }
    return std::unique_ptr<ExportWorkFolder>(new ExportWorkFolder(path, descriptor));
}

void clearExportLeftovers(const QString& destinationFolder)
{
    if (destinationFolder.isEmpty())
        return;
    const QDir folder(destinationFolder);
    const QStringList names = folder.entryList(
        {QString::fromLatin1(kExportWorkFolderPrefix) + u'*'},
        QDir::Dirs | QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& name : names) {
        const QString path = folder.filePath(name);
        const QFileInfo entry(path);
        if (entry.isSymLink() || !entry.isDir() || !heldByARunningExport(path))
            removeItemQuietly(path);
    }
}

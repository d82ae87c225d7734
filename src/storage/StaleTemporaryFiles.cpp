#include "storage/StaleTemporaryFiles.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <cerrno>
#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool isRealFolder(const QString& path)
{
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool isRegularFileItself(const QByteArray& path)
{
    struct stat info {};
    return ::lstat(path.constData(), &info) == 0 && S_ISREG(info.st_mode);
}

bool processIsGone(qint64 pid)
{
    if (pid <= 0 || pid > 0x3FFFFFFF)
        return false;
    // EPERM: it runs under another user; only "no such process" lets the file go.
    return ::kill(pid_t(pid), 0) != 0 && errno == ESRCH;
}

} // namespace

qint64 temporaryFileWriterPid(const QString& fileName)
{
    static const QRegularExpression pattern(QStringLiteral("^\\..+\\.tmp-(\\d{1,10})-\\d{1,10}$"));
    const QRegularExpressionMatch match = pattern.match(fileName);
    if (!match.hasMatch())
        return -1;
    bool ok = false;
    const qint64 pid = match.captured(1).toLongLong(&ok);
    return ok ? pid : -1;
}

int removeStaleTemporaryFiles(const QStringList& folders)
{
    int removed = 0;
    for (const QString& folder : folders) {
        if (!isRealFolder(folder))
            continue;
        const QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System |
                                                         QDir::NoDotAndDotDot);
        for (const QString& name : names) {
            const qint64 pid = temporaryFileWriterPid(name);
            if (pid < 0 || !processIsGone(pid))
                continue;
            const QByteArray path = QFile::encodeName(QDir(folder).filePath(name));
            if (isRegularFileItself(path) && ::unlink(path.constData()) == 0)
                ++removed;
        }
    }
    return removed;
}

QStringList folderWithSubfolders(const QString& root)
{
    if (!isRealFolder(root))
        return {};
    QStringList folders{root};
    const QStringList names =
        QDir(root).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString& name : names) {
        const QString path = QDir(root).filePath(name);
        if (isRealFolder(path))
            folders.append(path);
    }
    return folders;
}

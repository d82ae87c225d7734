#include "storage/StaleTemporaryFiles.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <dirent.h>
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

// The names in `folder` that start with a dot, as the folder lists them: nothing is asked of
// the files themselves, a folder of hundreds of documents holding no temporary file at all.
QStringList hiddenNamesIn(const QString& folder)
{
    QStringList names;
    DIR* directory = ::opendir(QFile::encodeName(folder).constData());
    if (!directory)
        return names;
    while (const dirent* entry = ::readdir(directory)) {
        const char* name = entry->d_name;
        if (name[0] == '.' && std::strcmp(name, ".") != 0 && std::strcmp(name, "..") != 0)
            names.append(QFile::decodeName(name));
    }
    ::closedir(directory);
    return names;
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
        for (const QString& name : hiddenNamesIn(folder)) {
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

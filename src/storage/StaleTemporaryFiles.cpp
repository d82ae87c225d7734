#include "storage/StaleTemporaryFiles.h"

#include "storage/StorageFiles.h"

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

// The program a process runs, as the system names it; empty when it cannot be read (gone, or
// another user's).
QByteArray executableOf(qint64 pid)
{
    char buffer[4096];
    const QByteArray link = "/proc/" + QByteArray::number(pid) + "/exe";
    const ssize_t length = ::readlink(link.constData(), buffer, sizeof buffer);
    if (length <= 0 || size_t(length) >= sizeof buffer)
        return {};
    QByteArray path(buffer, length);
    // A program replaced on disk while it runs (an update) is still that program.
    if (path.endsWith(" (deleted)"))
        path.chop(10);
    return path;
}

// The names in `folder` that start with a dot, as the folder lists them: nothing is asked of
// the files themselves, a folder of hundreds of documents holding no temporary file at all.
QList<QByteArray> hiddenNamesIn(const QString& folder)
{
    QList<QByteArray> names;
    DIR* directory = ::opendir(QFile::encodeName(folder).constData());
    if (!directory)
        return names;
    while (const dirent* entry = ::readdir(directory)) {
        const char* name = entry->d_name;
        if (name[0] == '.' && std::strcmp(name, ".") != 0 && std::strcmp(name, "..") != 0)
            names.append(QByteArray(name));
    }
    ::closedir(directory);
    return names;
}

// Removes the named entry of the folder when it is a regular file itself whose writer is gone.
bool removeWhenStale(const QString& folder, const QByteArray& name, qint64 pid)
{
    if (pid < 0 || isLiveProcessOfThisProgram(pid))
        return false;
    const QByteArray path = QFile::encodeName(folder) + '/' + name;
    return isRegularFileItself(path) && ::unlink(path.constData()) == 0;
}

// The longest extension a part file keeps: the formats' own are short, and the name must stay
// within the longest a folder holds.
constexpr qsizetype kPartExtensionBytes = 16;

struct PartNameParts {
    QString stem;      // the start of the name without its extension
    QString extension; // with its dot; empty when none is kept
};

PartNameParts partNameParts(const QString& fileName)
{
    // A leading dot starts no extension (".mp4" is all name).
    const qsizetype dot = fileName.lastIndexOf(u'.');
    PartNameParts parts{fileName, QString()};
    if (dot > 0 && fileName.size() - dot > 1 &&
        fileName.mid(dot).toUtf8().size() <= kPartExtensionBytes + 1) {
        parts.stem = fileName.left(dot);
        parts.extension = fileName.mid(dot);
    }
    parts.stem = truncatedToUtf8Bytes(parts.stem, kTemporaryNameStemBytes);
    return parts;
}

const QString kPartMarker = QStringLiteral(".part-");

} // namespace

qint64 temporaryFileWriterPid(const QString& fileName)
{
    static const QRegularExpression atomic(QStringLiteral("^\\..+\\.tmp-(\\d{1,10})-\\d{1,10}$"));
    static const QRegularExpression part(
        QStringLiteral("^\\..+\\.part-(\\d{1,10})-[0-9a-f]{8}(\\.[^.]{1,%1})?$")
            .arg(kPartExtensionBytes));
    QRegularExpressionMatch match = atomic.match(fileName);
    if (!match.hasMatch())
        match = part.match(fileName);
    if (!match.hasMatch())
        return -1;
    bool ok = false;
    const qint64 pid = match.captured(1).toLongLong(&ok);
    return ok ? pid : -1;
}

QString partFileName(const QString& fileName, qint64 pid, const QString& tag)
{
    const PartNameParts parts = partNameParts(fileName);
    return u'.' + parts.stem + kPartMarker + QString::number(pid) + u'-' + tag + parts.extension;
}

bool isLiveProcessOfThisProgram(qint64 pid)
{
    if (pid <= 0 || pid > 0x3FFFFFFF)
        return true;
    // EPERM: it runs under another user.
    if (::kill(pid_t(pid), 0) != 0 && errno == ESRCH)
        return false;
    const QByteArray program = executableOf(pid);
    return program.isEmpty() || program == executableOf(::getpid());
}

std::optional<quint64> processStartTicks(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (pid <= 0 || !stat.open(QIODevice::ReadOnly))
        return std::nullopt;
    // The program's name comes in parentheses and may hold anything; the fields follow it.
    const QByteArray text = stat.read(4096);
    const qsizetype close = text.lastIndexOf(')');
    if (close < 0)
        return std::nullopt;
    const QList<QByteArray> fields = text.mid(close + 2).split(' ');
    // The start time is the stat file's 22nd field; the state, its 3rd, comes first here.
    constexpr qsizetype kStartTimeIndex = 22 - 3;
    if (fields.size() <= kStartTimeIndex)
        return std::nullopt;
    bool ok = false;
    const quint64 ticks = fields[kStartTimeIndex].toULongLong(&ok);
    return ok ? std::optional<quint64>(ticks) : std::nullopt;
}

int removeStaleTemporaryFiles(const QStringList& folders)
{
    int removed = 0;
    for (const QString& folder : folders) {
        if (!isRealFolder(folder))
            continue;
        for (const QByteArray& name : hiddenNamesIn(folder)) {
            if (removeWhenStale(folder, name, temporaryFileWriterPid(QFile::decodeName(name))))
                ++removed;
        }
    }
    return removed;
}

int removeStaleTemporaryFilesOf(const QString& folder, const QString& fileName)
{
    if (!isRealFolder(folder))
        return 0;
    // The writers' own namings: the atomic write's start of the name, in bytes, then the writer
    // and a counter; a part file's start of the name, the writer, a tag and the extension.
    const QByteArray atomicPrefix =
        "." + QFile::encodeName(fileName).left(kTemporaryNameStemBytes) + ".tmp-";
    static const QRegularExpression writerAndCounter(QStringLiteral("^(\\d{1,10})-\\d{1,10}$"));
    const PartNameParts parts = partNameParts(fileName);
    const QByteArray partPrefix = QFile::encodeName(u'.' + parts.stem + kPartMarker);
    const QRegularExpression writerAndTag(QStringLiteral("^(\\d{1,10})-[0-9a-f]{8}") +
                                          QRegularExpression::escape(parts.extension) + u'$');
    int removed = 0;
    for (const QByteArray& name : hiddenNamesIn(folder)) {
        QRegularExpressionMatch match;
        if (name.startsWith(atomicPrefix))
            match = writerAndCounter.match(QString::fromLatin1(name.mid(atomicPrefix.size())));
        if (!match.hasMatch() && name.startsWith(partPrefix))
            match = writerAndTag.match(QFile::decodeName(name.mid(partPrefix.size())));
        if (match.hasMatch() && removeWhenStale(folder, name, match.captured(1).toLongLong()))
            ++removed;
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

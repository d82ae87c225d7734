#include "storage/StorageFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <sys/stat.h>

namespace {
const QString kUnreadableMarker = QStringLiteral(".unreadable-");

void setError(StorageError* error, const QString& text)
{
    if (error)
        error->description = text;
}
} // namespace

std::optional<QByteArray> readWholeFile(const QString& path, StorageError* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        setError(error, file.errorString());
        return std::nullopt;
    }
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        setError(error, file.errorString());
        return std::nullopt;
    }
    return bytes;
}

bool writeFileAtomically(const QString& path, const QByteArray& bytes, StorageError* error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        setError(error, file.errorString());
        return false;
    }
    if (file.write(bytes) != bytes.size()) {
        setError(error, file.errorString());
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        setError(error, file.errorString());
        return false;
    }
    return true;
}

bool copyFileReplacing(const QString& sourcePath, const QString& targetPath, StorageError* error)
{
    const auto bytes = readWholeFile(sourcePath, error);
    if (!bytes)
        return false;
    return writeFileAtomically(targetPath, *bytes, error);
}

bool removeFile(const QString& path, StorageError* error)
{
    QFile file(path);
    if (!file.remove()) {
        setError(error, file.errorString());
        return false;
    }
    return true;
}

bool ensureFolder(const QString& path)
{
    if (QFileInfo(path).isDir())
        return true;
    if (QFileInfo::exists(path))
        return false;
    return QDir().mkpath(path);
}

bool fileExists(const QString& path)
{
    return !path.isEmpty() && QFileInfo::exists(path);
}

bool isDirectory(const QString& path)
{
    return QFileInfo(path).isDir();
}

QStringList listFolder(const QString& folderPath, bool includeHidden, bool* ok)
{
    QDir folder(folderPath);
    if (ok)
        *ok = folder.exists() && folder.isReadable();
    if (!folder.exists())
        return {};
    QDir::Filters filters = QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System;
    if (includeHidden)
        filters |= QDir::Hidden;
    const QStringList names = folder.entryList(filters, QDir::Unsorted);
    QStringList paths;
    paths.reserve(names.size());
    for (const QString& name : names) {
        if (name.contains(kUnreadableMarker))
            continue;
        paths.append(folder.absoluteFilePath(name));
    }
    return paths;
}

QStringList listFolderWithExtension(const QString& folderPath, const QString& extension,
                                    bool includeHidden)
{
    QStringList result;
    for (const QString& path : listFolder(folderPath, includeHidden)) {
        if (pathExtension(path) == extension)
            result.append(path);
    }
    return result;
}

QString lastPathComponent(const QString& path)
{
    QString trimmed = path;
    while (trimmed.size() > 1 && trimmed.endsWith(u'/'))
        trimmed.chop(1);
    const qsizetype slash = trimmed.lastIndexOf(u'/');
    return slash < 0 ? trimmed : trimmed.mid(slash + 1);
}

QString pathExtension(const QString& path)
{
    const QString name = lastPathComponent(path);
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot <= 0 || dot == name.size() - 1)
        return {};
    return name.mid(dot + 1);
}

QString deletingPathExtension(const QString& name)
{
    QString trimmed = name;
    while (trimmed.size() > 1 && trimmed.endsWith(u'/'))
        trimmed.chop(1);
    const qsizetype slash = trimmed.lastIndexOf(u'/');
    const qsizetype dot = trimmed.lastIndexOf(u'.');
    // A dot that starts the last component, or ends it, is not an extension separator.
    if (dot <= slash + 1 || dot == trimmed.size() - 1)
        return trimmed;
    return trimmed.left(dot);
}

QString stemOfPath(const QString& path)
{
    return deletingPathExtension(lastPathComponent(path));
}

bool isSameFile(const QString& a, const QString& b)
{
    struct stat first {};
    struct stat second {};
    if (::stat(QFile::encodeName(a).constData(), &first) != 0)
        return false;
    if (::stat(QFile::encodeName(b).constData(), &second) != 0)
        return false;
    return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

std::optional<QDateTime> fileModificationDate(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return std::nullopt;
    const QDateTime date = info.lastModified();
    if (!date.isValid())
        return std::nullopt;
    return date;
}

std::optional<QDateTime> fileCreationDate(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return std::nullopt;
    const QDateTime date = info.birthTime();
    if (!date.isValid())
        return std::nullopt;
    return date;
}

qint64 fileSize(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() ? info.size() : 0;
}

QString copyUnreadableFileAside(const QString& path, const QDateTime& now, bool* alreadyCopied)
{
    if (alreadyCopied)
        *alreadyCopied = false;
    const auto bytes = readWholeFile(path);
    if (!bytes)
        return {};
    const QFileInfo info(path);
    const QString stem = deletingPathExtension(info.fileName());
    const QString extension = pathExtension(info.fileName());
    // An identical earlier copy means the file was already set aside.
    const QDir folder = info.absoluteDir();
    const QStringList earlier = folder.entryList({stem + kUnreadableMarker + QStringLiteral("*")},
                                                 QDir::Files | QDir::Hidden);
    for (const QString& name : earlier) {
        const auto copy = readWholeFile(folder.absoluteFilePath(name));
        if (copy && *copy == *bytes) {
            if (alreadyCopied)
                *alreadyCopied = true;
            return {};
        }
    }
    QString name = stem + kUnreadableMarker + now.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    if (!extension.isEmpty())
        name += u'.' + extension;
    QString target = folder.absoluteFilePath(name);
    for (int number = 2; QFileInfo::exists(target); ++number)
        target = folder.absoluteFilePath(deletingPathExtension(name) +
                                         QStringLiteral("-%1").arg(number) +
                                         (extension.isEmpty() ? QString() : u'.' + extension));
    if (!writeFileAtomically(target, *bytes))
        return {};
    return target;
}

QString firstFreeNumberedPath(const QString& folder, const QString& stem, const QString& extension,
                              const std::function<bool(const QString& path)>& isFree)
{
    const QDir dir(folder);
    const QString suffix = extension.isEmpty() ? QString() : u'.' + extension;
    QString path = dir.absoluteFilePath(stem + suffix);
    for (int number = 2; !isFree(path); ++number)
        path = dir.absoluteFilePath(stem + QStringLiteral(" (%1)").arg(number) + suffix);
    return path;
}

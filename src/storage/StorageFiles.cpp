#include "storage/StorageFiles.h"

#include "platform/ErrorDescriptions.h"
#include "platform/Localization.h"
#include "platform/LocalizedFormat.h"
#include "storage/OutsideTemporaries.h"
#include "storage/StaleTemporaryFiles.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <utility>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {
const QString kUnreadableMarker = QStringLiteral(".unreadable-");

void setError(StorageError* error, const QString& text)
{
    if (error)
        error->description = text;
}

void setErrno(StorageError* error, int code)
{
    if (error)
        error->description = localizedSystemErrorDescription(code);
}

void setNotRegular(StorageError* error, const QString& name)
{
    setError(error,
             localizedAppFormat(QStringLiteral("app.error.no.es.archivo.normal.fmt"), {name}));
}

FileDates datesOfStatx(const struct statx& info)
{
    const auto dateOf = [](const struct statx_timestamp& time) -> std::optional<Date> {
        const qint64 ms = qint64(time.tv_sec) * 1000 + time.tv_nsec / 1000000;
        if (ms == 0)
            return std::nullopt;
        return Date::fromUnixSeconds(double(ms) / 1000.0);
    };
    FileDates dates;
    if (info.stx_mask & STATX_MTIME)
        dates.modified = dateOf(info.stx_mtime);
    if (info.stx_mask & STATX_BTIME)
        dates.created = dateOf(info.stx_btime);
    return dates;
}

bool lstatPath(const QString& path, struct stat* info)
{
    return !path.isEmpty() && ::lstat(QFile::encodeName(path).constData(), info) == 0;
}

// An open descriptor closed on every path out of a function.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd = -1) : m_fd(fd) {}
    ~FileDescriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return m_fd; }
    void release() { m_fd = -1; }
    // Closes now, so that a failing close is seen.
    bool close()
    {
        const int fd = m_fd;
        m_fd = -1;
        return ::close(fd) == 0;
    }

private:
    int m_fd;
};

bool writeAll(int fd, const QByteArray& bytes, int* errorCode)
{
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, size_t(left));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            *errorCode = errno;
            return false;
        }
        if (written == 0) {
            *errorCode = EIO;
            return false;
        }
        data += written;
        left -= written;
    }
    return true;
}

// A new hidden file beside the target, made with the user's usual permissions (umask applied).
// With `record`, the name is recorded before the file is made: a kill at any moment of the write
// leaves nothing that no record names.
int createTemporaryFile(const QByteArray& folder, const QByteArray& name, QByteArray* tempPath,
                        OutsideTemporaryRecord* record)
{
    static std::atomic<unsigned> counter{0};
    // A document's name may use all 255 bytes a name can have: the temporary name keeps only
    // the start of it, so that it stays within the limit too.
    const QByteArray stem = name.left(kTemporaryNameStemBytes);
    for (int attempt = 0; attempt < 100; ++attempt) {
        char suffix[64];
        std::snprintf(suffix, sizeof suffix, ".tmp-%d-%u", int(::getpid()), counter++);
        *tempPath = folder + "/." + stem + suffix;
        // A name that is taken holds this process id: an earlier run's, whose record (if it
        // has one) the next start follows. Assigning forgets the record of the name before.
        if (record)
            *record = OutsideTemporaryRecord::record(QFile::decodeName(*tempPath),
                                                     OutsideTemporaryRecord::Kind::file);
        const int fd = ::open(tempPath->constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

void syncFolder(const QByteArray& folder)
{
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

// Puts the finished temporary file at the target's name only when nothing lies there.
bool linkIntoFreeName(const QByteArray& temp, const QByteArray& target, StorageError* error)
{
    if (::link(temp.constData(), target.constData()) == 0) {
        ::unlink(temp.constData());
        return true;
    }
    int code = errno;
    if (code == EPERM || code == EOPNOTSUPP || code == ENOSYS || code == EXDEV) {
        // A file system without hard links: an exclusive rename does the same.
        if (::renameat2(AT_FDCWD, temp.constData(), AT_FDCWD, target.constData(),
                        RENAME_NOREPLACE) == 0)
            return true;
        code = errno;
        if (code == EINVAL || code == ENOSYS) {
            struct stat info {};
            if (::lstat(target.constData(), &info) != 0 &&
                ::rename(temp.constData(), target.constData()) == 0)
                return true;
            code = errno == 0 ? EEXIST : errno;
        }
    }
    ::unlink(temp.constData());
    if (error) {
        error->targetExists = code == EEXIST;
        error->description = localizedSystemErrorDescription(code);
    }
    return false;
}
} // namespace

std::optional<RegularFileForReading> RegularFileForReading::open(const QString& path,
                                                                 StorageError* error)
{
    const QByteArray encoded = QFile::encodeName(path);
    struct stat info {};
    // Looked at before it is opened: opening some devices already does something.
    if (path.isEmpty() || ::stat(encoded.constData(), &info) != 0) {
        setErrno(error, path.isEmpty() ? ENOENT : errno);
        return std::nullopt;
    }
    if (!S_ISREG(info.st_mode)) {
        setNotRegular(error, lastPathComponent(path));
        return std::nullopt;
    }
    FileDescriptor fd(::open(encoded.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.get() < 0) {
        setErrno(error, errno);
        return std::nullopt;
    }
    // What was opened may no longer be what was looked at.
    if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) {
        setNotRegular(error, lastPathComponent(path));
        return std::nullopt;
    }
    RegularFileForReading file(fd.get(), qint64(info.st_size));
    fd.release();
    return file;
}

std::optional<RegularFileForReading> RegularFileForReading::openListed(const QString& path,
                                                                       FileDates* dates,
                                                                       bool* notRegular,
                                                                       StorageError* error,
                                                                       FileStamp* stamp)
{
    *notRegular = false;
    if (path.isEmpty()) {
        *notRegular = true;
        return std::nullopt;
    }
    // Not through a link; non-blocking, so a pipe put there since the listing is not waited for.
    // A listing is no use of the document: its access time is left as it was (a file just
    // written would otherwise have its inode written again for every one of hundreds read),
    // where the file is ours to ask that of.
    const QByteArray encoded = QFile::encodeName(path);
    constexpr int flags = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | O_NOFOLLOW;
    int opened = ::open(encoded.constData(), flags | O_NOATIME);
    if (opened < 0 && errno == EPERM)
        opened = ::open(encoded.constData(), flags);
    FileDescriptor fd(opened);
    if (fd.get() < 0) {
        // A link, or an entry gone since the listing, is no document.
        if (errno == ELOOP || errno == ENOENT)
            *notRegular = true;
        else
            setErrno(error, errno);
        return std::nullopt;
    }
    struct statx info {};
    if (::statx(fd.get(), "", AT_EMPTY_PATH,
                STATX_TYPE | STATX_SIZE | STATX_MTIME | STATX_BTIME | STATX_INO | STATX_CTIME,
                &info) != 0) {
        setErrno(error, errno);
        return std::nullopt;
    }
    if (!(info.stx_mask & STATX_TYPE) || !S_ISREG(info.stx_mode)) {
        *notRegular = true;
        return std::nullopt;
    }
    *dates = datesOfStatx(info);
    if (stamp) {
        stamp->device = quint64(makedev(info.stx_dev_major, info.stx_dev_minor));
        stamp->inode = quint64(info.stx_ino);
        stamp->size = qint64(info.stx_size);
        stamp->modifiedSeconds = qint64(info.stx_mtime.tv_sec);
        stamp->modifiedNanoseconds = qint64(info.stx_mtime.tv_nsec);
        stamp->changedSeconds = qint64(info.stx_ctime.tv_sec);
        stamp->changedNanoseconds = qint64(info.stx_ctime.tv_nsec);
    }
    RegularFileForReading file(fd.get(), qint64(info.stx_size));
    fd.release();
    return file;
}

RegularFileForReading::RegularFileForReading(RegularFileForReading&& other) noexcept
    : m_fd(std::exchange(other.m_fd, -1)), m_size(other.m_size)
{
}

RegularFileForReading::~RegularFileForReading()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

std::optional<QByteArray> RegularFileForReading::read(qint64 offset, qint64 length,
                                                      StorageError* error)
{
    QByteArray bytes;
    bytes.resize(qsizetype(std::max<qint64>(0, length)));
    qint64 done = 0;
    while (done < length) {
        const ssize_t got =
            ::pread(m_fd, bytes.data() + done, size_t(length - done), off_t(offset + done));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            setErrno(error, errno);
            return std::nullopt;
        }
        if (got == 0)
            break;
        done += got;
    }
    bytes.truncate(qsizetype(done));
    return bytes;
}

std::optional<QByteArray> RegularFileForReading::readAll(qint64 maxBytes, StorageError* error)
{
    const auto refuseTooLarge = [&] {
        if (error) {
            error->tooLarge = true;
            error->description = localizedAppFormat(
                QStringLiteral("app.error.archivo.mayor.que.fmt"), {qint64(maxBytes)});
        }
        return std::nullopt;
    };
    if (maxBytes >= 0 && m_size > maxBytes)
        return refuseTooLarge();
    // A file that grows while it is read is read to its end, within the limit. One byte more
    // than the file's size tells at once that it did not: no second read (and buffer) to find
    // its end.
    QByteArray bytes;
    qint64 offset = 0;
    qint64 chunk = std::max<qint64>(m_size + 1, 4096);
    while (true) {
        if (maxBytes >= 0)
            chunk = std::min(chunk, maxBytes + 1 - offset);
        auto part = read(offset, chunk, error);
        if (!part)
            return std::nullopt;
        const qint64 got = part->size();
        if (bytes.isEmpty())
            bytes = std::move(*part);
        else
            bytes += *part;
        offset += got;
        if (maxBytes >= 0 && offset > maxBytes)
            return refuseTooLarge();
        if (got < chunk || chunk == 0)
            return bytes;
        chunk = 65536;
    }
}

std::optional<QByteArray> readWholeFile(const QString& path, StorageError* error, qint64 maxBytes)
{
    auto file = RegularFileForReading::open(path, error);
    if (!file)
        return std::nullopt;
    return file->readAll(maxBytes, error);
}

bool writeFileAtomically(const QString& path, const QByteArray& bytes, StorageError* error,
                         WriteMode mode, Durability durability)
{
    if (path.isEmpty()) {
        // A name search that found no free name gives none: nothing is written anywhere else.
        setError(error, localizedAppString(QStringLiteral("app.error.sin.nombre.libre")));
        return false;
    }
    const QFileInfo info(path);
    const QByteArray target = QFile::encodeName(info.absoluteFilePath());
    struct stat existing {};
    const bool exists = ::lstat(target.constData(), &existing) == 0;
    if (exists && mode == WriteMode::createNew) {
        if (error)
            error->targetExists = true;
        setErrno(error, EEXIST);
        return false;
    }
    if (exists && S_ISLNK(existing.st_mode)) {
        setError(error, localizedAppFormat(QStringLiteral("app.error.enlace.no.se.escribe.fmt"),
                                           {info.fileName()}));
        return false;
    }
    if (exists && !S_ISREG(existing.st_mode)) {
        setNotRegular(error, info.fileName());
        return false;
    }
    const QByteArray folder = QFile::encodeName(info.absolutePath());
    // Beside a file outside the store (an export) no start's sweep passes: this write clears
    // what earlier ones of this file left there, and its own temporary file is recorded.
    const bool outsideStore = OutsideTemporaryRecord::isRecordedFolder(info.absolutePath());
    if (outsideStore)
        removeStaleTemporaryFilesOf(info.absolutePath(), info.fileName());
    // Forgotten when this function returns, after the temporary file is renamed or removed.
    OutsideTemporaryRecord record;
    QByteArray temp;
    FileDescriptor fd(createTemporaryFile(folder, QFile::encodeName(info.fileName()), &temp,
                                          outsideStore ? &record : nullptr));
    if (fd.get() < 0) {
        setErrno(error, errno);
        return false;
    }
    int code = 0;
    const auto step = [&code](bool succeeded) {
        if (!succeeded && code == 0)
            code = errno;
        return succeeded;
    };
    // A replaced document keeps its permissions; the bytes are on the disk before the rename.
    const bool written = writeAll(fd.get(), bytes, &code) &&
                         step(!exists || ::fchmod(fd.get(), existing.st_mode & 07777) == 0) &&
                         step(durability == Durability::mayBeLost || ::fsync(fd.get()) == 0) &&
                         step(fd.close());
    if (!written) {
        ::unlink(temp.constData());
        setErrno(error, code);
        return false;
    }
    if (mode == WriteMode::createNew) {
        if (!linkIntoFreeName(temp, target, error))
            return false;
    } else if (::rename(temp.constData(), target.constData()) != 0) {
        code = errno;
        ::unlink(temp.constData());
        setErrno(error, code);
        return false;
    }
    syncFolder(folder);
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
    if (::unlink(QFile::encodeName(path).constData()) != 0) {
        setErrno(error, errno);
        return false;
    }
    return true;
}

bool removeTreeWithoutFollowingLinks(const QString& path)
{
    struct stat info {};
    if (!lstatPath(path, &info))
        return errno == ENOENT;
    if (!S_ISDIR(info.st_mode))
        return removeFile(path);
    const QDir folder(path);
    bool removed = true;
    const QStringList names =
        folder.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QString& name : names)
        removed = removeTreeWithoutFollowingLinks(folder.filePath(name)) && removed;
    return ::rmdir(QFile::encodeName(path).constData()) == 0 && removed;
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

bool entryExists(const QString& path)
{
    struct stat info {};
    return lstatPath(path, &info);
}

bool isRegularFile(const QString& path)
{
    struct stat info {};
    return lstatPath(path, &info) && S_ISREG(info.st_mode);
}

bool isSymbolicLink(const QString& path)
{
    struct stat info {};
    return lstatPath(path, &info) && S_ISLNK(info.st_mode);
}

namespace {

// The entries of a folder as every listing takes them, read from the folder itself (each entry's
// type comes with its name): in the file system's order, without "." and "..", hidden ones only
// when asked, never copies of unreadable files. False when the folder cannot be read.
template <typename Take>
bool readFolderEntries(const QString& folderPath, bool includeHidden, const Take& take)
{
    const QString folder = QDir(folderPath).absolutePath();
    DIR* directory = ::opendir(QFile::encodeName(folder).constData());
    if (!directory)
        return false;
    const QString prefix = folder.endsWith(u'/') ? folder : folder + u'/';
    while (const dirent* entry = ::readdir(directory)) {
        const char* raw = entry->d_name;
        const bool dots = raw[0] == '.' && (raw[1] == '\0' || (raw[1] == '.' && raw[2] == '\0'));
        if (dots || (raw[0] == '.' && !includeHidden))
            continue;
        const QString name = QFile::decodeName(raw);
        if (!isUnreadableCopyName(name))
            take(name, prefix + name, entry->d_type);
    }
    ::closedir(directory);
    return true;
}

} // namespace

QStringList listFolder(const QString& folderPath, bool includeHidden, bool* ok)
{
    QStringList paths;
    const bool read = readFolderEntries(
        folderPath, includeHidden,
        [&paths](const QString&, const QString& path, unsigned char) { paths.append(path); });
    if (ok)
        *ok = read;
    return paths;
}

QStringList listFolderWithExtension(const QString& folderPath, const QString& extension,
                                    bool includeHidden)
{
    // The entry's type from the folder saves a look at each of the hundreds of documents listed
    // at start; some file systems leave it to that look.
    QStringList result;
    readFolderEntries(folderPath, includeHidden,
                      [&](const QString& name, const QString& path, unsigned char type) {
                          if (pathExtension(name) == extension &&
                              (type == DT_REG || (type == DT_UNKNOWN && isRegularFile(path))))
                              result.append(path);
                      });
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
    while (trimmed.contains(QStringLiteral("//")))
        trimmed.replace(QStringLiteral("//"), QStringLiteral("/"));
    while (trimmed.size() > 1 && trimmed.endsWith(u'/'))
        trimmed.chop(1);
    const qsizetype slash = trimmed.lastIndexOf(u'/');
    const qsizetype dot = trimmed.lastIndexOf(u'.');
    // A dot that starts the last component is not an extension separator, nor is ".." one.
    if (dot <= slash + 1 || trimmed.mid(slash + 1) == QStringLiteral(".."))
        return trimmed;
    return trimmed.left(dot);
}

QString stemOfPath(const QString& path)
{
    return deletingPathExtension(lastPathComponent(path));
}

QDateTime FileStamp::modificationDate() const
{
    return QDateTime::fromMSecsSinceEpoch(modifiedSeconds * 1000 + modifiedNanoseconds / 1000000);
}

namespace {
FileStamp stampOfStat(const struct stat& info)
{
    FileStamp stamp;
    stamp.device = quint64(info.st_dev);
    stamp.inode = quint64(info.st_ino);
    stamp.size = qint64(info.st_size);
    stamp.modifiedSeconds = qint64(info.st_mtim.tv_sec);
    stamp.modifiedNanoseconds = qint64(info.st_mtim.tv_nsec);
    stamp.changedSeconds = qint64(info.st_ctim.tv_sec);
    stamp.changedNanoseconds = qint64(info.st_ctim.tv_nsec);
    return stamp;
}

// The stamp of what the path names, links followed, when it is of the type (S_IFREG, S_IFDIR).
std::optional<FileStamp> stampOfType(const QString& path, mode_t type)
{
    struct stat info {};
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &info) != 0 ||
        (info.st_mode & S_IFMT) != type)
        return std::nullopt;
    return stampOfStat(info);
}
} // namespace

std::optional<FileStamp> fileStamp(const QString& path)
{
    return stampOfType(path, S_IFREG);
}

std::optional<FileStamp> listedFileStamp(const QString& path)
{
    struct stat info {};
    if (!lstatPath(path, &info) || !S_ISREG(info.st_mode))
        return std::nullopt;
    return stampOfStat(info);
}

std::optional<FileStamp> folderStamp(const QString& path)
{
    return stampOfType(path, S_IFDIR);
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

FileDates fileDatesOf(const QString& path)
{
    struct statx info {};
    if (::statx(AT_FDCWD, QFile::encodeName(path).constData(), 0, STATX_MTIME | STATX_BTIME,
                &info) != 0)
        return {};
    return datesOfStatx(info);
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

QString truncatedToUtf8Bytes(const QString& text, qsizetype maxBytes)
{
    qsizetype bytes = 0;
    qsizetype end = 0;
    while (end < text.size()) {
        const char16_t unit = text[end].unicode();
        const bool pair = QChar::isHighSurrogate(unit) && end + 1 < text.size() &&
                          QChar::isLowSurrogate(text[end + 1].unicode());
        const qsizetype width = pair ? 4 : unit < 0x80 ? 1 : unit < 0x800 ? 2 : 3;
        if (bytes + width > maxBytes)
            break;
        bytes += width;
        end += pair ? 2 : 1;
    }
    return text.left(end);
}

bool isUnreadableCopyName(const QString& fileName)
{
    static const QRegularExpression pattern(
        QStringLiteral("^.*\\.unreadable-\\d{8}-\\d{6}(-\\d+)?(\\.[^./]+)?$"));
    return fileName.contains(kUnreadableMarker) && pattern.match(fileName).hasMatch();
}

QString copyUnreadableFileAside(const QString& path, const QDateTime& now, bool* alreadyCopied)
{
    if (alreadyCopied)
        *alreadyCopied = false;
    const auto bytes = readWholeFile(path);
    if (!bytes)
        return {};
    const QFileInfo info(path);
    const QString extension = pathExtension(info.fileName());
    // Room for the marker, the time, a number and the extension within the longest name.
    const qsizetype suffixBytes = kUnreadableMarker.size() + 15 + 4 +
                                  (extension.isEmpty() ? 0 : 1 + extension.toUtf8().size());
    const QString fullStem = deletingPathExtension(info.fileName());
    QString stem = fullStem;
    if (fullStem.toUtf8().size() > kMaximumFileNameBytes - suffixBytes) {
        // A shortened stem ends in a digest of the whole name: two long names that start alike
        // get copies of their own, and one's copy is never taken for the other's.
        const QString digest =
            u'~' + QString::fromLatin1(QCryptographicHash::hash(info.fileName().toUtf8(),
                                                                QCryptographicHash::Sha1)
                                           .toHex()
                                           .left(12));
        stem = truncatedToUtf8Bytes(fullStem,
                                    kMaximumFileNameBytes - suffixBytes - digest.size()) +
               digest;
    }
    // An identical earlier copy means the file was already set aside.
    const QDir folder = info.absoluteDir();
    const QStringList names =
        folder.entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Unsorted);
    for (const QString& name : names) {
        if (!name.startsWith(stem + kUnreadableMarker) || !isUnreadableCopyName(name))
            continue;
        const auto copy = readWholeFile(folder.absoluteFilePath(name));
        if (copy && *copy == *bytes) {
            if (alreadyCopied)
                *alreadyCopied = true;
            return {};
        }
    }
    const QString base =
        stem + kUnreadableMarker + now.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    const QString suffix = extension.isEmpty() ? QString() : u'.' + extension;
    for (int number = 1; number <= 999; ++number) {
        const QString numbered = number == 1 ? QString() : QStringLiteral("-%1").arg(number);
        const QString target = folder.absoluteFilePath(base + numbered + suffix);
        StorageError error;
        if (writeFileAtomically(target, *bytes, &error, WriteMode::createNew))
            return target;
        if (!error.targetExists)
            return {};
    }
    return {};
}

QString firstFreeNumberedPath(const QString& folder, const QString& stem, const QString& extension,
                              const std::function<bool(const QString& path)>& isFree)
{
    const QDir dir(folder);
    const QString suffix = extension.isEmpty() ? QString() : u'.' + extension;
    for (int number = 1; number <= kLastFreeNameNumber; ++number) {
        const QString path = dir.absoluteFilePath(
            number == 1 ? stem + suffix : stem + QStringLiteral(" (%1)").arg(number) + suffix);
        if (isFree(path))
            return path;
    }
    return {};
}

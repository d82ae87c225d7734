#pragma once

#include "model/Date.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// File and folder operations shared by the store. Files are named by absolute paths.

// The failure of one file operation, with a description for the failure alert.
struct StorageError {
    QString description;
    // A write that may only create its file found something at the name.
    bool targetExists = false;
    // A read found a file larger than its caller accepts.
    bool tooLarge = false;
};

enum class WriteMode {
    replace,   // the file's previous content, if any, is replaced
    createNew, // fails with targetExists when anything lies at the name
};

struct FileDates;
struct FileStamp;

// A regular file open for reading (links followed). Folders, named pipes, devices and sockets
// are refused without being waited for: a pipe put in place of a document would otherwise hold
// the first read for ever. The size is that of the file that was opened.
class RegularFileForReading {
public:
    static std::optional<RegularFileForReading> open(const QString& path,
                                                     StorageError* error = nullptr);
    // As open(), for an entry just listed as a regular file, with its dates: opened first and
    // looked at once, where a listing of hundreds of documents looked at each three times. An
    // entry that is not (or no longer) a regular file itself, a link to one included, sets
    // *notRegular instead of an error. `stamp`, when given, gets the stamp of the file opened.
    static std::optional<RegularFileForReading> openListed(const QString& path, FileDates* dates,
                                                           bool* notRegular,
                                                           StorageError* error = nullptr,
                                                           FileStamp* stamp = nullptr);
    RegularFileForReading(RegularFileForReading&& other) noexcept;
    RegularFileForReading& operator=(RegularFileForReading&&) = delete;
    ~RegularFileForReading();

    qint64 size() const { return m_size; }
    // Up to `length` bytes from `offset`; fewer at the end of the file; nothing on an error.
    std::optional<QByteArray> read(qint64 offset, qint64 length, StorageError* error = nullptr);
    // Everything from the start, at most maxBytes (a negative limit: none); a file that turns
    // out larger is refused with tooLarge.
    std::optional<QByteArray> readAll(qint64 maxBytes, StorageError* error = nullptr);

private:
    RegularFileForReading(int fd, qint64 size) : m_fd(fd), m_size(size) {}
    int m_fd;
    qint64 m_size;
};

// Whole file, or the error. A missing file is an error too, and so is anything but a regular
// file; a file larger than maxBytes (when not negative) is refused before it is read, with
// tooLarge set.
std::optional<QByteArray> readWholeFile(const QString& path, StorageError* error = nullptr,
                                        qint64 maxBytes = -1);

// Writes through a temporary file in the same folder: every write, the flush and the sync to
// disk are checked before the temporary file is renamed over the target, so the target always
// holds either its previous or its new bytes, and false means the old file is untouched and the
// temporary file gone. A symbolic link or anything but a regular file at the target is never
// written through or replaced. `createNew` makes choosing a free name and creating the file one
// step: the file is linked into place only when nothing lies at the name.
// Whether a write waits for its bytes to reach the disk before it takes the file's name.
enum class Durability {
    onDisk,
    // For files made again when lost or damaged (caches): after a crash the name may hold the
    // previous file, the new one or a damaged one, which their reader must refuse.
    mayBeLost,
};

bool writeFileAtomically(const QString& path, const QByteArray& bytes,
                         StorageError* error = nullptr, WriteMode mode = WriteMode::replace,
                         Durability durability = Durability::onDisk);

// Byte copy; an existing target is replaced atomically.
bool copyFileReplacing(const QString& sourcePath, const QString& targetPath,
                       StorageError* error = nullptr);

// Removes the entry itself: a symbolic link is removed, never what it points to.
bool removeFile(const QString& path, StorageError* error = nullptr);
// Removes a file or a folder with everything in it; links inside are removed as links and are
// never followed, so nothing outside the folder is touched.
bool removeTreeWithoutFollowingLinks(const QString& path);

// mkdir -p; true when the folder exists afterwards.
bool ensureFolder(const QString& path);

bool fileExists(const QString& path); // file or folder, links followed
bool isDirectory(const QString& path);
// Anything at the path, a dangling link included (links are not followed): a taken name.
bool entryExists(const QString& path);
// A regular file itself, not a link to one: the only entry that counts as a document.
bool isRegularFile(const QString& path);
bool isSymbolicLink(const QString& path);

// The entries of a folder in the file system's order, as absolute paths. Copies of unreadable
// files (isUnreadableCopyName) are never listed, so no scan reports them again. A folder
// that cannot be read gives an empty list and *ok = false.
QStringList listFolder(const QString& folderPath, bool includeHidden, bool* ok = nullptr);
// Only the regular files whose extension is exactly `extension` (case-sensitive): folders, links
// and other entries named like documents are never listed as documents.
QStringList listFolderWithExtension(const QString& folderPath, const QString& extension,
                                    bool includeHidden);

// The longest file name, in bytes, that the file systems we write to accept.
inline constexpr qsizetype kMaximumFileNameBytes = 255;
// The longest stem of a name that documents are named after (a received video's): its analysis
// and production take the stem with a " (10000)" number at most and a two-letter extension.
inline constexpr qsizetype kMaximumDocumentStemBytes = kMaximumFileNameBytes - 8 - 3;
// The longest start of the text whose UTF-8 form has at most maxBytes; no character is cut.
QString truncatedToUtf8Bytes(const QString& text, qsizetype maxBytes);

// Name helpers with the semantics of path-extension removal: repeated slashes count as one and a
// trailing slash is dropped; then the last "." of the last component and what follows go (a
// trailing "." included), unless that dot starts the component or the component is "..".
QString lastPathComponent(const QString& path);
QString pathExtension(const QString& path);
QString deletingPathExtension(const QString& name);
QString stemOfPath(const QString& path); // last component without its extension

// What identifies one version of a file on disk: a replaced file (the store writes through a
// new file renamed into place) has another inode, a file changed in place another size or time.
struct FileStamp {
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = 0;
    qint64 modifiedSeconds = 0;
    qint64 modifiedNanoseconds = 0;
    qint64 changedSeconds = 0;
    qint64 changedNanoseconds = 0;

    // The modification time to the millisecond, as the file system listing gives it.
    QDateTime modificationDate() const;

    bool operator==(const FileStamp&) const = default;
};

// The stamp of the regular file at the path (links followed, as reads follow them); nothing for
// a missing file or anything but a regular file.
std::optional<FileStamp> fileStamp(const QString& path);

// The stamp of the entry at the path when it is itself a regular file (a link is not).
std::optional<FileStamp> listedFileStamp(const QString& path);

// The stamp of the folder at the path (links followed, as listing it follows them): its times
// move whenever an entry is made, removed or renamed in it, not when a file in it is written.
std::optional<FileStamp> folderStamp(const QString& path);

// True when both paths name one existing file (same device and inode), also when their texts
// differ (another spelling, letter case on a case-insensitive volume).
bool isSameFile(const QString& a, const QString& b);

struct FileDates {
    std::optional<Date> modified;
    std::optional<Date> created;
};

// The file's modification and creation instants, as QFileInfo gives them (milliseconds; none
// when zero or unknown), read in one call and without the local time zone: converting to local
// time and back took a process-wide lock twice per date, most of a listing of many files.
FileDates fileDatesOf(const QString& path);

std::optional<QDateTime> fileModificationDate(const QString& path);
std::optional<QDateTime> fileCreationDate(const QString& path); // birth time when known
qint64 fileSize(const QString& path);                           // 0 when unknown

// Copies a file that exists but cannot be read as its document beside itself, once, as
// "<name>.unreadable-<yyyyMMdd-HHmmss>.<ext>" ("-2", "-3"... after the time when that is taken),
// the name shortened when the whole would pass the longest name a folder holds (it then ends in
// "~" and a digest of the whole name, so no other file's copy shares it). Returns the
// copy's path, or an empty text when an identical copy was already made or the copy failed.
QString copyUnreadableFileAside(const QString& path, const QDateTime& now, bool* alreadyCopied);
// Whether a file name is that of such a copy. A document whose own name merely contains
// ".unreadable-" is no copy.
bool isUnreadableCopyName(const QString& fileName);

// The first name among "<stem>.<ext>", "<stem> (2).<ext>", "<stem> (3).<ext>"... up to
// kLastFreeNameNumber for which `isFree` answers true; an empty text when none is.
inline constexpr int kLastFreeNameNumber = 10000;
QString firstFreeNumberedPath(const QString& folder, const QString& stem, const QString& extension,
                              const std::function<bool(const QString& path)>& isFree);

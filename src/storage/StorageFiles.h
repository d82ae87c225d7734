#pragma once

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
};

enum class WriteMode {
    replace,   // the file's previous content, if any, is replaced
    createNew, // fails with targetExists when anything lies at the name
};

// Whole file, or the error. A missing file is an error too.
std::optional<QByteArray> readWholeFile(const QString& path, StorageError* error = nullptr);

// Writes through a temporary file in the same folder: every write, the flush and the sync to
// disk are checked before the temporary file is renamed over the target, so the target always
// holds either its previous or its new bytes, and false means the old file is untouched and the
// temporary file gone. A symbolic link or anything but a regular file at the target is never
// written through or replaced. `createNew` makes choosing a free name and creating the file one
// step: the file is linked into place only when nothing lies at the name.
bool writeFileAtomically(const QString& path, const QByteArray& bytes,
                         StorageError* error = nullptr, WriteMode mode = WriteMode::replace);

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
// files (see copyUnreadableFileAside) are never listed, so no scan reports them again. A folder
// that cannot be read gives an empty list and *ok = false.
QStringList listFolder(const QString& folderPath, bool includeHidden, bool* ok = nullptr);
// Only the regular files whose extension is exactly `extension` (case-sensitive): folders, links
// and other entries named like documents are never listed as documents.
QStringList listFolderWithExtension(const QString& folderPath, const QString& extension,
                                    bool includeHidden);

// Name helpers with the semantics of path-extension removal: repeated slashes count as one and a
// trailing slash is dropped; then the last "." of the last component and what follows go (a
// trailing "." included), unless that dot starts the component or the component is "..".
QString lastPathComponent(const QString& path);
QString pathExtension(const QString& path);
QString deletingPathExtension(const QString& name);
QString stemOfPath(const QString& path); // last component without its extension

// True when both paths name one existing file (same device and inode), also when their texts
// differ (another spelling, letter case on a case-insensitive volume).
bool isSameFile(const QString& a, const QString& b);

std::optional<QDateTime> fileModificationDate(const QString& path);
std::optional<QDateTime> fileCreationDate(const QString& path); // birth time when known
qint64 fileSize(const QString& path);                           // 0 when unknown

// Copies a file that exists but cannot be read as its document beside itself, once, as
// "<name>.unreadable-<yyyyMMdd-HHmmss>.<ext>". Returns the copy's path, or an empty text when an
// identical copy was already made or the copy failed.
QString copyUnreadableFileAside(const QString& path, const QDateTime& now, bool* alreadyCopied);

// The first name among "<stem>.<ext>", "<stem> (2).<ext>", "<stem> (3).<ext>"... for which
// `isFree` answers true.
QString firstFreeNumberedPath(const QString& folder, const QString& stem, const QString& extension,
                              const std::function<bool(const QString& path)>& isFree);

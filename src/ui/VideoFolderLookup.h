#pragma once

#include <QMap>
#include <QString>

#include <atomic>

// Finds videos by file name in a folder the user chose, or anywhere below it.
//
// `filenames` maps a caller's key to the expected file name; the answer maps the keys whose file
// was found to its path. An empty request reads nothing. Otherwise the tree is walked once,
// depth first in the order the file system lists each folder: hidden entries are skipped, a
// link to a folder is never entered (no loops, no walk outside the folder), unreadable folders
// are passed over, and only regular files are indexed, by exact file name: a link whose target
// is a regular file counts as one, under the link's own name and path (videos kept elsewhere
// and linked in); a dangling link or one to anything else does not. Each expected name is
// trimmed; it must then be a plain file name (no separator, not "." or ".."), since names come
// from production files that other people write. A file of that name directly in the folder
// wins; otherwise the first one the walk met. No error is reported.
//
// Threading: any thread; it blocks for the walk. Setting `cancelled` ends the walk early and
// gives an empty answer.
QMap<QString, QString> indexVideoFiles(const QMap<QString, QString>& filenames,
                                       const QString& folder,
                                       const std::atomic_bool* cancelled = nullptr);

// A trimmed name that can only name an entry of the folder it is joined to.
bool isPlainFileName(const QString& name);

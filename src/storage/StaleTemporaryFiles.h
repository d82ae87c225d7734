#pragma once

#include <QString>
#include <QStringList>

// The temporary files of atomic writes (".<name>.tmp-<pid>-<n>") that a crash left behind.

// The process id in a temporary file's name, or -1 when the name is not one.
qint64 temporaryFileWriterPid(const QString& fileName);

// Removes, in each folder (not in subfolders), the regular files named like temporary files of a
// process that no longer runs. A live writer's file, a link, a folder named like one and folders
// that are links themselves are left alone. Returns how many files were removed.
int removeStaleTemporaryFiles(const QStringList& folders);

// A folder and its direct subfolders that are folders themselves (not links).
QStringList folderWithSubfolders(const QString& root);

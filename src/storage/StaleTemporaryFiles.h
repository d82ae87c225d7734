#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The temporary files of atomic writes (".<name>.tmp-<pid>-<n>") and of files written by other
// ways before they are moved over their name (".<name>.part-<pid>-<tag>.<extension>": a video an
// encoder or another program writes) that a crash or a kill left behind.

// A temporary file's name keeps this many bytes of its document's name at most, so that it stays
// within the longest name a folder holds.
inline constexpr qsizetype kTemporaryNameStemBytes = 200;

// The process id in a temporary file's name, or -1 when the name is not one.
qint64 temporaryFileWriterPid(const QString& fileName);

// The name of the file that process `pid` writes for `fileName` beside it by another way than an
// atomic write, until it moves it over that name. It keeps a short extension, which programs
// choose the format by; `tag` (8 hexadecimal digits) tells the writer's files apart.
QString partFileName(const QString& fileName, qint64 pid, const QString& tag);

// Whether the process may still be writing: it runs and runs this program (an id the system gave
// to another program since is no writer of ours). An id that is none, or a process whose program
// cannot be told, counts as live, so that nothing is taken from under a writer.
bool isLiveProcessOfThisProgram(qint64 pid);
// The time the process started, in the system's clock ticks since boot; none when it does not
// run. With the id it names one run of a program: ids are given again, start times are not.
std::optional<quint64> processStartTicks(qint64 pid);

// Removes, in each folder (not in subfolders), the regular files named like temporary files of a
// process that no longer runs this program. A live writer's file, a link, a folder named like one
// and folders that are links themselves are left alone. Returns how many files were removed.
int removeStaleTemporaryFiles(const QStringList& folders);

// As removeStaleTemporaryFiles, in one folder and only for the temporary files of writes of
// `fileName` there (of both kinds): what the next write of a file finds of the earlier ones that
// were cut short.
int removeStaleTemporaryFilesOf(const QString& folder, const QString& fileName);

// A folder and its direct subfolders that are folders themselves (not links).
QStringList folderWithSubfolders(const QString& root);

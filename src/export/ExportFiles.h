#pragma once

#include <QString>

#include <optional>

// File steps of the exports. Outputs are written under a temporary name in the destination's
// folder and moved into place only when complete, so a failed or cancelled export never leaves a
// partial file at the destination. Any thread.

// The temporary file beside a destination is a TemporaryFileBeside (storage/OutsideTemporaries.h):
// hidden, with its extension (the muxer chooses by it), and removed at the next start when a kill
// left it.

// Renames the finished temporary file over the destination in one step.
bool moveIntoPlace(const QString& temporaryPath, const QString& destinationPath);
// Copies a file to the destination through a temporary file (streamed, never whole in memory).
bool copyFileIntoPlace(const QString& sourcePath, const QString& destinationPath,
                       QString* errorText = nullptr);
// Removes a file or a folder with its contents; errors are ignored.
void removeItemQuietly(const QString& path);

// What keeps an export's files out of a folder.
enum class ExportFolderProblem { notWritable, full };
struct ExportFolderIssue {
    ExportFolderProblem problem = ExportFolderProblem::notWritable;
    QString folder;
};

// Whether new files can be written into the folder, found by writing a probe file of 1 MiB there
// and removing it: permissions do not tell (the super-user, a read-only mount, a full disk). A
// write refused for want of room (no space left, a quota, the file size limit) is a full disk.
// Blocks on the disk; worker thread.
std::optional<ExportFolderIssue> probeExportFolder(const QString& folder);
// Whether one new file of `bytes` no longer fits into the folder: the free space of its disk or
// the process's file size limit is smaller. Any thread.
bool exportFolderLacksRoom(const QString& folder, qint64 bytes);
// After a write into the folder failed: the probe's finding, else a full disk when the file
// that failed (about `expectedBytes`) no longer fits; none when the folder is not to blame.
std::optional<ExportFolderIssue> exportFolderIssueAfterFailure(const QString& folder,
                                                               qint64 expectedBytes);
// The user's text of an issue, naming the folder.
QString exportFolderIssueMessage(const ExportFolderIssue& issue);

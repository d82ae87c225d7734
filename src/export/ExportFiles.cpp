#include "export/ExportFiles.h"

#include "platform/LocalizedFormat.h"
#include "storage/OutsideTemporaries.h"
#include "storage/StorageFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <vector>

bool moveIntoPlace(const QString& temporaryPath, const QString& destinationPath)
{
    return std::rename(QFile::encodeName(temporaryPath).constData(),
                       QFile::encodeName(destinationPath).constData()) == 0;
}

bool copyFileIntoPlace(const QString& sourcePath, const QString& destinationPath,
                       QString* errorText)
{
    const TemporaryFileBeside staging(destinationPath);
    const QString temporary = staging.path();
    QFile source(sourcePath);
    if (!source.copy(temporary)) {
        if (errorText)
            *errorText = source.errorString();
        QFile::remove(temporary);
        return false;
    }
    if (!moveIntoPlace(temporary, destinationPath)) {
        if (errorText)
            *errorText = QStringLiteral("Cannot move the copy to %1").arg(destinationPath);
        QFile::remove(temporary);
        return false;
    }
    return true;
}

void removeItemQuietly(const QString& path)
{
    if (!path.isEmpty())
        removeTreeWithoutFollowingLinks(path);
}

namespace {

constexpr qint64 kProbeBytes = 1024 * 1024;

bool isNoRoomError(int errorNumber)
{
    return errorNumber == ENOSPC || errorNumber == EDQUOT || errorNumber == EFBIG;
}

ExportFolderIssue issueFor(int errorNumber, const QString& folder)
{
    return {isNoRoomError(errorNumber) ? ExportFolderProblem::full
                                       : ExportFolderProblem::notWritable,
            folder};
}

} // namespace

std::optional<ExportFolderIssue> probeExportFolder(const QString& folder)
{
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return ExportFolderIssue{ExportFolderProblem::notWritable, folder};
    // A kill while the probe is written leaves no 1 MiB file in the user's folder for good.
    const TemporaryFileBeside probe(QDir(folder).filePath(QStringLiteral("write-check")));
    const QByteArray path = QFile::encodeName(probe.path());
    const int fd =
        ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return issueFor(errno, folder);
    const std::vector<char> block(64 * 1024, 0);
    int failure = 0;
    for (qint64 done = 0; done < kProbeBytes && failure == 0;) {
        const ssize_t written = ::write(fd, block.data(), block.size());
        if (written > 0)
            done += written;
        else if (written < 0 && errno != EINTR)
            failure = errno;
        else if (written == 0)
            failure = ENOSPC;
    }
    if (::close(fd) != 0 && failure == 0 && errno != EINTR)
        failure = errno;
    ::unlink(path.constData());
    if (failure != 0)
        return issueFor(failure, folder);
    return std::nullopt;
}

bool exportFolderLacksRoom(const QString& folder, qint64 bytes)
{
    struct statvfs disk {};
    if (::statvfs(QFile::encodeName(folder).constData(), &disk) == 0 &&
        qint64(disk.f_bavail) * qint64(disk.f_frsize) < bytes)
        return true;
    rlimit limit{};
    return ::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
           qint64(limit.rlim_cur) < bytes;
}

std::optional<ExportFolderIssue> exportFolderIssueAfterFailure(const QString& folder,
                                                               qint64 expectedBytes)
{
    if (auto issue = probeExportFolder(folder))
        return issue;
    if (exportFolderLacksRoom(folder, expectedBytes))
        return ExportFolderIssue{ExportFolderProblem::full, folder};
    return std::nullopt;
}

QString exportFolderIssueMessage(const ExportFolderIssue& issue)
{
    const QString folder = QDir::toNativeSeparators(issue.folder);
    return localizedAppFormat(issue.problem == ExportFolderProblem::full
                                  ? QStringLiteral("production.export.disco.lleno.fmt")
                                  : QStringLiteral("production.export.carpeta.no.escribible.fmt"),
                              {folder});
}

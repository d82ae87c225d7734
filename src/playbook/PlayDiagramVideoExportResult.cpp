#include "playbook/PlayDiagramVideoExportResult.h"

#include "export/ExportFiles.h"
#include "export/FFmpegRunner.h"
#include "platform/MainThreadHandOff.h"

#include <QDir>
#include <QFileInfo>
#include <QUuid>

PlayDiagramVideoExportTools PlayDiagramVideoExportTools::system()
{
    PlayDiagramVideoExportTools tools;
    tools.locateFFmpeg = [] { return ::locateFFmpeg(); };
    tools.exportClipWithCaption = &exportLinkedClipWithCaption;
    return tools;
}

QString makePlayVideoExportFolder(const QString& prefix)
{
    const QString name = prefix + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    QDir temporary(QDir::tempPath());
    if (!temporary.mkpath(name))
        return {};
    return temporary.filePath(name);
}

void postToPlayVideoExportContext(const QPointer<QObject>& context, std::function<void()> call)
{
    handOffToMainThread([context, call = std::move(call)] {
        if (context)
            call();
    });
}

std::optional<PlayDiagramExportError> playVideoDestinationProblem(const QString& destination,
                                                                  qint64 expectedBytes)
{
    const auto issue =
        exportFolderIssueAfterFailure(QFileInfo(destination).absolutePath(), expectedBytes);
    if (!issue)
        return std::nullopt;
    return PlayDiagramExportError::exportFailed(exportFolderIssueMessage(*issue));
}

void startPlayVideoExportWork(std::function<void()> work)
{
    handOffToThreadPool(std::move(work));
}

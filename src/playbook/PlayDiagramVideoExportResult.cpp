#include "playbook/PlayDiagramVideoExportResult.h"

#include "export/ExportFiles.h"
#include "export/FFmpegRunner.h"
#include "platform/MainThreadHandOff.h"

#include <QFileInfo>

PlayDiagramVideoExportTools PlayDiagramVideoExportTools::system()
{
    PlayDiagramVideoExportTools tools;
    tools.locateFFmpeg = [] { return ::locateFFmpeg(); };
    tools.exportClipWithCaption = &exportLinkedClipWithCaption;
    return tools;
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

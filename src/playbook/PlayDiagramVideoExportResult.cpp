#include "playbook/PlayDiagramVideoExportResult.h"

#include "export/FFmpegRunner.h"

#include <QCoreApplication>
#include <QDir>
#include <QMetaObject>
#include <QThreadPool>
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
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [context, call = std::move(call)] {
            if (context)
                call();
        },
        Qt::QueuedConnection);
}

void startPlayVideoExportWork(std::function<void()> work)
{
    QThreadPool::globalInstance()->start(std::move(work));
}

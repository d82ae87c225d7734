#include "editor/EditorView.h"

#include "editor/EditorExport.h"
#include "export/ClipsExportFolderServices.h"
#include "export/ClipsExportRun.h"
#include "export/ExportWorkerThread.h"
#include "platform/Localization.h"
#include "platform/LocalizedFormat.h"
#include "platform/MainThreadHandOff.h"

#include <QFileInfo>
#include <QPointer>
#include <QTimer>

namespace {

// Where the movie went: the sheet shows it, as the folder may not open.
QString exportedFileText(const QString& path)
{
    const QFileInfo file(path);
    return localizedAppFormat(QStringLiteral("editor.export.guardado.como.fmt"),
                              {file.fileName(), file.absolutePath()});
}

} // namespace

void EditorView::setExportState(bool inProgress, double progress, const QString& status)
{
    m_exportInProgress = inProgress;
    m_exportProgress = progress;
    m_exportStatusMessage = status;
    emit exportChanged();
    emit sheetsChanged();
}

void EditorView::endExportAfterHold(int generation)
{
    // Every stop, errors included, stays readable at 1.0 before the sheet closes.
    m_exportProgress = 1.0;
    emit exportChanged();
    QPointer<EditorView> self(this);
    QTimer::singleShot(kExportHoldMs, this, [self, generation] {
        if (!self || self->m_exportGeneration != generation)
            return;
        self->setExportState(false, self->m_exportProgress, self->m_exportStatusMessage);
    });
}

void EditorView::startExport(const QString& path)
{
    setShowingExportDialog(false);
    if (m_exportCancellation)
        return; // one movie at a time
    const int generation = ++m_exportGeneration;
    setExportState(true, 0, localizedAppString(QStringLiteral("editor.export.preparando")));
    EditorExportInput input;
    input.sequence = ::timelineVideoClips(m_currentProject);
    input.mediaPool = libraryMediaItems();
    input.outputPath = path;
    if (input.sequence.isEmpty()) {
        m_exportStatusMessage = localizedAppString(QStringLiteral("editor.export.sin.clips"));
        endExportAfterHold(generation);
        return;
    }
    auto cancellation = std::make_shared<ExportCancellation>();
    m_exportCancellation = cancellation;
    emit exportChanged();
    emit sheetsChanged(); // the export button follows
    QPointer<EditorView> self(this);
    const auto onMain = [self, generation](std::function<void(EditorView&)> call) {
        handOffToMainThread([self, generation, call = std::move(call)] {
            if (self && self->m_exportGeneration == generation)
                call(*self);
        });
    };
    startExportWorkerThread([input, cancellation, onMain] {
        const EditorExportResult result =
            runEditorExport(input, cancellation, [&](double progress, const QString& status) {
                onMain([progress, status](EditorView& view) {
                    if (view.m_exportInProgress)
                        view.setExportState(true, progress, status);
                });
            });
        onMain([result, path = input.outputPath](EditorView& view) {
            view.m_exportCancellation.reset();
            emit view.sheetsChanged();
            if (!view.m_exportInProgress) // cancelled: the sheet is gone already
                return;
            QString status;
            switch (result.outcome) {
            case EditorExportResult::Outcome::written:
                status = result.leftOut == 0
                             ? localizedAppString(QStringLiteral("editor.export.completada"))
                             : localizedAppFormat(QStringLiteral("editor.export.completada.omitidos.fmt"),
                                                  {qint64(result.leftOut)});
                // The clips that start past their video's end are named after it.
                if (!result.pastVideoEnd.isEmpty())
                    status = withPastVideoEndItems(status + QLatin1Char('.'), result.pastVideoEnd);
                status += QLatin1Char('\n') + exportedFileText(path);
                defaultExportFileRevealer().reveal(path);
                break;
            case EditorExportResult::Outcome::noClips:
                status = localizedAppString(QStringLiteral("editor.export.sin.clips"));
                break;
            case EditorExportResult::Outcome::failed:
                status = localizedAppFormat(QStringLiteral("editor.export.error.fmt"),
                                            {result.errorMessage});
                break;
            case EditorExportResult::Outcome::cancelled:
                view.setExportState(false, view.m_exportProgress, view.m_exportStatusMessage);
                return;
            }
            view.m_exportStatusMessage = status;
            view.endExportAfterHold(view.m_exportGeneration);
        });
    });
}

void EditorView::cancelExport()
{
    if (m_exportCancellation)
        m_exportCancellation->cancel();
    setExportState(false, m_exportProgress, m_exportStatusMessage);
}

void EditorView::requestExportDismissal()
{
    if (m_exportProgress >= 1.0)
        setExportState(false, m_exportProgress, m_exportStatusMessage);
}

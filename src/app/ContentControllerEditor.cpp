#include "app/ContentController.h"

#include "app/FileChooser.h"
#include "app/ShellMarking.h"
#include "model/JsonCoding.h"
#include "platform/DiagnosticLog.h"
#include "state/AppState.h"
#include "storage/PersistenceManager.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

// --- Editor projects ---------------------------------------------------------------------------

void ContentController::openEditorProject(const QString& path)
{
    for (const EditorProjectSnapshot& project : persistence().loadEditorProjects()) {
        if (!isEditorProjectFile(project, path))
            continue;
        loadEditorSources();
        setSelectedEditorProject(project);
        setCurrentScreen(ContentScreen::editor);
        return;
    }
    diagnosticLog(QStringLiteral("⚠️ No se pudo cargar el proyecto de editor desde ") +
                  QFileInfo(path).fileName());
}

void ContentController::createEditorProject()
{
    SavePanelRequest request;
    request.startFolder =
        QDir(persistence().internalStorageRootURL()).filePath(QStringLiteral("Editor"));
    request.extension = QStringLiteral("qmedit");
    request.proposedName = QStringLiteral("Nuevo Proyecto");
    request.prompt = QStringLiteral("Crear");
    request.title = QStringLiteral("Nuevo Proyecto de Editor");
    const std::optional<QString> chosen = m_services.chooser->chooseToSave(request);
    if (!chosen)
        return;
    EditorProjectSnapshot project;
    project.id = QUuid::createUuid();
    project.name = QFileInfo(*chosen).completeBaseName();
    project.createdAt = Date::fromDateTime(QDateTime::currentDateTimeUtc());
    project.updatedAt = project.createdAt;
    EditorTrack track;
    track.id = QUuid::createUuid();
    track.kind = EditorTrackKind::video;
    project.videoTracks.append(track);
    persistence().saveEditorProject(project);
    loadEditorSources();
    setSelectedEditorProject(project);
    setCurrentScreen(ContentScreen::editor);
}

// --- Loaders -------------------------------------------------------------------------------

void ContentController::syncMarkingViewModel()
{
    const AppState& state = store();
    if (const std::optional<MarkingViewState>& saved = state.latestMarkingState())
        m_marking->restoreState(*saved, state.marks(), state.categories(), state.descriptors());
    else if (state.marks().isEmpty())
        m_marking->resetViewModel();
    else
        m_marking->restoreFromMarks(state.marks(), state.categories(), state.descriptors());
}

void ContentController::loadEditorSources()
{
    QList<Mark> marks;
    for (const AnalysisSnapshot& analysis : persistence().loadAllAnalyses())
        marks.append(analysis.marks);
    m_editorMarks = marks;

    QList<ProductionList> lists;
    const QDir folder(persistence().productionFolder());
    for (const QFileInfo& entry : folder.entryInfoList(QDir::Files | QDir::NoDotAndDotDot)) {
        if (entry.suffix() != QLatin1String("pr"))
            continue;
        QFile file(entry.filePath());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        try {
            lists.append(
                ProductionSnapshot::fromJson(parseJsonDocument(file.readAll())).manualLists);
        } catch (const std::exception&) {
            // Not a production: left out of the editor's library without a message.
        }
    }
    m_editorProductionLists = lists;
}

bool ContentController::isEditorProjectFile(const EditorProjectSnapshot& project,
                                            const QString& path) const
{
    // The file the store keeps the project in, which is a numbered one when another project held
    // the name: two projects called alike never open as one.
    return QFileInfo(persistence().editorProjectFileURL(project)).absoluteFilePath() ==
           QFileInfo(path).absoluteFilePath();
}

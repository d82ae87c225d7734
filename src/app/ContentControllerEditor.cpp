#include "app/ContentController.h"

#include "app/ShellMarking.h"
#include "model/JsonCoding.h"
#include "platform/DiagnosticLog.h"
#include "platform/Localization.h"
#include "state/AppState.h"
#include "state/EveryAnalysisMedia.h"
#include "storage/PersistenceManager.h"
#include "storage/StorageFiles.h"
#include "ui/FileChooser.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

namespace {

const QString kProjectExtension = QStringLiteral(".qmedit");

// The name typed in the save panel: only the project extension goes, since the panel adds it
// to a name without a dot only ("Partido.v2" stays "Partido.v2").
QString projectNameOfChosenFile(const QString& path)
{
    QString name = QFileInfo(path).fileName();
    if (name.endsWith(kProjectExtension, Qt::CaseInsensitive))
        name.chop(kProjectExtension.size());
    return name;
}

} // namespace

// --- Editor projects ---------------------------------------------------------------------------

void ContentController::openEditorProject(const QString& path)
{
    // The files are listed as the last edits left them.
    waitForEditorSaves();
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
    // The panel opens where the projects are kept, even before the first one: a missing folder
    // left it in whatever folder the program was started from.
    persistence().ensureDirectoryExists(request.startFolder);
    request.extension = QStringLiteral("qmedit");
    request.proposedName = localizedAppString(QStringLiteral("editor.nuevo.proyecto"));
    request.prompt = localizedAppString(QStringLiteral("app.crear"));
    request.title = localizedAppString(QStringLiteral("editor.nuevo.proyecto.de.editor"));
    const std::optional<QString> chosen = m_services.chooser->chooseToSave(request);
    if (!chosen)
        return;
    EditorProjectSnapshot project;
    project.id = QUuid::createUuid();
    project.name = projectNameOfChosenFile(*chosen);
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
    QList<Media> media;
    for (const AnalysisSnapshot& analysis : persistence().loadAllAnalyses()) {
        marks.append(analysis.marks);
        media.append(analysisMediaWithItsVideo(analysis));
    }
    m_editorMarks = marks;
    m_editorAnalysisMedia = media;

    QList<ProductionList> lists;
    // The store's own production files: links and other entries named like one are not.
    for (const QString& path :
         listFolderWithExtension(persistence().productionFolder(), QStringLiteral("pr"), true)) {
        const std::optional<QByteArray> bytes = readWholeFile(path);
        if (!bytes)
            continue;
        try {
            lists.append(ProductionSnapshot::fromJson(parseJsonDocument(*bytes)).manualLists);
        } catch (const std::exception&) {
            // Not a production: left out of the editor's library without a message.
        }
    }
    m_editorProductionLists = lists;
}

QList<Media> ContentController::editorMediaItems() const
{
    return withMediaNotListed(everyAnalysisMediaItems(store()), m_editorAnalysisMedia);
}

bool ContentController::isEditorProjectFile(const EditorProjectSnapshot& project,
                                            const QString& path) const
{
    // The file the store keeps the project in, which is a numbered one when another project held
    // the name: two projects called alike never open as one.
    return QFileInfo(persistence().editorProjectFileURL(project)).absoluteFilePath() ==
           QFileInfo(path).absoluteFilePath();
}

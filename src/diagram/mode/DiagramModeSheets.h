#pragma once

#include "diagram/mode/PlayDiagramExportConfiguration.h"
#include "diagram/playback/PlayDiagramExportError.h"
#include "diagram/mode/PlaybookPackage.h"
#include "export/ClipsExportRun.h"
#include "model/Play.h"
#include "model/PlaybookDocument.h"
#include "ui/UiBinding.h"

#include <QList>
#include <QString>
#include <QUuid>
#include <QWidget>

#include <algorithm>
#include <functional>
#include <optional>
#include <variant>

class AppState;
class ModalSheet;
class PlayLibraryMetadataCatalog;

// The views and sheets of the playbook organizing, playbook export and package neighbours that
// the diagram screen's operations show. They live in later folders; the application hands their
// factory to the operations, and the stand-ins of this folder serve until then.

// A view that reads its inputs through getters and shows them again on refresh().
class DiagramModeRefreshableView : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    virtual void refresh() = 0;
};

// The outline editor of the open playbook.
struct DiagramOrganizeViewInputs {
    UiBinding<PlaybookDocument> document;
    std::function<QList<Play>()> libraryPlays;
    std::function<QList<PlaybookSummary>()> playbookSummaries;
    std::function<std::optional<QUuid>()> selectedPlaybookId;
    std::function<void(const QUuid&)> onSelectPlaybook;
    std::function<void()> onCreatePlaybook;
    std::function<void(const PlaybookSummary&)> onDeletePlaybook;
    std::function<void()> onDocumentChange;
    PlayLibraryMetadataCatalog* metadataCatalog = nullptr;
};

// The playbook column of export mode.
struct DiagramPlaybookSidebarInputs {
    std::function<QList<PlaybookSummary>()> summaries;
    std::function<std::optional<QUuid>()> selectedPlaybookId;
    std::function<QString()> fallbackName;
    std::function<std::optional<QString>()> categoryLabel;
    std::function<std::optional<QString>()> outlineSummary;
    std::function<void(const QUuid&)> onSelect;
    std::function<void()> onCreate;
    std::function<void(const PlaybookSummary&)> onDelete;
};

// The export tab of export mode; writes its configuration (format pdf) and whether no export is
// possible when first shown and whenever its options change.
struct DiagramExportWorkspaceInputs {
    UiBinding<PlaybookDocument> document;
    std::function<std::optional<PlaybookDocument>()> libraryDocument;
    UiBinding<PlayDiagramExportConfiguration> syncedConfiguration;
    UiBinding<bool> syncedExportDisabled;
    std::function<std::optional<QUuid>()> selectedPlayId;
    AppState* appState = nullptr;
};

struct DiagramExportSheetInputs {
    PlaybookDocument document;
    std::optional<PlaybookDocument> libraryDocument;
    std::optional<QUuid> selectedPlayId;
    PlayDiagramExportFormat initialFormat = PlayDiagramExportFormat::pdf;
    QList<PlayDiagramExportFormat> availableFormats;
    std::function<void()> onCancel;
    std::function<void(const PlayDiagramExportConfiguration&)> onExport;
    AppState* appState = nullptr;
};

// Every sheet is made unpresented and calls its actions without dismissing itself first unless
// said otherwise; the presenter shows it and closes it when its field is cleared.
class DiagramModeNeighbourViews {
public:
    virtual ~DiagramModeNeighbourViews() = default;

    // create(name, season, team, group).
    virtual ModalSheet* makeNewPlaySheet(
        PlayLibraryMetadataCatalog& catalog, const QList<PlayLibraryEntry>& entries,
        const QString& initialTeam, std::function<void()> onCancel,
        std::function<void(QString, QString, QString, QString)> onCreate, QWidget* parent) = 0;
    // confirm(name trimmed).
    virtual ModalSheet* makeRenamePlaySheet(const QString& initialName,
                                            std::function<void()> onCancel,
                                            std::function<void(QString)> onConfirm,
                                            QWidget* parent) = 0;
    // Writes the chosen playbook itself, then sent(playbook id, added, skipped).
    virtual ModalSheet* makeSendToPlaybookSheet(
        const QList<PlayLibraryEntry>& entries, const PlaybookDocument& libraryDocument,
        std::function<void()> onCancel, std::function<void(QUuid, qint64, qint64)> onSent,
        QWidget* parent) = 0;
    // create(trimmed name, category); the sheet closes itself after either action.
    virtual ModalSheet* makeNewOrganizePlaybookSheet(
        std::function<void(QString, PlaybookCategory)> onCreate, std::function<void()> onCancel,
        QWidget* parent) = 0;
    virtual DiagramModeRefreshableView* makeOrganizeView(const DiagramOrganizeViewInputs& inputs,
                                                         QWidget* parent) = 0;
    virtual DiagramModeRefreshableView*
    makePlaybookSidebar(const DiagramPlaybookSidebarInputs& inputs, QWidget* parent) = 0;
    virtual ModalSheet* makeExportSheet(const DiagramExportSheetInputs& inputs,
                                        QWidget* parent) = 0;
    virtual DiagramModeRefreshableView*
    makeExportWorkspace(const DiagramExportWorkspaceInputs& inputs, QWidget* parent) = 0;
    // Resolves conflicts against the library; libraryChanged() after each applied answer,
    // finished(imported playbook id) from its close button, before it closes itself.
    virtual ModalSheet* makeImportConflictsSheet(
        const PlaybookImportSession& session, std::function<void()> onLibraryChanged,
        std::function<void(std::optional<QUuid>)> onFinished, QWidget* parent) = 0;
};

// How an export ended: written (partial when linked clips were left out of the video, with
// their count), failed with its error, or cancelled.
struct DiagramExportRunResult {
    ExportRunOutcome outcome = ExportRunOutcome::completed;
    std::optional<PlayDiagramExportError> error; // failed and cancelled only
    int droppedClipCount = 0;                    // partial only
    // Written, with plays of the scope that the format leaves out (an animation has no
    // transition in a play of one step).
    int skippedPlayCount = 0;

    // completed, or partial when clips were dropped.
    static DiagramExportRunResult written(int droppedClipCount = 0)
    {
        return {droppedClipCount > 0 ? ExportRunOutcome::partial : ExportRunOutcome::completed,
                std::nullopt, std::max(droppedClipCount, 0)};
    }
    // cancelled for exportCancelled, else failed.
    static DiagramExportRunResult ended(const PlayDiagramExportError& error)
    {
        return {error.kind == PlayDiagramExportError::Kind::exportCancelled
                    ? ExportRunOutcome::cancelled
                    : ExportRunOutcome::failed,
                error, 0};
    }
    // written() without an error, else ended(error).
    static DiagramExportRunResult of(const std::optional<PlayDiagramExportError>& error,
                                     int droppedClipCount = 0)
    {
        return error ? ended(*error) : written(droppedClipCount);
    }

    bool operator==(const DiagramExportRunResult&) const = default;
};

// The diagram export engine: the destination panel and the writers of each format.
class DiagramExportEngine {
public:
    virtual ~DiagramExportEngine() = default;

    // A save panel; the chosen path, or the error (exportCancelled when the user cancelled).
    virtual std::variant<QString, PlayDiagramExportError>
    promptExportDestination(const PlayDiagramExportConfiguration& configuration,
                            const PlaybookDocument& document) = 0;
    // Writes the export; `progress` (caption, fraction or none) and then `done` arrive on the
    // main thread, `done` exactly once unless the export is cancelled. One export at a time.
    virtual void startPlayDiagramExport(
        const PlayDiagramExportConfiguration& configuration, const PlaybookDocument& document,
        const std::optional<PlaybookDocument>& libraryDocument, AppState& appState,
        const QString& destination,
        std::function<void(QString, std::optional<double>)> progress,
        std::function<void(DiagramExportRunResult)> done) = 0;
    // Stops the running export, if any: nothing more arrives from it, and it leaves no new file
    // nor anything of its work behind (an older file at the destination stays).
    virtual void cancelPlayDiagramExport() = 0;
};

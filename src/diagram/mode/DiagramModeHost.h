#pragma once

#include "diagram/workspace/DiagramWorkspaceModePicker.h"
#include "model/Play.h"
#include "model/PlaybookDocument.h"
#include "state/PlayLibraryMetadataCatalog.h"

#include <QList>
#include <QString>
#include <QUuid>

#include <functional>
#include <optional>

class AppState;
class PersistenceManager;
class QObject;
class QWidget;

// Item of the sheet that creates a season, team or group value for one play.
struct PendingPlayMetadataCreate {
    PlayLibraryMetadataCatalog::Kind kind = PlayLibraryMetadataCatalog::Kind::season;
    QUuid playId;

    // "season-", "team-" or "group-" followed by the play id in upper-case text.
    QString identity() const
    {
        static const char* const words[] = {"season", "team", "group"};
        return QString::fromLatin1(words[static_cast<int>(kind)]) + QLatin1Char('-') +
               playId.toString(QUuid::WithoutBraces).toUpper();
    }

    bool operator==(const PendingPlayMetadataCreate&) const = default;
};

// The diagram screen's state that the screen controller holds. The export run, the import
// session and the send request live with the operations (DiagramModeOperationsApi) that own them.
struct DiagramModeFields {
    std::optional<PlaybookDocument> drawDocument;
    std::optional<PlaybookDocument> libraryDocument;
    std::optional<PlaybookDocument> organizePlaybook;
    QList<PlaybookSummary> organizePlaybookSummaries;
    bool showingNewOrganizePlaybookSheet = false;
    QList<PlayLibraryEntry> libraryEntries;
    QString seasonFilter = QStringLiteral("__quillmere_filter_all__");
    QString groupFilter = QStringLiteral("__quillmere_filter_all__");
    QString teamFilter = QStringLiteral("__quillmere_filter_all__");
    QString nameFilter;
    QList<PlayLibraryEntry> libraryEntriesPendingDeletion;
    bool showingDeleteLibraryEntryConfirmation = false;
    std::optional<PlayLibraryEntry> libraryEntryPendingRename;
    std::optional<PendingPlayMetadataCreate> pendingPlayMetadataCreate;
    bool showingNewPlaySheet = false;
    std::optional<QUuid> selectedPlayId;
    QString playbookAlertTitle;
    QString playbookAlertMessage;
    bool showingPlaybookAlert = false;
    bool librarySidebarCollapsed = false;
    bool videoCollapsed = true;
    bool showGridView = false;
    double diagramZoomPercent = 100;
    DiagramWorkspaceMode workspaceMode = DiagramWorkspaceMode::draw;
    std::optional<PlaybookSummary> organizePlaybookPendingDeletion;
    bool showingDeleteOrganizePlaybookConfirmation = false;
};

inline const QString diagramFilterAll = QStringLiteral("__quillmere_filter_all__");

// Which open document a delayed save writes; each has its own pending save.
enum class DiagramAutosaveDocument { draw, organize };

// What the library, organize, export and package operations need of the screen controller.
// Everything runs on the main thread.
class DiagramModeHost {
public:
    virtual ~DiagramModeHost() = default;

    virtual AppState& appState() = 0;
    virtual PlayLibraryMetadataCatalog& metadataCatalog() = 0;

    virtual const DiagramModeFields& fields() const = 0;
    // Applies a change to the fields; then runs the reactions to a changed selected play,
    // video column or mode, and tells the observers once.
    virtual void mutate(const std::function<void(DiagramModeFields&)>& change) = 0;
    // Calls `onChange` after every mutate until `context` is destroyed.
    virtual void observeChanges(QObject* context, std::function<void()> onChange) = 0;

    // Cancels the pending saves and writes both open documents now.
    virtual void saveCurrentDocument() = 0;
    // Replaces the pending save of that document by one 0.5 s later.
    virtual void scheduleAutosave(DiagramAutosaveDocument document) = 0;
    virtual void reloadPlaybooks() = 0;
    virtual void ensureDocumentAndSelection() = 0;
    virtual void reloadAndEnsureOrganizePlaybook() = 0;
    virtual void selectLibraryEntry(const PlayLibraryEntry& entry) = 0;

    // organizePlaybook in organize and export modes, drawDocument in draw mode.
    virtual std::optional<PlaybookDocument> activeDocument() const = 0;
    virtual std::optional<QString> playName(const QUuid& playId) const = 0;

    // Writes title and message (each a localisation key or plain text) and raises the alert.
    virtual void showPlaybookAlert(const QString& title, const QString& message) = 0;
    // Opens the diagram projection window on one play of the document.
    virtual void presentProjection(const PlaybookDocument& document, const Play& play) = 0;

    // The store the screen reads and writes its playbooks through.
    virtual PersistenceManager& persistence() = 0;
};

// The library play operations, organize and export modes, export runs and package import and
// share. The screen controller calls them; their sheets hang on the screen's root.
class DiagramModeOperationsApi {
public:
    virtual ~DiagramModeOperationsApi() = default;

    // Library table actions.
    virtual void createLibraryPlay(const QString& name, const QString& season,
                                   const QString& team, const QString& group) = 0;
    virtual void duplicateLibraryEntry(const PlayLibraryEntry& entry) = 0;
    virtual void requestLibraryEntriesDeletion(const QList<PlayLibraryEntry>& entries) = 0;
    virtual void requestSendLibraryEntriesToPlaybook(const QList<PlayLibraryEntry>& entries) = 0;
    virtual void shareLibraryEntries(const QList<PlayLibraryEntry>& entries) = 0;
    virtual void projectLibraryEntry(const PlayLibraryEntry& entry) = 0;
    // Opens the export sheet for the drawn play's video formats.
    virtual void openVideoExportSheet() = 0;
    // The export button of the top bar: runs the export header's configuration.
    virtual void exportFromHeader() = 0;
    virtual bool exportHeaderDisabled() const = 0;
    // Puts the header's format back to PDF on entering export mode.
    virtual void resetExportHeaderFormat() = 0;

    // Views placed by the screen.
    virtual QWidget* makeOrganizeWorkspace(QWidget* parent) = 0;
    virtual QWidget* makeExportWorkspace(QWidget* parent) = 0;
    virtual QWidget* makePackageMenuButton(QWidget* parent) = 0;
    // Attaches the operations' sheets, dialogs and progress sheet to the screen's root.
    virtual void attachPresentations(QWidget* root) = 0;
};

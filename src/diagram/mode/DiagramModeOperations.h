#pragma once

#include "diagram/mode/DiagramModeHost.h"
#include "diagram/mode/DiagramModeSheets.h"
#include "diagram/mode/DiagramPackagePanels.h"
#include "diagram/mode/PlayDiagramExportConfiguration.h"
#include "diagram/mode/PlaybookPackage.h"
#include "export/ClipsExportFolderServices.h"
#include "export/ExportProgressModal.h"

#include <QObject>
#include <QPointer>

#include <memory>
#include <optional>

class PersistenceManager;

// The name a playbook the user creates under `typed` gets: the trimmed text, or for the
// library's name in any letter case the next name no playbook has; empty when blank.
QString newUserPlaybookName(const QString& typed, PersistenceManager& store);

// The request item of the send-to-playbook sheet. Identity: id.
struct LibrarySendToPlaybookRequest {
    QUuid id;
    QList<PlayLibraryEntry> entries;
};

// The fields of an export run that the progress sheet shows.
struct DiagramExportRunFields {
    bool exportProgressVisible = false;
    bool exportInProgress = false;
    std::optional<QString> exportStatusMessage;
    QString exportProgressCaption;
    std::optional<double> exportProgress;
    std::optional<QString> exportCompletionPath;
    std::optional<PlayDiagramExportFormat> activeExportFormat;
    std::optional<QString> activeExportPlayName;
    std::optional<ExportRunOutcome> exportOutcome; // once the run ended

    bool operator==(const DiagramExportRunFields&) const = default;
};

// What the operations use beside the host. Only the store is required; the others default to
// the stand-ins of this folder (plain views and sheets, an engine that writes diagram
// animations only, the desktop's file dialogs, a revealer that shows nothing).
struct DiagramModeOperationsServices {
    PersistenceManager* store = nullptr;
    DiagramModeNeighbourViews* views = nullptr;
    DiagramExportEngine* exportEngine = nullptr;
    DiagramPackagePanels* panels = nullptr;
    ExportFileRevealer* revealer = nullptr;
};

// The modal presentations of the operations that hang on the screen's root, in their attaching
// order. The playbook alert is the screen's own.
enum class DiagramModePresentation {
    newPlaySheet,
    newOrganizePlaybookSheet,
    deleteLibraryEntriesConfirmation,
    deleteOrganizePlaybookConfirmation,
    exportSheet,
    renamePlaySheet,
    sendToPlaybookSheet,
    createMetadataSheet,
    importConflictsSheet,
    exportProgressSheet,
};

// The library play operations, organize and export modes, export runs and package import and
// share of the diagram screen. The export run, the export header, the send request and the
// import session are held here; every other field is the host's. Main thread.
class DiagramModeOperations final : public QObject, public DiagramModeOperationsApi {
    Q_OBJECT
public:
    DiagramModeOperations(DiagramModeHost& host, const DiagramModeOperationsServices& services,
                          QObject* parent = nullptr);
    ~DiagramModeOperations() override;

    // --- DiagramModeOperationsApi ---------------------------------------------------------------
    void createLibraryPlay(const QString& name, const QString& season, const QString& team,
                           const QString& group) override;
    void duplicateLibraryEntry(const PlayLibraryEntry& entry) override;
    void requestLibraryEntriesDeletion(const QList<PlayLibraryEntry>& entries) override;
    void requestSendLibraryEntriesToPlaybook(const QList<PlayLibraryEntry>& entries) override;
    void shareLibraryEntries(const QList<PlayLibraryEntry>& entries) override;
    void projectLibraryEntry(const PlayLibraryEntry& entry) override;
    void openVideoExportSheet() override;
    void exportFromHeader() override;
    bool exportHeaderDisabled() const override { return m_exportHeaderDisabled; }
    void resetExportHeaderFormat() override;
    QWidget* makeOrganizeWorkspace(QWidget* parent) override;
    QWidget* makeExportWorkspace(QWidget* parent) override;
    QWidget* makePackageMenuButton(QWidget* parent) override;
    void attachPresentations(QWidget* root) override;

    // --- Library plays --------------------------------------------------------------------------
    void setShowingNewPlaySheet(bool showing);
    void renameLibraryEntry(const PlayLibraryEntry& entry, const QString& name);
    // base + " copia", else base + " copia 2", 3...; "Jugada" for a blank base.
    static QString duplicatePlayName(const QString& baseName, const PlaybookDocument& document);
    QString deleteLibraryEntriesTitleKey() const;
    QString deleteLibraryEntriesMessage() const;
    void deletePendingLibraryEntries();
    void cancelLibraryEntriesDeletion();
    void createMetadataValueForPlay(const QString& value, PlayLibraryMetadataCatalog::Kind kind,
                                    const QUuid& playId);
    const std::optional<LibrarySendToPlaybookRequest>& librarySendToPlaybookRequest() const
    {
        return m_sendRequest;
    }
    void cancelSendToPlaybook();
    void handleLibraryPlaysSent(const QUuid& playbookId, qint64 addedCount, qint64 skippedCount);
    void openOrganizePlaybook(const QUuid& playbookId);

    // --- Organize mode --------------------------------------------------------------------------
    void requestNewOrganizePlaybook();
    void handleNewOrganizePlaybook(const QString& name, PlaybookCategory category);
    void createOrganizePlaybook(const QString& name, PlaybookCategory category);
    void requestOrganizePlaybookDeletion(const PlaybookSummary& summary);
    QString deleteOrganizePlaybookMessage(const PlaybookSummary& summary) const;
    void confirmOrganizePlaybookDeletion(const PlaybookSummary& summary);
    void cancelOrganizePlaybookDeletion();
    void deleteOrganizePlaybook(const PlaybookSummary& summary);
    std::optional<QString> organizeCategoryLabel() const;
    // The blocks and references the open playbook's PDF holds (a reference to a deleted play and
    // a block left empty do not count); worked out again only when the playbook or the library
    // changed.
    std::optional<QString> organizeOutlineSummary() const;
    // Reads the open playbook, or a new empty one when none is open; writes the open playbook.
    UiBinding<PlaybookDocument> organizePlaybookBinding();

    // --- Export runs ----------------------------------------------------------------------------
    const std::optional<DiagramExportSheetRequest>& exportSheetRequest() const
    {
        return m_exportSheetRequest;
    }
    void cancelExportSheet();
    void confirmExportSheet(const PlayDiagramExportConfiguration& configuration);
    // Runs the export of the active document on the next turn of the event loop.
    void startExport(const PlayDiagramExportConfiguration& configuration);
    void runExport(const PlayDiagramExportConfiguration& configuration,
                   const PlaybookDocument& document);
    void applyExportProgress(const QString& caption, std::optional<double> fraction);
    void finishExport(const QString& path, const DiagramExportRunResult& result);
    // Stops a running export: it leaves nothing, and the run ends as cancelled. Also when the
    // operations go with their window.
    void cancelExport();
    // The sheet's final message: "Exportación finalizada." only when nothing was left out.
    static QString exportResultMessage(const DiagramExportRunResult& result);
    static QString exportStartCaption(PlayDiagramExportFormat format);
    const DiagramExportRunFields& exportRun() const { return m_run; }
    QString exportProgressListName() const;
    QString exportProgressModeTitle() const;
    QString exportPreparingStatus() const;
    ExportProgressFields exportProgressModalFields();
    void dismissExportProgress();
    void revealExportedFile();
    const PlayDiagramExportConfiguration& exportHeaderConfiguration() const
    {
        return m_exportHeaderConfiguration;
    }
    void setExportHeaderConfiguration(const PlayDiagramExportConfiguration& configuration);
    void setExportHeaderDisabled(bool disabled);

    // --- Packages -------------------------------------------------------------------------------
    void importPlaybookPackage();
    const std::optional<PlaybookImportSession>& importSession() const { return m_importSession; }
    void handleImportLibraryChanged();
    void handleImportFinished(const std::optional<QUuid>& playbookId);
    void openImportedPlaybook(const std::optional<QUuid>& playbookId);
    void sharePlaybook();
    void sharePackageFile(const QString& title, const PlaybookPackage& package);
    // The title cleaned into a file name ending in ".pb".
    static QString proposedPackageFileName(const QString& title);

    // --- Presentations --------------------------------------------------------------------------
    // The dialog shown for a presentation, or null.
    QWidget* presented(DiagramModePresentation presentation) const;

signals:
    // The fields held here changed.
    void changed();

private:
    struct Presenter;
    struct PresenterDeleter {
        void operator()(Presenter* presenter) const;
    };

    const DiagramModeFields& fields() const { return m_host.fields(); }
    void setAlert(const QString& title, const QString& message);
    // The written playbook replaces the screen's copies of it.
    void replaceScreenCopies(const PlaybookDocument& written);
    PlaybookDocument libraryOrStore();
    void setRun(const std::function<void(DiagramExportRunFields&)>& change);
    void notifyChanged();
    void syncPresentations();

    DiagramModeHost& m_host;
    PersistenceManager& m_store;
    struct OutlineSummary {
        QUuid playbookId;
        Date playbookUpdatedAt;
        std::optional<Date> libraryUpdatedAt;
        PlaybookExportOutline outline;
        qint64 chapters = 0;
        qint64 references = 0;
    };
    mutable std::optional<OutlineSummary> m_outlineSummary;
    std::unique_ptr<DiagramModeNeighbourViews> m_ownViews;
    std::unique_ptr<DiagramFileDialogPanels> m_ownPanels;
    std::unique_ptr<DiagramExportEngine> m_ownEngine;
    std::unique_ptr<ExportFileRevealer> m_ownRevealer;
    DiagramModeNeighbourViews* m_views = nullptr;
    DiagramExportEngine* m_engine = nullptr;
    DiagramPackagePanels* m_panels = nullptr;
    ExportFileRevealer* m_revealer = nullptr;

    std::optional<DiagramExportSheetRequest> m_exportSheetRequest;
    DiagramExportRunFields m_run;
    PlayDiagramExportConfiguration m_exportHeaderConfiguration;
    bool m_exportHeaderDisabled = true;
    std::optional<LibrarySendToPlaybookRequest> m_sendRequest;
    std::optional<PlaybookImportSession> m_importSession;
    std::unique_ptr<Presenter, PresenterDeleter> m_presenter;
};

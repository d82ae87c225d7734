#pragma once

#include "diagram/mode/DiagramLibraryEntryList.h"
#include "diagram/mode/DiagramModeCoreTimer.h"
#include "diagram/mode/DiagramModeHost.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

class DiagramModeCoreProjectionPresenter;
class PlayDiagramLibrarySidebarFactory;
class UserDefaults;

// What the diagram screen works on.
struct DiagramModeControllerServices {
    AppState* store = nullptr;
    PersistenceManager* persistence = nullptr;
    PlayLibraryMetadataCatalog* metadataCatalog = nullptr;
    // Where the profile's team name is read.
    UserDefaults* defaults = nullptr;
    // Leaves the screen; the window then shows the home screen.
    std::function<void()> onBack;
    DiagramModeCoreTimerFactory makeTimer = diagramModeCoreQtTimers();
    std::function<Date()> clock = playClockNow;
    // Required: the projection window of a play, and the library table of draw mode.
    DiagramModeCoreProjectionPresenter* projection = nullptr;
    PlayDiagramLibrarySidebarFactory* librarySidebars = nullptr;
};

// The diagram screen without its widgets: the fields of the screen, the start-up, the reactions
// to a changed selection, video column and mode, the delayed saves (one pending save per open
// document), the library pane's and the draw mode's operations. The library, organize, export
// and package operations are the given DiagramModeOperationsApi's. Main thread only; `changed`
// follows every change of the fields once.
class DiagramModeController final : public QObject, public DiagramModeHost {
    Q_OBJECT
public:
    // Text fields of a play that the header and the top bar edit.
    enum class PlayTextField { name, season, team, group };

    explicit DiagramModeController(DiagramModeControllerServices services,
                                   QObject* parent = nullptr);
    // Writes what is still waiting for its delayed save.
    ~DiagramModeController() override;

    const DiagramModeControllerServices& services() const { return m_services; }
    void setOperations(DiagramModeOperationsApi* operations) { m_operations = operations; }
    DiagramModeOperationsApi* operations() const { return m_operations; }

    // --- DiagramModeHost -------------------------------------------------------------------
    AppState& appState() override { return *m_services.store; }
    PlayLibraryMetadataCatalog& metadataCatalog() override { return *m_services.metadataCatalog; }
    PersistenceManager& persistence() override { return *m_services.persistence; }
    const DiagramModeFields& fields() const override { return m_fields; }
    void mutate(const std::function<void(DiagramModeFields&)>& change) override;
    void observeChanges(QObject* context, std::function<void()> onChange) override;
    void saveCurrentDocument() override;
    void scheduleAutosave(DiagramAutosaveDocument document) override;
    void reloadPlaybooks() override;
    void ensureDocumentAndSelection() override;
    void reloadAndEnsureOrganizePlaybook() override;
    void selectLibraryEntry(const PlayLibraryEntry& entry) override;
    std::optional<PlaybookDocument> activeDocument() const override;
    std::optional<QString> playName(const QUuid& playId) const override;
    void showPlaybookAlert(const QString& title, const QString& message) override;
    void presentProjection(const PlaybookDocument& document, const Play& play) override;

    // --- Screen ------------------------------------------------------------------------------
    // The start-up, each time the screen is shown; the orphan migration follows as a queued call.
    void handleAppear();
    // Saves both open documents, then leaves.
    void leaveDiagramMode();
    // The alert's title and message as shown: a key's text, other texts unchanged.
    static QString alertText(const QString& text);
    void dismissPlaybookAlert();
    // How often the migration task has run its check; tests wait for it.
    int migrationRuns() const { return m_migrationRuns; }

    // --- Saving ------------------------------------------------------------------------------
    void saveDrawDocument();
    bool hasPendingAutosave(DiagramAutosaveDocument document) const;
    // Writes the open documents whose delayed save is pending or whose last write did not reach
    // the disk (a queued write that failed), then waits for the store's queued writes (the
    // window closes, the application quits).
    void flushPendingSaves();
    void setDrawDocumentNumber(double PlaybookDocument::*property, double value);
    template <class Choice> void setDrawDocumentChoice(Choice PlaybookDocument::*property, Choice value)
    {
        editDrawDocument([&](PlaybookDocument& document) { document.*property = value; });
    }

    // --- Top bar ----------------------------------------------------------------------------
    void toggleLibrarySidebar();
    void setShowingNewPlaySheet(bool shown);
    void setWorkspaceMode(DiagramWorkspaceMode mode);
    void openVideoExportSheet();
    void exportFromHeader();
    // Back in draw and organize modes: hides an open video column first, else leaves.
    void handleBack();
    // Back of the current mode (export mode always leaves).
    void pressBack();

    // --- Library pane ---------------------------------------------------------------------
    // "<document id>-<play id>" of the drawn play, none without one.
    std::optional<QString> selectedLibraryEntryId() const;
    void setLibraryFilter(PlayLibraryMetadataCatalog::Kind kind, const QString& value);
    void setNameFilter(const QString& value);
    void requestLibraryEntryRename(const PlayLibraryEntry& entry);
    void openLibraryEntryVideoExport(const PlayLibraryEntry& entry);
    void openLibraryEntryInExport(const PlayLibraryEntry& entry);
    void organizeLibraryEntry(const PlayLibraryEntry& entry);
    // Pending edits already reached the store before the catalogue rewrote the library; this
    // only reads again.
    void handleMetadataCatalogChange();
    void resetStaleLibraryFilters();
    QList<Play> organizeLibraryPlays() const;
    PlaybookDocument organizeLibraryDocument() const;

    // --- Draw mode --------------------------------------------------------------------------
    // The drawn document, or an empty one made on the spot.
    PlaybookDocument drawDocumentOrEmpty() const;
    // The drawn document's play of the selection, none when it holds none.
    std::optional<Play> selectedPlay() const;
    // The play of that id, or a placeholder play ("Jugada 1") when the document has none.
    Play readSelectedPlay(const QUuid& playId) const;
    void writeSelectedPlay(const QUuid& playId, const Play& play);
    void setShowAllPlayerCircles(bool value);
    void setDefaultPlayerColorHex(const QString& value);
    void setDefaultLineColorHex(const QString& value);
    void setCourtStyle(PlayDiagramCourtStyle value);
    bool allowsMultipleBallPossession() const;
    void setShowGridView(bool value);
    void setDiagramZoomPercent(double value);
    void setVideoCollapsed(bool value);

    // --- Draw header ------------------------------------------------------------------------
    QString readPlayMetadata(const QUuid& playId, PlayTextField field) const;
    void writePlayMetadata(const QUuid& playId, PlayTextField field, const QString& text);
    void requestPlayMetadataCreate(PlayLibraryMetadataCatalog::Kind kind, const QUuid& playId);
    void toggleCourtStyle();
    void toggleGridView();
    void adjustDiagramZoom(double step);
    void presentDiagramProjection();
    void showLinkedClips();
    static QString linkedClipsLabel(qsizetype linkCount);

signals:
    void changed();

private:
    // Changes made inside one batch run the reactions and tell the observers once, when the
    // outermost batch ends.
    class Batch {
    public:
        explicit Batch(DiagramModeController& controller);
        ~Batch();

    private:
        DiagramModeController& m_controller;
    };

    void runReactions();
    void handleSelectedPlayChange();
    void handleVideoCollapsedChange(bool collapsed);
    void handleWorkspaceModeChange(DiagramWorkspaceMode mode);
    void migrateOrphanPlaysOnAppear();
    void selectFirstEntryWhenSelectionLeftLibrary();
    QString profileTeamName() const;
    // The store's library read from its file; the last one it read or wrote.
    PlaybookDocument readLibrary();
    PlaybookDocument storeLibrary();

    void saveOrganizePlaybook();
    // A write of one of the two documents unless the store holds it already; while saving in
    // the background it is queued, and remembered until the queue has written it.
    void writeIfChanged(DiagramAutosaveDocument kind, const PlaybookDocument& document);
    // Whether the last write of the document did not reach the disk: a direct write that
    // failed, or a queued write after which the file is still the one it replaced. A file
    // another writer changed since is left alone.
    bool lastWriteFailed(DiagramAutosaveDocument kind);
    DiagramModeCoreTimer& autosaveTimer(DiagramAutosaveDocument document);
    void runAutosave(DiagramAutosaveDocument document);
    // Applies `edit` to the drawn document, stamps it, mirrors it into the library copy and
    // schedules its delayed save; nothing without a drawn document.
    void editDrawDocument(const std::function<void(PlaybookDocument&)>& edit);
    void mirrorIntoLibrary();
    Date now() const { return m_services.clock(); }

    DiagramModeControllerServices m_services;
    DiagramModeOperationsApi* m_operations = nullptr;
    DiagramModeFields m_fields;
    // The values the reactions last saw: a reaction runs when a field differs from them.
    std::optional<QUuid> m_seenSelectedPlayId;
    bool m_seenVideoCollapsed = true;
    DiagramWorkspaceMode m_seenWorkspaceMode = DiagramWorkspaceMode::draw;
    int m_batchDepth = 0;
    bool m_inReactions = false;
    std::unique_ptr<DiagramModeCoreTimer> m_drawAutosave;
    std::unique_ptr<DiagramModeCoreTimer> m_organizeAutosave;
    // Set while a delayed save runs: its writes go to the store's queue.
    bool m_savingInBackground = false;
    // The last write of each document, until it is known to have reached the disk: a queued
    // write can fail with no one left to retry it.
    struct DocumentWrite {
        std::optional<PlaybookDocument> replaced;
        PlaybookDocument written;
        bool queued = false;
        bool failed = false;
    };
    std::optional<DocumentWrite> m_drawWrite;
    std::optional<DocumentWrite> m_organizeWrite;
    std::optional<DocumentWrite>& lastWrite(DiagramAutosaveDocument kind);
    int m_migrationRuns = 0;
    std::optional<QUuid> m_libraryId;
    DiagramLibraryEntryList m_libraryEntryList;
};

#pragma once

#include "marking/PlayDiagramEditorContext.h"
#include "model/Play.h"
#include "model/PlaybookDocument.h"
#include "state/ProductionListTypes.h"

#include <QObject>
#include <QSet>

#include <functional>
#include <optional>

class AppState;
class MarkingViewModel;
class MarkingWorkspaceSession;
class PersistenceManager;
class PlayLibraryMetadataCatalog;

// What the context editor works on besides its context.
struct PlayDiagramContextEditorServices {
    AppState* store = nullptr;
    PersistenceManager* persistence = nullptr;
    PlayLibraryMetadataCatalog* metadataCatalog = nullptr;
    // Given by the marking workspace's window, else none.
    MarkingWorkspaceSession* markingSession = nullptr;
    MarkingViewModel* markingViewModel = nullptr;
    // The presented binding of the marking window: written false on every close.
    std::function<void(bool)> setPresented;
    // Called last on every close.
    std::function<void()> onDismiss;
    std::function<Date()> clock = playClockNow;
};

// The widget-free core of the diagram context editor: it finds the play a mark, production items
// or playbook play is linked to, lets the user pick, create or re-link one, and writes the play
// into its playbook before it records the links on the clip side. Main thread only; the view
// redraws on the change signals.
class PlayDiagramContextEditorController : public QObject {
    Q_OBJECT
public:
    enum class Phase { loading, brokenLink, pickPlay, editor };
    // The playbook display settings the editor phase edits.
    enum class DocumentSetting {
        showAllPlayerCircles,
        defaultPlayerColorHex,
        defaultLineColorHex,
        playerFontSize,
        playerFontWeight,
        playerFontDesign,
        courtStyle,
    };

    PlayDiagramContextEditorController(const PlayDiagramEditorContext& context,
                                       PlayDiagramContextEditorServices services,
                                       QObject* parent = nullptr);

    const PlayDiagramEditorContext& context() const { return m_context; }
    const PlayDiagramContextEditorServices& services() const { return m_services; }
    bool inMarkingWorkspace() const { return m_services.markingSession != nullptr; }
    Phase phase() const { return m_phase; }
    const std::optional<PlaybookDocument>& libraryDocument() const { return m_libraryDocument; }
    const std::optional<Play>& play() const { return m_play; }

    // --- Links of the context --------------------------------------------------------------
    std::optional<LinkedPlayReference> linkedPlayPointer() const;
    void clearClipLinks();
    QList<PlayLink> contextLinks() const;

    // --- Loading, broken link and picker --------------------------------------------------
    void loadContext();
    void relink();
    QList<Play> libraryPlays() const;
    QList<Play> filteredPlays() const;
    QString linkPrompt() const;
    QString linkButtonTitle() const;
    const QString& seasonFilter() const { return m_seasonFilter; }
    const QString& teamFilter() const { return m_teamFilter; }
    const QString& groupFilter() const { return m_groupFilter; }
    const QString& nameFilter() const { return m_nameFilter; }
    void setSeasonFilter(const QString& value);
    void setTeamFilter(const QString& value);
    void setGroupFilter(const QString& value);
    void setNameFilter(const QString& value);

    // --- Saving, linking, unlinking, closing ----------------------------------------------
    // Each returns whether it wrote and closed; after a failed playbook write the editor stays
    // open and the clip side is left as it was.
    bool linkAndSave(Play play);
    bool saveEditedPlay();
    bool unlinkProductionItems();
    void dismissEditor();
    bool isDismissed() const { return m_dismissed; }
    // Unlink is offered for one production item whose link resolves.
    bool showsUnlinkButton() const;

    void editPickedPlay(const Play& play);
    void enterEditor(const PlaybookDocument& document, const Play& play);
    QString defaultPlayName() const;

    // --- Bindings lent to the editor phase ------------------------------------------------
    Play editedPlay() const; // the play, or a fresh one without a play
    void setEditedPlay(const Play& play);
    QString playName() const;
    void setPlayName(const QString& name);
    PlaybookDocument documentSettings() const; // the document, or a default one
    void setShowAllPlayerCircles(bool value);
    void setDefaultPlayerColorHex(const QString& value);
    void setDefaultLineColorHex(const QString& value);
    void setPlayerFontSize(double value);
    void setPlayerFontWeight(PlayDiagramFontWeight value);
    void setPlayerFontDesign(PlayDiagramFontDesign value);
    void setCourtStyle(PlayDiagramCourtStyle value);
    bool videoCollapsed() const { return m_videoCollapsed; }
    void toggleVideoCollapsed();
    bool showGridView() const { return m_showGridView; }
    void setShowGridView(bool value);
    double diagramZoomPercent() const { return m_diagramZoomPercent; }
    void setDiagramZoomPercent(double value);

    // --- New play and copy start ------------------------------------------------------------
    bool showingNewPlaySheet() const { return m_showingNewPlaySheet; }
    bool showingCopyStartSheet() const { return m_showingCopyStartSheet; }
    void showNewPlaySheet(bool shown);
    void showCopyStartSheet(bool shown);
    QList<PlayLibraryEntry> libraryEntries() const;
    // The season, team and group a new play starts with: the picker memory's in the marking
    // workspace, else empty.
    QStringList newPlayInitialMetadata() const;
    void createPlayFromSheet(const QString& name, const QString& season, const QString& team,
                             const QString& group);
    void createLibraryPlay(const QString& name, const QString& season, const QString& team,
                           const QString& group);
    bool isCopyStartCandidate(const Play& candidate) const;
    QList<Play> copyStartCandidates() const;
    void selectCopyStartSource(const Play& source);
    void copyStart(const Play& source);
    bool isExerciseLibrary() const;

signals:
    void phaseChanged();
    void libraryDocumentChanged();
    // The edited play changed (a new play, an edit, a copied start).
    void playChanged();
    void filtersChanged();
    void showingNewPlaySheetChanged();
    void showingCopyStartSheetChanged();
    void videoCollapsedChanged();
    void viewSettingsChanged();
    void dismissed();

private:
    PlaybookDocument playLibrary() const;
    void setPhase(Phase phase);
    void setLibraryDocument(const std::optional<PlaybookDocument>& document);
    void setPlay(const std::optional<Play>& play);
    // Leaves `play` with every context link (an existing one kept in place with its note) and
    // without the mark links a linked manual item covers.
    void mergeContextLinks(Play& play) const;
    // Writes `play`, and the settings edited here, into the playbook as the store holds it now.
    bool persistPlay(const PlaybookDocument& document, const Play& play);
    void recordContextLinks(const PlaybookDocument& document, const Play& play);
    bool unlinkProductionItem(const QUuid& listId, const QUuid& itemId);
    void clearItemClipLink(const QUuid& listId, const QUuid& itemId);
    std::optional<LinkedPlayReference> itemPointer(const QUuid& itemId) const;
    void editSetting(DocumentSetting setting, const std::function<void(PlaybookDocument&)>& apply);
    void applyEditedSettings(PlaybookDocument& target) const;
    Date now() const { return m_services.clock(); }

    PlayDiagramEditorContext m_context;
    PlayDiagramContextEditorServices m_services;
    Phase m_phase = Phase::loading;
    std::optional<PlaybookDocument> m_libraryDocument;
    std::optional<Play> m_play;
    QSet<int> m_editedSettings;
    bool m_videoCollapsed = false;
    QString m_seasonFilter;
    QString m_teamFilter;
    QString m_groupFilter;
    QString m_nameFilter;
    bool m_showingNewPlaySheet = false;
    bool m_showingCopyStartSheet = false;
    bool m_showGridView = false;
    double m_diagramZoomPercent = 100;
    bool m_dismissed = false;
};

#pragma once

#include "marking/AnalysisExportPayload.h"
#include "marking/NotesEditorModal.h"

#include <QMessageBox>
#include <QPointer>
#include <QSet>
#include <QTimer>
#include <QUuid>
#include <QWidget>

#include <optional>

class AppState;
class MarkingActionClipsTable;
class MarkingClipsExportPresenter;
class MarkingViewModel;
class MarkingWorkspaceSession;
class QLabel;
class QPushButton;
class QStackedLayout;

// The actions window of the marking workspace: the table of marked actions (only the cuts of
// the automatic split left to tag while the session tags them), with Edit, Diagram, Delete and
// Export, the notes sheet, the delete confirmation and the clip export sheet.
//
// The table may select several rows; the view model has one selected action. The panel keeps
// the rows it selects by mark id, so removing an action never moves the selection onto other
// actions, and turns them into rows when it draws. Changes of the view model are taken in
// after the change that caused them has finished, all at once, in the order selection, count.
class MarkingActionPanel : public QWidget {
    Q_OBJECT
public:
    MarkingActionPanel(MarkingWorkspaceSession& session, MarkingViewModel& viewModel,
                       AppState& store, MarkingClipsExportPresenter* exportPresenter = nullptr,
                       QWidget* parent = nullptr);
    ~MarkingActionPanel() override;

    // --- State ----------------------------------------------------------------------------
    const QSet<QUuid>& tableSelectionIds() const { return m_tableSelection; }
    // The table selection as action indices (of actions that still exist).
    QSet<qsizetype> tableSelection() const;
    QSet<qsizetype> selectionBeforeChange() const;
    bool confirmDeleteSelectedAction() const { return m_confirmDelete; }
    const std::optional<AnalysisExportPayload>& analysisExportPayload() const
    {
        return m_exportPayload;
    }
    // The actions the table lists: every action, or the cuts left to tag.
    QList<qsizetype> rowList() const;
    int exportableCount() const;

    // --- Handlers ---------------------------------------------------------------------------
    void handleAppear();
    void handleSelectedActionIndexChange(std::optional<qsizetype> index);
    void handleActionCountChange();
    void handleTableSelectionChange(const QSet<qsizetype>& selection);
    // Takes in the view model's changes now instead of after the current event.
    void syncWithViewModel();

    // --- Actions ----------------------------------------------------------------------------
    void openTrimEditorForAction(qsizetype index);
    void openPlayDiagramForAction(qsizetype index);
    void requestDelete();
    void deleteSelectedActionConfirmed();
    QString deleteConfirmationMessage() const;
    void exportSelectedActions();
    void saveNotesEditor();
    void closeExportSheet();

    // --- Parts, for tests -------------------------------------------------------------------
    MarkingActionClipsTable* table() const { return m_table; }
    QPushButton* editButton() const { return m_edit; }
    QPushButton* diagramButton() const { return m_diagram; }
    QPushButton* deleteButton() const { return m_delete; }
    QPushButton* exportButton() const { return m_export; }
    QPushButton* doneButton() const { return m_done; }
    QLabel* statusLabel() const { return m_status; }
    QLabel* headerLabel() const { return m_header; }
    QLabel* emptyLabel() const { return m_empty; }
    QLabel* taggingInstruction() const { return m_instruction; }
    QWidget* taggingBanner() const { return m_banner; }
    NotesEditorModal* notesSheet() const { return m_notesSheet; }
    QMessageBox* deleteConfirmation() const { return m_confirmation; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* makeBanner();
    QWidget* makeToolbar();
    void refreshRows();
    void refreshBody();
    void refreshBanner();
    void refreshToolbar();
    void applySelectionToTable();
    void scheduleSync();
    void selectAndSeek(qsizetype index);
    void deselectAction();
    void updateNotesSheet();
    std::optional<QUuid> idOf(qsizetype index) const;
    std::optional<qsizetype> indexOf(const QUuid& id) const;
    QSet<QUuid> idsOf(const QSet<qsizetype>& indices) const;
    QSet<qsizetype> indicesOf(const QSet<QUuid>& ids) const;
    const QHash<QUuid, qsizetype>& indexById() const;
    // Keeps the ids' indices through the view model's latest change of its lines.
    void takeActionsChangeIntoIds();

    MarkingWorkspaceSession& m_session;
    MarkingViewModel& m_viewModel;
    AppState& m_store;
    MarkingClipsExportPresenter* m_exportPresenter;

    QSet<QUuid> m_tableSelection;
    QSet<QUuid> m_selectionBeforeChange;
    bool m_confirmDelete = false;
    std::optional<AnalysisExportPayload> m_exportPayload;

    // What the deferred reactions last saw.
    std::optional<qsizetype> m_seenSelectedIndex;
    qsizetype m_seenActionCount = 0;
    QTimer m_syncTimer;
    mutable QHash<QUuid, qsizetype> m_indexById;
    mutable bool m_indexByIdValid = false;
    mutable qsizetype m_indexedCount = 0; // actions the map was built over

    QWidget* m_banner = nullptr;
    QLabel* m_instruction = nullptr;
    QPushButton* m_done = nullptr;
    QLabel* m_header = nullptr;
    QStackedLayout* m_body = nullptr;
    QLabel* m_empty = nullptr;
    MarkingActionClipsTable* m_table = nullptr;
    QPushButton* m_edit = nullptr;
    QPushButton* m_diagram = nullptr;
    QPushButton* m_delete = nullptr;
    QPushButton* m_export = nullptr;
    QLabel* m_status = nullptr;
    QPointer<NotesEditorModal> m_notesSheet;
    QPointer<QMessageBox> m_confirmation;
};

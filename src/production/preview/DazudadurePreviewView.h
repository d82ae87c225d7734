#pragma once

#include "production/EditItemCategoryModal.h"
#include "production/preview/DazudadurePreviewController.h"
#include "production/tables/ProductionItemsTableView.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class ClipVideoLoadIssuePanel;
class FreezeFrameEditorPresenting;
class CourtPistaKeyboardMonitorView;
class MarkingOverlayTextPainter;
class PersistenceManager;
class PlayerSurface;
class PreviewVideoOverlay;
class ProductionStaticSlidePlaybackView;
class QLabel;
class QPushButton;
class QStackedWidget;
class QuillmereKeyboardShortcutsButton;
class QToolButton;
class TimelineEditor;

// The surfaces the preview opens but other parts of the application own. Each is optional: a
// missing one leaves its command without effect (the detailed edit ends at once).
struct DazudadurePreviewPresenters {
    // The detailed editor of a clip: save, clear-all and dismissal go back to the preview.
    std::function<void(QWidget* parent, const PreviewDetailedEditContext& context,
                       std::function<void(const DetailedEditConfig&)> onSave,
                       std::function<void()> onClearAll, std::function<void()> onDismissed)>
        openDetailedEditor;
    // Hands the key commands to the open detailed editor.
    std::function<void(PreviewDetailedEditKeyCommand)> sendDetailedEditKeyCommand;
    // The export sheet of the chosen clips; `onBeginExport` stops the store's main player.
    std::function<void(QWidget* parent, const ProductionList& list,
                       std::function<void()> onBeginExport, std::function<void()> onDismissed)>
        openExportSheet;
    // The diagram editor of the items of the list.
    std::function<void(QWidget* parent, const QSet<QUuid>& itemIds, const ProductionList& list,
                       std::function<void()> onDismissed)>
        openDiagramEditor;
    // The help button of the header.
    std::function<QWidget*(QWidget* parent)> makeHelpButton;
    // The preferences button of the header and of the transport row.
    std::function<QWidget*(QWidget* parent, bool overVideo)> makePreferencesButton;
    // The freeze-frame editor on a frame of the clip (none: the command is not offered).
    FreezeFrameEditorPresenting* freezeFrameEditor = nullptr;
    // Burns the clip's texts into the preview as the export does (none: no texts shown).
    MarkingOverlayTextPainter* overlayTextPainter = nullptr;
};

// The clip preview of a production list: the clip's video with its trim controls and transport
// beside the list's clips table. The production screen builds it when a clip is opened (a double
// click in its clips table) and removes it when `onClose` reports the last clip shown; the court
// panel builds it with the entry action openClipEditor. Everything the preview changes goes up
// through the callbacks (DazudadurePreviewCallbacks); the store is read, never written, except
// for copy and paste. Main thread only.
class DazudadurePreviewView : public QWidget {
    Q_OBJECT
public:
    DazudadurePreviewView(DazudadurePreviewInputs inputs, DazudadurePreviewCallbacks callbacks,
                          DazudadurePreviewServices services,
                          DazudadurePreviewPresenters presenters, QWidget* parent = nullptr);
    ~DazudadurePreviewView() override;

    DazudadurePreviewController& controller() { return *m_controller; }
    PlayerSurface* playerSurface() const { return m_surface; }
    TimelineEditor* timelineEditor() const { return m_timeline; }
    ClipVideoLoadIssuePanel* issuePanel() const { return m_issuePanel; }
    ProductionItemsTableView* clipsTable() const { return m_table; }
    QWidget* controlsPanel() const { return m_controls; }
    QuillmereKeyboardShortcutsButton* headerShortcutsButton() const { return m_shortcutsButton; }
    QuillmereKeyboardShortcutsButton* modeRowShortcutsButton() const
    {
        return m_modeShortcutsButton;
    }
    QStackedWidget* videoStack() const { return m_videoStack; }
    // The name and note sheet open now, if any.
    EditItemCategoryModal* editSheet() const { return m_editSheet; }
    // The freeze-frame editor open now, if any.
    ModalSheet* freezeFrameEditorSheet() const { return m_freezeFrameSheet; }
    QToolButton* freezeFrameButton() const { return m_freezeFrameButton; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* buildHeader();
    QWidget* buildVideoColumn();
    QWidget* buildControlsPanel();
    QWidget* buildClipList();
    QWidget* buildDivider();
    void refresh();
    void refreshPlayer();
    void refreshVideoArea();
    void refreshControls();
    void refreshClipList();
    void connectShortcutsButton(QuillmereKeyboardShortcutsButton* button);
    void syncShortcutsButtons();
    void layoutSplit();
    // Titles leave the list bar's buttons, least needed first, while the bar is too narrow for
    // them (their tooltips still name them).
    void fitListBar();
    void showEditSheet();
    void closeEditSheet();
    QString editSheetIdentity() const;
    void showDeleteConfirmation();
    void showDetailedEditor();
    void showExportSheet();
    void showFreezeFrameEditor();
    bool handleKey(QKeyEvent& event, QWidget* eventWindow);

    std::unique_ptr<DazudadurePreviewController> m_controller;
    DazudadurePreviewPresenters m_presenters;
    DazudadurePreviewServices m_services;

    QLabel* m_title = nullptr;
    QuillmereKeyboardShortcutsButton* m_shortcutsButton = nullptr;
    QuillmereKeyboardShortcutsButton* m_modeShortcutsButton = nullptr;
    // The button whose popover shows the shortcuts; the header's for the "?" key.
    QuillmereKeyboardShortcutsButton* m_shortcutsAnchor = nullptr;
    QLabel* m_position = nullptr;
    QWidget* m_split = nullptr;
    QWidget* m_videoColumn = nullptr;
    QWidget* m_divider = nullptr;
    QWidget* m_listPane = nullptr;
    QStackedWidget* m_videoStack = nullptr;
    ClipVideoLoadIssuePanel* m_issuePanel = nullptr;
    ProductionStaticSlidePlaybackView* m_slideView = nullptr;
    QWidget* m_playerStack = nullptr;
    PlayerSurface* m_surface = nullptr;
    PreviewVideoOverlay* m_overlay = nullptr;
    QLabel* m_pastVideoEnd = nullptr; // the notice of a clip past its video's end
    QWidget* m_loading = nullptr;
    QWidget* m_empty = nullptr;
    QWidget* m_controls = nullptr;
    QLabel* m_missingDuration = nullptr;
    QWidget* m_controlRows = nullptr;
    TimelineEditor* m_timeline = nullptr;
    QLabel* m_currentTime = nullptr;
    QLabel* m_endTime = nullptr;
    QToolButton* m_previousClip = nullptr;
    QToolButton* m_nextClip = nullptr;
    QToolButton* m_playPause = nullptr;
    QToolButton* m_reverse = nullptr;
    QToolButton* m_forward = nullptr;
    QToolButton* m_mute = nullptr;
    QToolButton* m_freezeFrameButton = nullptr;
    QToolButton* m_clipMode = nullptr;
    QToolButton* m_fullMode = nullptr;
    QLabel* m_clipCount = nullptr;
    QLabel* m_checkedBadge = nullptr;
    QToolButton* m_clearChecks = nullptr;
    QWidget* m_checkedDivider = nullptr;
    QToolButton* m_selectMenu = nullptr;
    QWidget* m_listBar = nullptr;
    QToolButton* m_exportButton = nullptr;
    QToolButton* m_duplicateButton = nullptr;
    QToolButton* m_editButton = nullptr;
    QToolButton* m_deleteButton = nullptr;
    ProductionItemsTableView* m_table = nullptr;
    ProductionItemsTableCallbacks m_tableCallbacks;
    QPointer<EditItemCategoryModal> m_editSheet;
    QPointer<ModalSheet> m_freezeFrameSheet;
    QString m_editSheetIdentity;
    CourtPistaKeyboardMonitorView* m_keyMonitor = nullptr;
    double m_dragBaseFraction = 0;
    bool m_refreshing = false;
};

#pragma once

#include "production/DazudadureInputs.h"
#include "production/SelectionState.h"
#include "production/tables/ListsTableView.h"
#include "production/tables/ProductionItemsTableView.h"
#include "ui/ModalSheet.h"

#include <QMessageBox>

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class AppState;
class ElidedLabel;
class ListsListView;
class PersistenceManager;
class PlayLibraryMetadataCatalog;
class QKeyEvent;
class QLabel;
class QPushButton;
class QStackedWidget;
class QToolButton;
class TableToolbarView;
class UserDefaults;

// The organise orders of the lists and clips menus.
enum class ProductionSortMode { byColor, ascending, descending };

// What the production screen works with besides its inputs: the store it reads and hands
// changes to, the files and settings, the catalogue of the diagram sheets, and the views of
// other subsystems.
struct DazudadureEnvironment {
    AppState& store;
    PersistenceManager& persistence;
    UserDefaults& defaults;
    PlayLibraryMetadataCatalog& catalog;
    ProductionScreenPresenters& presenters;
};

// The production screen: a header bar, the lists of the production on the left and the clips
// of the active list on the right, with the clip preview laid over them. It changes no document
// itself: every change goes to a callback (which the window connects to the store) or to a
// store operation; it keeps only view state and the mirrors its tables show. While it is shown
// and no clip is open it watches the application's key presses in its own window.
class DazudadureView : public QWidget {
    Q_OBJECT
public:
    static constexpr qint64 gHDebounceIntervalMs = 120;

    DazudadureView(DazudadureEnvironment environment, const DazudadureInputs& inputs,
                   DazudadureCallbacks callbacks, QWidget* parent = nullptr);
    ~DazudadureView() override;

    // New inputs from the window: the mirrors follow, the screen's own state stays.
    void setInputs(const DazudadureInputs& inputs);
    const DazudadureInputs& inputs() const { return m_inputs; }
    // The clock of the G/H debounce, in milliseconds.
    void setClock(std::function<qint64()> nowMs) { m_nowMs = std::move(nowMs); }

    // --- View state ------------------------------------------------------------------------
    SelectionState& selectionState() { return m_selection; }
    const std::optional<DazudadurePreviewContext>& previewContext() const { return m_preview; }
    const QList<ProductionList>& currentLists() const { return m_currentLists; }
    const QList<ProductionItem>& currentItems() const { return m_currentItems; }
    bool isKeyMonitorInstalled() const { return m_keyMonitorInstalled; }
    bool isShowingCourtView() const { return m_showingPista; }
    bool isShowingShortcutsHelp() const { return m_showingShortcutsHelp; }
    const QList<QUuid>& itemIdsToDelete() const { return m_itemIdsToDelete; }
    const std::optional<PlayDiagramEditorContext>& playDiagramEditorContext() const
    {
        return m_diagramContext;
    }
    // The sheet or alert presented now, if any.
    ModalSheet* presentedSheet() const { return m_sheet; }
    QMessageBox* presentedAlert() const { return m_alert; }

    // --- Parts of the screen ------------------------------------------------------------------
    ListsListView* listsView() const { return m_listsView; }
    ProductionItemsTableView* itemsTable() const { return m_itemsTable; }
    TableToolbarView* clipsToolbar() const { return m_clipsToolbar; }
    QWidget* previewPane() const { return m_previewPane; }
    QWidget* listsColumn() const { return m_listsColumn; }

    // --- Operations -----------------------------------------------------------------------------
    // The key handler; true when it took the event.
    bool handleKeyDown(QKeyEvent* event);
    void moveSelection(int offset);
    void selectPreviousItem();
    void selectNextItem();
    bool copyFromKeyboard();
    bool pasteFromKeyboard();
    bool requestDeleteFromKeyboard();
    // Return or Space: the preview of the clips table's selected row, or away from the tables
    // of the first selected clip.
    bool openSelectedItemFromKeyboard();

    void openPreview(const QUuid& itemId, DazudadurePreviewClipAction action);
    void closePreview(const std::optional<QUuid>& lastItemId);
    void showCourtView(bool shown);
    void goBack();

    void reloadCurrentItems(const QUuid& listId);
    void organizeItems(ProductionSortMode mode);
    void organizeLists(ProductionSortMode mode);
    // The list id is taken by value: the paste reloads the inputs it may come from.
    bool pasteItems(QUuid listId);
    QString itemCategoryLabel(const ProductionItem& item) const;
    QString toolbarEditButtonLabel() const;

    // Clip editing (name and note sheet).
    void editItem(const QUuid& itemId);
    void editItems(const QList<QUuid>& itemIds);
    void confirmItemEdit(const QString& name, const QString& note);
    void cancelItemEdit();
    void stepItemEdit(int offset, const QString& name, const QString& note);
    void openDetailedEditFromItemEdit(const QString& name, const QString& note);
    std::optional<ProductionItem> findItem(const QUuid& listId, const QUuid& itemId) const;

    // Deletion, rename and merge.
    void requestDeleteItems(const QList<QUuid>& itemIds);
    void confirmDeleteClips();
    void cancelDeleteClips();
    void requestDeleteList(const QUuid& listId);
    void confirmDeleteList();
    void cancelDeleteList();
    void requestRename(const QUuid& listId);
    void requestMerge(const QUuid& listId);
    void requestCreateList();

    // Slides.
    void beginNewTitleCard(const QUuid& listId);
    void beginEditTitleCard(const QUuid& listId, const ProductionItem& item);
    void beginEditStaticImage(const QUuid& listId, const ProductionItem& item);
    void beginNewDiagramSlide(const QUuid& listId);
    void beginEditDiagramSlide(const QUuid& listId, const ProductionItem& item);
    void saveTitleCardSlide();
    void saveStaticImageSlide();
    void saveDiagramSlide();
    void cancelSlideSheet();
    const ProductionTitleCardConfig& titleCardDraftConfig() const { return m_titleCardDraft; }

    void openDiagramEditor(const QSet<QUuid>& itemIds);
    void openAddClipsWindows(const std::optional<QUuid>& targetListId);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct ItemEditState {
        std::optional<std::pair<QUuid, QUuid>> itemToEdit;
        QList<std::pair<QUuid, QUuid>> itemsToEdit;
        QString editCategoryName;
        QString editNote;
    };
    struct SlideDrafts {
        std::optional<QUuid> editListId;
        std::optional<QUuid> editItemId;
        double titleCardDurationSec = 3.0;
        double staticImageDurationSec = 3.0;
        QString staticImageFilename;
        std::optional<QUrl> staticImageURL;
        std::optional<QUuid> diagramPlaybookId;
        std::optional<QUuid> diagramPlayId;
        ProductionDiagramMode diagramMode = ProductionDiagramMode::staticFrame;
        int diagramStepIndex = 0;
        double diagramDurationSec = 3.0;
        double diagramPlaybackSpeed = 0.375;
    };

    // Building (DazudadureView.cpp).
    void buildBody();
    QWidget* buildHeader();
    QWidget* buildListsPane();
    QWidget* buildClipsPane();
    void refresh();
    void refreshHeader();
    void refreshListsPane();
    void refreshClipsPane();
    void refreshPreview();
    void layoutColumns();

    // Mirrors (DazudadureViewPanes.cpp).
    void activeListDidChange(const std::optional<QUuid>& newId);
    QList<ProductionItem> resolvedItemsOf(const ProductionList& list) const;
    std::optional<ProductionList> storeList(const QUuid& listId) const;
    std::optional<ProductionList> inputList(const QUuid& listId) const;
    QList<ProductionItem> stepItems() const;
    ListsTableCallbacks listsCallbacks();
    ProductionItemsTableInputs itemsTableInputs();
    void fillToolbar();
    std::optional<Mark> markOf(const ProductionItem& item) const;
    QList<Mark> productionMarks() const;
    void chooseImportFile(bool wholeProduction);
    void addExternalClips();

    // The key monitor (DazudadureViewKeys.cpp).
    void installKeyMonitor();
    void removeKeyMonitor();
    bool isOwnKeyEvent(QObject* receiver) const;
    QString focusedTableName() const;
    void step(int kind);

    // Sheets and alerts (DazudadureViewSheets.cpp).
    void present(ModalSheet* sheet);
    void closeSheet();
    void presentDeleteClipsAlert();
    void presentDeleteListAlert();
    QMessageBox* makeDeleteAlert(const QString& title, const QString& message,
                                 std::function<void()> onConfirm, std::function<void()> onCancel);
    void presentItemEditSheet();
    QString itemEditSheetIdentity() const;
    QList<ProductionItem> itemsInOrderForEditing() const;
    std::optional<std::pair<qsizetype, qsizetype>> editedItemPosition() const;
    void clearItemEdit();
    std::optional<QString> editedName(const QString& typed) const;
    std::optional<QString> editedNote(const QString& typed) const;

    // Slides (DazudadureViewSlides.cpp).
    void prepareTitleCardDraft(const std::optional<ProductionItem>& item);
    void presentTitleCardSheet();
    void presentStaticImageSheet();
    void presentDiagramSlideSheet();
    void finishSlideSheet();

    DazudadureEnvironment m_env;
    DazudadureInputs m_inputs;
    DazudadureCallbacks m_callbacks;
    std::function<qint64()> m_nowMs;

    SelectionState m_selection;
    std::optional<DazudadurePreviewContext> m_preview;
    bool m_keyMonitorInstalled = false;
    std::optional<qint64> m_lastGHNavigationMs;
    QList<ProductionList> m_currentLists;
    QList<ProductionItem> m_currentItems;
    bool m_showingPista = false;
    bool m_showingShortcutsHelp = false;
    bool m_disappeared = false;
    // The missing videos behind the locate button: disk checks, so taken with each new input.
    qsizetype m_missingVideoCount = 0;
    void countMissingVideos();

    std::optional<QUuid> m_listToRename;
    QString m_renameListName;
    ItemEditState m_edit;
    QString m_editSheetIdentity;
    QList<QUuid> m_itemIdsToDelete;
    std::optional<QUuid> m_listIdToDelete;
    std::optional<QUuid> m_mergeSourceListId;
    std::optional<PlayDiagramEditorContext> m_diagramContext;
    ProductionTitleCardConfig m_titleCardDraft;
    SlideDrafts m_drafts;

    QPointer<ModalSheet> m_sheet;
    QPointer<QMessageBox> m_alert;

    QStackedWidget* m_stack = nullptr;
    QWidget* m_body = nullptr;
    QPointer<QWidget> m_courtView;
    ElidedLabel* m_headerTitle = nullptr;
    QToolButton* m_courtButton = nullptr;
    QWidget* m_listsColumn = nullptr;
    ListsListView* m_listsView = nullptr;
    QToolButton* m_organizeListsButton = nullptr;
    QToolButton* m_locateVideosButton = nullptr;
    QWidget* m_locateDivider = nullptr;
    QLabel* m_clipsTitle = nullptr;
    QStackedWidget* m_clipsToolbarStack = nullptr;
    TableToolbarView* m_clipsToolbar = nullptr;
    QStackedWidget* m_clipsArea = nullptr;
    ProductionItemsTableView* m_itemsTable = nullptr;
    QWidget* m_previewPane = nullptr;
    QPointer<QWidget> m_previewView;
    QUuid m_previewViewContextId;
};

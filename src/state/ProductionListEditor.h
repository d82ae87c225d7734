#pragma once

#include "model/ProductionItem.h"
#include "state/ProductionListTypes.h"
#include "state/ProductionPasteboards.h"
#include "state/UndoableProductionAction.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <functional>
#include <optional>
#include <utility>

class AppState;

// The edits of the open production's lists and items, with their one-step undo and the
// in-process items pasteboard. The store owns it (AppState::listEditor()) and publishes what it
// changes, so every edit raises the store's productionListsRevision.
class ProductionListEditor {
public:
    explicit ProductionListEditor(AppState& state);
    ProductionListEditor(const ProductionListEditor&) = delete;
    ProductionListEditor& operator=(const ProductionListEditor&) = delete;

    // --- Production lists (AppStateProductionListOps.cpp) -------------------------------------
    // The operations below run on the main thread, look a list up among the manual lists unless
    // said otherwise, store what they change through replaceProductionList (or append and save)
    // and so raise productionListsRevision. Unknown ids, empty arrays and missing marks change
    // nothing.
    //
    // A new manual list of clips of the marks (each once, unknown ids skipped), made active; an
    // empty name becomes "Lista manual N". None when a list already has the name.
    std::optional<QUuid> createManualList(const QString& name, const QList<QUuid>& markIds);
    // Appends a clip for each mark the list does not use yet and makes the list active.
    void appendMarksToManualList(const QUuid& listId, const QList<QUuid>& markIds);
    void addMarksToProductionList(const QUuid& listId, const QList<QUuid>& markIds);
    // A trimmed name that is not empty.
    void renameProductionList(const QUuid& listId, const QString& newName);
    // Appends a copy (new ids) named "<name> (copia)".
    std::optional<QUuid> duplicateProductionList(const QUuid& listId);
    // Removes a manual list, or hides an automatic one; undoable.
    void deleteProductionList(const QUuid& listId);
    // Moves one list to an index clamped into the manual lists (an automatic list becomes
    // manual first); undoable.
    void reorderProductionList(const QUuid& listId, qsizetype newPosition);
    // The lists named, in that order, then the others as they were; undoable.
    void reorderProductionLists(const QList<QUuid>& listIds);
    // A new active list "A + B + ..." of copies of the source's and the other manual lists'
    // items, in the order given; the sources stay. None for fewer than two lists.
    std::optional<QUuid> mergeLists(const QUuid& sourceListId, const QList<QUuid>& additionalIds);
    QStringList manualListNames() const;
    // Sets (none clears) the row colour of manual lists; a text that is no colour changes nothing.
    void setListRowCurationColor(const QSet<QUuid>& listIds, const std::optional<QString>& hex);
    // Reverts the recorded reorder or deletion on the lists as they are now; false when nothing
    // was recorded or nothing of it can be put back.
    bool undoLastProductionAction();

    // --- Production items (AppStateProductionItems.cpp) --------------------------------------
    // In and out overrides; an automatic list becomes manual first.
    void updateProductionItemTimes(const QUuid& listId, const QUuid& itemId,
                                   std::optional<qint64> inMs, std::optional<qint64> outMs);
    void updateProductionItemMetadata(const QUuid& listId, const QUuid& itemId,
                                      const std::optional<QString>& description,
                                      bool includeInOverlay);
    // Replaces the displayed category name and the note.
    void updateProductionItemCategoryName(const QUuid& listId, const QUuid& itemId,
                                          const std::optional<QString>& name,
                                          const std::optional<QString>& note);
    void setProductionItemDetailedEdit(const QUuid& listId, const QUuid& itemId,
                                       const std::optional<DetailedEditConfig>& config);
    // A copy (new id) right after the item; the copies' ids.
    std::optional<QUuid> duplicateProductionItem(const QUuid& listId, const QUuid& itemId);
    QList<QUuid> duplicateProductionItems(const QUuid& listId, const QList<QUuid>& itemIds);
    // One undoable deletion each; positions renumbered.
    void deleteProductionItem(const QUuid& listId, const QUuid& itemId);
    void deleteProductionItems(const QUuid& listId, const QList<QUuid>& itemIds);
    // Moves one item to an index clamped into its list (an automatic list becomes manual);
    // undoable.
    void reorderProductionItem(const QUuid& listId, const QUuid& itemId, qsizetype newIndex);
    // The items named, in that order, then the others as they were; undoable.
    void reorderProductionItems(const QUuid& listId, const QList<QUuid>& itemIds);
    // Appends a copy (new id) of a source list's item to the target list.
    void copyItemToProductionList(const QUuid& sourceListId, const QUuid& itemId,
                                  const QUuid& targetListId);
    // Over every manual list holding the items.
    void setProductionItemProjectionRowColor(const QSet<QUuid>& itemIds,
                                             const std::optional<QString>& hex);
    void setProductionItemHiddenInProjection(const QSet<QUuid>& itemIds, bool hidden);
    std::optional<ProductionItem> manualProductionItem(const QUuid& itemId) const;
    // The first list (in order) with an item of the mark, and that item.
    std::optional<std::pair<ProductionList, ProductionItem>>
    productionItemForMark(const QUuid& markId) const;
    void linkPlayToProductionItem(const QUuid& listId, const QUuid& itemId, const QUuid& playbookId,
                                  const QUuid& playId);
    void unlinkPlayFromProductionItem(const QUuid& listId, const QUuid& itemId);
    // The item's own link when both ids are set, else its mark's, else none.
    std::optional<LinkedPlayReference>
    linkedPlayReferenceForProductionItem(const ProductionItem& item) const;

    // --- Slides (AppStateProductionSlides.cpp) -------------------------------------------------
    // Appends normalised slides after the list's highest position; their ids.
    QList<QUuid> appendStaticSlides(const QList<ProductionItem>& items, const QUuid& listId);
    // A title card "Portada"; none for an empty trimmed title or an unknown list.
    std::optional<QUuid> appendTitleCard(const QUuid& listId, ProductionTitleCardConfig config,
                                         std::optional<qint64> durationMs,
                                         const std::optional<QString>& description);
    // Title cards, still images and still diagrams: clamped to 1000...30000 ms.
    void setProductionItemStaticDuration(const QUuid& listId, const QUuid& itemId,
                                         qint64 durationMs);
    void setProductionItemTitleCardConfig(const QUuid& listId, const QUuid& itemId,
                                          ProductionTitleCardConfig config);

    // --- Clipboards (AppStateProductionPasteboard.cpp) -----------------------------------------
    // Items go to the store's in-process pasteboard, lists to the system clipboard.
    void copyProductionItemsToPasteboard(const QUuid& listId, const QList<QUuid>& itemIds);
    // Copies (new ids) after the anchor, else at the end; none when nothing could be pasted.
    std::optional<QList<QUuid>>
    pasteProductionItemsFromPasteboard(const QUuid& listId,
                                       const std::optional<QUuid>& anchorItemId = std::nullopt);
    // Costs a flag read: asked on every redraw.
    bool canPasteProductionItems() const { return m_itemsPasteboard.hasItems(); }
    ProductionItemsPasteboard& itemsPasteboard() { return m_itemsPasteboard; }
    void copyProductionListToPasteboard(const QUuid& listId);
    // A list read strictly from the clipboard, with new ids, appended; false for bad data.
    bool pasteProductionListFromPasteboard();
    bool canPasteProductionList() const;

    // --- The one-step undo record (AppStateProductionUndo.cpp) ----------------------------------
    // The production loaders only clear it.
    bool hasLastUndoableAction() const { return m_lastUndoableAction.has_value(); }
    const std::optional<UndoableProductionAction>& lastUndoableAction() const
    {
        return m_lastUndoableAction;
    }
    void forgetUndoableAction() { m_lastUndoableAction.reset(); }

private:
    // The manual list with the id, or the automatic one turned manual; -1 when neither.
    qsizetype manualListIndexConvertingAutoList(const QUuid& listId);
    void recordUndoableAction(UndoableProductionAction action);
    void storeManualListsChange();
    void applyItemOrder(ProductionList& list, const QList<QUuid>& itemIds) const;
    void applyListOrder(const QList<QUuid>& listIds);
    bool isKnownColorText(const std::optional<QString>& hex) const;
    // Applies `edit` to the item of a manual list and stores the list when it says it changed
    // something; false when the list or the item is missing.
    bool editManualListItem(const QUuid& listId, const QUuid& itemId,
                            const std::function<bool(ProductionItem&)>& edit);
    // Applies `edit` to every item with one of the ids in every manual list; the lists it
    // changed are stored once.
    void editItemsAcrossManualLists(const QSet<QUuid>& itemIds,
                                    const std::function<bool(ProductionItem&)>& edit);

    AppState& m_state;
    std::optional<UndoableProductionAction> m_lastUndoableAction;
    ProductionItemsPasteboard m_itemsPasteboard;
};

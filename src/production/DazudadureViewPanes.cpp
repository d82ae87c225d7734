// The lists and clips panes of the production screen: their tables' inputs and callbacks, the
// mirrors they show, organising and pasting.

#include "production/DazudadureView.h"

#include "export/ProductionItemTitles.h"
#include "production/ProductionScreenLogic.h"
#include "production/tables/ListsListView.h"
#include "production/tables/ProductionTableOrderings.h"
#include "production/tables/TableToolbarView.h"
#include "state/AppState.h"
#include "state/AppStatePlayer.h"
#include "storage/PersistenceManager.h"

#include <QPointer>

// --- Mirrors
// ----------------------------------------------------------------------------------------

QList<ProductionItem> DazudadureView::resolvedItemsOf(const ProductionList& list) const
{
    return PersistenceManager::resolveProductionItems(itemsInListOrder(list.items));
}

std::optional<ProductionList> DazudadureView::storeList(const QUuid& listId) const
{
    for (const ProductionList& list : m_env.store.productionLists()) {
        if (list.id == listId)
            return list;
    }
    return std::nullopt;
}

std::optional<ProductionList> DazudadureView::inputList(const QUuid& listId) const
{
    for (const ProductionList& list : m_inputs.lists) {
        if (list.id == listId)
            return list;
    }
    return std::nullopt;
}

void DazudadureView::activeListDidChange(const std::optional<QUuid>& newId)
{
    m_selection.setSelectedItemIds({});
    m_selection.setCheckedItemIds({});
    // The mirror follows the active list even when it has no items to show, so the keys and
    // commands never act on another list's clips.
    if (!newId) {
        m_currentItems.clear();
        return;
    }
    const std::optional<ProductionList> list = storeList(*newId);
    if (!list && m_inputs.activeList && m_inputs.activeList->id == *newId)
        m_currentItems = resolvedItemsOf(*m_inputs.activeList);
    else
        m_currentItems = list ? resolvedItemsOf(*list) : QList<ProductionItem>{};
}

void DazudadureView::reloadCurrentItems(const QUuid& listId)
{
    const std::optional<ProductionList> list = storeList(listId);
    if (!list)
        return;
    m_currentItems = resolvedItemsOf(*list);
    refresh();
}

QList<ProductionItem> DazudadureView::stepItems() const
{
    if (!m_currentItems.isEmpty())
        return itemsInListOrder(m_currentItems);
    if (m_inputs.activeList)
        return itemsInListOrder(m_inputs.activeList->items);
    return {};
}

std::optional<Mark> DazudadureView::markOf(const ProductionItem& item) const
{
    if (!item.markId)
        return std::nullopt;
    return m_env.store.markWithId(*item.markId);
}

QList<Mark> DazudadureView::productionMarks() const
{
    std::optional<QUuid> mediaId = m_inputs.productionMediaId;
    if (!mediaId && m_inputs.currentMedia)
        mediaId = m_inputs.currentMedia->id;
    if (!mediaId)
        return {};
    return m_env.store.marksForMediaId(*mediaId);
}

// --- Lists pane
// ---------------------------------------------------------------------------------------

ListsTableCallbacks DazudadureView::listsCallbacks()
{
    ListsTableCallbacks callbacks;
    QPointer<DazudadureView> self(this);
    callbacks.onSelectList = m_callbacks.onSelectList;
    AppState* store = &m_env.store;
    callbacks.onDeselectList = [store] { store->setActiveProductionListId(std::nullopt); };
    callbacks.onRequestRename = [self](const QUuid& id) {
        if (self)
            self->requestRename(id);
    };
    callbacks.onRequestMerge = [self](const QUuid& id) {
        if (self)
            self->requestMerge(id);
    };
    callbacks.onDeleteList = [self](const QUuid& id) {
        if (self)
            self->requestDeleteList(id);
    };
    callbacks.onDuplicateList = m_callbacks.onDuplicateList;
    callbacks.onCopyList = m_callbacks.onCopyList;
    callbacks.onPasteList = m_callbacks.onPasteList;
    callbacks.onPasteItemsIntoList = m_callbacks.onPasteItems;
    callbacks.onCopyItemToList = [self, store](const QUuid& source, const QUuid& item,
                                               const QUuid& target) {
        store->listEditor().copyItemToProductionList(source, item, target);
        if (self && self->m_inputs.activeList && self->m_inputs.activeList->id == target)
            self->reloadCurrentItems(target);
    };
    callbacks.onReorderList = m_callbacks.onReorderList;
    callbacks.onSortLists = [store](const QList<QUuid>& ids) {
        store->listEditor().reorderProductionLists(ids);
    };
    callbacks.onSetListRowCurationColor = [store](const QSet<QUuid>& ids,
                                                  const std::optional<QString>& hex) {
        store->listEditor().setListRowCurationColor(ids, hex);
    };
    return callbacks;
}

void DazudadureView::organizeLists(ProductionSortMode mode)
{
    if (m_currentLists.size() < 2)
        return;
    const QList<QUuid> ids =
        mode == ProductionSortMode::byColor
            ? listIdsOrganizedByRowColor(m_currentLists)
            : listIdsOrganizedByName(m_currentLists, mode == ProductionSortMode::ascending);
    m_env.store.listEditor().reorderProductionLists(ids);
}

void DazudadureView::chooseImportFile(bool wholeProduction)
{
    QPointer<DazudadureView> self(this);
    m_env.presenters.chooseProductionFile(
        m_env.persistence.productionFolder(), [self, wholeProduction](std::optional<QString> path) {
            if (!self || !path)
                return;
            if (wholeProduction) {
                self->present(self->m_env.presenters.makeImportProductionSheet(
                    *path,
                    [self](const ProductionSnapshot& snapshot) {
                        if (self && self->m_callbacks.onImportProduction)
                            self->m_callbacks.onImportProduction(snapshot);
                    },
                    [] {}, self));
            } else {
                self->present(self->m_env.presenters.makeImportListsSheet(
                    *path, [] {}, self));
            }
        });
}

// --- Clips pane
// ---------------------------------------------------------------------------------------

QString DazudadureView::itemCategoryLabel(const ProductionItem& item) const
{
    return productionItemCategoryLabel(item, markOf(item), m_inputs.categories);
}

void DazudadureView::organizeItems(ProductionSortMode mode)
{
    if (!m_inputs.activeList || m_currentItems.size() < 2)
        return;
    // Labels are worked out once per item, not once per comparison.
    QHash<QUuid, QString> labels;
    labels.reserve(m_currentItems.size());
    for (const ProductionItem& item : m_currentItems)
        labels.insert(item.id, itemCategoryLabel(item));
    const auto label = [&labels](const ProductionItem& item) { return labels.value(item.id); };
    const QList<QUuid> ids =
        mode == ProductionSortMode::byColor
            ? itemIdsOrganizedByRowColor(m_currentItems, label)
            : itemIdsOrganizedByName(m_currentItems, label, mode == ProductionSortMode::ascending);
    const QUuid listId = m_inputs.activeList->id;
    m_env.store.listEditor().reorderProductionItems(listId, ids);
    reloadCurrentItems(listId);
}

bool DazudadureView::pasteItems(QUuid listId)
{
    const std::optional<QList<QUuid>> pasted =
        m_env.store.listEditor().pasteProductionItemsFromPasteboard(
            listId, m_selection.firstSelectedItemId());
    if (!pasted || pasted->isEmpty())
        return false;
    reloadCurrentItems(listId);
    m_selection.setSelectedItemIds({pasted->first()});
    return true;
}

QString DazudadureView::toolbarEditButtonLabel() const
{
    const QSet<QUuid>& ids = m_selection.actionItemIds();
    if (ids.size() == 1 && m_inputs.activeList) {
        const QUuid id = *ids.cbegin();
        std::optional<ProductionItem> item = findItem(m_inputs.activeList->id, id);
        if (!item)
            item = itemWithId(m_currentItems, id);
        if (item) {
            switch (item->kind) {
            case ProductionItemKind::clip:
                return QStringLiteral("production.editar.clip");
            case ProductionItemKind::titleCard:
                return QStringLiteral("production.editar.portada");
            case ProductionItemKind::staticImage:
                return QStringLiteral("production.editar.imagen");
            case ProductionItemKind::diagram:
                return QStringLiteral("production.editar.diagrama");
            }
        }
    }
    if (ids.size() >= 2)
        return QStringLiteral("production.editar.clips");
    return QStringLiteral("production.editar");
}

void DazudadureView::fillToolbar()
{
    const QUuid listId = m_inputs.activeList->id;
    const QSet<QUuid>& action = m_selection.actionItemIds();
    TableToolbarInputs in;
    in.hasSelectedItems = !action.isEmpty();
    in.selectedItemsCount = int(action.size());
    in.markedItemsCount = int(m_selection.checkedItemIds().size());
    in.hasCopiedItems = m_env.store.listEditor().canPasteProductionItems();
    in.editButtonLabel = toolbarEditButtonLabel();
    QPointer<DazudadureView> self(this);
    const auto guarded = [self](auto action) {
        return [self, action] {
            if (self)
                action(*self);
        };
    };
    in.onAddClipsFromProduction =
        guarded([](DazudadureView& view) { view.openAddClipsWindows(std::nullopt); });
    in.onAddExternalClips = guarded([](DazudadureView& view) { view.addExternalClips(); });
    in.onAddTitleCard = guarded([listId](DazudadureView& view) { view.beginNewTitleCard(listId); });
    in.onAddDiagramSlide =
        guarded([listId](DazudadureView& view) { view.beginNewDiagramSlide(listId); });
    in.onCopyItems = guarded([listId](DazudadureView& view) {
        if (view.m_callbacks.onCopyItems)
            view.m_callbacks.onCopyItems(listId, orderedIds(view.m_selection.actionItemIds()));
    });
    in.onDuplicateItem = guarded([listId](DazudadureView& view) {
        const QList<QUuid> ids = orderedIds(view.m_selection.actionItemIds());
        if (ids.size() == 1 && view.m_callbacks.onDuplicateItem)
            view.m_callbacks.onDuplicateItem(listId, ids.first());
        else if (ids.size() > 1 && view.m_callbacks.onDuplicateItems)
            view.m_callbacks.onDuplicateItems(listId, ids);
    });
    in.onEditItem = guarded([](DazudadureView& view) {
        const QList<QUuid> ids = orderedIds(view.m_selection.actionItemIds());
        if (ids.size() == 1)
            view.editItem(ids.first());
        else if (ids.size() > 1)
            view.editItems(ids);
    });
    in.onPasteItems = guarded([listId](DazudadureView& view) { view.pasteItems(listId); });
    in.onPreview = guarded([](DazudadureView& view) {
        if (const std::optional<QUuid> id = view.m_selection.firstSelectedItemId())
            view.openPreview(*id, DazudadurePreviewClipAction::none);
    });
    in.onDeleteItems = guarded([](DazudadureView& view) {
        view.requestDeleteItems(orderedIds(view.m_selection.actionItemIds()));
    });
    in.onDeselect = guarded([](DazudadureView& view) {
        if (!view.m_selection.checkedItemIds().isEmpty())
            view.m_selection.setCheckedItemIds({});
        else
            view.m_selection.setSelectedItemIds({});
    });
    if (!m_currentItems.isEmpty()) {
        in.onSelectAll = guarded([](DazudadureView& view) {
            QSet<QUuid> all;
            for (const ProductionItem& item : view.m_currentItems)
                all.insert(item.id);
            view.m_selection.setCheckedItemIds(all);
        });
        in.onOrganizeByColor =
            guarded([](DazudadureView& view) { view.organizeItems(ProductionSortMode::byColor); });
        in.onOrganizeAscending = guarded(
            [](DazudadureView& view) { view.organizeItems(ProductionSortMode::ascending); });
        in.onOrganizeDescending = guarded(
            [](DazudadureView& view) { view.organizeItems(ProductionSortMode::descending); });
    }
    in.onExport = guarded([listId](DazudadureView& view) {
        const std::optional<ProductionList> list = view.storeList(listId);
        if (!list)
            return;
        ProductionExportRequest request;
        request.list = productionExportList(*list, view.m_selection.actionItemIds());
        AppState* store = &view.m_env.store;
        request.onBeginExport = [store] {
            if (const std::shared_ptr<AppStatePlayer> player = store->player()) {
                player->setRate(0);
                player->pause();
            }
        };
        request.onVideoNeedsRelinking = view.m_callbacks.onVideoNeedsRelinking;
        view.present(view.m_env.presenters.makeExportSheet(
            request, [] {}, &view));
    });
    m_clipsToolbar->setInputs(in);
}

ProductionItemsTableInputs DazudadureView::itemsTableInputs()
{
    ProductionItemsTableInputs in;
    AppState* store = &m_env.store;
    in.items = m_currentItems;
    if (m_inputs.activeList)
        in.listId = m_inputs.activeList->id;
    in.markLookup = [store](const QUuid& id) { return store->markWithId(id); };
    in.marksRevision = m_inputs.marksRevision;
    in.categories = m_inputs.categories;
    in.descriptors = m_inputs.descriptors;
    in.mediaItems = m_inputs.mediaItems;
    in.videoResolutionRevision = m_inputs.videoResolutionRevision;
    in.listsRevision = m_inputs.listsRevision;
    in.interactionMode = ProductionItemsTableInteractionMode::production();
    in.selectedItemIds = m_selection.selectedItemIds();
    in.checkedItemIds = m_selection.checkedItemIds();
    in.diagramLinkProvider =
        [store](const ProductionItem& item) -> std::optional<std::pair<QUuid, QUuid>> {
        if (const auto link = store->listEditor().linkedPlayReferenceForProductionItem(item))
            return std::pair<QUuid, QUuid>{link->playbookId, link->playId};
        return std::nullopt;
    };
    PersistenceManager* persistence = &m_env.persistence;
    in.diagramTitleProvider = [persistence](const ProductionItem& item) {
        return diagramItemTableTitle(item, *persistence);
    };

    QPointer<DazudadureView> self(this);
    const std::optional<QUuid> listId = in.listId;
    ProductionItemsTableCallbacks& cb = in.callbacks;
    cb.onSelectionChanged = [self](const QSet<QUuid>& ids) {
        if (self)
            self->m_selection.setSelectedItemIds(ids);
    };
    cb.onCheckedChanged = [self](const QSet<QUuid>& ids) {
        if (self)
            self->m_selection.setCheckedItemIds(ids);
    };
    cb.onSelect = [](const QUuid&) {};
    cb.onDoubleClick = [self](const QUuid& id) {
        if (self)
            self->openPreview(id, DazudadurePreviewClipAction::none);
    };
    cb.onEditItem = [self](const QUuid& id) {
        if (self)
            self->editItem(id);
    };
    cb.onEditItems = [self](const QList<QUuid>& ids) {
        if (self)
            self->editItems(ids);
    };
    if (!listId)
        return in;
    const QUuid list = *listId;
    cb.onDuplicateItem = [self, list](const QUuid& id) {
        if (self && self->m_callbacks.onDuplicateItem)
            self->m_callbacks.onDuplicateItem(list, id);
    };
    cb.onDuplicateItems = [self, list](const QList<QUuid>& ids) {
        if (self && self->m_callbacks.onDuplicateItems)
            self->m_callbacks.onDuplicateItems(list, ids);
    };
    cb.onCopyItems = [self, list](const QList<QUuid>& ids) {
        if (self && self->m_callbacks.onCopyItems)
            self->m_callbacks.onCopyItems(list, ids);
    };
    cb.onPasteItems = [self](const QUuid& target) {
        if (self)
            self->pasteItems(target);
    };
    cb.onCopyItemToList = [self, store](const QUuid& source, const QUuid& item,
                                        const QUuid& target) {
        store->listEditor().copyItemToProductionList(source, item, target);
        if (self)
            self->reloadCurrentItems(target);
    };
    cb.onDeleteItem = [self](const QUuid& id) {
        if (self)
            self->requestDeleteItems({id});
    };
    cb.onDeleteItems = [self](const QList<QUuid>& ids) {
        if (self)
            self->requestDeleteItems(ids);
    };
    cb.onReorderItem = [self, list](const QUuid& id, int index) {
        if (!self)
            return;
        if (self->m_callbacks.onReorderItem)
            self->m_callbacks.onReorderItem(list, id, index);
        self->reloadCurrentItems(list);
    };
    cb.onSortItems = [self, store](const QUuid& target, const QList<QUuid>& ids) {
        store->listEditor().reorderProductionItems(target, ids);
        if (self)
            self->reloadCurrentItems(target);
    };
    cb.onSelectPreviousItem = [self] {
        if (self)
            self->selectPreviousItem();
    };
    cb.onSelectNextItem = [self] {
        if (self)
            self->selectNextItem();
    };
    cb.onOpenDiagram = [self](const QSet<QUuid>& ids) {
        if (self)
            self->openDiagramEditor(ids);
    };
    cb.onSetProjectionRowColor = [store](const QSet<QUuid>& ids,
                                         const std::optional<QString>& hex) {
        store->listEditor().setProductionItemProjectionRowColor(ids, hex);
    };
    return in;
}

void DazudadureView::addExternalClips()
{
    if (!m_inputs.activeList)
        return;
    const QUuid listId = m_inputs.activeList->id;
    QPointer<DazudadureView> self(this);
    m_env.presenters.chooseVideoFiles([self, listId](QStringList paths) {
        if (!self || paths.isEmpty() || !self->m_callbacks.onAddExternalClips)
            return;
        self->m_callbacks.onAddExternalClips(listId, paths);
    });
}

void DazudadureView::openAddClipsWindows(const std::optional<QUuid>& targetListId)
{
    std::optional<QUuid> listId = targetListId;
    if (!listId && m_inputs.activeList)
        listId = m_inputs.activeList->id;
    if (!listId)
        return;
    const std::optional<ProductionList> list = storeList(*listId);
    if (!list)
        return;
    ProductionAddClipsWindowsRequest request;
    request.flow.listName = list->name;
    request.flow.preferredMediaId = m_inputs.productionMediaId;
    if (!request.flow.preferredMediaId && m_inputs.currentMedia)
        request.flow.preferredMediaId = m_inputs.currentMedia->id;
    for (const ProductionItem& item : list->items) {
        if (item.markId)
            request.flow.alreadyInListMarkIds.insert(*item.markId);
    }
    QPointer<DazudadureView> self(this);
    const QUuid target = *listId;
    request.onConfirm = [self, target](const QList<QUuid>& markIds) {
        if (!self || markIds.isEmpty())
            return;
        if (self->m_callbacks.onAddClipsToList)
            self->m_callbacks.onAddClipsToList(target, markIds);
        if (self->m_inputs.activeList && self->m_inputs.activeList->id == target)
            self->reloadCurrentItems(target);
    };
    request.onCancel = [] {};
    request.flow.onVideoNeedsRelinking = m_callbacks.onVideoNeedsRelinking;
    m_env.presenters.openAddClipsWindows(request);
}

void DazudadureView::openDiagramEditor(const QSet<QUuid>& itemIds)
{
    if (!m_inputs.activeList)
        return;
    m_diagramContext = makeDiagramEditorContext(*m_inputs.activeList, itemIds);
    if (!m_diagramContext)
        return;
    QPointer<DazudadureView> self(this);
    present(m_env.presenters.makeDiagramEditor(
        *m_diagramContext,
        [self] {
            if (self)
                self->m_diagramContext.reset();
        },
        this));
}

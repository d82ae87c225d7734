#include "production/DazudadureStoreWiring.h"

#include "production/DazudadureView.h"
#include "state/AppState.h"

#include <QPointer>
#include <QUrl>

DazudadureInputs dazudadureStoreInputs(const AppState& store)
{
    DazudadureInputs inputs;
    inputs.lists = store.productionLists();
    inputs.activeList = store.activeProductionList();
    inputs.marks = store.marks();
    inputs.categories = store.categories();
    inputs.descriptors = store.descriptors();
    inputs.mediaItems = store.productionMediaItems();
    inputs.currentMedia = store.currentMedia();
    inputs.productionMediaId = store.activeProductionMediaId();
    inputs.productionCustomName = store.activeProductionCustomName();
    inputs.listsRevision = store.productionListsRevision();
    inputs.marksRevision = store.marksRevision();
    inputs.videoResolutionRevision = store.productionVideoResolutionRevision();
    return inputs;
}

DazudadureCallbacks dazudadureStoreCallbacks(AppState& state)
{
    AppState* store = &state;
    DazudadureCallbacks cb;
    cb.onUpdateItemTimes = [store](const QUuid& list, const QUuid& item, std::optional<qint64> in,
                                   std::optional<qint64> out) {
        store->listEditor().updateProductionItemTimes(list, item, in, out);
    };
    cb.onUpdateItemMetadata = [store](const QUuid& list, const QUuid& item,
                                      const std::optional<QString>& description, bool overlay) {
        store->listEditor().updateProductionItemMetadata(list, item, description, overlay);
    };
    cb.onSelectList = [store](const QUuid& list) { store->selectActiveProductionList(list); };
    cb.onCreateManualList = [store](const QString& name, const QList<QUuid>& marks) {
        return store->listEditor().createManualList(name, marks);
    };
    cb.onAddClipsToList = [store](const QUuid& list, const QList<QUuid>& marks) {
        store->listEditor().addMarksToProductionList(list, marks);
    };
    cb.onAddExternalClips = [store](const QUuid& list, const QStringList& paths) {
        const QList<ProductionList>& manual = store->manualLists();
        for (qsizetype index = 0; index < manual.size(); ++index) {
            if (manual[index].id != list)
                continue;
            QList<std::pair<QUrl, QString>> files;
            for (const QString& path : paths)
                files.append({QUrl::fromLocalFile(path), QUrl::fromLocalFile(path).fileName()});
            store->appendExternalClips(index, files);
            return;
        }
    };
    cb.onImportProduction = [store](const ProductionSnapshot& snapshot) {
        store->importListsFromProductionSnapshot(snapshot);
    };
    cb.onRenameList = [store](const QUuid& list, const QString& name) {
        store->listEditor().renameProductionList(list, name);
    };
    cb.onDuplicateList = [store](const QUuid& list) {
        store->listEditor().duplicateProductionList(list);
    };
    cb.onDeleteList = [store](const QUuid& list) {
        store->listEditor().deleteProductionList(list);
    };
    cb.onCopyList = [store](const QUuid& list) {
        store->listEditor().copyProductionListToPasteboard(list);
    };
    cb.onReorderList = [store](const QUuid& list, int index) {
        store->listEditor().reorderProductionList(list, index);
    };
    cb.onPasteList = [store] { return store->listEditor().pasteProductionListFromPasteboard(); };
    cb.onEditItemCategoryName = [store](const QUuid& list, const QUuid& item,
                                        const std::optional<QString>& name,
                                        const std::optional<QString>& note) {
        store->listEditor().updateProductionItemCategoryName(list, item, name, note);
    };
    cb.onEditItemsCategoryName = [store](const QUuid& list, const QList<QUuid>& items,
                                         const std::optional<QString>& name,
                                         const std::optional<QString>&) {
        store->setDisplayCategoryNameForItems(list, items, name);
    };
    cb.onDuplicateItem = [store](const QUuid& list, const QUuid& item) {
        store->listEditor().duplicateProductionItem(list, item);
    };
    cb.onDeleteItem = [store](const QUuid& list, const QUuid& item) {
        store->listEditor().deleteProductionItem(list, item);
    };
    cb.onDuplicateItems = [store](const QUuid& list, const QList<QUuid>& items) {
        store->listEditor().duplicateProductionItems(list, items);
    };
    cb.onDeleteItems = [store](const QUuid& list, const QList<QUuid>& items) {
        store->listEditor().deleteProductionItems(list, items);
    };
    cb.onCopyItems = [store](const QUuid& list, const QList<QUuid>& items) {
        store->listEditor().copyProductionItemsToPasteboard(list, items);
    };
    cb.onPasteItems = [store](const QUuid& list) {
        const std::optional<QList<QUuid>> pasted =
            store->listEditor().pasteProductionItemsFromPasteboard(list);
        return pasted && !pasted->isEmpty();
    };
    cb.onReorderItem = [store](const QUuid& list, const QUuid& item, int index) {
        store->listEditor().reorderProductionItem(list, item, index);
    };
    cb.onSortItems = [store](const QUuid& list, const QList<QUuid>& items) {
        store->listEditor().reorderProductionItems(list, items);
    };
    return cb;
}

void followStore(DazudadureView& view, AppState& store)
{
    QPointer<DazudadureView> screen(&view);
    AppState* state = &store;
    const auto follow = [screen, state] {
        if (screen)
            screen->setInputs(dazudadureStoreInputs(*state));
    };
    for (auto signal :
         {&AppState::productionListsRevisionChanged, &AppState::productionListsChanged,
          &AppState::activeProductionListIdChanged, &AppState::marksChanged,
          &AppState::categoriesChanged, &AppState::descriptorsChanged, &AppState::mediaItemsChanged,
          &AppState::currentMediaChanged, &AppState::activeProductionMediaIdChanged,
          &AppState::activeProductionCustomNameChanged,
          &AppState::productionVideoResolutionRevisionChanged, &AppState::marksRevisionChanged})
        QObject::connect(&store, signal, &view, follow);
}

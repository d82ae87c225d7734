// The sheets and alerts of the production screen: presenting them one at a time, the delete
// confirmations, rename, merge, create-list and the clip name and note flow.

#include "production/DazudadureView.h"

#include "platform/Localization.h"
#include "platform/LocalizedFormat.h"
#include "production/EditItemCategoryModal.h"
#include "production/ProductionScreenLogic.h"
#include "production/RenameListModal.h"
#include "state/AppState.h"
#include "ui/ModalSheet.h"
#include "ui/UiAlerts.h"

#include <QMessageBox>
#include <QPushButton>

namespace {

// Whether a typed text differs from the one the sheet opened with; spaces around it do not
// count, so a stray space never freezes a derived title into the clip.
bool textChanged(const QString& typed, const QString& shown)
{
    return typed.trimmed() != shown.trimmed();
}

} // namespace

// --- Presenting
// -------------------------------------------------------------------------------------

void DazudadureView::present(ModalSheet* sheet)
{
    if (!sheet)
        return;
    if (m_sheet && m_sheet != sheet)
        closeSheet();
    m_sheet = sheet;
    QPointer<DazudadureView> self(this);
    connect(sheet, &QDialog::finished, sheet, [self, sheet] {
        if (self && self->m_sheet == sheet)
            self->m_sheet = nullptr;
        sheet->deleteLater();
    });
    sheet->present();
}

void DazudadureView::closeSheet()
{
    if (ModalSheet* sheet = m_sheet) {
        m_sheet = nullptr;
        sheet->dismiss();
    }
}

QMessageBox* DazudadureView::makeDeleteAlert(const QString& title, const QString& message,
                                             std::function<void()> onConfirm,
                                             std::function<void()> onCancel)
{
    auto* box = new QMessageBox(this);
    box->setObjectName(QStringLiteral("deleteConfirmation"));
    box->setIcon(QMessageBox::Warning);
    box->setWindowModality(Qt::WindowModal);
    box->setWindowTitle(title);
    box->setText(title);
    box->setInformativeText(message);
    QPushButton* cancel =
        box->addButton(localizedAppString("app.cancelar"), QMessageBox::RejectRole);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    QPushButton* remove =
        box->addButton(localizedAppString("app.eliminar"), QMessageBox::DestructiveRole);
    remove->setObjectName(QStringLiteral("deleteButton"));
    box->setEscapeButton(cancel);
    box->setDefaultButton(remove);
    uiKeepAlertTitleWhole(box);
    connect(box, &QMessageBox::buttonClicked, this,
            [remove, onConfirm, onCancel](QAbstractButton* clicked) {
                if (clicked == remove)
                    onConfirm();
                else
                    onCancel();
            });
    connect(box, &QMessageBox::finished, box, &QObject::deleteLater);
    return box;
}

// --- Deleting clips and lists
// ------------------------------------------------------------------------

void DazudadureView::requestDeleteItems(const QList<QUuid>& itemIds)
{
    m_itemIdsToDelete = itemIds;
    presentDeleteClipsAlert();
}

void DazudadureView::presentDeleteClipsAlert()
{
    const int count = int(m_itemIdsToDelete.size());
    std::optional<QString> label;
    if (count == 1) {
        const QList<ProductionItem> items =
            !m_currentItems.isEmpty()
                ? m_currentItems
                : (m_inputs.activeList ? m_inputs.activeList->items : QList<ProductionItem>{});
        if (const auto item = itemWithId(items, m_itemIdsToDelete.first()))
            label = productionItemDeletionLabel(*item, markWithId(m_inputs.marks, item->markId),
                                                m_inputs.categories, m_inputs.descriptors);
    }
    if (m_alert)
        m_alert->close();
    QPointer<DazudadureView> self(this);
    m_alert = makeDeleteAlert(
        productionDeleteClipsConfirmationText(count),
        productionDeleteClipsMessageText(count, label),
        [self] {
            if (self)
                self->confirmDeleteClips();
        },
        [self] {
            if (self)
                self->cancelDeleteClips();
        });
    m_alert->open();
}

void DazudadureView::cancelDeleteClips()
{
    m_itemIdsToDelete.clear();
}

void DazudadureView::confirmDeleteClips()
{
    if (!m_inputs.activeList || m_itemIdsToDelete.isEmpty())
        return;
    const QUuid listId = m_inputs.activeList->id;
    const QList<ProductionItem> ordered = itemsInListOrder(m_inputs.activeList->items);
    const QList<QUuid> ids = m_itemIdsToDelete;
    const std::optional<QUuid> nextSelection = selectionAfterDeletion(ordered, ids);
    // Several clips go in one deletion, so one undo brings them all back.
    if (ids.size() == 1) {
        if (m_callbacks.onDeleteItem)
            m_callbacks.onDeleteItem(listId, ids.first());
    } else if (m_callbacks.onDeleteItems) {
        m_callbacks.onDeleteItems(listId, ids);
    }
    m_itemIdsToDelete.clear();
    m_selection.removeItemIds(QSet<QUuid>(ids.cbegin(), ids.cend()));
    m_selection.setSelectedItemIds(nextSelection ? QSet<QUuid>{*nextSelection} : QSet<QUuid>{});
}

void DazudadureView::requestDeleteList(const QUuid& listId)
{
    m_listIdToDelete = listId;
    presentDeleteListAlert();
}

void DazudadureView::presentDeleteListAlert()
{
    std::optional<ProductionList> list;
    if (m_listIdToDelete) {
        for (const ProductionList& candidate : m_currentLists) {
            if (candidate.id == *m_listIdToDelete) {
                list = candidate;
                break;
            }
        }
        if (!list)
            list = inputList(*m_listIdToDelete);
    }
    if (m_alert)
        m_alert->close();
    QPointer<DazudadureView> self(this);
    m_alert = makeDeleteAlert(
        productionDeleteListTitleText(list), productionDeleteListMessageText(list),
        [self] {
            if (self)
                self->confirmDeleteList();
        },
        [self] {
            if (self)
                self->cancelDeleteList();
        });
    m_alert->open();
}

void DazudadureView::confirmDeleteList()
{
    if (!m_listIdToDelete)
        return;
    const QUuid id = *m_listIdToDelete;
    m_listIdToDelete.reset();
    if (m_callbacks.onDeleteList)
        m_callbacks.onDeleteList(id);
}

void DazudadureView::cancelDeleteList()
{
    m_listIdToDelete.reset();
}

// --- Rename, merge, create
// -----------------------------------------------------------------------------

void DazudadureView::requestRename(const QUuid& listId)
{
    m_listToRename = listId;
    for (const ProductionList& list : m_currentLists) {
        if (list.id == listId)
            m_renameListName = list.name;
    }
    QPointer<DazudadureView> self(this);
    const auto finish = [self] {
        if (!self)
            return;
        self->m_listToRename.reset();
        self->m_renameListName.clear();
        self->closeSheet();
    };
    present(new RenameListModal(
        m_renameListName,
        [self, finish](const QString& name) {
            if (self && self->m_listToRename && self->m_callbacks.onRenameList)
                self->m_callbacks.onRenameList(*self->m_listToRename, name);
            finish();
        },
        finish, this));
}

void DazudadureView::requestMerge(const QUuid& listId)
{
    m_mergeSourceListId = listId;
    const std::optional<ProductionList> source = inputList(listId);
    if (!source)
        return;
    QList<ProductionList> available;
    for (const ProductionList& list : m_inputs.lists) {
        if (list.id != listId)
            available.append(list);
    }
    QPointer<DazudadureView> self(this);
    AppState* store = &m_env.store;
    const QUuid sourceId = listId;
    // The chosen ids are put in the order of the offered lists, which fixes the merged list's
    // name and item order whatever order the sheet hands them in.
    present(m_env.presenters.makeMergeListsSheet(
        source->name, available,
        [self, store, sourceId, available](const QList<QUuid>& ids) {
            QList<QUuid> ordered;
            for (const ProductionList& list : available) {
                if (ids.contains(list.id))
                    ordered.append(list.id);
            }
            store->listEditor().mergeLists(sourceId, ordered);
            if (self) {
                self->m_mergeSourceListId.reset();
                self->closeSheet();
            }
        },
        [self] {
            if (!self)
                return;
            self->m_mergeSourceListId.reset();
            self->closeSheet();
        },
        this));
}

void DazudadureView::requestCreateList()
{
    QStringList names;
    for (const ProductionList& list : m_inputs.lists)
        names.append(list.name);
    QPointer<DazudadureView> self(this);
    present(m_env.presenters.makeCreateListSheet(
        names,
        [self](const QString& name, bool goToTimeline) {
            if (!self || !self->m_callbacks.onCreateManualList)
                return;
            self->closeSheet();
            const std::optional<QUuid> id = self->m_callbacks.onCreateManualList(name, {});
            if (!id)
                return;
            if (self->m_callbacks.onSelectList)
                self->m_callbacks.onSelectList(*id);
            if (goToTimeline)
                self->openAddClipsWindows(*id);
        },
        [self] {
            if (self)
                self->closeSheet();
        },
        this));
}

// --- Clip name and note
// ----------------------------------------------------------------------------------

std::optional<ProductionItem> DazudadureView::findItem(const QUuid& listId,
                                                       const QUuid& itemId) const
{
    if (const std::optional<ProductionList> list = storeList(listId)) {
        if (const auto item = itemWithId(list->items, itemId))
            return item;
    }
    if (!m_currentItems.isEmpty())
        return itemWithId(m_currentItems, itemId);
    if (m_inputs.activeList)
        return itemWithId(m_inputs.activeList->items, itemId);
    return std::nullopt;
}

QList<ProductionItem> DazudadureView::itemsInOrderForEditing() const
{
    return stepItems();
}

std::optional<std::pair<qsizetype, qsizetype>> DazudadureView::editedItemPosition() const
{
    if (!m_edit.itemToEdit)
        return std::nullopt;
    const QList<ProductionItem> items = itemsInOrderForEditing();
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (items[i].id == m_edit.itemToEdit->second)
            return std::pair<qsizetype, qsizetype>{i, items.size()};
    }
    return std::nullopt;
}

void DazudadureView::editItem(const QUuid& itemId)
{
    if (!m_inputs.activeList)
        return;
    const QUuid listId = m_inputs.activeList->id;
    std::optional<ProductionItem> item = findItem(listId, itemId);
    if (!item)
        item = itemWithId(m_currentItems, itemId);
    if (!item)
        return;
    switch (item->kind) {
    case ProductionItemKind::clip: {
        m_edit.itemToEdit = std::pair<QUuid, QUuid>{listId, itemId};
        const auto [name, note] = productionItemEditTexts(
            *item, markWithId(m_inputs.marks, item->markId), m_inputs.categories);
        m_edit.editCategoryName = name;
        m_edit.editNote = note;
        presentItemEditSheet();
        break;
    }
    case ProductionItemKind::titleCard:
        beginEditTitleCard(listId, *item);
        break;
    case ProductionItemKind::staticImage:
        beginEditStaticImage(listId, *item);
        break;
    case ProductionItemKind::diagram:
        beginEditDiagramSlide(listId, *item);
        break;
    }
}

void DazudadureView::editItems(const QList<QUuid>& itemIds)
{
    if (!m_inputs.activeList)
        return;
    m_edit.itemsToEdit.clear();
    for (const QUuid& id : itemIds)
        m_edit.itemsToEdit.append({m_inputs.activeList->id, id});
    if (itemIds.isEmpty())
        return;
    const std::optional<ProductionItem> first = itemWithId(m_currentItems, itemIds.first());
    if (!first)
        return;
    const auto [name, note] = productionItemEditTexts(
        *first, markWithId(m_inputs.marks, first->markId), m_inputs.categories);
    m_edit.editCategoryName = name;
    m_edit.editNote = note;
    presentItemEditSheet();
}

QString DazudadureView::itemEditSheetIdentity() const
{
    if (m_edit.itemToEdit)
        return QStringLiteral("item-") + m_edit.itemToEdit->second.toString(QUuid::WithoutBraces);
    if (!m_edit.itemsToEdit.isEmpty()) {
        QStringList ids;
        for (const auto& pair : m_edit.itemsToEdit)
            ids.append(pair.second.toString(QUuid::WithoutBraces));
        return QStringLiteral("bulk-") + ids.join(QLatin1Char('-'));
    }
    return QStringLiteral("empty");
}

void DazudadureView::presentItemEditSheet()
{
    const QString identity = itemEditSheetIdentity();
    if (m_sheet && qobject_cast<EditItemCategoryModal*>(m_sheet.data()) &&
        m_editSheetIdentity == identity)
        return;
    m_editSheetIdentity = identity;
    QPointer<DazudadureView> self(this);
    const auto call = [self](void (DazudadureView::*method)(const QString&, const QString&)) {
        return [self, method](const QString& name, const QString& note) {
            if (self)
                (self->*method)(name, note);
        };
    };
    EditItemCategoryModal::Inputs in;
    in.currentCategoryName = m_edit.editCategoryName;
    in.currentNote = m_edit.editNote;
    in.isBulkEdit = !m_edit.itemsToEdit.isEmpty();
    in.itemCount = in.isBulkEdit ? int(m_edit.itemsToEdit.size()) : 1;
    in.onConfirm = call(&DazudadureView::confirmItemEdit);
    in.onCancel = [self] {
        if (self)
            self->cancelItemEdit();
    };
    const std::optional<std::pair<qsizetype, qsizetype>> position = editedItemPosition();
    if (m_edit.itemToEdit) {
        in.onNavigatePrevious = [self](const QString& name, const QString& note) {
            if (self)
                self->stepItemEdit(-1, name, note);
        };
        in.onNavigateNext = [self](const QString& name, const QString& note) {
            if (self)
                self->stepItemEdit(1, name, note);
        };
        in.canGoPrevious = position && position->first > 0;
        in.canGoNext = position && position->first < position->second - 1;
        if (position)
            in.indexLabel =
                localizedAppFormat(QStringLiteral("production.n.de.m.fmt"),
                                   {qint64(position->first + 1), qint64(position->second)});
    }
    const bool single = m_edit.itemToEdit && m_edit.itemsToEdit.isEmpty();
    in.showsDetailedEditEntry = single;
    if (single) {
        const std::optional<ProductionItem> item =
            findItem(m_edit.itemToEdit->first, m_edit.itemToEdit->second);
        in.hasDetailedEdit = item && item->detailedEdit && !item->detailedEdit->isEmpty();
        in.onOpenDetailedEdit = call(&DazudadureView::openDetailedEditFromItemEdit);
    }
    present(new EditItemCategoryModal(std::move(in), this));
}

void DazudadureView::clearItemEdit()
{
    m_edit = ItemEditState{};
    m_editSheetIdentity.clear();
    if (qobject_cast<EditItemCategoryModal*>(m_sheet.data()))
        closeSheet();
}

// What the sheet's texts change: an untouched text keeps the item's own stored value, so
// saving or stepping without edits never freezes a derived title or the mark's note into the
// item.
std::optional<QString> DazudadureView::editedName(const QString& typed) const
{
    return trimmedOrNone(typed);
}

std::optional<QString> DazudadureView::editedNote(const QString& typed) const
{
    return trimmedOrNone(typed);
}

void DazudadureView::confirmItemEdit(const QString& name, const QString& note)
{
    const bool nameChanged = textChanged(name, m_edit.editCategoryName);
    const bool noteChanged = textChanged(note, m_edit.editNote);
    if (m_edit.itemToEdit) {
        const auto [listId, itemId] = *m_edit.itemToEdit;
        const std::optional<ProductionItem> item = findItem(listId, itemId);
        if ((nameChanged || noteChanged) && m_callbacks.onEditItemCategoryName)
            m_callbacks.onEditItemCategoryName(
                listId, itemId,
                nameChanged ? editedName(name) : (item ? item->displayCategoryName : std::nullopt),
                noteChanged ? editedNote(note) : (item ? item->clipDescription : std::nullopt));
    } else if (!m_edit.itemsToEdit.isEmpty()) {
        QList<QUuid> ids;
        for (const auto& pair : m_edit.itemsToEdit)
            ids.append(pair.second);
        if (nameChanged && m_callbacks.onEditItemsCategoryName)
            m_callbacks.onEditItemsCategoryName(m_edit.itemsToEdit.first().first, ids,
                                                editedName(name), editedNote(note));
    }
    clearItemEdit();
}

void DazudadureView::cancelItemEdit()
{
    clearItemEdit();
}

void DazudadureView::stepItemEdit(int offset, const QString& name, const QString& note)
{
    if (!m_edit.itemToEdit || !m_inputs.activeList)
        return;
    const QList<ProductionItem> items = itemsInOrderForEditing();
    const std::optional<std::pair<qsizetype, qsizetype>> position = editedItemPosition();
    if (!position)
        return;
    const qsizetype target = position->first + offset;
    if (target < 0 || target >= items.size())
        return;
    const QUuid listId = m_inputs.activeList->id;
    const QUuid leaving = m_edit.itemToEdit->second;
    const bool nameChanged = textChanged(name, m_edit.editCategoryName);
    const bool noteChanged = textChanged(note, m_edit.editNote);
    if ((nameChanged || noteChanged) && m_callbacks.onEditItemCategoryName) {
        const std::optional<ProductionItem> item = findItem(listId, leaving);
        m_callbacks.onEditItemCategoryName(
            listId, leaving,
            nameChanged ? editedName(name) : (item ? item->displayCategoryName : std::nullopt),
            noteChanged ? editedNote(note) : (item ? item->clipDescription : std::nullopt));
    }
    std::optional<ProductionItem> next = findItem(listId, items[target].id);
    if (!next)
        next = items[target];
    const auto [nextName, nextNote] = productionItemEditTexts(
        *next, markWithId(m_inputs.marks, next->markId), m_inputs.categories);
    m_edit.editCategoryName = nextName;
    m_edit.editNote = nextNote;
    m_edit.itemToEdit = std::pair<QUuid, QUuid>{listId, next->id};
    presentItemEditSheet();
}

void DazudadureView::openDetailedEditFromItemEdit(const QString& name, const QString& note)
{
    if (!m_edit.itemToEdit)
        return;
    const auto [listId, itemId] = *m_edit.itemToEdit;
    confirmItemEdit(name, note);
    const bool wasClosed = !m_preview;
    m_preview = DazudadurePreviewContext{QUuid::createUuid(), listId, itemId,
                                         DazudadurePreviewClipAction::openDetailedEdit};
    if (wasClosed)
        removeKeyMonitor();
    refresh();
}

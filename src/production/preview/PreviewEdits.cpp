#include "production/preview/DazudadurePreviewController.h"

#include "export/DetailedEditTimeMapping.h"
#include "export/FreezeFrameEditorModel.h"
#include "platform/Localization.h"
#include "platform/LocalizedFormat.h"
#include "state/AppState.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <utility>

// The preview's sheets: the name and note sheet (one clip or several), the delete confirmation
// and the detailed editor's results.

namespace {

std::optional<QString> trimmedOrAbsent(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    return trimmed;
}

} // namespace

std::optional<ProductionItem> DazudadurePreviewController::latestItem(const QUuid& itemId) const
{
    for (const ProductionList& list : m_services.appState->productionLists())
        if (list.id == m_inputs.list.id) {
            for (const ProductionItem& item : list.items)
                if (item.id == itemId)
                    return item;
            break;
        }
    for (const ProductionItem& item : previewItems())
        if (item.id == itemId)
            return item;
    return std::nullopt;
}

std::pair<QString, QString>
DazudadurePreviewController::itemEditValues(const ProductionItem& item) const
{
    const auto mark = markForItem(item);
    QString name;
    if (item.displayCategoryName)
        name = *item.displayCategoryName;
    else if (item.externalVideoFilename)
        name = QFileInfo(*item.externalVideoFilename).completeBaseName();
    else if (mark)
        for (const Category& category : m_inputs.categories)
            if (category.id == mark->categoryId) {
                name = category.name;
                break;
            }
    QString note;
    if (item.clipDescription)
        note = *item.clipDescription;
    else if (mark)
        note = mark->note;
    return {name, note};
}

void DazudadurePreviewController::openEditItemCategory(const std::optional<QUuid>& itemId)
{
    m_previewBulkEditIds.clear();
    const auto id = itemId ? itemId : firstSelectedId();
    if (!id)
        return;
    auto item = latestItem(*id);
    if (!item)
        return;
    if (m_selectedItemIds != QSet<QUuid>{*id})
        setSelectedItemIds({*id});
    std::tie(m_editCategoryName, m_editNote) = itemEditValues(*item);
    m_showingEditItemCategory = true;
    emit editSheetRequested();
    bump();
}

void DazudadurePreviewController::openBulkEditItemCategory(const QList<QUuid>& itemIds)
{
    if (itemIds.isEmpty())
        return;
    m_previewBulkEditIds = itemIds;
    if (const auto item = latestItem(itemIds.first()))
        std::tie(m_editCategoryName, m_editNote) = itemEditValues(*item);
    else
        m_editCategoryName = m_editNote = QString();
    m_showingEditItemCategory = true;
    emit editSheetRequested();
    bump();
}

void DazudadurePreviewController::sendItemEdit(const ProductionItem& item, const QString& name,
                                               const QString& note)
{
    // Only what the user changed is written: an untouched field keeps the item's stored value,
    // so derived titles and mark notes are never frozen into the item.
    const bool nameChanged = name.trimmed() != m_editCategoryName.trimmed();
    const bool noteChanged = note.trimmed() != m_editNote.trimmed();
    if (!nameChanged && !noteChanged)
        return;
    const ProductionItem stored = latestItem(item.id).value_or(item);
    if (m_callbacks.onEditItemCategoryName)
        m_callbacks.onEditItemCategoryName(
            m_inputs.list.id, item.id,
            nameChanged ? trimmedOrAbsent(name) : stored.displayCategoryName,
            noteChanged ? trimmedOrAbsent(note) : stored.clipDescription);
}

void DazudadurePreviewController::commitItemEdit(const QString& name, const QString& note)
{
    if (const auto item = currentItem())
        sendItemEdit(*item, name, note);
}

void DazudadurePreviewController::confirmItemEdit(const QString& name, const QString& note)
{
    if (isBulkEdit()) {
        // The bulk sheet edits the name only, for every chosen clip in one store change.
        if (name.trimmed() != m_editCategoryName.trimmed() &&
            m_callbacks.onSetDisplayCategoryNameForItems)
            m_callbacks.onSetDisplayCategoryNameForItems(m_inputs.list.id, m_previewBulkEditIds,
                                                         trimmedOrAbsent(name));
    } else {
        commitItemEdit(name, note);
    }
    resetEditSheet();
}

void DazudadurePreviewController::cancelItemEdit()
{
    resetEditSheet();
}

void DazudadurePreviewController::resetEditSheet()
{
    const bool wasShowing = m_showingEditItemCategory;
    m_showingEditItemCategory = false;
    m_previewBulkEditIds.clear();
    m_editCategoryName.clear();
    m_editNote.clear();
    if (wasShowing)
        ++m_tableFocusNonce;
    bump();
}

void DazudadurePreviewController::navigateItemEdit(int offset, const QString& name,
                                                   const QString& note)
{
    const auto id = firstSelectedId();
    if (!id)
        return;
    const QList<ProductionItem> items = previewItems();
    qsizetype index = -1;
    for (qsizetype i = 0; i < items.size(); ++i)
        if (items[i].id == *id)
            index = i;
    if (index < 0 || index + offset < 0 || index + offset >= items.size())
        return;
    sendItemEdit(items[index], name, note);
    const ProductionItem target =
        latestItem(items[index + offset].id).value_or(items[index + offset]);
    std::tie(m_editCategoryName, m_editNote) = itemEditValues(target);
    setSelectedItemIds({target.id});
    emit editSheetRequested(); // a fresh sheet with the target's values
}

bool DazudadurePreviewController::canNavigateEditPrevious() const
{
    return canSelectAdjacentItem(-1);
}

bool DazudadurePreviewController::canNavigateEditNext() const
{
    return canSelectAdjacentItem(+1);
}

std::optional<QString> DazudadurePreviewController::editIndexLabel() const
{
    const auto id = firstSelectedId();
    if (!id)
        return std::nullopt;
    const QList<ProductionItem> items = previewItems();
    for (qsizetype i = 0; i < items.size(); ++i)
        if (items[i].id == *id)
            return localizedAppFormat(QStringLiteral("production.n.de.m.fmt"),
                                      {qint64(i + 1), qint64(items.size())});
    return std::nullopt;
}

bool DazudadurePreviewController::hasDetailedEditForSheet() const
{
    const auto item = currentItem();
    return item && item->detailedEdit && !item->detailedEdit->isEmpty();
}

void DazudadurePreviewController::openDetailedEditFromEditSheet(const QString& name,
                                                                const QString& note)
{
    commitItemEdit(name, note);
    resetEditSheet();
    // The name sheet stays under the editor for the user: it comes back when the editor closes.
    m_editSheetUnderDetailedEdit = true;
    QTimer::singleShot(150, this, &DazudadurePreviewController::openDetailedEdit);
}

// --- Delete -------------------------------------------------------------------------------------

void DazudadurePreviewController::requestDeleteItems(const QList<QUuid>& ids)
{
    m_itemIdsToDelete = ids;
    m_showingDeleteConfirmation = true;
    emit deleteConfirmationRequested();
    bump();
}

QString DazudadurePreviewController::deleteConfirmationTitle() const
{
    if (m_itemIdsToDelete.size() == 1)
        return localizedAppString(QStringLiteral("production.eliminar.clip"));
    return localizedAppFormat(QStringLiteral("production.eliminar.n.clips"),
                              {qint64(m_itemIdsToDelete.size())});
}

QString DazudadurePreviewController::deleteConfirmationMessage() const
{
    if (m_itemIdsToDelete.size() != 1)
        return localizedAppFormat(QStringLiteral("production.se.eliminara.n.clips.lista.fmt"),
                                  {qint64(m_itemIdsToDelete.size())});
    const QList<ProductionItem>& items =
        m_currentItems.isEmpty() ? m_inputs.list.items : m_currentItems;
    for (const ProductionItem& item : items)
        if (item.id == m_itemIdsToDelete.first())
            return localizedAppFormat(QStringLiteral("production.se.eliminara.clip.label.fmt"),
                                      {clipLabel(item)});
    return localizedAppString(QStringLiteral("production.se.eliminara.clip.lista"));
}

void DazudadurePreviewController::cancelDeleteItems()
{
    m_itemIdsToDelete.clear();
    m_showingDeleteConfirmation = false;
    bump();
}

void DazudadurePreviewController::confirmDeleteItems()
{
    const QList<QUuid> ids = m_itemIdsToDelete;
    if (ids.isEmpty()) {
        m_showingDeleteConfirmation = false;
        return;
    }
    const QList<ProductionItem> items = previewItems();
    qsizetype anchor = -1;
    for (qsizetype i = 0; i < items.size(); ++i)
        if (ids.contains(items[i].id) && anchor < 0)
            anchor = i;
    anchor = std::max<qsizetype>(anchor, 0);
    // One store change, so one undo brings every deleted clip back.
    if (m_callbacks.onDeleteItems)
        m_callbacks.onDeleteItems(m_inputs.list.id, ids);
    m_itemIdsToDelete.clear();
    m_showingDeleteConfirmation = false;
    for (const QUuid& id : ids)
        m_checkedItemIds.remove(id);
    QList<ProductionItem> remaining;
    for (const ProductionItem& item : items)
        if (!ids.contains(item.id))
            remaining.append(item);
    if (remaining.isEmpty()) {
        m_selectedItemIds.clear();
        bump();
        return;
    }
    setSelectedItemIds({remaining[std::min(anchor, remaining.size() - 1)].id});
}

// --- Detailed editor ----------------------------------------------------------------------------

void DazudadurePreviewController::openDetailedEdit()
{
    const auto item = currentItem();
    if (!item || !m_currentMediaURL || m_closed) {
        m_editSheetUnderDetailedEdit = false;
        return;
    }
    if (m_awaitingLength) {
        // The editor works on the clip's range, which holds once the length is known.
        m_detailedEditAwaitingItem = item->id;
        return;
    }
    removePeriodicTimeObserver();
    removeBoundaryTimeObserver();
    stopSimulatedReverse();
    if (m_player) {
        m_player->pause();
        m_player->replaceCurrentItemWithNone();
    }
    PreviewDetailedEditContext context;
    context.id = QUuid::createUuid();
    context.item = *item;
    context.mark = markForItem(*item);
    context.videoURL = *m_currentMediaURL;
    context.clipIn = std::isfinite(m_currentStartMs)
                         ? std::max<qint64>(previewRounded(m_currentStartMs).value_or(0), 0)
                         : 0;
    context.clipOut = std::isfinite(m_currentEndMs)
                          ? std::max<qint64>(previewRounded(m_currentEndMs).value_or(0), 0)
                          : context.clipIn;
    m_detailedEditContext = context;
    emit detailedEditRequested();
    bump();
}

void DazudadurePreviewController::commitDetailedEdit(const DetailedEditConfig& config,
                                                     const QUuid& itemId)
{
    std::optional<DetailedEditConfig> value;
    if (!config.isEmpty())
        value = config;
    else
        // An emptied edit must not come back from the older side file.
        m_services.removeLegacyDetailedEdit(itemId);
    if (m_callbacks.onUpdateDetailedEdit)
        m_callbacks.onUpdateDetailedEdit(m_inputs.list.id, itemId, value);
    for (ProductionItem& item : m_currentItems)
        if (item.id == itemId) {
            item.detailedEdit = value;
            break;
        }
    bump();
}

void DazudadurePreviewController::clearDetailedEdit(const QUuid& itemId)
{
    m_services.removeLegacyDetailedEdit(itemId);
    if (m_callbacks.onUpdateDetailedEdit)
        m_callbacks.onUpdateDetailedEdit(m_inputs.list.id, itemId, std::nullopt);
    for (ProductionItem& item : m_currentItems)
        if (item.id == itemId) {
            item.detailedEdit.reset();
            break;
        }
    bump();
}

void DazudadurePreviewController::detailedEditDismissed()
{
    m_detailedEditContext.reset();
    m_detailedEditKeyCommand.reset();
    ++m_tableFocusNonce;
    // The editor had the video: the clip waits paused at its in point with a new player.
    if (m_currentMediaURL && !m_closed) {
        const QUrl url = *m_currentMediaURL;
        dropPlayer();
        usePlayerFor(url);
        if (m_player) {
            const double startSeconds =
                std::isfinite(m_currentStartMs) ? std::max(std::trunc(m_currentStartMs), 0.0) / 1000.0
                                                : 0.0;
            seekExactly(startSeconds);
            m_currentVideoTime = startSeconds;
            installBoundaryTimeObserver();
        }
    }
    bump();
    if (std::exchange(m_editSheetUnderDetailedEdit, false) && !m_closed)
        if (const auto item = currentItem())
            openEditItemCategory(item->id);
}

std::optional<PreviewDetailedEditKeyCommand> DazudadurePreviewController::takeDetailedEditKeyCommand()
{
    auto command = m_detailedEditKeyCommand;
    m_detailedEditKeyCommand.reset();
    return command;
}

// --- Freeze-frame editor ------------------------------------------------------------------------

bool DazudadurePreviewController::canOpenFreezeFrameEditor() const
{
    const auto item = currentItem();
    return item && item->kind == ProductionItemKind::clip && m_currentMediaURL &&
           m_currentMediaURL->isLocalFile() && !m_videoLoadIssue && !m_closed &&
           !m_awaitingLength && !isModalPresented();
}

void DazudadurePreviewController::openFreezeFrameEditor()
{
    if (!canOpenFreezeFrameEditor())
        return;
    const ProductionItem item = *currentItem();
    stopSimulatedReverse();
    if (m_player) {
        m_player->setRate(0);
        m_player->pause();
    }
    m_speedMode = PreviewSpeedMode::normal();
    const PreviewClipRange range = previewClipRange(m_currentStartMs, m_currentEndMs);
    PreviewFreezeFrameEditorRequest request;
    request.itemId = item.id;
    request.markId = item.markId.value_or(item.id);
    request.videoPath = m_currentMediaURL->toLocalFile();
    request.clipIn = range.inMs;
    request.clipOut = range.outMs;
    // A freeze frame held on screen is drawn again; otherwise the frame at the playhead, kept
    // inside the clip so the saved frame is one the clip plays.
    const auto edit = currentDetailedEdit();
    if (m_activeFreeze && edit)
        for (const DetailedFreezeFrame& freeze : edit->freezeFrames)
            if (freeze.id == m_activeFreeze->id)
                request.existingFreeze = freeze;
    double seconds = playbackPositionSeconds();
    if (request.existingFreeze)
        seconds = double(detailedEditSourceMs(range.inMs, range.outMs, *edit,
                                              double(request.existingFreeze->outputTimeMs))) /
                  1000.0;
    request.timeSeconds = std::clamp(seconds, double(range.inMs) / 1000.0,
                                     std::max(range.inMs, range.outMs) / 1000.0);
    // The hold ends here: its pending resume must not start playing behind the editor.
    m_activeFreeze.reset();
    m_freezeFrameEditorRequest = request;
    emit freezeFrameEditorRequested();
    bump();
}

void DazudadurePreviewController::saveFreezeFrameFromEditor(const FreezeFrameEvent& event)
{
    const auto request = m_freezeFrameEditorRequest;
    m_freezeFrameEditorRequest.reset();
    ++m_tableFocusNonce;
    if (!request) {
        bump();
        return;
    }
    const auto item = latestItem(request->itemId);
    if (!item) {
        bump();
        return; // the clip went while the editor was open: nothing to attach the frame to
    }
    DetailedEditConfig config =
        effectiveDetailedEdit(*item, m_services.legacyDetailedEdit).value_or(DetailedEditConfig{});
    // A frame drawn again keeps its place; a new one lands where the main pass shows its time.
    qint64 outputMs = 0;
    if (request->existingFreeze) {
        outputMs = request->existingFreeze->outputTimeMs;
    } else {
        const qint64 t = std::clamp<qint64>(event.timestampMs, request->clipIn,
                                            std::max(request->clipIn, request->clipOut));
        outputMs = qint64(std::llround(
            detailedEditMainPassOutputMs(t, request->clipIn, request->clipOut, config)));
    }
    DetailedFreezeFrame freeze = detailedFreezeFrameFromEditorEvent(event, outputMs);
    bool replaced = false;
    for (DetailedFreezeFrame& existing : config.freezeFrames)
        if (existing.id == freeze.id) {
            existing = freeze;
            replaced = true;
        }
    if (!replaced)
        config.freezeFrames.append(freeze);
    std::stable_sort(config.freezeFrames.begin(), config.freezeFrames.end(),
                     [](const DetailedFreezeFrame& a, const DetailedFreezeFrame& b) {
                         return a.outputTimeMs < b.outputTimeMs;
                     });
    commitDetailedEdit(config, request->itemId);
}

void DazudadurePreviewController::cancelFreezeFrameEditor()
{
    if (!m_freezeFrameEditorRequest)
        return;
    m_freezeFrameEditorRequest.reset();
    ++m_tableFocusNonce;
    bump();
}

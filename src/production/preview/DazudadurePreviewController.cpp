#include "production/preview/DazudadurePreviewController.h"

#include "export/ProductionItemTitles.h"
#include "platform/Localization.h"
#include "platform/LocalizedFormat.h"
#include "platform/UserDefaults.h"
#include "platform/media/MediaAsset.h"
#include "state/AppState.h"
#include "storage/PersistenceManager.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QPointer>

#include <algorithm>

const QString DazudadurePreviewController::splitWidthKey =
    QStringLiteral("quillmere.dazudadure.preview.splitWidth");
const QString DazudadurePreviewController::isMutedKey =
    QStringLiteral("quillmere.dazudadure.preview.isMuted");

namespace {

QList<ProductionItem> sortedByPosition(QList<ProductionItem> items)
{
    std::stable_sort(
        items.begin(), items.end(),
        [](const ProductionItem& a, const ProductionItem& b) { return a.position < b.position; });
    return items;
}

} // namespace

void DazudadurePreviewServices::fillDefaults()
{
    if (!resolveItems)
        resolveItems = [](QList<ProductionItem> items) {
            return PersistenceManager::resolveProductionItems(std::move(items));
        };
    if (!legacyDetailedEdit)
        legacyDetailedEdit = [](const QUuid& id) {
            return PersistenceManager::shared().loadLegacyDetailedEdit(id);
        };
    if (!removeLegacyDetailedEdit)
        removeLegacyDetailedEdit = [](const QUuid& id) {
            PersistenceManager::shared().removeLegacyDetailedEdit(id);
        };
    if (!loadDurationSeconds)
        loadDurationSeconds = [](const QUrl& file, QObject* context,
                                 std::function<void(std::optional<double>)> done) {
            MediaAsset::loadAsync(file.toLocalFile(), context,
                                  [done = std::move(done)](const MediaAsset& asset) {
                                      const double seconds = asset.durationSeconds();
                                      if (asset.isValid() && std::isfinite(seconds))
                                          done(seconds);
                                      else
                                          done(std::nullopt);
                                  });
        };
    if (!fileExists)
        fileExists = [](const QString& path) { return QFileInfo(path).isFile(); };
    if (!monotonicMs) {
        auto clock = std::make_shared<QElapsedTimer>();
        clock->start();
        monotonicMs = [clock] { return clock->elapsed(); };
    }
}

DazudadurePreviewController::DazudadurePreviewController(DazudadurePreviewInputs inputs,
                                                         DazudadurePreviewCallbacks callbacks,
                                                         DazudadurePreviewServices services,
                                                         QObject* parent)
    : QObject(parent), m_inputs(std::move(inputs)), m_callbacks(std::move(callbacks)),
      m_services(std::move(services))
{
    Q_ASSERT(m_services.appState && m_services.defaults);
    m_services.fillDefaults();
    m_selectedItemIds = {m_inputs.initialItemId};
    m_pendingClipAction = m_inputs.initialClipAction;
    if (const auto stored = m_services.defaults->optionalDouble(splitWidthKey))
        m_splitWidth = *stored;
    m_isMuted = m_services.defaults->contains(isMutedKey)
                    ? m_services.defaults->boolValue(isMutedKey)
                    : true;
    m_lastSeekMs = m_services.monotonicMs(); // as if a seek had just been made
    m_seekDebounce.setSingleShot(true);
    m_seekDebounce.setInterval(33);
    connect(&m_seekDebounce, &QTimer::timeout, this,
            &DazudadurePreviewController::runThrottledSeek);
    m_simulatedReverseTimer.setInterval(80);
    connect(&m_simulatedReverseTimer, &QTimer::timeout, this,
            &DazudadurePreviewController::simulatedReverseTick);
    connect(m_services.appState, &AppState::productionListsRevisionChanged, this,
            &DazudadurePreviewController::storeListsChanged);
    for (auto signal : {&AppState::productionMediaIdToFilenameChanged,
                        &AppState::productionMediaResolvedPathsChanged,
                        &AppState::productionVideoResolutionRevisionChanged})
        connect(m_services.appState, signal, this,
                &DazudadurePreviewController::retryVideoLoadIfNeeded);
}

DazudadurePreviewController::~DazudadurePreviewController()
{
    m_timeObserver.reset();
    m_boundaryObserver.reset();
}

// --- Screen -------------------------------------------------------------------------------------

void DazudadurePreviewController::appear()
{
    m_splitWidth = std::clamp(m_splitWidth, previewVideoSplitMin, previewVideoSplitMax);
    if (m_currentItems.isEmpty())
        m_currentItems = m_services.resolveItems(sortedByPosition(m_inputs.list.items));
    m_seenListsRevision = m_services.appState->productionListsRevision();
    m_appeared = true;
    if (const auto id = firstSelectedId())
        loadPreviewItem(*id);
    applyPendingClipAction();
    bump();
}

void DazudadurePreviewController::disappear()
{
    stopSimulatedReverse();
    if (m_player)
        m_player->pause();
    removePeriodicTimeObserver();
    removeBoundaryTimeObserver();
    m_seekDebounce.stop();
    m_appeared = false;
}

void DazudadurePreviewController::applyPendingClipAction()
{
    const auto action = m_pendingClipAction;
    if (action == DazudadurePreviewClipAction::none)
        return;
    m_pendingClipAction = DazudadurePreviewClipAction::none;
    if (action == DazudadurePreviewClipAction::openClipEditor)
        openEditItemCategory();
    else
        QTimer::singleShot(200, this, &DazudadurePreviewController::openDetailedEdit);
}

void DazudadurePreviewController::setSelectedItemIds(const QSet<QUuid>& ids)
{
    m_selectedItemIds = ids;
    handleSelectionChange();
    bump();
}

void DazudadurePreviewController::setCheckedItemIds(const QSet<QUuid>& ids)
{
    m_checkedItemIds = ids;
    bump();
}

std::optional<QUuid> DazudadurePreviewController::firstSelectedId() const
{
    if (m_selectedItemIds.isEmpty())
        return std::nullopt;
    return *m_selectedItemIds.begin();
}

QList<QUuid> DazudadurePreviewController::actionItemIds() const
{
    const QSet<QUuid>& ids = m_checkedItemIds.isEmpty() ? m_selectedItemIds : m_checkedItemIds;
    // In list order, so bulk actions walk the clips as the user sees them.
    QList<QUuid> ordered;
    for (const ProductionItem& item : previewItems())
        if (ids.contains(item.id))
            ordered.append(item.id);
    for (const QUuid& id : ids)
        if (!ordered.contains(id))
            ordered.append(id);
    return ordered;
}

QList<ProductionItem> DazudadurePreviewController::previewItems() const
{
    if (!m_currentItems.isEmpty())
        return m_currentItems;
    return sortedByPosition(m_inputs.list.items);
}

std::optional<ProductionItem> DazudadurePreviewController::currentItem() const
{
    const auto id = firstSelectedId();
    if (!id)
        return std::nullopt;
    for (const ProductionItem& item : m_currentItems)
        if (item.id == *id)
            return item;
    for (const ProductionItem& item : previewItems())
        if (item.id == *id)
            return item;
    return std::nullopt;
}

std::optional<Mark> DazudadurePreviewController::markForItem(const ProductionItem& item) const
{
    if (!item.markId)
        return std::nullopt;
    for (const Mark& mark : m_inputs.marks)
        if (mark.id == *item.markId)
            return mark;
    return std::nullopt;
}

std::optional<QString> DazudadurePreviewController::clipPositionText() const
{
    const auto item = currentItem();
    if (!item)
        return std::nullopt;
    const QList<ProductionItem> items = previewItems();
    const auto it = std::find_if(items.begin(), items.end(),
                                 [&](const ProductionItem& i) { return i.id == item->id; });
    if (it == items.end())
        return std::nullopt;
    const QString fallback = item->externalVideoURL
                                 ? localizedAppString(QStringLiteral("production.video.externo"))
                                 : QStringLiteral("—");
    const QString title =
        productionItemDisplayTitle(*item, markForItem(*item), m_inputs.categories, fallback);
    return localizedAppFormat(QStringLiteral("production.clip.position.fmt"),
                              {qint64(it - items.begin()) + 1, qint64(items.size()), title});
}

QString DazudadurePreviewController::clipLabel(const ProductionItem& item) const
{
    const auto mark = markForItem(item);
    QString label =
        productionItemDisplayTitle(item, mark, m_inputs.categories, QStringLiteral("—"));
    if (!mark)
        return label;
    QStringList names;
    for (const QUuid& id : mark->descriptorIds)
        for (const Descriptor& descriptor : m_inputs.descriptors)
            if (descriptor.id == id) {
                names.append(descriptor.name);
                break;
            }
    if (!names.isEmpty())
        label += QStringLiteral(" - ") + names.join(QStringLiteral(", "));
    return label;
}

void DazudadurePreviewController::closePreview()
{
    if (m_player)
        m_player->pause();
    m_closed = true;
    if (m_callbacks.onClose)
        m_callbacks.onClose(firstSelectedId());
    emit closed();
}

void DazudadurePreviewController::copySelectedItems()
{
    if (m_selectedItemIds.isEmpty())
        return;
    m_services.appState->listEditor().copyProductionItemsToPasteboard(
        m_inputs.list.id, QList<QUuid>(m_selectedItemIds.begin(), m_selectedItemIds.end()));
}

void DazudadurePreviewController::pasteItemsAfterSelection()
{
    const auto ids = m_services.appState->listEditor().pasteProductionItemsFromPasteboard(
        m_inputs.list.id, firstSelectedId());
    if (!ids || ids->isEmpty())
        return;
    refreshCurrentItemsFromStore();
    setSelectedItemIds({ids->first()});
}

void DazudadurePreviewController::refreshCurrentItemsFromStore()
{
    for (const ProductionList& list : m_services.appState->productionLists())
        if (list.id == m_inputs.list.id) {
            m_currentItems = m_services.resolveItems(sortedByPosition(list.items));
            return;
        }
}

void DazudadurePreviewController::storeListsChanged()
{
    // Decided by the store's revision, never by item equality (freeze frames are not compared).
    const qint64 revision = m_services.appState->productionListsRevision();
    if (revision == m_seenListsRevision || m_closed)
        return;
    m_seenListsRevision = revision;
    const auto& lists = m_services.appState->productionLists();
    const auto it = std::find_if(lists.begin(), lists.end(), [&](const ProductionList& list) {
        return list.id == m_inputs.list.id;
    });
    if (it == lists.end() || it->items.isEmpty()) {
        // The list is gone or emptied: nothing is left to preview.
        if (m_appeared)
            closePreview();
        return;
    }
    m_inputs.list = *it;
    m_currentItems = m_services.resolveItems(sortedByPosition(it->items));
    const auto item = currentItem();
    if (!item)
        clearPreviewPlayer();
    retryVideoLoadIfNeeded();
    bump();
}

void DazudadurePreviewController::setSplitWidth(double fraction)
{
    m_splitWidth = std::clamp(fraction, previewVideoSplitMin, previewVideoSplitMax);
    m_services.defaults->setDouble(splitWidthKey, m_splitWidth);
    bump();
}

void DazudadurePreviewController::dragSplit(double width, double translation, double baseFraction)
{
    if (!(width > 0))
        return;
    setSplitWidth((width * baseFraction + translation) / width);
}

// --- Clip list ----------------------------------------------------------------------------------

bool DazudadurePreviewController::canSelectAdjacentItem(int offset) const
{
    const auto id = firstSelectedId();
    if (!id)
        return false;
    const QList<ProductionItem> items = previewItems();
    for (qsizetype i = 0; i < items.size(); ++i)
        if (items[i].id == *id)
            return i + offset >= 0 && i + offset < items.size();
    return false;
}

void DazudadurePreviewController::selectAdjacentItem(int offset)
{
    if (!canSelectAdjacentItem(offset))
        return;
    const QList<ProductionItem> items = previewItems();
    for (qsizetype i = 0; i < items.size(); ++i)
        if (items[i].id == *firstSelectedId()) {
            setSelectedItemIds({items[i + offset].id});
            return;
        }
}

void DazudadurePreviewController::moveSelectionByArrow(int delta)
{
    const QList<ProductionItem> items = previewItems();
    if (items.isEmpty())
        return;
    const auto id = firstSelectedId();
    qsizetype index = -1;
    for (qsizetype i = 0; id && i < items.size(); ++i)
        if (items[i].id == *id)
            index = i;
    if (index < 0) {
        setSelectedItemIds({delta < 0 ? items.last().id : items.first().id});
        return;
    }
    if (index + delta >= 0 && index + delta < items.size())
        setSelectedItemIds({items[index + delta].id});
}

void DazudadurePreviewController::duplicateItems(const QList<QUuid>& itemIds)
{
    if (!m_callbacks.onDuplicateItem)
        return;
    for (const QUuid& id : itemIds)
        m_callbacks.onDuplicateItem(m_inputs.list.id, id);
}

void DazudadurePreviewController::reorderItem(const QUuid& itemId, int newIndex)
{
    if (m_callbacks.onReorderItem)
        m_callbacks.onReorderItem(m_inputs.list.id, itemId, newIndex);
}

void DazudadurePreviewController::sortItems(const QList<QUuid>& itemIds)
{
    if (m_callbacks.onSortItems)
        m_callbacks.onSortItems(m_inputs.list.id, itemIds);
}

void DazudadurePreviewController::copyItems(const QList<QUuid>& itemIds)
{
    m_services.appState->listEditor().copyProductionItemsToPasteboard(m_inputs.list.id, itemIds);
}

// --- Export -------------------------------------------------------------------------------------

void DazudadurePreviewController::setShowingPreviewExport(bool showing)
{
    m_showingPreviewExport = showing;
    if (showing)
        emit exportRequested();
    bump();
}

std::optional<ProductionList> DazudadurePreviewController::exportListForSelection() const
{
    if (m_selectedItemIds.isEmpty())
        return std::nullopt;
    QList<ProductionItem> chosen;
    for (const ProductionItem& item : previewItems())
        if (m_selectedItemIds.contains(item.id))
            chosen.append(item);
    if (chosen.isEmpty())
        return std::nullopt;
    ProductionList list;
    list.id = m_inputs.list.id;
    list.createdAt = m_inputs.list.createdAt;
    list.tintColorHex = m_inputs.list.tintColorHex;
    list.curationRowColorHex = m_inputs.list.curationRowColorHex;
    list.name = chosen.size() == 1
                    ? m_inputs.list.name + QStringLiteral(" — ") + clipLabel(chosen.first())
                    : m_inputs.list.name + QStringLiteral(" — ") + QString::number(chosen.size()) +
                          QStringLiteral(" clips seleccionados");
    list.items = chosen;
    return list;
}

void DazudadurePreviewController::setShowingShortcutsHelp(bool showing)
{
    if (showing == m_showingShortcutsHelp)
        return;
    m_showingShortcutsHelp = showing;
    bump();
}

void DazudadurePreviewController::setOtherModalPresented(bool presented)
{
    m_otherModalPresented = presented;
}

bool DazudadurePreviewController::isModalPresented() const
{
    return m_showingEditItemCategory || m_showingDeleteConfirmation ||
           m_detailedEditContext.has_value() || m_freezeFrameEditorRequest.has_value() ||
           m_otherModalPresented;
}

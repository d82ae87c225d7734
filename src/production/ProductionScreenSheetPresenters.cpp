#include "production/ProductionScreenSheetPresenters.h"

#include "production/addclips/CreateListNameModal.h"
#include "production/addclips/ProductionAddClipsContents.h"
#include "production/addclips/ProductionAddClipsWindowPresenter.h"
#include "production/sheets/MergeListModal.h"
#include "production/sheets/ProductionImportSheets.h"
#include "state/AppState.h"
#include "storage/PersistenceManager.h"

#include <utility>

namespace {

// The sheet a callback built before it closes; the sheets call back only once they are shown.
using SheetHandle = std::shared_ptr<QPointer<ModalSheet>>;

void dismissSheet(const SheetHandle& handle)
{
    if (ModalSheet* sheet = handle->data())
        sheet->dismiss();
}

} // namespace

ProductionScreenSheetPresenters::ProductionScreenSheetPresenters(
    AppState& store, PersistenceManager& persistence, UserDefaults& defaults,
    std::function<QWidget*()> windowOwner, std::unique_ptr<ProductionAddClipsContents> contents)
    : m_store(store), m_persistence(persistence), m_defaults(defaults),
      m_windowOwner(std::move(windowOwner)),
      m_contents(contents ? std::move(contents) : std::make_unique<StandInAddClipsContents>())
{
}

ProductionScreenSheetPresenters::~ProductionScreenSheetPresenters()
{
    // The windows go without answering a screen that may be gone already.
    if (m_addClips)
        m_addClips->forgetCancelHandler();
    m_addClips.reset();
}

ModalSheet* ProductionScreenSheetPresenters::makeCreateListSheet(
    const QStringList& existingNames, std::function<void(const QString&, bool)> onConfirm,
    std::function<void()> onCancel, QWidget* parent)
{
    return new CreateListNameModal(existingNames, std::move(onConfirm), std::move(onCancel),
                                   parent);
}

ModalSheet* ProductionScreenSheetPresenters::makeMergeListsSheet(
    const QString& sourceListName, const QList<ProductionList>& availableLists,
    std::function<void(const QList<QUuid>&)> onSelectLists, std::function<void()> onCancel,
    QWidget* parent)
{
    return new MergeListModal(sourceListName, availableLists, std::move(onSelectLists),
                              std::move(onCancel), parent);
}

ModalSheet* ProductionScreenSheetPresenters::makeImportListsSheet(const QString& path,
                                                                  std::function<void()> onClose,
                                                                  QWidget* parent)
{
    auto handle = std::make_shared<QPointer<ModalSheet>>();
    AppState* store = &m_store;
    PersistenceManager* persistence = &m_persistence;
    auto* sheet = new ImportListsModal(
        path, productionImportContext(m_store),
        [persistence] { return persistence->loadAllAnalyses(); },
        [store, handle, onClose](const ProductionSnapshot& snapshot,
                                 const QSet<QUuid>& selectedListIds) {
            store->importListsFromProductionSnapshot(snapshot, selectedListIds);
            dismissSheet(handle);
            if (onClose)
                onClose();
        },
        [handle, onClose] {
            dismissSheet(handle);
            if (onClose)
                onClose();
        },
        parent);
    *handle = sheet;
    return sheet;
}

ModalSheet* ProductionScreenSheetPresenters::makeImportProductionSheet(
    const QString& path, std::function<void(const ProductionSnapshot&)> onImport,
    std::function<void()> onCancel, QWidget* parent)
{
    auto handle = std::make_shared<QPointer<ModalSheet>>();
    PersistenceManager* persistence = &m_persistence;
    auto* sheet = new ImportProductionModal(
        path, productionImportContext(m_store),
        [persistence] { return persistence->loadAllAnalyses(); },
        [handle, onImport](const ProductionSnapshot& snapshot) {
            // The snapshot lives in the sheet: it is used before the sheet closes.
            if (onImport)
                onImport(snapshot);
            dismissSheet(handle);
        },
        [handle, onCancel] {
            dismissSheet(handle);
            if (onCancel)
                onCancel();
        },
        parent);
    *handle = sheet;
    return sheet;
}

void ProductionScreenSheetPresenters::openAddClipsWindows(
    const ProductionAddClipsWindowsRequest& request)
{
    if (!m_addClips) {
        m_addClips = std::make_unique<ProductionAddClipsWindowPresenter>(
            m_defaults, *m_contents, m_windowOwner ? m_windowOwner() : nullptr);
    } else if (m_addClips->isOpen()) {
        // A new flow replaces the open one without answering it.
        m_addClips->forgetCancelHandler();
        m_addClips->dismiss();
    }
    ProductionAddClipsRequest flow;
    flow.listName = request.listName;
    flow.marks = m_store.marks();
    flow.categories = m_store.categories();
    flow.descriptors = m_store.descriptors();
    flow.mediaItems = m_store.mediaItems();
    flow.preferredMediaId = request.preferredMediaId;
    flow.alreadyInListMarkIds = request.alreadyInListMarkIds;
    flow.productionDisplayNamesByMarkId = productionDisplayNamesByMarkId(m_store.productionLists());
    flow.onVideoNeedsRelinking = request.onVideoNeedsRelinking;
    m_addClips->present(m_store, flow, request.onConfirm, request.onCancel);
}

void ProductionScreenSheetPresenters::closeAddClipsWindows()
{
    if (!m_addClips)
        return;
    m_addClips->forgetCancelHandler();
    m_addClips->dismiss();
}

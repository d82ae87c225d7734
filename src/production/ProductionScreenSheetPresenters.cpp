#include "production/ProductionScreenSheetPresenters.h"

#include "diagram/context/PlayDiagramContextEditorHosts.h"
#include "export/ClipsExportSheet.h"
#include "export/ClipsExportSheetPresenter.h"
#include "export/DetailedEditModal.h"
#include "production/addclips/CreateListNameModal.h"
#include "production/addclips/ProductionAddClipsContents.h"
#include "production/addclips/ProductionAddClipsWindowContents.h"
#include "production/addclips/ProductionAddClipsWindowPresenter.h"
#include "production/court/ProductionCourtPistaPanel.h"
#include "production/preview/DazudadurePreviewView.h"
#include "production/SelectionState.h"
#include "production/sheets/MergeListModal.h"
#include "production/sheets/ProductionImportSheets.h"
#include "state/AppState.h"
#include "state/PlayLibraryMetadataCatalog.h"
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

DetailedEditKeyCommand detailedEditCommand(PreviewDetailedEditKeyCommand command)
{
    switch (command) {
    case PreviewDetailedEditKeyCommand::stepFrameBackward:
        return DetailedEditKeyCommand::stepBackward;
    case PreviewDetailedEditKeyCommand::stepFrameForward:
        return DetailedEditKeyCommand::stepForward;
    case PreviewDetailedEditKeyCommand::togglePlay:
        return DetailedEditKeyCommand::togglePlay;
    case PreviewDetailedEditKeyCommand::reverseSpeed:
        return DetailedEditKeyCommand::reverseSpeed;
    case PreviewDetailedEditKeyCommand::forwardSpeed:
        return DetailedEditKeyCommand::forwardSpeed;
    case PreviewDetailedEditKeyCommand::deleteSelection:
        break;
    }
    return DetailedEditKeyCommand::deleteSelection;
}

} // namespace

ProductionScreenSheetPresenters::ProductionScreenSheetPresenters(
    AppState& store, PersistenceManager& persistence, UserDefaults& defaults,
    std::function<QWidget*()> windowOwner, AppStatePlayerFactory* playerFactory,
    std::unique_ptr<ProductionAddClipsContents> contents)
    : m_store(store), m_persistence(persistence), m_defaults(defaults),
      m_windowOwner(std::move(windowOwner)), m_playerFactory(playerFactory),
      m_contents(contents ? std::move(contents)
                          : std::make_unique<ProductionAddClipsWindowContents>(playerFactory))
{
}

DetailedEditModal* ProductionScreenSheetPresenters::detailedEditModal() const
{
    return m_detailedEdit->data();
}

QWidget*
ProductionScreenSheetPresenters::makeClipPreview(const ProductionClipPreviewRequest& request,
                                                 QWidget* parent)
{
    DazudadurePreviewInputs inputs;
    inputs.list = request.list;
    inputs.marks = request.marks;
    inputs.categories = request.categories;
    inputs.descriptors = request.descriptors;
    inputs.initialItemId = request.initialItemId;
    inputs.initialClipAction = request.initialClipAction;
    inputs.mediaItems = request.mediaItems;
    inputs.currentMedia = request.currentMedia;

    AppState* store = &m_store;
    DazudadurePreviewCallbacks callbacks;
    callbacks.onUpdateTimes = request.onUpdateTimes;
    callbacks.onUpdateMetadata = request.onUpdateMetadata;
    callbacks.onEditItemCategoryName = request.onEditItemCategoryName;
    callbacks.onSetDisplayCategoryNameForItems = [store](const QUuid& listId,
                                                         const QList<QUuid>& itemIds,
                                                         const std::optional<QString>& name) {
        store->setDisplayCategoryNameForItems(listId, itemIds, name);
    };
    callbacks.onDuplicateItem = request.onDuplicateItem;
    // Several clips go in one step, so that one undo brings them all back.
    callbacks.onDeleteItems = [store](const QUuid& listId, const QList<QUuid>& itemIds) {
        store->listEditor().deleteProductionItems(listId, itemIds);
    };
    if (const auto reorder = request.onReorderItem) {
        callbacks.onReorderItem = [reorder](const QUuid& listId, const QUuid& itemId,
                                            qsizetype newIndex) {
            reorder(listId, itemId, int(newIndex));
        };
    }
    callbacks.onSortItems = request.onSortItems;
    callbacks.onClose = request.onClose;
    callbacks.onUndo = request.onUndo;
    callbacks.onVideoNeedsRelinking = request.onVideoNeedsRelinking;
    callbacks.onOpenMissingVideosModal = request.onOpenMissingVideosModal;
    callbacks.onUpdateDetailedEdit = request.onUpdateDetailedEdit;

    DazudadurePreviewServices services;
    services.appState = &m_store;
    services.defaults = &m_defaults;
    services.playerFactory = m_playerFactory;
    PersistenceManager* persistence = &m_persistence;
    services.legacyDetailedEdit = [persistence](const QUuid& itemId) {
        return persistence->loadLegacyDetailedEdit(itemId);
    };
    services.removeLegacyDetailedEdit = [persistence](const QUuid& itemId) {
        persistence->removeLegacyDetailedEdit(itemId);
    };

    DazudadurePreviewPresenters presenters;
    const DetailedEditModalServices editServices{m_playerFactory, &m_persistence};
    const auto openEditor = m_detailedEdit;
    presenters.openDetailedEditor = [store, editServices, openEditor](
                                        QWidget* previewParent,
                                        const PreviewDetailedEditContext& context,
                                        std::function<void(const DetailedEditConfig&)> onSave,
                                        std::function<void()> onClearAll,
                                        std::function<void()> onDismissed) {
        const DetailedEditContext editContext{context.id,       context.item,   context.mark,
                                              context.videoURL, context.clipIn, context.clipOut};
        DetailedEditModal* modal =
            DetailedEditModal::present(*store, editServices, editContext, std::move(onSave), {},
                                       std::move(onClearAll), previewParent);
        *openEditor = modal;
        if (!modal) {
            if (onDismissed)
                onDismissed();
            return;
        }
        // Every way out (save, clear, cancel) gives the player back to the preview.
        QObject::connect(modal, &QDialog::finished, modal, [onDismissed] {
            if (onDismissed)
                onDismissed();
        });
    };
    presenters.sendDetailedEditKeyCommand = [openEditor](PreviewDetailedEditKeyCommand command) {
        if (DetailedEditModal* modal = openEditor->data())
            modal->model().handleKeyCommand(detailedEditCommand(command));
    };
    const auto onVideoNeedsRelinking = request.onVideoNeedsRelinking;
    presenters.openExportSheet = [store, persistence, onVideoNeedsRelinking](
                                     QWidget* previewParent, const ProductionList& list,
                                     std::function<void()> onBeginExport,
                                     std::function<void()> onDismissed) {
        ClipsExportSheetInputs inputs =
            clipsExportSheetInputsFromStore(*store, list, store->marks());
        inputs.onBeginExport = std::move(onBeginExport);
        inputs.onVideoNeedsRelinking = onVideoNeedsRelinking;
        presentClipsExportSheet(*store, *persistence, std::move(inputs), previewParent,
                                std::move(onDismissed));
    };
    PersistenceManager* playbooks = &m_persistence;
    presenters.openDiagramEditor = [store, playbooks](QWidget* previewParent,
                                                      const QSet<QUuid>& itemIds,
                                                      const ProductionList& list,
                                                      std::function<void()> onDismissed) {
        const std::optional<PlayDiagramEditorContext> context =
            makeDiagramEditorContext(list, itemIds);
        if (!context) {
            if (onDismissed)
                onDismissed();
            return;
        }
        auto* sheet = new PlayDiagramContextEditorSheet(*context, *store, *playbooks,
                                                        &PlayLibraryMetadataCatalog::shared(),
                                                        std::move(onDismissed), previewParent);
        QObject::connect(sheet, &QDialog::finished, sheet, &QObject::deleteLater);
        sheet->present();
    };
    presenters.overlayTextPainter = &m_overlayTextPainter;
    presenters.freezeFrameEditor = &m_freezeFrameEditor;
    presenters.makeHelpButton = [this](QWidget* buttonParent) {
        return makeHelpButton(buttonParent);
    };
    presenters.makePreferencesButton = [this](QWidget* buttonParent, bool) {
        return makePreferencesButton(buttonParent);
    };

    return new DazudadurePreviewView(std::move(inputs), std::move(callbacks), std::move(services),
                                     std::move(presenters), parent);
}

ModalSheet* ProductionScreenSheetPresenters::makeExportSheet(const ProductionExportRequest& request,
                                                             std::function<void()> onClose,
                                                             QWidget* parent)
{
    ClipsExportSheetInputs inputs =
        clipsExportSheetInputsFromStore(m_store, request.list, m_store.marks());
    inputs.onBeginExport = request.onBeginExport;
    inputs.onVideoNeedsRelinking = request.onVideoNeedsRelinking;
    auto* sheet = new ClipsExportSheet(m_store, m_persistence, std::move(inputs), {}, parent);
    QObject::connect(sheet, &QDialog::finished, sheet, [onClose] {
        if (onClose)
            onClose();
    });
    return sheet;
}

ModalSheet* ProductionScreenSheetPresenters::makeDiagramEditor(
    const PlayDiagramEditorContext& context, std::function<void()> onDismiss, QWidget* parent)
{
    return new PlayDiagramContextEditorSheet(context, m_store, m_persistence,
                                             &PlayLibraryMetadataCatalog::shared(),
                                             std::move(onDismiss), parent);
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
    ProductionAddClipsRequest flow = request.flow;
    flow.marks = m_store.marks();
    flow.categories = m_store.categories();
    flow.descriptors = m_store.descriptors();
    flow.mediaItems = m_store.productionMediaItems();
    flow.productionDisplayNamesByMarkId = productionDisplayNamesByMarkId(m_store.productionLists());
    m_addClips->present(m_store, flow, request.onConfirm, request.onCancel);
}

void ProductionScreenSheetPresenters::closeAddClipsWindows()
{
    if (!m_addClips)
        return;
    m_addClips->forgetCancelHandler();
    m_addClips->dismiss();
}

QWidget* ProductionScreenSheetPresenters::makeCourtView(std::function<void()> onBack,
                                                       QWidget* parent)
{
    ProductionCourtPistaPanel::Services services;
    services.store = &m_store;
    services.defaults = &m_defaults;
    // The real preview, which sends several deletes to the store in one step.
    services.makeClipPreview = [this](const ProductionClipPreviewRequest& request,
                                      QWidget* previewParent) {
        return makeClipPreview(request, previewParent);
    };
    services.onVideoNeedsRelinking = m_relink;
    return makeProductionCourtView(std::move(services), std::move(onBack), parent);
}

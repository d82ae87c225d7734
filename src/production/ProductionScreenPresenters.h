#pragma once

#include "marking/PlayDiagramEditorContext.h"
#include "model/Mark.h"
#include "model/ProductionItem.h"
#include "model/ProductionSnapshot.h"
#include "production/addclips/ProductionAddClipsContents.h"
#include "production/preview/PreviewTypes.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <functional>
#include <optional>

class ModalSheet;
class QWidget;

// Everything the clip preview laid over the production screen is built with. `onClose` hands
// back the last clip shown (none when it showed none).
struct ProductionClipPreviewRequest {
    ProductionList list;
    QList<Mark> marks;
    QList<Category> categories;
    QList<Descriptor> descriptors;
    QList<Media> mediaItems;
    std::optional<Media> currentMedia;
    QUuid initialItemId;
    DazudadurePreviewClipAction initialClipAction = DazudadurePreviewClipAction::none;

    std::function<void(const QUuid& listId, const QUuid& itemId, std::optional<qint64> inMs,
                       std::optional<qint64> outMs)>
        onUpdateTimes;
    std::function<void(const QUuid& listId, const QUuid& itemId,
                       const std::optional<QString>& description, bool includeInOverlay)>
        onUpdateMetadata;
    std::function<void(const QUuid& listId, const QUuid& itemId,
                       const std::optional<QString>& name, const std::optional<QString>& note)>
        onEditItemCategoryName;
    std::function<void(const QUuid& listId, const QUuid& itemId)> onDuplicateItem;
    std::function<void(const QUuid& listId, const QUuid& itemId)> onDeleteItem;
    std::function<void(const QUuid& listId, const QUuid& itemId, int index)> onReorderItem;
    std::function<void(const QUuid& listId, const QList<QUuid>& itemIds)> onSortItems;
    std::function<void(const std::optional<QUuid>& lastItemId)> onClose;
    std::function<bool()> onUndo;
    std::function<void(const QUuid& mediaId, const QString& videoFilename,
                       const std::optional<QString>& formerPath)>
        onVideoNeedsRelinking;
    std::function<void()> onOpenMissingVideosModal;
    std::function<void(const QUuid& listId, const QUuid& itemId,
                       const std::optional<DetailedEditConfig>& config)>
        onUpdateDetailedEdit;
};

// The add-clips windows' flow for one list. The screen fills the list's side of `flow` (name,
// marks already in it, preferred video, relinking); the presenter adds the marks on offer.
struct ProductionAddClipsWindowsRequest {
    ProductionAddClipsRequest flow;
    std::function<void(const QList<QUuid>& markIds)> onConfirm;
    std::function<void()> onCancel;
};

// What the export sheet of a list is built with: the list (or its marked clips only).
struct ProductionExportRequest {
    ProductionList list;
    std::function<void()> onBeginExport;
    std::function<void(const QUuid& mediaId, const QString& videoFilename,
                       const std::optional<QString>& formerPath)>
        onVideoNeedsRelinking;
};

// The views of other subsystems that the production screen presents, and the open panels it
// asks for files through. The screen knows them only through this interface, which the
// application implements (tests give recording ones). Sheets are window-modal
// ModalSheets the screen presents and forgets on `finished`; each ends with one of its callbacks.
class ProductionScreenPresenters {
public:
    virtual ~ProductionScreenPresenters() = default;

    // --- Views laid into the screen -----------------------------------------------------------
    // The clip preview, a child of `parent` that fills it.
    virtual QWidget* makeClipPreview(const ProductionClipPreviewRequest& request,
                                     QWidget* parent) = 0;
    // The court view of the production, shown in place of the screen.
    virtual QWidget* makeCourtView(std::function<void()> onBack, QWidget* parent) = 0;
    // The header's help and preferences buttons.
    virtual QWidget* makeHelpButton(QWidget* parent) = 0;
    virtual QWidget* makePreferencesButton(QWidget* parent) = 0;

    // --- Sheets -----------------------------------------------------------------------------
    // Names a new list: `goToTimeline` asks for the add-clips windows afterwards.
    virtual ModalSheet*
    makeCreateListSheet(const QStringList& existingNames,
                        std::function<void(const QString& name, bool goToTimeline)> onConfirm,
                        std::function<void()> onCancel, QWidget* parent) = 0;
    // The lists to merge with the source, handed over in the order of `availableLists`.
    virtual ModalSheet*
    makeMergeListsSheet(const QString& sourceListName, const QList<ProductionList>& availableLists,
                        std::function<void(const QList<QUuid>& listIds)> onSelectLists,
                        std::function<void()> onCancel, QWidget* parent) = 0;
    // Imports chosen lists of a production file into the open production; `onClose` ends it
    // after an import or a cancel.
    virtual ModalSheet* makeImportListsSheet(const QString& path, std::function<void()> onClose,
                                             QWidget* parent) = 0;
    // Reads a whole production file; `onImport` gets the snapshot to import.
    virtual ModalSheet*
    makeImportProductionSheet(const QString& path,
                              std::function<void(const ProductionSnapshot&)> onImport,
                              std::function<void()> onCancel, QWidget* parent) = 0;
    virtual ModalSheet* makeExportSheet(const ProductionExportRequest& request,
                                        std::function<void()> onClose, QWidget* parent) = 0;
    virtual ModalSheet* makeSendToiPadSheet(std::function<void()> onClose, QWidget* parent) = 0;
    // The diagram context editor of production items, sized by the screen.
    virtual ModalSheet* makeDiagramEditor(const PlayDiagramEditorContext& context,
                                          std::function<void()> onDismiss, QWidget* parent) = 0;

    // --- The add-clips windows ------------------------------------------------------------------
    virtual void openAddClipsWindows(const ProductionAddClipsWindowsRequest& request) = 0;
    // Drops the pending completion, then closes both windows with their frames saved.
    virtual void closeAddClipsWindows() = 0;

    // --- Open panels (the completion runs later, on the main thread) ---------------------------
    // One production file, starting in `startFolder`; none when cancelled.
    virtual void chooseProductionFile(const QString& startFolder,
                                      std::function<void(std::optional<QString>)> completion) = 0;
    // One or more video files; empty when cancelled.
    virtual void chooseVideoFiles(std::function<void(QStringList)> completion) = 0;
};

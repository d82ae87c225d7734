#pragma once

#include "model/Mark.h"
#include "model/ProductionItem.h"
#include "model/ProductionSnapshot.h"
#include "production/ProductionScreenPresenters.h"

#include <QList>
#include <QString>
#include <QUuid>

#include <functional>
#include <optional>

// What the window hands the production screen, anew whenever the store publishes. The
// revisions tell the screen's mirrors whether the lists changed (never item equality, which
// ignores freeze-frame content).
struct DazudadureInputs {
    QList<ProductionList> lists;
    std::optional<ProductionList> activeList;
    QList<Mark> marks;
    QList<Category> categories;
    QList<Descriptor> descriptors;
    QList<Media> mediaItems;
    std::optional<Media> currentMedia;
    std::optional<QUuid> productionMediaId;
    std::optional<QString> productionCustomName;
    qint64 listsRevision = 0;
    qint64 marksRevision = 0;
    qint64 videoResolutionRevision = 0;
};

using VideoRelinkRequest = std::function<void(const QUuid& mediaId, const QString& videoFilename,
                                              const std::optional<QString>& formerPath)>;

// The screen's changes, which the window connects to the store. Lists and items by id.
struct DazudadureCallbacks {
    std::function<void(const QUuid& listId, const QUuid& itemId, std::optional<qint64> inMs,
                       std::optional<qint64> outMs)>
        onUpdateItemTimes;
    std::function<void(const QUuid& listId, const QUuid& itemId,
                       const std::optional<QString>& description, bool includeInOverlay)>
        onUpdateItemMetadata;
    std::function<void(const QUuid& listId)> onSelectList;
    std::function<std::optional<QUuid>(const QString& name, const QList<QUuid>& markIds)>
        onCreateManualList;
    std::function<void(const QUuid& listId, const QList<QUuid>& markIds)> onAddClipsToList;
    std::function<void(const QUuid& listId, const QStringList& videoPaths)> onAddExternalClips;
    std::function<void(const ProductionSnapshot& snapshot)> onImportProduction;
    std::function<void(const QUuid& listId, const QString& name)> onRenameList;
    std::function<void(const QUuid& listId)> onDuplicateList;
    std::function<void(const QUuid& listId)> onDeleteList;
    std::function<void(const QUuid& listId)> onCopyList;
    std::function<void(const QUuid& listId, int index)> onReorderList;
    std::function<bool()> onPasteList;
    std::function<void(const QUuid& listId, const QUuid& itemId,
                       const std::optional<QString>& name, const std::optional<QString>& note)>
        onEditItemCategoryName;
    std::function<void(const QUuid& listId, const QList<QUuid>& itemIds,
                       const std::optional<QString>& name, const std::optional<QString>& note)>
        onEditItemsCategoryName;
    std::function<void(const QUuid& listId, const QUuid& itemId)> onDuplicateItem;
    std::function<void(const QUuid& listId, const QUuid& itemId)> onDeleteItem;
    std::function<void(const QUuid& listId, const QList<QUuid>& itemIds)> onDuplicateItems;
    std::function<void(const QUuid& listId, const QList<QUuid>& itemIds)> onDeleteItems;
    std::function<void(const QUuid& listId, const QList<QUuid>& itemIds)> onCopyItems;
    std::function<bool(const QUuid& listId)> onPasteItems;
    std::function<void(const QUuid& listId, const QUuid& itemId, int index)> onReorderItem;
    std::function<void(const QUuid& listId, const QList<QUuid>& itemIds)> onSortItems;
    std::function<void()> onBack;
    std::function<void()> onOpenProjection;
    std::function<void()> onWillDisappear;
    VideoRelinkRequest onVideoNeedsRelinking;
    std::function<void()> onOpenMissingVideosModal;
};

// The clip open in the preview; a new `id` for every opening.
struct DazudadurePreviewContext {
    QUuid id;
    QUuid listId;
    QUuid itemId;
    DazudadurePreviewClipAction clipAction = DazudadurePreviewClipAction::none;
};

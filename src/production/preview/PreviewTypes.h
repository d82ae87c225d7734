#pragma once

#include "model/DetailedEditConfig.h"
#include "model/Mark.h"
#include "model/ProductionItem.h"

#include <QList>
#include <QString>
#include <QUrl>
#include <QUuid>

#include <functional>
#include <optional>

// The values the clip preview is built from and hands back. The preview changes no production
// itself (copy and paste through the store aside): every edit goes up through a callback, the
// list's id first, and the owner applies it to the store.

enum class DazudadurePreviewClipAction { none, openClipEditor, openDetailedEdit };

enum class PreviewPlaybackMode { clip, full };

// Paused or playing at 1 (normal), or a shuttle level 0...6 in one direction.
struct PreviewSpeedMode {
    enum class Direction { normal, forward, reverse };
    Direction direction = Direction::normal;
    int level = 0;

    static PreviewSpeedMode normal() { return {}; }
    static PreviewSpeedMode forward(int level) { return {Direction::forward, level}; }
    static PreviewSpeedMode reverse(int level) { return {Direction::reverse, level}; }
    bool isReverse() const { return direction == Direction::reverse; }
    bool operator==(const PreviewSpeedMode&) const = default;
};

// The detailed editor's view of one clip: the trimmed range, not the stored overrides.
struct PreviewDetailedEditContext {
    QUuid id;
    ProductionItem item;
    std::optional<Mark> mark;
    QUrl videoURL;
    qint64 clipIn = 0;
    qint64 clipOut = 0;
};

// What the freeze-frame editor is opened on: a frame of the clip's video at `timeSeconds`, or a
// freeze frame of the clip's detailed edit drawn again. The trimmed range is kept so the saved
// frame lands where it was drawn.
struct PreviewFreezeFrameEditorRequest {
    QUuid itemId;
    QUuid markId; // the item's mark; its own id for an outside clip
    QString videoPath;
    double timeSeconds = 0;
    qint64 clipIn = 0;
    qint64 clipOut = 0;
    std::optional<DetailedFreezeFrame> existingFreeze;
};

// What the detailed editor receives from the preview's keys while it is open.
enum class PreviewDetailedEditKeyCommand {
    stepFrameBackward,
    stepFrameForward,
    togglePlay,
    reverseSpeed,
    forwardSpeed,
    deleteSelection
};

struct DazudadurePreviewInputs {
    ProductionList list;
    QList<Mark> marks;
    QList<Category> categories;
    QList<Descriptor> descriptors;
    QUuid initialItemId;
    DazudadurePreviewClipAction initialClipAction = DazudadurePreviewClipAction::none;
    QList<Media> mediaItems;
    std::optional<Media> currentMedia;
};

// Each takes the list's id first. The owner wires them to the store (the production screen) or
// to nothing (a court panel that cannot relink).
struct DazudadurePreviewCallbacks {
    std::function<void(const QUuid& listId, const QUuid& itemId, std::optional<qint64> inMs,
                       std::optional<qint64> outMs)>
        onUpdateTimes;
    std::function<void(const QUuid& listId, const QUuid& itemId,
                       const std::optional<QString>& description, bool includeInOverlay)>
        onUpdateMetadata;
    // One clip's name and note (ProductionListEditor::updateProductionItemCategoryName).
    std::function<void(const QUuid& listId, const QUuid& itemId, const std::optional<QString>& name,
                       const std::optional<QString>& note)>
        onEditItemCategoryName;
    // The name of several clips at once, stored once (AppState::setDisplayCategoryNameForItems).
    std::function<void(const QUuid& listId, const QList<QUuid>& itemIds,
                       const std::optional<QString>& name)>
        onSetDisplayCategoryNameForItems;
    std::function<void(const QUuid& listId, const QUuid& itemId)> onDuplicateItem;
    // One deletion, undone in one step (ProductionListEditor::deleteProductionItems).
    std::function<void(const QUuid& listId, const QList<QUuid>& itemIds)> onDeleteItems;
    std::function<void(const QUuid& listId, const QUuid& itemId, qsizetype newIndex)> onReorderItem;
    std::function<void(const QUuid& listId, const QList<QUuid>& itemIds)> onSortItems;
    std::function<void(const std::optional<QUuid>& itemId)> onClose;
    std::function<bool()> onUndo;
    std::function<void(const QUuid& mediaId, const QString& filename,
                       const std::optional<QString>& originalPath)>
        onVideoNeedsRelinking;
    std::function<void()> onOpenMissingVideosModal; // empty when the owner has no such dialog
    std::function<void(const QUuid& listId, const QUuid& itemId,
                       const std::optional<DetailedEditConfig>& config)>
        onUpdateDetailedEdit;
};

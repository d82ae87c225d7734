#pragma once

#include "model/AnalysisSnapshot.h"
#include "production/court/ProductionTimelineMarkIndex.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <functional>
#include <optional>

class AppState;
class QWidget;

// What the production screen gives one add-clips flow: the list it fills and the marks to pick
// from.
struct ProductionAddClipsRequest {
    QString listName;
    QList<Mark> marks;
    QList<Category> categories;
    QList<Descriptor> descriptors;
    QList<Media> mediaItems;
    std::optional<QUuid> preferredMediaId;
    QSet<QUuid> alreadyInListMarkIds;
    // Mark id to the clip texts of the items made from it (productionDisplayNamesByMarkId).
    QHash<QUuid, QStringList> productionDisplayNamesByMarkId;
    std::function<void(const QUuid& mediaId, const QString& videoFilename,
                       const std::optional<QString>& formerPath)>
        onVideoNeedsRelinking;
};

// The contents of the two add-clips windows: the timeline picker and the viewer, which share
// one session. The presenter hands both empty windows at once; the contents fill them (a layout
// on each) and keep their session as a child of the timeline window, so it ends with the flow.
class ProductionAddClipsContents {
public:
    struct Flow {
        ProductionAddClipsRequest request;
        // Hands the picked marks on and ends the flow.
        std::function<void(const QList<QUuid>& markIds)> confirm;
        // Ends the flow without clips.
        std::function<void()> cancel;
        // Makes the viewer window key and brings it forward, when it is open.
        std::function<void()> bringViewerForward;
    };

    virtual ~ProductionAddClipsContents() = default;
    virtual void fillWindows(AppState& store, const Flow& flow, QWidget* timelineWindow,
                             QWidget* viewerWindow) = 0;
};

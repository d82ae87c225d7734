#pragma once

#include "model/AnalysisSnapshot.h"
#include "model/Mark.h"
#include "model/Play.h"
#include "model/ProductionItem.h"
#include "model/ProductionSnapshot.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QUrl>
#include <QUuid>

#include <memory>
#include <optional>

// One link of a play resolved for playback. Either it has a video, no message and at least
// 500 ms between its points, or it has a message, no video and both points at 0.
struct PlayLinkedClip {
    PlayLink link;
    QString title;
    std::optional<QString> notes;
    QString detail;
    QString sourceLabel;
    std::optional<QUrl> videoURL;
    qint64 startMs = 0;
    qint64 endMs = 0;
    std::optional<QString> unavailableMessage;

    // Two links to one target give two clips with one id: never key a list by it alone.
    QUuid id() const { return link.targetId; }
    bool isPlayable() const { return videoURL.has_value() && !unavailableMessage.has_value(); }
    bool operator==(const PlayLinkedClip& other) const;
};

// What the export of one linked clip burns into it.
struct PlayLinkedClipExportContext {
    std::optional<ProductionItem> item;
    std::optional<Mark> mark;
    QList<Category> categories;
    QList<Descriptor> descriptors;
};

// Loaded snapshots are never changed, so the entries of one file share one copy.
using SharedAnalysisSnapshot = std::shared_ptr<const AnalysisSnapshot>;
using SharedProductionSnapshot = std::shared_ptr<const ProductionSnapshot>;

// Where a mark was found: at most one of the two snapshots is present.
struct MarkReference {
    Mark mark;
    SharedAnalysisSnapshot analysisSnapshot;
    SharedProductionSnapshot productionSnapshot;

    // The analysis's lists, else the production's, else none.
    const QList<Category>& categories() const;
    const QList<Descriptor>& descriptors() const;
};

// Where a production item was found: the item, its list's name and the file it was last seen in.
struct ProductionItemReference {
    ProductionItem item;
    QString listName;
    SharedProductionSnapshot productionSnapshot;
};

using PlayLinkedClipMarkIndex = QHash<QUuid, MarkReference>;
using PlayLinkedClipItemIndex = QHash<QUuid, ProductionItemReference>;

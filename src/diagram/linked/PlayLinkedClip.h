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

// The marks of one snapshot by id, the first of an id kept; the pointers live as long as the
// snapshot.
using PlayLinkedClipMarkLookup = QHash<QUuid, const Mark*>;
using SharedMarkLookup = std::shared_ptr<const PlayLinkedClipMarkLookup>;

// From a mark's id to where it was found: the first source that holds it, in the order the
// sources were added, and the store's marks last. Each source keeps its own lookup, so a
// resolution asks a few hundred small questions instead of merging every mark of every file.
class PlayLinkedClipMarkIndex {
public:
    void addAnalysis(const SharedAnalysisSnapshot& analysis, SharedMarkLookup marks);
    void addProduction(const SharedProductionSnapshot& production, SharedMarkLookup marks);
    // A mark of the store, with the store's analysis of its video; kept only for ids that no
    // source and no earlier store mark holds.
    void addStoreMark(const Mark& mark, const SharedAnalysisSnapshot& analysis);

    std::optional<MarkReference> find(const QUuid& markId) const;
    bool contains(const QUuid& markId) const { return find(markId).has_value(); }

private:
    struct Source {
        SharedAnalysisSnapshot analysis;
        SharedProductionSnapshot production;
        SharedMarkLookup marks;
    };
    QList<Source> m_sources;
    QHash<QUuid, MarkReference> m_storeMarks;
};

// The marks of an analysis (its passes' after its own) and of a production (its embedded
// analysis's after its own), by id.
PlayLinkedClipMarkLookup markLookupOf(const AnalysisSnapshot& analysis);
PlayLinkedClipMarkLookup markLookupOf(const ProductionSnapshot& production);

using PlayLinkedClipItemIndex = QHash<QUuid, ProductionItemReference>;

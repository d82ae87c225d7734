#pragma once

#include "marking/GraphicTimelineMarkIndex.h"
#include "state/AppStateTypes.h"

#include <QObject>
#include <QUuid>

#include <optional>

class AppState;
class MarkingWorkspaceSession;

// What changed in the lanes' dots since the panel last took the changes.
struct GraphicTimelineLaneChanges {
    bool all = true; // every lane draws its dots anew
    // Lane id: the positions of its new dots, in the order they were taken.
    GraphicTimelineMarkIndex::LanePositions inserted;
    QSet<QString> redrawn; // lanes that draw their dots anew
};

// The tip of the mark dot under the pointer.
struct GraphicTimelineMarkTip {
    QString key;
    QString text;
    bool operator==(const GraphicTimelineMarkTip&) const = default;
};

// The graphic timeline's view state over the mark index: the two filters and the lane kind,
// the navigator through one category's marks, the hovered dot's tip, and the reactions that
// keep them valid when the marks, the video or a filter change. Main thread only; no widgets.
// A newly made state starts empty; nothing is saved.
class MarkingGraphicTimelineState : public QObject {
    Q_OBJECT
public:
    static constexpr int maximumNormalizationPasses = 8;

    MarkingGraphicTimelineState(MarkingWorkspaceSession& session, AppState& store,
                                QObject* parent = nullptr);

    // --- Fields -----------------------------------------------------------------------------
    const GraphicTimelineMarkIndex& markIndex() const { return m_markIndex; }
    const std::optional<QUuid>& navigatorCategoryId() const { return m_navigatorCategoryId; }
    // Setting another value moves the navigator to the mark nearest the playhead.
    void setNavigatorCategoryId(const std::optional<QUuid>& id);
    int navigatorMarkIndex() const { return m_navigatorMarkIndex; }
    void setNavigatorMarkIndex(int index);
    const std::optional<GraphicTimelineMarkTip>& hoveredMarkTip() const { return m_hoveredMarkTip; }
    void setHoveredMarkTip(const std::optional<GraphicTimelineMarkTip>& tip);
    // Clears the tip only while it is still the one of `key`.
    void clearHoveredMarkTip(const QString& key);
    const std::optional<QUuid>& filterCategoryId() const { return m_filterCategoryId; }
    void setFilterCategoryId(const std::optional<QUuid>& id);
    const std::optional<QUuid>& filterDescriptorId() const { return m_filterDescriptorId; }
    void setFilterDescriptorId(const std::optional<QUuid>& id);
    GraphicTimelinePistaMode pistaFilterMode() const { return m_pistaFilterMode; }
    void setPistaFilterMode(GraphicTimelinePistaMode mode);

    // --- The model --------------------------------------------------------------------------
    QList<Mark> currentMediaMarks() const;
    // Whether the current video has marks (counted with the index when it is the video's).
    bool hasCurrentMediaMarks() const;
    void rebuildMarkIndex();
    // Builds the index only when it is not the current video's: the one kept follows every
    // change of the marks and the filters, shown or not.
    void ensureMarkIndexIsCurrent();
    // The lanes' changes since the last call; a new index (or nothing taken yet) is all of them.
    GraphicTimelineLaneChanges takeLaneChanges();
    // Grows with every change of the index.
    quint64 indexVersion() const { return m_indexVersion; }
    QList<GraphicTimelineTrackRow> trackRows() const;
    qint64 timelineDurationMs() const;
    static double labelColumnWidth(double areaWidth);
    static double trackWidth(double areaWidth);
    // The lane's marks in time order; empty when the lane has none.
    const QList<Mark>& laneMarks(const GraphicTimelineTrackRow& lane) const;

    // --- Navigation and filters -------------------------------------------------------------
    void refreshMarkIndex();
    // The reaction to a new revision of the store's marks: a refresh, unless nothing the
    // timeline draws changed (a note was typed).
    void handleMarksRevisionChange();
    // Returns the number of passes run.
    int normalizeSelection();
    QList<Category> availableFilterCategories() const;
    QList<Descriptor> availableFilterDescriptors() const;
    void syncNavigatorToPlayhead(const std::optional<QUuid>& categoryId);
    void focusMark(int offset);
    void toggleNavigatorCategory(const QUuid& categoryId);
    void clearNavigator();
    // The navigator's marks: its category's marks under the filters, earliest first.
    const QList<Mark>& navigatorMarks() const;
    // The position in `marks` of the mark holding the playhead (both ends included), else of
    // the nearest start, the earlier on a tie; 0 for none.
    static int nearestMarkPosition(const QList<Mark>& marks, qint64 playheadMs);
    qint64 playheadMs() const;

    // --- Lane marks ---------------------------------------------------------------------------
    // A dot's click: the video to the mark's start, the navigator on the mark's category.
    void selectMarkFromTimeline(const Mark& mark);
    Category categoryForMark(const Mark& mark) const;
    QString descriptorNamesSuffix(const Mark& mark) const;
    GraphicTimelineMarkTip tipFor(const Mark& mark, const GraphicTimelineTrackRow& lane) const;

    int indexBuilds() const { return m_indexBuilds; }

signals:
    void markIndexChanged();
    void navigatorChanged();
    void hoveredMarkTipChanged();
    void filtersChanged();

private:
    // The store's one-mark change taken into the index; false when it needs a rebuild.
    bool applyMarkChange(const MarksChange& change);
    // The place in the marks under the filter of the store's mark at `storeIndex`, or where it
    // would go.
    qsizetype filteredPlaceOf(qsizetype storeIndex) const;
    void countUses(const Mark& mark, int delta);
    bool sameDrawing(const Mark& a, const Mark& b) const;
    // Whether the uses were counted for the current video under the current filters.
    bool usesAreCurrent() const;

    MarkingWorkspaceSession& m_session;
    AppState& m_store;
    GraphicTimelineMarkIndex m_markIndex;
    // Uses of the current video's marks: categories among the marks under the descriptor filter,
    // descriptors among those under the category filter (what the filter menus offer).
    QHash<QUuid, int> m_categoryUses;
    QHash<QUuid, int> m_descriptorUses;
    // The filters the uses were counted under, and the video the index was built for.
    std::pair<std::optional<QUuid>, std::optional<QUuid>> m_usesFilters;
    std::optional<QUuid> m_indexMediaId;
    qsizetype m_mediaMarkCount = 0;
    GraphicTimelineLaneChanges m_laneChanges;
    quint64 m_indexVersion = 0;
    std::optional<QUuid> m_navigatorCategoryId;
    int m_navigatorMarkIndex = 0;
    std::optional<GraphicTimelineMarkTip> m_hoveredMarkTip;
    std::optional<QUuid> m_filterCategoryId;
    std::optional<QUuid> m_filterDescriptorId;
    GraphicTimelinePistaMode m_pistaFilterMode = GraphicTimelinePistaMode::todos;
    int m_indexBuilds = 0;
    // Of the marks the index was built from; unknown after one-mark changes.
    std::optional<quint64> m_indexSignature;
};

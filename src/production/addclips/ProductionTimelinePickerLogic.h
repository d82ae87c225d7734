#pragma once

#include "production/addclips/ProductionAddClipsSession.h"

#include <QList>
#include <QString>

// What the timeline picker window shows, worked out without widgets.
namespace ProductionTimelinePickerLogic {

constexpr double rulerHeightPt = 30;
constexpr double laneRowHeightPt = 34;

// Measures of the lanes area of width w: the label column, each lane's track.
double labelColumnWidth(double areaWidth);
double trackWidth(double areaWidth);

// "%02d:%02d" of max(ms, 0): whole minutes (not wrapped at 60), then seconds.
QString minutesSecondsText(qint64 ms);

// The ruler's ticks for the timeline's total (the marking timelines' tick rule).
QList<qint64> rulerTicks(qint64 totalMs);

// The counts beside the filters: selected (and visible, under a narrowing) marks and, with marks
// of two videos or more on view, the number of videos.
QString statusCountsText(int visible, int selected, int videos, bool hasNarrowing);
QString statusCountsText(const ProductionAddClipsSession& session);

// The lane's marks that may be selected (not already in the list), in lane order, and whether
// the lane has some and all of them are selected.
QList<QUuid> selectableMarkIds(const ProductionAddClipsSession& session,
                               const ProductionAddClipsSession::TaxonomyLane& lane);
bool isLaneFullySelected(const ProductionAddClipsSession& session,
                         const ProductionAddClipsSession::TaxonomyLane& lane);
// The lane button: deselects a fully selected lane, else selects its selectable marks.
void toggleLane(ProductionAddClipsSession& session,
                const ProductionAddClipsSession::TaxonomyLane& lane);

// The hover tip of a mark of a lane titled `categoryName`.
QString hoverTipText(const ProductionAddClipsSession& session, const Mark& mark,
                     const QString& categoryName);
QString hoverTipKey(const Mark& mark);

// A click on a mark: toggles it in the selection and previews it.
void clickMark(ProductionAddClipsSession& session, const Mark& mark);

// The empty state the lanes area shows instead of lanes, if any.
enum class LanesState { lanes, noMarksInScope, noResults };
LanesState lanesState(const ProductionAddClipsSession& session);
QString noResultsDescription(const ProductionAddClipsSession& session);

// The footer's add-visible title for n visible addable marks.
QString addVisibleTitle(int count);

// One of the three filter menus of the picker.
enum class FilterMenuKind { anyOf, mustInclude, categories };

struct FilterMenuSpec {
    QString emptyLabelKey;
    QString countLabelKey;
    QString noOptionsKey;
    QString clearKey;
    QString helpKey;
    int minimumWidth = 120;
    int maximumWidth = 180;
    QString objectName;
};
FilterMenuSpec filterMenuSpec(FilterMenuKind kind);
QList<ProductionAddClipsSession::TaxonomyFilterOption>
filterMenuOptions(const ProductionAddClipsSession& session, FilterMenuKind kind);
const QSet<QString>& filterMenuKeys(const ProductionAddClipsSession& session, FilterMenuKind kind);
void toggleFilterMenuKey(ProductionAddClipsSession& session, FilterMenuKind kind,
                         const QString& nameKey);
void clearFilterMenu(ProductionAddClipsSession& session, FilterMenuKind kind);
// The menu button's text: the empty label, the one chosen option's name, or the count label.
QString filterMenuLabel(const FilterMenuSpec& spec,
                        const QList<ProductionAddClipsSession::TaxonomyFilterOption>& options,
                        const QSet<QString>& chosen);

} // namespace ProductionTimelinePickerLogic

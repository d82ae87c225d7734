#pragma once

#include "court/CourtChartSnapshot.h"

#include <QList>

// The entries a filter menu offers: the categories or descriptors whose count is above 0, the
// higher count first, equal counts by name (localised, without regard to letter case), then in
// list order.
QList<Category> courtFacetEntries(const QList<Category>& categories, const CourtCountTable& counts);
QList<Descriptor> courtFacetEntries(const QList<Descriptor>& descriptors,
                                    const CourtCountTable& counts);

// The filter bar's edits. A descriptor chosen in one descriptor menu leaves the other set.
struct CourtFilterEdits {
    static CourtIdSet toggled(CourtIdSet set, const QUuid& id);
    // Returns the new any-of and must-include sets.
    static std::pair<CourtIdSet, CourtIdSet>
    toggleAnyOf(const CourtIdSet& anyOf, const CourtIdSet& mustInclude, const QUuid& id);
    static std::pair<CourtIdSet, CourtIdSet>
    toggleMustInclude(const CourtIdSet& anyOf, const CourtIdSet& mustInclude, const QUuid& id);
};

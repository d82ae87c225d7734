#pragma once

#include "court/CourtShotOutcome.h"
#include "model/Mark.h"

#include <QHash>
#include <QList>
#include <QPointF>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUuid>

using CourtIdSet = QSet<QUuid>;
using CourtCountTable = QHash<QUuid, int>;

// What one court chart draws: the marks that pass its filters and search, the shots among them
// with their outcomes, the facet counts of the filter menus and a lookup of the filtered marks.
// Built once per change of its inputs, then only read.
struct CourtChartSnapshot {
    // One plotted shot. `norm` is the mark's court position as stored, not clamped.
    struct ShotSample {
        QUuid id;
        QPointF norm;
        CourtShotOutcome outcome = CourtShotOutcome::unknown;

        bool operator==(const ShotSample&) const = default;
    };

    QList<Mark> filteredMarks;
    QList<Mark> marksWithCoordsSorted;
    int filteredShotCount = 0;
    CourtCountTable categoryCounts;
    CourtCountTable descriptorOrCounts;
    CourtCountTable descriptorAndCounts;
    QList<ShotSample> samples;
    QHash<QUuid, Mark> markById;

    // The snapshot of the court panels before their first build: everything empty.
    static const CourtChartSnapshot& empty();

    // The samples whose outcome is known, in sample order.
    QList<ShotSample> knownOutcomeSamples() const;

    // The facet counts come from all `marks`, never from the search result. Never fails.
    static CourtChartSnapshot
    build(const QList<Mark>& marks, const CourtIdSet& categoryFilter,
          const CourtIdSet& descriptorOrFilter, const CourtIdSet& descriptorAndFilter,
          const QList<Descriptor>& descriptors, const QList<Category>& categories,
          const QString& searchText, const QHash<QUuid, QString>& mediaNameById,
          const QHash<QUuid, QStringList>& productionDisplayNamesByMarkId);

    // The marks that pass the three sets, by ascending tInMs, ties in input order.
    static QList<Mark> filterMarks(const QList<Mark>& marks, const CourtIdSet& categoryFilter,
                                   const CourtIdSet& descriptorOrFilter,
                                   const CourtIdSet& descriptorAndFilter);
    // The marks with both court coordinates, in input order.
    static QList<Mark> marksWithCourtCoordinates(const QList<Mark>& marks);

    // Shots per category under the two descriptor sets (the category set is not applied).
    static CourtCountTable computeCategoryCounts(const QList<Mark>& marks,
                                                 const CourtIdSet& descriptorOrFilter,
                                                 const CourtIdSet& descriptorAndFilter);
    // Per descriptor carried by a shot of the chosen categories: the shots that would pass with
    // that descriptor added to the any-of set (mustInclude false) or to the must-include set.
    static CourtCountTable computeDescriptorCounts(const QList<Mark>& marks,
                                                   const CourtIdSet& categoryFilter,
                                                   const CourtIdSet& descriptorOrFilter,
                                                   const CourtIdSet& descriptorAndFilter,
                                                   bool mustInclude);
};

// Whether a mark has a court position: both coordinates present.
inline bool hasCourtPosition(const Mark& mark)
{
    return mark.courtNormX.has_value() && mark.courtNormY.has_value();
}

// The counts shown before filtered marks are appended to a production list.
struct CourtPistaAppendMarksSummary {
    int totalCount = 0;
    int withCourtCoordinateCount = 0;
    int withoutCourtCoordinateCount = 0;
    int newToListCount = 0;
    int alreadyInListCount = 0;

    CourtPistaAppendMarksSummary() = default;
    CourtPistaAppendMarksSummary(const QList<Mark>& marks, const CourtIdSet& existingMarkIds);

    bool operator==(const CourtPistaAppendMarksSummary&) const = default;
};

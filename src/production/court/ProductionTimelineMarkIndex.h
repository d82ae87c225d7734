#pragma once

#include "model/AnalysisSnapshot.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <optional>

// The name key of a category or descriptor name: trimmed at both ends, then folded ignoring
// case and accents. Pickers match taxonomies of different analyses by this key, never by id.
QString taxonomyNameKey(const QString& name);

// The marks of a production's pickers that pass a category filter, an any-of descriptor filter
// and a word search, in start order and grouped by folded category name. A pure value: rebuilt,
// never edited.
struct ProductionTimelineMarkIndex {
    // The group of marks whose category is unknown.
    static inline const QString unknownCategoryName = QStringLiteral("—");

    // By tInMs ascending; equal starts keep their input order.
    QList<Mark> marksUnderFilter;
    // Each group ordered like marksUnderFilter.
    QHash<QString, QList<Mark>> marksByCategoryNameKey;

    static ProductionTimelineMarkIndex empty() { return {}; }

    // A present but empty id set lets no mark through.
    static ProductionTimelineMarkIndex
    build(const QList<Mark>& marks, const std::optional<QSet<QUuid>>& categoryIds,
          const std::optional<QSet<QUuid>>& anyOfDescriptorIds, const QString& searchText,
          const QHash<QUuid, Category>& categoriesById,
          const QHash<QUuid, Descriptor>& descriptorsById,
          const QHash<QUuid, QString>& mediaNameById,
          const QHash<QUuid, QStringList>& productionDisplayNamesByMarkId);
};

// Mark id to the clip texts (title, category shown, description; trimmed, non-empty) of the
// items made from it, in list and item order.
QHash<QUuid, QStringList> productionDisplayNamesByMarkId(const QList<ProductionList>& lists);

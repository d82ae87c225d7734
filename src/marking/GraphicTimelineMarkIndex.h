#pragma once

#include "model/Mark.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QUuid>

#include <functional>
#include <optional>
#include <variant>

// The marks the graphic timeline draws: those passing its two filters, grouped per category and
// per descriptor. Every list of the maps is ordered by `tInMs` (equal times keep the order of
// the given marks); `marksUnderFilter` keeps the given order. A map has a key only for ids that
// a passing mark carries.
struct GraphicTimelineMarkIndex {
    QList<Mark> marksUnderFilter;
    QHash<QUuid, QList<Mark>> marksByCategoryId;
    QHash<QUuid, QList<Mark>> marksByDescriptorId;

    static const GraphicTimelineMarkIndex& empty();

    // A mark passes when (no category filter or its category is the filter) and (no descriptor
    // filter or it carries the descriptor). A mark that lists a descriptor twice is in that
    // descriptor's list twice.
    static GraphicTimelineMarkIndex build(const QList<Mark>& marks,
                                          const std::optional<QUuid>& filterCategoryId,
                                          const std::optional<QUuid>& filterDescriptorId);
    static bool passes(const Mark& mark, const std::optional<QUuid>& filterCategoryId,
                       const std::optional<QUuid>& filterDescriptorId);

    // One mark at a time, as build would have placed it, so that a new mark costs the lists it
    // joins, not all of them. Positions are per lane id (graphicTimelineLaneId).
    using LanePositions = QHash<QString, QList<qsizetype>>;
    // Puts a passing mark into its category's and descriptors' lists at its place by start;
    // among equal starts it goes before the first mark `comesAfter` names. Each position taken
    // is added to `inserted`, in the order taken.
    void insertIntoLanes(const Mark& mark, const std::function<bool(const Mark&)>& comesAfter,
                         LanePositions& inserted);
    // Takes the mark with the id of `indexed` out of the lists of the category and descriptors
    // `indexed` carries, dropping lists left empty; returns the lane ids it left.
    QSet<QString> removeFromLanes(const Mark& indexed);
    // A passing mark rewritten as another passing one: lanes it stays in at the same start have
    // the entry rewritten in place, it leaves and joins the others. Returns the lanes it left.
    QSet<QString> replaceInLanes(const Mark& previous, const Mark& mark,
                                 const std::function<bool(const Mark&)>& comesAfter,
                                 LanePositions& inserted);
};

// "cat-" or "desc-" and the id in upper-case 36-character form.
QString graphicTimelineLaneId(bool isCategory, const QUuid& id);

// The lanes the timeline shows.
enum class GraphicTimelinePistaMode { todos, categorias, descriptores };

const QList<GraphicTimelinePistaMode>& allGraphicTimelinePistaModes();
// "todos", "categorias", "descriptores".
QString rawValue(GraphicTimelinePistaMode mode);
// Exactly the three raw values, case-sensitive.
std::optional<GraphicTimelinePistaMode> graphicTimelinePistaModeFromRaw(const QString& raw);
// "marking.todos", "marking.categorias", "marking.descriptores".
QString titleKey(GraphicTimelinePistaMode mode);

// One lane: a category or a descriptor, with a copy of its record.
struct GraphicTimelineTrackRow {
    std::variant<Category, Descriptor> value;

    bool isCategory() const { return std::holds_alternative<Category>(value); }
    // "cat-" or "desc-" and the record's id in upper-case 36-character form, so a category and
    // a descriptor sharing an id are still different lanes.
    QString id() const;
};

// By name with the plain comparison of the Unicode text (canonically composed): upper-case
// initials before lower-case ones. Equal names keep their order.
void sortCategoriesByNameOrder(QList<Category>& categories);
// By name, ignoring case, in the collation of the interface language. Equal names keep their
// order.
void sortDescriptorsByNameOrder(QList<Descriptor>& descriptors);

// The lanes of the index in display order: categories, then descriptors, each only when a
// passing mark carries it and the store still lists it.
QList<GraphicTimelineTrackRow> graphicTimelineTrackRows(const GraphicTimelineMarkIndex& index,
                                                        const QList<Category>& categories,
                                                        const QList<Descriptor>& descriptors,
                                                        GraphicTimelinePistaMode mode);

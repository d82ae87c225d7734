#include "marking/GraphicTimelineMarkIndex.h"
#include "MarkingTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

// The graphic timeline's index: filters, groups in time order, lanes and their order.

namespace {

const QUuid catA = QUuid::createUuid();
const QUuid catB = QUuid::createUuid();
const QUuid d1 = QUuid::createUuid();
const QUuid d2 = QUuid::createUuid();

QList<qint64> times(const QList<Mark>& marks)
{
    QList<qint64> result;
    for (const Mark& mark : marks)
        result.append(mark.tInMs);
    return result;
}

QStringList laneNames(const QList<GraphicTimelineTrackRow>& rows)
{
    QStringList names;
    for (const GraphicTimelineTrackRow& row : rows) {
        if (const auto* category = std::get_if<Category>(&row.value))
            names << "c:" + category->name;
        else
            names << "d:" + std::get<Descriptor>(row.value).name;
    }
    return names;
}

} // namespace

TEST(GraphicTimelineMarkIndex, FiltersAndGroupsInTimeOrder)
{
    const QList<Mark> marks{
        makeTestMark(catA, 30000, 31000, {d1}), makeTestMark(catA, 10000, 11000, {d1, d2}),
        makeTestMark(catB, 20000, 21000, {d2}), makeTestMark(catA, 20000, 22000)};
    const GraphicTimelineMarkIndex all = GraphicTimelineMarkIndex::build(marks, {}, {});
    EXPECT_EQ(times(all.marksUnderFilter), (QList<qint64>{30000, 10000, 20000, 20000}));
    EXPECT_EQ(times(all.marksByCategoryId[catA]), (QList<qint64>{10000, 20000, 30000}));
    EXPECT_EQ(times(all.marksByDescriptorId[d1]), (QList<qint64>{10000, 30000}));
    EXPECT_EQ(times(all.marksByDescriptorId[d2]), (QList<qint64>{10000, 20000}));

    // Both filters: category A carrying d2; other descriptors of those marks stay in the map.
    const GraphicTimelineMarkIndex both = GraphicTimelineMarkIndex::build(marks, catA, d2);
    ASSERT_EQ(both.marksUnderFilter.size(), 1);
    EXPECT_EQ(both.marksByDescriptorId.keys().size(), 2);
    EXPECT_FALSE(both.marksByCategoryId.contains(catB));

    // A category no mark has empties the index.
    const GraphicTimelineMarkIndex none =
        GraphicTimelineMarkIndex::build(marks, QUuid::createUuid(), d1);
    EXPECT_TRUE(none.marksUnderFilter.isEmpty());
    EXPECT_TRUE(none.marksByCategoryId.isEmpty());
    EXPECT_TRUE(none.marksByDescriptorId.isEmpty());
    EXPECT_TRUE(GraphicTimelineMarkIndex::empty().marksUnderFilter.isEmpty());
}

TEST(GraphicTimelineMarkIndex, EqualTimesKeepTheGivenOrderAndRepeatsCountTwice)
{
    Mark first = makeTestMark(catA, 5000, 6000, {d1, d1});
    Mark second = makeTestMark(catA, 5000, 7000);
    const GraphicTimelineMarkIndex index = GraphicTimelineMarkIndex::build({first, second}, {}, {});
    EXPECT_EQ(index.marksByCategoryId[catA][0].id, first.id);
    EXPECT_EQ(index.marksByCategoryId[catA][1].id, second.id);
    EXPECT_EQ(index.marksByDescriptorId[d1].size(), 2);
}

TEST(GraphicTimelineMarkIndex, LanesInNameOrderByMode)
{
    const QUuid lower = QUuid::createUuid();
    const QUuid upper = QUuid::createUuid();
    const QUuid b = QUuid::createUuid();
    const QUuid gone = QUuid::createUuid();
    const QList<Category> categories{{b, "b", "#111"},
                                     {upper, "A", "#222"},
                                     {lower, "a", "#333"},
                                     {QUuid::createUuid(), "Unused", "#444"}};
    const QList<Descriptor> descriptors{{d2, "b", "#555"}, {d1, "A", "#666"}};
    const QList<Mark> marks{makeTestMark(b, 1, 2, {d2}), makeTestMark(upper, 1, 2, {d1}),
                            makeTestMark(lower, 1, 2), makeTestMark(gone, 1, 2)};
    const GraphicTimelineMarkIndex index = GraphicTimelineMarkIndex::build(marks, {}, {});
    EXPECT_EQ(laneNames(graphicTimelineTrackRows(index, categories, descriptors,
                                                 GraphicTimelinePistaMode::todos)),
              (QStringList{"c:A", "c:a", "c:b", "d:A", "d:b"}));
    EXPECT_EQ(laneNames(graphicTimelineTrackRows(index, categories, descriptors,
                                                 GraphicTimelinePistaMode::descriptores)),
              (QStringList{"d:A", "d:b"}));
    EXPECT_EQ(laneNames(graphicTimelineTrackRows(index, categories, descriptors,
                                                 GraphicTimelinePistaMode::categorias)),
              (QStringList{"c:A", "c:a", "c:b"}));
    EXPECT_TRUE(graphicTimelineTrackRows(GraphicTimelineMarkIndex::empty(), categories, descriptors,
                                         GraphicTimelinePistaMode::todos)
                    .isEmpty());

    // Upper case before lower case for categories ("Zona" before "ataque"); descriptors ignore
    // case, equal names keep the store's order.
    QList<Category> sorted{{QUuid(), "ataque", ""}, {QUuid(), "Zona", ""}};
    sortCategoriesByNameOrder(sorted);
    EXPECT_EQ(sorted[0].name, "Zona");
    QList<Descriptor> same{{QUuid(), "a", "1"}, {QUuid(), "b", ""}, {QUuid(), "A", "2"}};
    sortDescriptorsByNameOrder(same);
    EXPECT_EQ(same[0].colorHex, "1");
    EXPECT_EQ(same[1].colorHex, "2");
    EXPECT_EQ(same[2].name, "b");
}

TEST(GraphicTimelineMarkIndex, ModesAndLaneIds)
{
    EXPECT_EQ(graphicTimelinePistaModeFromRaw("categorias"), GraphicTimelinePistaMode::categorias);
    EXPECT_FALSE(graphicTimelinePistaModeFromRaw("Todos"));
    EXPECT_EQ(titleKey(GraphicTimelinePistaMode::descriptores), "marking.descriptores");
    const QUuid id("{0b7a6b2e-4c1d-4f3a-9b8e-2a1c3d4e5f60}");
    const GraphicTimelineTrackRow category{Category{id, "A", ""}};
    const GraphicTimelineTrackRow descriptor{Descriptor{id, "A", ""}};
    EXPECT_EQ(category.id(), "cat-0B7A6B2E-4C1D-4F3A-9B8E-2A1C3D4E5F60");
    EXPECT_EQ(descriptor.id(), "desc-0B7A6B2E-4C1D-4F3A-9B8E-2A1C3D4E5F60");
}

// Every lane matches its marks sorted by start one lane at a time (equal starts in the given
// order), with and without filters, over marks given out of order with many equal starts.
TEST(GraphicTimelineMarkIndex, LanesMatchAPerLaneStableSortUnderEveryFilter)
{
    QList<Mark> marks;
    for (int i = 0; i < 60; ++i) {
        QList<QUuid> descriptors;
        if (i % 3 == 0)
            descriptors << d1;
        if (i % 4 == 0)
            descriptors << d2;
        if (i % 10 == 0)
            descriptors << d1; // listed twice
        marks << makeTestMark(i % 2 ? catA : catB, (i * 7919) % 13 * 1000, 99000, descriptors);
    }
    const auto reference = [](QList<Mark> lane) {
        std::stable_sort(lane.begin(), lane.end(),
                         [](const Mark& a, const Mark& b) { return a.tInMs < b.tInMs; });
        QList<QUuid> ids;
        for (const Mark& mark : lane)
            ids << mark.id;
        return ids;
    };
    const auto ids = [](const QList<Mark>& lane) {
        QList<QUuid> result;
        for (const Mark& mark : lane)
            result << mark.id;
        return result;
    };
    struct Row {
        const char* name;
        std::optional<QUuid> category;
        std::optional<QUuid> descriptor;
    };
    const Row rows[] = {{"no filter", {}, {}},
                        {"category", catA, {}},
                        {"descriptor", {}, d1},
                        {"both", catB, d2}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QList<Mark> passing;
        QHash<QUuid, QList<Mark>> byCategory;
        QHash<QUuid, QList<Mark>> byDescriptor;
        for (const Mark& mark : marks) {
            if (!GraphicTimelineMarkIndex::passes(mark, row.category, row.descriptor))
                continue;
            passing << mark;
            byCategory[mark.categoryId] << mark;
            for (const QUuid& id : mark.descriptorIds)
                byDescriptor[id] << mark;
        }
        const GraphicTimelineMarkIndex index =
            GraphicTimelineMarkIndex::build(marks, row.category, row.descriptor);
        EXPECT_EQ(ids(index.marksUnderFilter), ids(passing));
        EXPECT_EQ(index.marksByCategoryId.keys().size(), byCategory.size());
        for (auto it = byCategory.cbegin(); it != byCategory.cend(); ++it)
            EXPECT_EQ(ids(index.marksByCategoryId.value(it.key())), reference(it.value()));
        EXPECT_EQ(index.marksByDescriptorId.keys().size(), byDescriptor.size());
        for (auto it = byDescriptor.cbegin(); it != byDescriptor.cend(); ++it)
            EXPECT_EQ(ids(index.marksByDescriptorId.value(it.key())), reference(it.value()));
    }
}

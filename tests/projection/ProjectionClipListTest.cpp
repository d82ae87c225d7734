// The projected sequence: which lists are offered, how they merge, the four orders, the current
// index, the reconciled list selection and the hide-or-show rule.

#include "ProjectionTestSupport.h"

#include "projection/ProjectionClipList.h"
#include "projection/ProjectionTypes.h"

#include <gtest/gtest.h>

namespace {

struct ListWorld {
    QUuid mediaId = QUuid::createUuid();
    Category ataque{QUuid::createUuid(), QStringLiteral("Ataque"), QStringLiteral("#FF0000")};
    Category bloqueo{QUuid::createUuid(), QStringLiteral("bloqueo"), QStringLiteral("#00FF00")};
    QList<Mark> marks;
    QList<Category> categories{ataque, bloqueo};

    ProductionItem clip(qint64 inMs, const Category& category)
    {
        marks.append(makeMarkAt(mediaId, inMs, inMs + 2000, category.id));
        return makeClipItem(marks.last().id);
    }
};

ProductionList listOf(const QList<ProductionItem>& items)
{
    ProductionList list;
    list.id = QUuid::createUuid();
    list.name = QStringLiteral("Lista");
    list.items = items;
    return list;
}

QList<QUuid> ids(const QList<ProductionItem>& items)
{
    QList<QUuid> result;
    for (const ProductionItem& item : items)
        result.append(item.id);
    return result;
}

} // namespace

TEST(ProjectionClipList, TheFourOrdersAndTheirTies)
{
    ListWorld world;
    ProductionItem late = world.clip(9000, world.ataque);
    ProductionItem slide = makeClipItem(std::nullopt); // no mark: start 0, "Sin categoría"
    slide.kind = ProductionItemKind::titleCard;
    ProductionItem early = world.clip(1000, world.bloqueo);
    ProductionItem middle = world.clip(5000, world.ataque);
    ProductionItem lowOverride = world.clip(7000, world.bloqueo);
    lowOverride.overrideInMs = 0; // below 1 on a clip with a mark: the mark's in point counts
    ProductionItem upper = world.clip(3000, world.ataque);
    upper.titleOverride = QStringLiteral("Bloqueo");
    const std::optional<ProductionList> list = listOf({late, slide, early, middle, lowOverride, upper});
    const QSet<QUuid> none;
    const ProjectionMarkIndex marks(world.marks);

    struct Case {
        SortOrder order;
        QList<QUuid> expected;
    };
    const QList<Case> cases{
        {SortOrder::production,
         {late.id, slide.id, early.id, middle.id, lowOverride.id, upper.id}},
        {SortOrder::time, {slide.id, early.id, upper.id, middle.id, lowOverride.id, late.id}},
        // Plain order: capitals first; equal titles by start.
        {SortOrder::category,
         {middle.id, late.id, upper.id, slide.id, early.id, lowOverride.id}},
        // Case folded: "Ataque" < "Bloqueo" = "bloqueo" (kept in merged order) < "Sin categoría".
        {SortOrder::alphabetical,
         {late.id, middle.id, early.id, lowOverride.id, upper.id, slide.id}},
    };
    for (const Case& c : cases) {
        ProjectionListSelection selection;
        selection.productionList = &list;
        selection.selectedLists = &none;
        selection.sortOrder = c.order;
        EXPECT_EQ(ids(ProjectionClipList::filteredItems(selection, marks, world.categories)),
                  c.expected)
            << sortOrderRawValue(c.order).toStdString();
    }
}

TEST(ProjectionClipList, SelectedListsMergeOnceInOfferedOrder)
{
    ListWorld world;
    ProductionItem shared = world.clip(1000, world.ataque);
    ProductionItem onlyFirst = world.clip(2000, world.ataque);
    ProductionItem onlySecond = world.clip(3000, world.ataque);
    ProductionItem sharedCopy = shared;
    sharedCopy.titleOverride = QStringLiteral("second copy");
    sharedCopy.isHiddenInProjection = true;
    const ProductionList first = listOf({onlyFirst, shared});
    const ProductionList second = listOf({sharedCopy, onlySecond});
    const std::optional<QList<ProductionList>> handed = QList<ProductionList>{first, second};
    const std::optional<ProductionList> current = first;
    const QSet<QUuid> selected{second.id, first.id, QUuid::createUuid()};
    ProjectionListSelection selection;
    selection.productionList = &current;
    selection.productionLists = &handed;
    selection.selectedLists = &selected;
    const QList<ProductionItem> items =
        ProjectionClipList::filteredItems(selection, ProjectionMarkIndex(world.marks), world.categories);
    EXPECT_EQ(ids(items), (QList<QUuid>{onlyFirst.id, shared.id, onlySecond.id}));
    EXPECT_FALSE(items[1].titleOverride.has_value()); // the earlier list's copy
    // An unknown id is dropped by reconciling; nothing offered left selects the current list.
    EXPECT_EQ(ProjectionClipList::reconciledSelectedLists(selection),
              (QSet<QUuid>{first.id, second.id}));
    const QSet<QUuid> vanished{QUuid::createUuid()};
    selection.selectedLists = &vanished;
    EXPECT_EQ(ProjectionClipList::reconciledSelectedLists(selection), QSet<QUuid>{first.id});
}

TEST(ProjectionClipList, APickedProductionOffersItsManualLists)
{
    ListWorld world;
    const ProductionList a = listOf({world.clip(0, world.ataque)});
    const ProductionList b = listOf({world.clip(1000, world.ataque)});
    const QList<ProductionList> picked{a, b};
    const std::optional<ProductionList> noList;
    const std::optional<QList<ProductionList>> noLists;
    QSet<QUuid> selected;
    ProjectionListSelection selection;
    selection.productionList = &noList;
    selection.productionLists = &noLists;
    selection.selectedList = &noList;
    selection.pickedProductionLists = &picked;
    selection.selectedLists = &selected;
    EXPECT_EQ(ProjectionClipList::availableLists(selection).size(), 2);
    const ProjectionMarkIndex marks(world.marks);
    EXPECT_TRUE(ProjectionClipList::filteredItems(selection, marks, world.categories).isEmpty());
    selected = {b.id};
    EXPECT_EQ(ids(ProjectionClipList::filteredItems(selection, marks, world.categories)),
              ids(b.items));
    selected.clear();
    EXPECT_EQ(ProjectionClipList::reconciledSelectedLists(selection), QSet<QUuid>{a.id});
}

TEST(ProjectionClipList, EffectiveCurrentIndexAndHiddenActions)
{
    ListWorld world;
    ProductionItem a = world.clip(0, world.ataque);
    ProductionItem b = world.clip(1000, world.ataque);
    b.isHiddenInProjection = true;
    const QList<ProductionItem> items{a, b};
    EXPECT_EQ(ProjectionClipList::effectiveCurrentIndex({}, a.id, 3), 0);
    EXPECT_EQ(ProjectionClipList::effectiveCurrentIndex(items, b.id, 0), 1);
    EXPECT_EQ(ProjectionClipList::effectiveCurrentIndex(items, QUuid::createUuid(), 7), 1);
    EXPECT_EQ(ProjectionClipList::visibleItems(items).size(), 1);
    EXPECT_FALSE(ProjectionClipList::allActionClipsHidden({}, items));
    EXPECT_TRUE(ProjectionClipList::allActionClipsHidden({b.id}, items));
    EXPECT_FALSE(ProjectionClipList::allActionClipsHidden({a.id, b.id}, items));
    EXPECT_FALSE(ProjectionClipList::allActionClipsHidden({QUuid::createUuid()}, items));
}

TEST(ProjectionTypes, RawValuesAndProductionNames)
{
    for (const SortOrder order : allSortOrders())
        EXPECT_EQ(sortOrderFromRawValue(sortOrderRawValue(order)), order);
    EXPECT_EQ(sortOrderFromRawValue(QStringLiteral("Categori\u0301a")), SortOrder::category);
    EXPECT_FALSE(sortOrderFromRawValue(QString()).has_value());
    EXPECT_FALSE(sortOrderFromRawValue(QStringLiteral("tiempo")).has_value());
    QList<ProductionFileItem> items{{"/a", "alpha", 0, {}}, {"/z", "Zulu", 0, {}},
                                    {"/b", "Beta", 0, {}}, {"/b2", "Beta", 0, {}}};
    sortProductionFileItemsByName(items);
    QStringList order;
    for (const ProductionFileItem& item : items)
        order.append(item.id);
    EXPECT_EQ(order, (QStringList{"/b", "/b2", "/z", "/a"}));
}

// The orderings of production lists and items, and the organise menus built on them.

#include "production/tables/ProductionTableOrderings.h"
#include "ProductionTablesTestSupport.h"

#include <gtest/gtest.h>

namespace {

ProductionList listNamed(const QString& name, std::optional<QString> color = {}, int items = 0)
{
    ProductionList list;
    list.id = QUuid::createUuid();
    list.name = name;
    list.curationRowColorHex = std::move(color);
    for (int i = 0; i < items; ++i)
        list.items.append(TableFixture::item());
    return list;
}

QStringList namesIn(const QList<QUuid>& ids, const QList<ProductionList>& lists)
{
    QStringList names;
    for (const QUuid& id : ids) {
        for (const ProductionList& list : lists) {
            if (list.id == id)
                names.append(list.name);
        }
    }
    return names;
}

TEST(RowColorSortRank, FollowsThePaletteThenOtherThenNone)
{
    const struct {
        std::optional<QString> hex;
        int rank;
    } rows[] = {
        {std::nullopt, 7},
        {QString(), 7},
        {QStringLiteral("   "), 7},
        {QStringLiteral("\n\n"), 7},
        {QStringLiteral("#DCFCE7"), 0},
        {QStringLiteral("#fef9c3"), 1},
        {QStringLiteral("#DbEaFe"), 2},
        {QStringLiteral("#FCE7F3"), 3},
        {QStringLiteral("#EDE9FE"), 4},
        {QStringLiteral("#FFEDD5"), 5},
        {QStringLiteral(" #DCFCE7"), 6}, // a blank stops the match
        {QStringLiteral("#123456"), 6},
        {QStringLiteral("verde"), 6},
    };
    for (const auto& row : rows)
        EXPECT_EQ(rowColorSortRank(row.hex), row.rank) << row.hex.value_or("(none)").toStdString();
}

TEST(ListOrderings, ColourGroupsThenNamesAsPeopleReadThem)
{
    const QList<ProductionList> lists = {
        listNamed("Zona", std::nullopt),         listNamed("Ataque 10", "#DCFCE7"),
        listNamed("Ataque 2", "#dcfce7"),        listNamed("Otra", "#123456"),
        listNamed("Naranja", "#FFEDD5"),         listNamed("Amarilla", "#FEF9C3"),
        listNamed("Blanca", QStringLiteral(" "))};
    EXPECT_EQ(
        namesIn(listIdsOrganizedByRowColor(lists), lists),
        (QStringList{"Ataque 2", "Ataque 10", "Amarilla", "Naranja", "Otra", "Blanca", "Zona"}));
    EXPECT_EQ(
        namesIn(listIdsOrganizedByName(lists, true), lists),
        (QStringList{"Amarilla", "Ataque 2", "Ataque 10", "Blanca", "Naranja", "Otra", "Zona"}));
    EXPECT_EQ(namesIn(listIdsOrganizedByName(lists, false), lists).first(), "Zona");
}

TEST(ListOrderings, EqualNamesKeepTheirOrderBothWays)
{
    const QList<ProductionList> lists = {listNamed("Igual"), listNamed("Igual"), listNamed("A")};
    const QList<QUuid> ascending = listIdsOrganizedByName(lists, true);
    const QList<QUuid> descending = listIdsOrganizedByName(lists, false);
    EXPECT_EQ(ascending, (QList<QUuid>{lists[2].id, lists[0].id, lists[1].id}));
    EXPECT_EQ(descending, (QList<QUuid>{lists[0].id, lists[1].id, lists[2].id}));
}

TEST(ItemOrderings, PositionThenIdTextAndEffectiveTimes)
{
    TableFixture fixture;
    ProductionItem a = TableFixture::item(ProductionItemKind::clip, 1);
    ProductionItem b = TableFixture::item(ProductionItemKind::clip, 1);
    const bool aFirst = uuidText(a.id) < uuidText(b.id);
    EXPECT_EQ(itemOrderByPositionThenId(a, b), aFirst);
    EXPECT_FALSE(itemOrderByPosition(a, b));
    EXPECT_FALSE(itemOrderByPosition(b, a));

    const Mark& late = fixture.addMark(5000, 9000);
    const Mark& early = fixture.addMark(-300, 100);
    const ProductionItem lateClip = fixture.clipOf(late);
    const ProductionItem earlyClip = fixture.clipOf(early);
    const ProductionItem card = TableFixture::item(ProductionItemKind::titleCard);
    const MarkLookup lookup = fixture.lookup();
    EXPECT_TRUE(itemOrderByEffectiveStart(earlyClip, lateClip, true, lookup));
    EXPECT_TRUE(itemOrderByEffectiveStart(lateClip, earlyClip, false, lookup));
    EXPECT_FALSE(itemOrderByEffectiveStart(card, earlyClip, true, lookup)); // both 0
    EXPECT_TRUE(itemOrderByEffectiveEnd(earlyClip, lateClip, true, lookup));
    EXPECT_TRUE(itemOrderByEffectiveEnd(lateClip, card, true, lookup)); // 9000 < 30000

    ProductionItem noted = TableFixture::item();
    noted.clipDescription = QStringLiteral("b");
    EXPECT_TRUE(itemOrderByNote(card, noted, true));
    EXPECT_TRUE(itemOrderByNote(noted, card, false));
}

TEST(ItemOrganising, ByColourThenLabelAndByName)
{
    QList<ProductionItem> items;
    const QStringList labels = {"Zona 10", "Zona 2", "Ataque", "Ataque"};
    const QList<std::optional<QString>> colors = {std::nullopt, QStringLiteral("#FEF9C3"),
                                                  QStringLiteral("#FEF9C3"), std::nullopt};
    QHash<QUuid, QString> labelOf;
    for (int i = 0; i < 4; ++i) {
        ProductionItem item = TableFixture::item();
        item.projectionRowColorHex = colors[i];
        labelOf.insert(item.id, labels[i]);
        items.append(item);
    }
    const auto label = [&](const ProductionItem& item) { return labelOf.value(item.id); };
    EXPECT_EQ(itemIdsOrganizedByRowColor(items, label),
              (QList<QUuid>{items[2].id, items[1].id, items[3].id, items[0].id}));
    EXPECT_EQ(itemIdsOrganizedByName(items, label, true),
              (QList<QUuid>{items[2].id, items[3].id, items[1].id, items[0].id}));
}

} // namespace

// Which rows the clips table's commands act on, and the order a header click reports.

#include "production/tables/ProductionItemsTableActions.h"
#include "ProductionTablesTestSupport.h"

#include <gtest/gtest.h>

namespace {

struct Table {
    QList<QUuid> ids{QUuid::createUuid(), QUuid::createUuid(), QUuid::createUuid(),
                     QUuid::createUuid(), QUuid::createUuid()};
    QSet<QUuid> set(const QList<int>& rows) const
    {
        QSet<QUuid> result;
        for (const int row : rows)
            result.insert(ids[row]);
        return result;
    }
};

TEST(ItemsTableTargets, FollowTheClickedRowTheCheckedAndTheSelected)
{
    const Table t;
    const struct {
        const char* name;
        int clicked;
        int selectedRow;
        QList<int> selected;
        QList<int> checked;
        QList<int> menuTargets;
        QList<int> rowAction; // one id: single; more: plural
    } rows[] = {
        {"outside a selection of three", 4, 2, {0, 1, 2}, {}, {4}, {0, 1, 2}},
        {"a checked row of two", 3, -1, {}, {1, 3}, {1, 3}, {1, 3}},
        {"unchecked row, two checked", 0, -1, {}, {1, 3}, {0}, {1, 3}},
        {"empty space, nothing", -1, -1, {}, {}, {}, {}},
        {"empty space, two checked", -1, -1, {}, {1, 3}, {1, 3}, {}},
        {"one checked wins over the clicked row", 2, -1, {}, {4}, {2}, {4}},
        {"the only selected row", 1, 1, {1}, {}, {1}, {1}},
        {"a row of a selection of two", 1, 0, {0, 1}, {}, {0, 1}, {0, 1}},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(contextMenuTargetIds(t.ids, row.clicked, t.set(row.selected), t.set(row.checked)),
                  t.set(row.menuTargets))
            << row.name;
        const RowActionTarget target = rowActionTarget(t.ids, row.clicked, row.selectedRow,
                                                       t.set(row.selected), t.set(row.checked));
        if (row.rowAction.isEmpty()) {
            EXPECT_TRUE(target.isEmpty()) << row.name;
        } else if (row.rowAction.size() == 1) {
            EXPECT_EQ(target.single, t.ids[row.rowAction.first()]) << row.name;
        } else {
            EXPECT_EQ(QSet<QUuid>(target.plural.cbegin(), target.plural.cend()),
                      t.set(row.rowAction))
                << row.name;
        }
    }
}

TEST(ItemsTableTargets, EditTitleNamesTheKindOrSeveralClips)
{
    QList<ProductionItem> items = {TableFixture::item(ProductionItemKind::titleCard),
                                   TableFixture::item(ProductionItemKind::staticImage),
                                   TableFixture::item(ProductionItemKind::diagram),
                                   TableFixture::item()};
    EXPECT_EQ(editMenuItemTitleKey(items, 0, -1, {}, {}), "production.editar.portada.2");
    EXPECT_EQ(editMenuItemTitleKey(items, -1, 1, {items[1].id}, {}), "production.editar.imagen.2");
    EXPECT_EQ(editMenuItemTitleKey(items, 2, -1, {}, {}), "production.editar.diagrama.2");
    EXPECT_EQ(editMenuItemTitleKey(items, -1, -1, {}, {}), "production.editar.clip.2");
    EXPECT_EQ(editMenuItemTitleKey(items, 0, -1, {items[0].id, items[3].id}, {}),
              "production.editar.clips.menu");
}

class ColumnSort : public ::testing::Test {
protected:
    QList<QUuid> sorted(const QString& key, bool ascending) const
    {
        return itemIdsSortedByColumn(items, key, ascending, fixture.lookups());
    }

    TableFixture fixture;
    QList<ProductionItem> items;
};

TEST_F(ColumnSort, ByCategoryPutsSlidesByTheirWordAndClipsByTitle)
{
    ProductionItem zona = fixture.clipOf(fixture.addMark(1000, 2000), 0);
    zona.titleOverride = QStringLiteral("Zona");
    items = {zona, TableFixture::item(ProductionItemKind::diagram, 1),
             TableFixture::item(ProductionItemKind::staticImage, 2),
             TableFixture::item(ProductionItemKind::titleCard, 3)};
    EXPECT_EQ(sorted("categoria", true),
              (QList<QUuid>{items[1].id, items[2].id, items[3].id, items[0].id}));
    EXPECT_EQ(sorted("categoria", false),
              (QList<QUuid>{items[0].id, items[3].id, items[2].id, items[1].id}));
    EXPECT_EQ(sorted("", true), sorted("categoria", true)); // no key: "categoria"
}

TEST_F(ColumnSort, NumbersInNamesAndEqualTitlesKeepTheirRows)
{
    const QStringList titles = {"Ataque 10", "Ataque 2", "Igual", "Igual"};
    for (int i = 0; i < titles.size(); ++i) {
        ProductionItem clip = TableFixture::item(ProductionItemKind::clip, i);
        clip.titleOverride = titles[i];
        items.append(clip);
    }
    EXPECT_EQ(sorted("categoria", true),
              (QList<QUuid>{items[1].id, items[0].id, items[2].id, items[3].id}));
    EXPECT_EQ(sorted("categoria", false),
              (QList<QUuid>{items[2].id, items[3].id, items[0].id, items[1].id}));
}

TEST_F(ColumnSort, NotesStartsEndsAndUnknownKeys)
{
    const Mark& noted = fixture.addMark(4000, 5000, {}, QStringLiteral("nota de la marca"));
    ProductionItem fromMark = fixture.clipOf(noted, 2); // sorts as an empty note
    ProductionItem own = fixture.clipOf(fixture.addMark(9000, 9500), 1);
    own.clipDescription = QStringLiteral("a");
    ProductionItem card = TableFixture::item(ProductionItemKind::titleCard, 0);
    items = {fromMark, own, card};
    EXPECT_EQ(sorted("notas", true), (QList<QUuid>{fromMark.id, card.id, own.id}));
    EXPECT_EQ(sorted("notas", false), (QList<QUuid>{own.id, fromMark.id, card.id}));
    EXPECT_EQ(sorted("start", true), (QList<QUuid>{card.id, fromMark.id, own.id}));
    EXPECT_EQ(sorted("end", false), (QList<QUuid>{card.id, own.id, fromMark.id})); // card: 30000
    // "orden" and a key in another case sort by position, ascending whatever the direction.
    EXPECT_EQ(sorted("orden", false), (QList<QUuid>{card.id, own.id, fromMark.id}));
    EXPECT_EQ(sorted("Categoria", false), (QList<QUuid>{card.id, own.id, fromMark.id}));
    items.clear();
    EXPECT_TRUE(sorted("start", true).isEmpty());
}

} // namespace

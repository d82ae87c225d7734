// The production screen's rules that need no widget: sizes, titles, steps, texts and durations.

#include "production/ProductionScreenLogic.h"
#include "production/SelectionState.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

ProductionItem itemAt(qint64 position, const char* id = nullptr)
{
    ProductionItem item;
    item.id = id ? QUuid(QString::fromLatin1(id)) : QUuid::createUuid();
    item.position = position;
    return item;
}

TEST(ProductionScreenLogic, ListsColumnIsAQuarterOfTheBodyWithin250And300)
{
    const QList<std::pair<double, int>> cases = {{800, 250}, {1100, 275}, {1600, 300}, {0, 250}};
    for (const auto& [body, width] : cases)
        EXPECT_EQ(listsColumnWidth(body), width) << body;
}

TEST(ProductionScreenLogic, HeaderTitlePrefersTheVideoThenTheTrimmedName)
{
    const Media video{QUuid::createUuid(), QStringLiteral("Partido 12.mov")};
    EXPECT_EQ(productionHeaderTitle(video.id, {video}, QStringLiteral("Otra")),
              QStringLiteral("Partido 12"));
    EXPECT_EQ(productionHeaderTitle(QUuid::createUuid(), {video}, QStringLiteral("  Clase ")),
              QStringLiteral("Clase"));
    EXPECT_FALSE(productionHeaderTitle(std::nullopt, {}, QStringLiteral(" \n ")));
}

TEST(ProductionScreenLogic, CourtButtonHelpFollowsTheMarksCoordinates)
{
    Mark plain;
    Mark shot;
    shot.courtNormX = 0.2;
    shot.courtNormY = 0.4;
    EXPECT_EQ(productionCourtButtonHelpKey({}), QStringLiteral("production.pista.sin.marcas.video"));
    EXPECT_EQ(productionCourtButtonHelpKey({plain}),
              QStringLiteral("production.pista.sin.tiros.coordenada"));
    EXPECT_EQ(productionCourtButtonHelpKey({plain, shot}),
              QStringLiteral("production.mapa.tiros.produccion"));
}

TEST(ProductionScreenLogic, ItemsWithEqualPositionsAreOrderedByTheirIdsText)
{
    const ProductionItem b = itemAt(3, "{BBBBBBBB-0000-0000-0000-000000000000}");
    const ProductionItem a = itemAt(3, "{AAAAAAAA-0000-0000-0000-000000000000}");
    const ProductionItem first = itemAt(0);
    const QList<ProductionItem> ordered = itemsInListOrder({b, a, first});
    EXPECT_EQ(ordered[0].id, first.id);
    EXPECT_EQ(ordered[1].id, a.id);
    EXPECT_EQ(ordered[2].id, b.id);
}

TEST(ProductionScreenLogic, SelectionStepsStopAtTheEndsAndStartFromEitherEnd)
{
    const QList<ProductionItem> items = {itemAt(0), itemAt(1), itemAt(2)};
    using S = ProductionSelectionStep;
    struct Case {
        std::optional<int> current;
        S step;
        std::optional<int> target;
    };
    const QList<Case> cases = {
        {std::nullopt, S::next, 0}, {std::nullopt, S::previous, 2}, {std::nullopt, S::down, 0},
        {std::nullopt, S::up, 2},   {0, S::previous, std::nullopt},  {2, S::next, std::nullopt},
        {1, S::down, 2},            {1, S::up, 0},                   {2, S::down, std::nullopt}};
    for (const Case& c : cases) {
        const std::optional<QUuid> current =
            c.current ? std::optional<QUuid>(items[*c.current].id) : std::nullopt;
        const std::optional<QUuid> expected =
            c.target ? std::optional<QUuid>(items[*c.target].id) : std::nullopt;
        EXPECT_EQ(selectionStepTarget(items, current, c.step), expected);
    }
    EXPECT_FALSE(selectionStepTarget({}, std::nullopt, S::next));
}

TEST(ProductionScreenLogic, TheSelectionAfterADeletionIsTheClipAtTheFirstDeletedPlace)
{
    QList<ProductionItem> items;
    for (int i = 0; i < 5; ++i)
        items.append(itemAt(i));
    EXPECT_EQ(selectionAfterDeletion(items, {items[2].id, items[4].id}), items[3].id);
    EXPECT_EQ(selectionAfterDeletion(items, {items[4].id}), items[3].id);
    EXPECT_EQ(selectionAfterDeletion(items, {QUuid::createUuid()}), items[0].id);
    QList<QUuid> all;
    for (const ProductionItem& item : items)
        all.append(item.id);
    EXPECT_FALSE(selectionAfterDeletion(items, all));
}

TEST(ProductionScreenLogic, SlideDurationsAreWholeMillisecondsWithinOneAndThirtySeconds)
{
    const QList<std::pair<double, qint64>> toMs = {{0.4, 1000}, {45, 30000}, {2.9999, 2999},
                                                   {3, 3000}};
    for (const auto& [seconds, ms] : toMs)
        EXPECT_EQ(slideDurationMs(seconds), ms) << seconds;
    EXPECT_EQ(slideDurationSeconds(std::nullopt), 3.0);
    EXPECT_EQ(slideDurationSeconds(45000), 30.0);
    EXPECT_EQ(slideDurationSeconds(500), 1.0);
}

TEST(ProductionScreenLogic, SlidesAreLabelledByKindAndClipsByTheirTitle)
{
    ProductionItem clip = itemAt(0);
    clip.displayCategoryName = QStringLiteral(" Ataque ");
    EXPECT_EQ(productionItemCategoryLabel(clip, std::nullopt, {}), QStringLiteral("Ataque"));
    const QList<std::pair<ProductionItemKind, QString>> slides = {
        {ProductionItemKind::titleCard, QStringLiteral("Portada")},
        {ProductionItemKind::staticImage, QStringLiteral("Imagen")},
        {ProductionItemKind::diagram, QStringLiteral("Diagrama")}};
    for (const auto& [kind, label] : slides) {
        ProductionItem slide = clip;
        slide.kind = kind;
        EXPECT_EQ(productionItemCategoryLabel(slide, std::nullopt, {}), label);
    }
}

TEST(ProductionScreenLogic, TheOneClipDeletionLabelAddsTheMarksDescriptors)
{
    const Descriptor a{QUuid::createUuid(), QStringLiteral("Transición"), {}};
    const Descriptor b{QUuid::createUuid(), QStringLiteral("Presión"), {}};
    Mark mark;
    mark.descriptorIds = {b.id, QUuid::createUuid(), a.id};
    ProductionItem item = itemAt(0);
    item.titleOverride = QStringLiteral(" Salida ");
    EXPECT_EQ(productionItemDeletionLabel(item, mark, {}, {a, b}),
              QStringLiteral("Salida - Presión, Transición"));
    EXPECT_EQ(productionItemDeletionLabel(itemAt(0), std::nullopt, {}, {}), QStringLiteral("—"));
}

TEST(ProductionScreenLogic, EditTextsTakeTheItemsNoteElseTheMarks)
{
    Mark mark;
    mark.note = QStringLiteral("de la marca");
    ProductionItem item = itemAt(0);
    item.displayCategoryName = QStringLiteral("Bloqueo");
    EXPECT_EQ(productionItemEditTexts(item, mark, {}),
              (std::pair<QString, QString>{QStringLiteral("Bloqueo"), QStringLiteral("de la marca")}));
    item.clipDescription = QString();
    EXPECT_EQ(productionItemEditTexts(item, mark, {}).second, QString());
}

TEST(ProductionScreenLogic, TheDiagramContextNamesOneItemOrSeveral)
{
    ProductionList list;
    list.id = QUuid::createUuid();
    const QUuid a = QUuid::createUuid();
    EXPECT_FALSE(makeDiagramEditorContext(list, {}));
    EXPECT_EQ(makeDiagramEditorContext(list, {a}),
              (PlayDiagramEditorContext{PlayDiagramEditorContext::ProductionItem{list.id, a}}));
}

TEST(ProductionScreenLogic, SeveralItemsGoToTheDiagramEditorInTheListsOrder)
{
    // Stored order differs from position order; a hash set's order differs from both.
    ProductionList list;
    list.id = QUuid::createUuid();
    for (qint64 position : {4, 0, 7, 2, 5, 1, 6, 3})
        list.items.append(itemAt(position));
    auto idAt = [&](qint64 position) {
        for (const ProductionItem& item : list.items)
            if (item.position == position)
                return item.id;
        return QUuid();
    };
    const QUuid gone = QUuid::createUuid();
    struct Row {
        QList<qint64> chosen;
        bool withGone;
    };
    const QList<Row> rows = {
        {{6, 1}, false}, {{7, 0, 3, 5}, false}, {{0, 1, 2, 3, 4, 5, 6, 7}, false}, {{5, 2}, true}};
    for (const Row& row : rows) {
        QSet<QUuid> ids;
        for (qint64 position : row.chosen)
            ids.insert(idAt(position));
        if (row.withGone)
            ids.insert(gone);
        QList<qint64> positions = row.chosen;
        std::sort(positions.begin(), positions.end());
        QList<QUuid> expected;
        for (qint64 position : positions)
            expected.append(idAt(position));
        if (row.withGone)
            expected.append(gone);
        const auto context = makeDiagramEditorContext(list, ids);
        ASSERT_TRUE(context);
        EXPECT_EQ(context->productionListId(), list.id);
        EXPECT_EQ(context->productionItemIds(), expected) << row.chosen.size();
    }
}

TEST(ProductionScreenLogic, ActionIdsAreTheMarksWhenAnyElseTheSelection)
{
    SelectionState selection;
    const QUuid a = QUuid::createUuid();
    const QUuid b = QUuid::createUuid();
    selection.setSelectedItemIds({a});
    EXPECT_EQ(selection.actionItemIds(), QSet<QUuid>{a});
    selection.setCheckedItemIds({b});
    EXPECT_EQ(selection.actionItemIds(), QSet<QUuid>{b});
    selection.removeItemIds({b});
    EXPECT_EQ(selection.actionItemIds(), QSet<QUuid>{a});
}

} // namespace

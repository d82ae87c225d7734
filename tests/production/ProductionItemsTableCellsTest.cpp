// What the clips table's cells show, and how its rows are coloured.

#include "ProductionTablesTestSupport.h"

#include <gtest/gtest.h>

namespace {

TEST(ProductionItemsTableCells, SlideDurationsAndTimes)
{
    const struct {
        std::optional<qint64> durationMs;
        const char* text;
    } durations[] = {{std::nullopt, "3,0 s"}, {500, "1,0 s"}, {12345, "12,3 s"}, {45000, "30,0 s"}};
    for (const auto& row : durations) {
        ProductionItem card = TableFixture::item(ProductionItemKind::titleCard);
        card.staticDurationMs = row.durationMs;
        EXPECT_EQ(startCellText(card, std::nullopt), row.text);
        EXPECT_EQ(endCellText(card, std::nullopt), "—");
    }
    const struct {
        qint64 ms;
        const char* text;
    } times[] = {{-5, "00:00"}, {59999, "00:59"}, {3725000, "62:05"}, {60000, "01:00"}};
    for (const auto& row : times)
        EXPECT_EQ(minutesSecondsText(row.ms), row.text);

    ProductionItem animated = TableFixture::item(ProductionItemKind::diagram);
    animated.diagramMode = ProductionDiagramMode::animation;
    EXPECT_EQ(startCellText(animated, std::nullopt), "Anim.");
    EXPECT_EQ(staticItemSymbolName(animated), "play.rectangle");
    ProductionItem still = TableFixture::item(ProductionItemKind::diagram);
    still.diagramMode = ProductionDiagramMode::staticFrame;
    still.staticDurationMs = 4000;
    EXPECT_EQ(startCellText(still, std::nullopt), "4,0 s");
    EXPECT_EQ(staticItemSymbolName(still), "sportscourt.fill");
    EXPECT_EQ(staticItemSymbolName(TableFixture::item(ProductionItemKind::titleCard)),
              "text.rectangle");
    EXPECT_EQ(staticItemSymbolName(TableFixture::item(ProductionItemKind::staticImage)), "photo");
    // A clip without its mark and without overrides: 00:00 to 00:30.
    EXPECT_EQ(startCellText(TableFixture::item(), std::nullopt), "00:00");
    EXPECT_EQ(endCellText(TableFixture::item(), std::nullopt), "00:30");
}

TEST(ProductionItemsTableCells, TextsOfAClipFollowItsMark)
{
    TableFixture fixture;
    const Mark& mark = fixture.addMark(
        61000, 64000, {fixture.press.id, QUuid::createUuid(), fixture.transition.id},
        QStringLiteral("  buena lectura "));
    const ProductionItemsTableLookups lookups = fixture.lookups();
    ProductionItem clip = fixture.clipOf(mark);
    EXPECT_EQ(categoryCellText(clip, mark, lookups), "Ataque");
    EXPECT_EQ(descriptorsCellText(clip, mark, lookups), "Presión, Transición");
    EXPECT_EQ(noteCellText(clip, mark), "buena lectura");
    EXPECT_EQ(videoCellText(clip, mark, lookups), "Partido 3");
    EXPECT_EQ(startCellText(clip, mark), "01:01");
    EXPECT_EQ(endCellText(clip, mark), "01:04");

    clip.clipDescription = QStringLiteral("   "); // its own blank note wins over the mark's
    EXPECT_EQ(noteCellText(clip, mark), "—");
    clip.externalVideoFilename = QStringLiteral("Entreno.v2.mov");
    EXPECT_EQ(videoCellText(clip, mark, lookups), "Entreno.v2");

    Mark unknown = mark;
    unknown.descriptorIds = {QUuid::createUuid()};
    unknown.categoryId = QUuid::createUuid();
    EXPECT_EQ(descriptorsCellText(clip, unknown, lookups), "—");
    EXPECT_EQ(categoryCellText(clip, unknown, lookups), "Entreno.v2");
    ProductionItem orphan = TableFixture::item();
    EXPECT_EQ(categoryCellText(orphan, std::nullopt, lookups), "Sin categoría");
    EXPECT_EQ(descriptorsCellText(orphan, std::nullopt, lookups), "—");
    EXPECT_EQ(videoCellText(orphan, std::nullopt, lookups), "—");
}

TEST(ProductionItemsTableCells, SlidesShowTheirKindAndTitle)
{
    TableFixture fixture;
    ProductionItemsTableLookups lookups = fixture.lookups();
    lookups.diagramTitle = [](const ProductionItem&) { return QStringLiteral("Cuernos"); };
    ProductionItem card = TableFixture::item(ProductionItemKind::titleCard);
    card.titleOverride = QStringLiteral("Primer cuarto");
    ProductionItem image = TableFixture::item(ProductionItemKind::staticImage);
    image.staticImageFilename = QStringLiteral("pizarra.png");
    ProductionItem diagram = TableFixture::item(ProductionItemKind::diagram);
    const struct {
        const ProductionItem& item;
        const char* category;
        const char* descriptors;
        const char* video;
    } rows[] = {
        {card, "Portada", "Primer cuarto", "—"},
        {image, "Imagen", "pizarra", "pizarra"},
        {diagram, "Diagrama", "Cuernos", "—"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(categoryCellText(row.item, std::nullopt, lookups), row.category);
        EXPECT_EQ(descriptorsCellText(row.item, std::nullopt, lookups), row.descriptors);
        EXPECT_EQ(videoCellText(row.item, std::nullopt, lookups), row.video);
    }
}

TEST(ProductionItemsTableCells, CheckHeaderTitle)
{
    const QList<ProductionItem> items = {TableFixture::item(), TableFixture::item()};
    EXPECT_EQ(checkHeaderTitle({}, {}), "");
    EXPECT_EQ(checkHeaderTitle(items, {}), "");
    EXPECT_EQ(checkHeaderTitle(items, {items[0].id, QUuid::createUuid()}), "−");
    EXPECT_EQ(checkHeaderTitle(items, {items[0].id, items[1].id}), "✓");
}

TEST(ProductionItemsTableCells, RowBackgroundsBlendInOrder)
{
    ProductionTablePalette palette;
    palette.controlBackground = QColor(255, 255, 255);
    palette.label = QColor(0, 0, 0);
    palette.selectedContentBackground = QColor(0, 100, 200);
    ProductionItem item = TableFixture::item();
    // Even rows have no stripe; odd rows the control background at 42 %.
    EXPECT_EQ(itemRowBackgroundColor(0, item, false, false, false, palette).alpha(), 0);
    EXPECT_EQ(itemRowBackgroundColor(1, item, false, false, false, palette).alpha(),
              qRound(0.42 * 255));

    item.projectionRowColorHex = QStringLiteral("  #DCFCE7 ");
    const QColor green = itemRowBackgroundColor(0, item, false, false, false, palette);
    EXPECT_NEAR(green.greenF(), 0.86 * (252.0 / 255.0), 0.01); // 14 % of clear
    EXPECT_NEAR(green.alphaF(), 0.86, 0.01);
    const QColor checked = itemRowBackgroundColor(0, item, false, true, false, palette);
    EXPECT_NE(checked, green);
    // A checked row that is selected shows the selection, not the checked tint.
    EXPECT_EQ(itemRowBackgroundColor(0, item, true, true, false, palette),
              blendedColor(palette.selectedContentBackground, 0.52, green));

    // Hidden in the projection: grey replaces stripe, colour and tint; production ignores it.
    item.isHiddenInProjection = true;
    const QColor grey = itemRowBackgroundColor(1, item, false, true, true, palette);
    QColor label = palette.label;
    label.setAlphaF(0.28f);
    EXPECT_EQ(grey, blendedColor(label, 0.12, palette.controlBackground));
    EXPECT_EQ(itemRowBackgroundColor(0, item, false, true, false, palette), checked);

    item.projectionRowColorHex = QStringLiteral("no es un color");
    item.isHiddenInProjection = false;
    EXPECT_EQ(itemRowBackgroundColor(0, item, false, false, false, palette).alpha(), 0);
}

} // namespace

#include "playbook/PlayDiagramPDFContents.h"

#include "model/PlaybookExportResolution.h"
#include "playbook/PlaybookExportFixtures.h"
#include "playbook/PlaybookPDFTestSettings.h"
#include "support/QtPrinting.h"

#include <gtest/gtest.h>

namespace {

using Kind = PlayDiagramPDFTOCEntry::Kind;

// "label @page" per row, indented by two blanks per level.
QStringList rowsOf(const QList<PlayDiagramPDFTOCEntry>& entries)
{
    QStringList rows;
    for (const PlayDiagramPDFTOCEntry& entry : entries)
        rows.append(QString(entry.indentLevel * 2, u' ') + entry.label + QStringLiteral(" @") +
                    QString::number(entry.page));
    return rows;
}

QList<PlayDiagramPDFTOCEntry> entriesOf(const PlaybookDocument& document,
                                        const QList<PlaybookExportItem>& items,
                                        const PlayDiagramPDFLayoutPlan& plan,
                                        const Settings& settings = Settings{}, int offset = 1)
{
    return tocEntries(document, items, plan.chapterStartContentPageIndex,
                      plan.sectionStartContentPageIndex, plan.referenceStartContentPageIndex,
                      settings, offset);
}

// An outline of two blocks: "Ataque" with sections of A, B and of C, "Defensa" with D.
struct OutlinedPlaybook {
    Play a = exportPlay("Cuernos", 2);
    Play b = exportPlay("Floppy", 1);
    Play c = exportPlay("Box one", 3);
    Play d = exportPlay("Zona 2-3", 1);
    PlaybookDocument document;

    OutlinedPlaybook()
    {
        document.name = "Sets";
        document.plays = {a, b, c, d};
        document.exportOutline.chapters = {exportChapter("Ataque", {{a, b}, {c}}),
                                           exportChapter("Defensa", {{d}})};
    }
    const PlaybookExportChapter& chapter(int i) const { return document.exportOutline.chapters[i]; }
    QList<PlaybookExportItem> items() const
    {
        return outlineExportItems(document.exportOutline.chapters, document.plays);
    }
};

} // namespace

TEST(PlayDiagramPDFContents, OutlineRowsAreNumberedByBlockSectionAndPlay)
{
    OutlinedPlaybook playbook;
    const auto items = playbook.items();
    // One step per page: A on 0-1, B on 2, C on 3-5, D on 6.
    const PlayDiagramPDFLayoutPlan plan = makeOneStepPerPageLayoutPlan(items);
    const QList<PlayDiagramPDFTOCEntry> entries = entriesOf(playbook.document, items, plan);
    EXPECT_EQ(rowsOf(entries), (QStringList{
                                   "1. ATAQUE @2",
                                   "  1.1 ATAQUE S1 @2",
                                   "    1.1.1 CUERNOS @2",
                                   "    1.1.2 FLOPPY @4",
                                   "  1.2 ATAQUE S2 @5",
                                   "    1.2.1 BOX ONE @5",
                                   "2. DEFENSA @8",
                                   "  2.1 DEFENSA S1 @8",
                                   "    2.1.1 ZONA 2-3 @8",
                               }));
    const PlaybookExportChapter& attack = playbook.chapter(0);
    EXPECT_EQ(entries[0].id, "chapter-" + attack.id.toString(QUuid::WithoutBraces).toUpper());
    EXPECT_EQ(entries[1].id, "section-" + attack.sections[0].id.toString(QUuid::WithoutBraces).toUpper());
    EXPECT_EQ(entries[2].id,
              "ref-" + attack.sections[0].references[0].id.toString(QUuid::WithoutBraces).toUpper());
    EXPECT_EQ(entries[2].id.size(), 4 + 36);
    EXPECT_EQ((QList<Kind>{entries[0].kind, entries[1].kind, entries[2].kind}),
              (QList<Kind>{Kind::chapter, Kind::section, Kind::play}));

    Settings blocksOnly;
    blocksOnly.includePlaysInTableOfContents = false;
    EXPECT_EQ(rowsOf(entriesOf(playbook.document, items, plan, blocksOnly, 3)),
              (QStringList{"1. ATAQUE @4", "  1.1 ATAQUE S1 @4", "  1.2 ATAQUE S2 @7",
                           "2. DEFENSA @10", "  2.1 DEFENSA S1 @10"}));
}

TEST(PlayDiagramPDFContents, RowsFollowWhatTheExportHolds)
{
    OutlinedPlaybook playbook;
    const PlaybookExportChapter& attack = playbook.chapter(0);
    const PlaybookExportChapter& defence = playbook.chapter(1);
    const auto all = playbook.items();
    struct Row {
        const char* name;
        QList<PlaybookExportItem> items;
        std::function<void(PlayDiagramPDFLayoutPlan&)> change;
        QStringList rows;
    };
    const Row rows[] = {
        {"the second block alone is numbered 1",
         outlineExportItems({defence}, playbook.document.plays),
         {},
         {"1. DEFENSA @2", "  1.1 DEFENSA S1 @2", "    1.1.1 ZONA 2-3 @2"}},
        {"a section with nothing exported has no row and no number",
         {all[2], all[3]},
         {},
         {"  1.1 ATAQUE S2 @2", "    1.1.1 BOX ONE @2", "2. DEFENSA @5", "  2.1 DEFENSA S1 @5",
          "    2.1.1 ZONA 2-3 @5"}},
        {"a section takes the start of its first exported play",
         all.mid(0, 3),
         [&](PlayDiagramPDFLayoutPlan& plan) {
             plan.sectionStartContentPageIndex.remove(attack.sections[1].id);
         },
         {"1. ATAQUE @2", "  1.1 ATAQUE S1 @2", "    1.1.1 CUERNOS @2", "    1.1.2 FLOPPY @4",
          "  1.2 ATAQUE S2 @5", "    1.2.1 BOX ONE @5"}},
        {"a block without a start keeps its number for its sections",
         all,
         [&](PlayDiagramPDFLayoutPlan& plan) {
             plan.chapterStartContentPageIndex.remove(attack.id);
             plan.referenceStartContentPageIndex.remove(attack.sections[0].references[1].id);
         },
         {"  1.1 ATAQUE S1 @2", "    1.1.1 CUERNOS @2", "  1.2 ATAQUE S2 @5",
          "    1.2.1 BOX ONE @5", "2. DEFENSA @8", "  2.1 DEFENSA S1 @8", "    2.1.1 ZONA 2-3 @8"}},
        {"one play of an outlined playbook has no table",
         looseExportItems({playbook.a}),
         {},
         {}},
    };
    for (const Row& row : rows) {
        PlayDiagramPDFLayoutPlan plan = makeOneStepPerPageLayoutPlan(row.items);
        if (row.change)
            row.change(plan);
        EXPECT_EQ(rowsOf(entriesOf(playbook.document, row.items, plan)), row.rows) << row.name;
    }
}

TEST(PlayDiagramPDFContents, FlatListWithoutOutline)
{
    PlaybookDocument document;
    document.name = "Sueltas";
    QList<Play> plays;
    for (int i = 0; i < 12; ++i)
        plays.append(exportPlay(QStringLiteral("Jugada %1").arg(i + 1), 1));
    const auto items = looseExportItems(plays);
    PlayDiagramPDFLayoutPlan plan = makeOneStepPerPageLayoutPlan(items);
    const auto entries = entriesOf(document, items, plan);
    ASSERT_EQ(entries.size(), 12);
    EXPECT_EQ(rowsOf(entries.mid(0, 2)), (QStringList{"1. JUGADA 1 @2", "2. JUGADA 2 @3"}));
    EXPECT_EQ(entries[11].indentLevel, 0);
    // A row without a start page is left out; the numbers after it keep their positions.
    plan.referenceStartContentPageIndex.remove(items[1].referenceId);
    EXPECT_EQ(rowsOf(entriesOf(document, items, plan)).mid(0, 2),
              (QStringList{"1. JUGADA 1 @2", "3. JUGADA 3 @4"}));

    Settings noPlays;
    noPlays.includePlaysInTableOfContents = false;
    EXPECT_TRUE(entriesOf(document, items, plan, noPlays).isEmpty());

    // An outline without any reference is no outline.
    document.exportOutline.chapters = {exportChapter("Vacío", {{}})};
    EXPECT_EQ(entriesOf(document, items, plan).size(), 11);
}

TEST(PlayDiagramPDFContents, SamePlayTwiceGivesTwoRows)
{
    const Play a = exportPlay("Cuernos", 1);
    PlaybookDocument document;
    document.plays = {a};
    document.exportOutline.chapters = {exportChapter("Ataque", {{a, a}})};
    const auto items = outlineExportItems(document.exportOutline.chapters, document.plays);
    const auto entries = entriesOf(document, items, makeOneStepPerPageLayoutPlan(items));
    EXPECT_EQ(rowsOf(entries), (QStringList{"1. ATAQUE @2", "  1.1 ATAQUE S1 @2",
                                            "    1.1.1 CUERNOS @2", "    1.1.2 CUERNOS @3"}));
    EXPECT_NE(entries[2].id, entries[3].id);
    EXPECT_EQ(tocChapters(items), QList{document.exportOutline.chapters[0]});
}

TEST(PlayDiagramPDFContents, LongTablesContinueOnFurtherFrontPages)
{
    // 400 plays of one step, one per page: 400 rows of 15 points, 10 apart.
    PlaybookDocument document;
    QList<Play> plays;
    for (int i = 0; i < 400; ++i)
        plays.append(exportPlay(QStringLiteral("P%1").arg(i), 1));
    const auto items = looseExportItems(plays);
    const PlayDiagramPDFLayoutPlan layout = makeOneStepPerPageLayoutPlan(items);
    PlayDiagramPDFFrontMatterGeometry geometry;
    geometry.firstPageTableHeight = 490;     // 20 rows: 20 x 15 + 19 x 10 = 490
    geometry.continuationTableHeight = 840;  // 34 rows: 34 x 15 + 33 x 10 = 840
    geometry.trailingHeight = 60;
    const auto rowHeight = [](const PlayDiagramPDFTOCEntry&) { return 15.0; };

    const PlayDiagramPDFFrontMatterPlan plan = makePlayDiagramPDFFrontMatterPlan(
        document, items, layout, Settings{}, geometry, rowHeight);
    // 20 + 11 x 34 = 394 rows; the 12th continuation page takes the last 6 and the details.
    ASSERT_EQ(plan.pageCount(), 13);
    EXPECT_EQ(plan.contentPageNumberOffset, 13);
    EXPECT_EQ(plan.pageRows[0].size(), 20);
    EXPECT_EQ(plan.pageRows[1].size(), 34);
    EXPECT_EQ(plan.pageRows[12].size(), 6);
    QList<PlayDiagramPDFTOCEntry> all;
    for (const auto& rows : plan.pageRows)
        all.append(rows);
    // Every row once, in order, numbered after the 13 front pages.
    EXPECT_EQ(all, entriesOf(document, items, layout, Settings{}, 13));
    EXPECT_EQ(all.first().page, 14);
    EXPECT_EQ(all.last().page, 413);
    EXPECT_EQ(all.last().label, "400. P399");
}

TEST(PlayDiagramPDFContents, PaginationKeepsRowsWholeAndDetailsTogether)
{
    auto entries = [](int n) {
        QList<PlayDiagramPDFTOCEntry> list;
        for (int i = 0; i < n; ++i)
            list.append({QString::number(i), QString::number(i), i + 2, Kind::play, 0});
        return list;
    };
    const auto sizes = [](const QList<QList<PlayDiagramPDFTOCEntry>>& pages) {
        QList<qsizetype> counts;
        for (const auto& page : pages)
            counts.append(page.size());
        return counts;
    };
    const auto twenty = [](const PlayDiagramPDFTOCEntry&) { return 20.0; };
    struct Row {
        int rows;
        PlayDiagramPDFFrontMatterGeometry geometry;
        QList<qsizetype> pageSizes;
    };
    const Row rows[] = {
        {0, {100, 100, 10, 500}, {0}},            // no table: one page, the count line
        {3, {80, 100, 10, 0}, {3}},               // 20 + 30 + 30 = 80 fits exactly
        {4, {80, 100, 10, 0}, {3, 1}},
        {3, {80, 100, 10, 1}, {3, 0}},            // the details need a page of their own
        {3, {90, 100, 10, 10}, {3}},
        {2, {5, 5, 10, 0}, {1, 1}},               // a row taller than a page still goes on one
    };
    for (const Row& row : rows)
        EXPECT_EQ(sizes(paginateTableOfContents(entries(row.rows), row.geometry, twenty)),
                  row.pageSizes)
            << row.rows;

    // Page numbers that grow a label by a line move rows to a further page, and the rows are
    // numbered after it.
    PlaybookDocument document;
    QList<Play> plays;
    for (int i = 0; i < 5; ++i)
        plays.append(exportPlay(QStringLiteral("P%1").arg(i), 1));
    const auto items = looseExportItems(plays);
    const auto layout = makeOneStepPerPageLayoutPlan(items);
    const auto tallerAfterPageThree = [](const PlayDiagramPDFTOCEntry& entry) {
        return entry.page > 3 ? 40.0 : 20.0;
    };
    const PlayDiagramPDFFrontMatterPlan plan = makePlayDiagramPDFFrontMatterPlan(
        document, items, layout, Settings{}, {120, 120, 10, 0}, tallerAfterPageThree);
    EXPECT_EQ(plan.contentPageNumberOffset, plan.pageCount());
    EXPECT_EQ(plan.pageRows.first().first().page, plan.pageCount() + 1);
}

// The rows of a stored outline as the writer builds them: resolver, plan, front pages.
TEST(PlayDiagramPDFContents, TableOfTheResolvedOutline)
{
    OutlinedPlaybook playbook;
    const auto items = resolvePlaybookExportItems(playbook.document, std::nullopt,
                                                  PlayDiagramExportScope::entirePlaybook(), {},
                                                  QStringLiteral("Sección 1"));
    ASSERT_EQ(items.size(), 4);
    const PlayDiagramPDFLayoutPlan layout = makeGridLayoutPlan(items, Settings{});
    const PlayDiagramPDFFrontMatterPlan plan = makePlayDiagramPDFFrontMatterPlan(
        playbook.document, items, layout, Settings{}, {700, 800, 10, 60},
        [](const PlayDiagramPDFTOCEntry&) { return 16.0; });
    ASSERT_EQ(plan.pageCount(), 1);
    EXPECT_EQ(rowsOf(plan.pageRows[0]),
              (QStringList{"1. ATAQUE @2", "  1.1 ATAQUE S1 @2", "    1.1.1 CUERNOS @2",
                           "    1.1.2 FLOPPY @2", "  1.2 ATAQUE S2 @2", "    1.2.1 BOX ONE @2",
                           "2. DEFENSA @3", "  2.1 DEFENSA S1 @3", "    2.1.1 ZONA 2-3 @3"}));
}

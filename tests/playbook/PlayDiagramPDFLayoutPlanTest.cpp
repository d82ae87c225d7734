#include "playbook/PlayDiagramPDFLayoutPlan.h"

#include "model/PlaybookExportResolution.h"
#include "playbook/PlaybookExportFixtures.h"
#include "playbook/PlaybookPDFTestSettings.h"
#include "support/QtPrinting.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Pages as text: "[Block] A0 A1 . / B0 . ." with play names, "." for an empty cell.
QStringList describe(const PlayDiagramPDFLayoutPlan& plan, const QList<PlaybookExportItem>& items)
{
    const QHash<QUuid, Play> plays = playLookupOfExportItems(items);
    QStringList pages;
    for (const PlayDiagramPDFPageSpec& page : plan.pages) {
        QStringList rows;
        for (const auto& row : page.slotGrid) {
            QStringList cells;
            for (const auto& slot : row)
                cells.append(slot ? plays.value(slot->playID).name +
                                        QString::number(slot->stepIndex)
                                  : QStringLiteral("."));
            rows.append(cells.join(u' '));
        }
        const QString header =
            page.chapterHeader ? u'[' + page.chapterHeader->name + QStringLiteral("] ") : QString();
        pages.append(header + rows.join(QStringLiteral(" / ")));
    }
    return pages;
}

Settings grid(int columns, int rows, const std::function<void(Settings&)>& change = {})
{
    Settings settings;
    settings.stepsPerRow = columns;
    settings.rowsPerPage = rows;
    if (change)
        change(settings);
    return settings;
}

QList<Play> plays(const QList<int>& stepCounts)
{
    QList<Play> result;
    for (int n : stepCounts)
        result.append(exportPlay(QString(QChar(char16_t(u'A' + result.size()))), n));
    return result;
}

} // namespace

TEST(PlayDiagramPDFLayoutPlan, GridRulesPlaceTheSteps)
{
    struct Row {
        const char* name;
        QList<int> stepCounts;
        Settings settings;
        QStringList pages;
    };
    const Row rows[] = {
        {"default rows of two", {2, 2, 2, 2, 2}, grid(3, 4),
         {"A0 A1 . / B0 B1 . / C0 C1 . / D0 D1 .", "E0 E1 . / . . . / . . . / . . ."}},
        {"one-step plays only", {1, 1, 1}, grid(3, 4),
         {"A0 . . / B0 . . / C0 . . / . . ."}},
        {"plays flow on without the row rule", {2, 2, 1},
         grid(3, 2, [](Settings& s) { s.startEachPlayOnNewRow = false; }),
         {"A0 A1 B0 / B1 C0 ."}},
        {"a play longer than a page is not moved", {8, 13},
         grid(3, 4, [](Settings& s) {
             s.startEachPlayOnNewRow = false;
             s.avoidPlayPageBreak = true;
         }),
         {"A0 A1 A2 / A3 A4 A5 / A6 A7 B0 / B1 B2 B3", "B4 B5 B6 / B7 B8 B9 / B10 B11 B12 / . . ."}},
        {"a play that fits a page begins the next", {8, 5},
         grid(3, 4, [](Settings& s) {
             s.startEachPlayOnNewRow = false;
             s.avoidPlayPageBreak = true;
         }),
         {"A0 A1 A2 / A3 A4 A5 / A6 A7 . / . . .", "B0 B1 B2 / B3 B4 . / . . . / . . ."}},
        {"a play that fills the page exactly stays", {8, 4},
         grid(3, 4, [](Settings& s) {
             s.startEachPlayOnNewRow = false;
             s.avoidPlayPageBreak = true;
         }),
         {"A0 A1 A2 / A3 A4 A5 / A6 A7 B0 / B1 B2 B3"}},
        {"a play that fits a row begins the next", {1, 3, 1, 4},
         grid(3, 4, [](Settings& s) {
             s.startEachPlayOnNewRow = false;
             s.avoidPlayLineBreak = true;
         }),
         {"A0 . . / B0 B1 B2 / C0 D0 D1 / D2 D3 ."}},
        {"each play on a new page", {2, 1},
         grid(3, 4, [](Settings& s) { s.startEachPlayOnNewPage = true; }),
         {"A0 A1 . / . . . / . . . / . . .", "B0 . . / . . . / . . . / . . ."}},
        {"a full page is closed by the next step only", {3, 3},
         grid(3, 1), {"A0 A1 A2", "B0 B1 B2"}},
        {"0 columns read as 1", {6}, grid(0, 5), {"A0 / A1 / A2 / A3 / A4", "A5 / . / . / . / ."}},
        {"0 by 0 gives single cells", {2}, grid(0, 0), {"A0", "A1"}},
        {"a stepless play takes nothing", {0, 1}, grid(2, 1), {"B0 ."}},
    };
    for (const Row& row : rows) {
        const auto items = looseExportItems(plays(row.stepCounts));
        EXPECT_EQ(describe(makeGridLayoutPlan(items, row.settings), items), row.pages)
            << row.name;
    }
}

TEST(PlayDiagramPDFLayoutPlan, StartEntriesNameThePageOfTheFirstStep)
{
    // Five plays of three steps: four fill page 0, the fifth starts page 1.
    const auto items = looseExportItems(plays({3, 3, 3, 3, 3}));
    const PlayDiagramPDFLayoutPlan plan = makeGridLayoutPlan(items, Settings{});
    ASSERT_EQ(plan.pages.size(), 2);
    EXPECT_EQ(plan.playStartContentPageIndex.value(items[3].playId), 0);
    EXPECT_EQ(plan.playStartContentPageIndex.value(items[4].playId), 1);
    EXPECT_EQ(plan.referenceStartContentPageIndex.value(items[4].referenceId), 1);
    EXPECT_TRUE(plan.chapterStartContentPageIndex.isEmpty());
    EXPECT_TRUE(plan.sectionStartContentPageIndex.isEmpty());

    // The same play twice keeps its first page while each reference has its own.
    const Play a = exportPlay("A", 12);
    const Play b = exportPlay("B", 1);
    const PlaybookExportChapter chapter = exportChapter("Ataque", {{a, b, a}});
    const auto repeated = outlineExportItems({chapter}, {a, b});
    const PlayDiagramPDFLayoutPlan twice = makeGridLayoutPlan(repeated, Settings{});
    EXPECT_EQ(describe(twice, repeated).size(), 3);
    EXPECT_EQ(twice.playStartContentPageIndex.value(a.id), 0);
    EXPECT_EQ(twice.referenceStartContentPageIndex.value(repeated[0].referenceId), 0);
    EXPECT_EQ(twice.referenceStartContentPageIndex.value(repeated[1].referenceId), 1);
    EXPECT_EQ(twice.referenceStartContentPageIndex.value(repeated[2].referenceId), 1);
    EXPECT_EQ(twice.referenceStartContentPageIndex.size(), 3);
}

TEST(PlayDiagramPDFLayoutPlan, BlocksAndSectionsBreakPages)
{
    const Play a = exportPlay("A", 2);
    const Play b = exportPlay("B", 2);
    const Play c = exportPlay("C", 1);
    const Play d = exportPlay("D", 14);
    const PlaybookExportChapter attack = exportChapter("Ataque", {{a}, {b, c}});
    const PlaybookExportChapter defence = exportChapter("Defensa", {{c}});
    const PlaybookExportChapter longBlock = exportChapter("Largo", {{d}});
    const QList<Play> all{a, b, c, d};
    struct Row {
        const char* name;
        QList<PlaybookExportChapter> chapters;
        Settings settings;
        QStringList pages;
    };
    const Row rows[] = {
        {"each block begins a page with its banner",
         {attack, defence},
         grid(3, 4, [](Settings& s) { s.startEachPlayOnNewRow = false; }),
         {"[Ataque] A0 A1 B0 / B1 C0 . / . . . / . . .", "[Defensa] C0 . . / . . . / . . . / . . ."}},
        {"a long block carries its banner on its first page only",
         {longBlock},
         grid(3, 2),
         {"[Largo] D0 D1 D2 / D3 D4 D5", "D6 D7 D8 / D9 D10 D11", "D12 D13 . / . . ."}},
        {"a section on a new page; none for the first on an empty page",
         {attack},
         grid(3, 4, [](Settings& s) {
             s.startEachPlayOnNewRow = false;
             s.startEachSectionOnNewPage = true;
             s.startEachPlayOnNewPage = true;
         }),
         {"[Ataque] A0 A1 . / . . . / . . . / . . .", "B0 B1 . / . . . / . . . / . . .",
          "C0 . . / . . . / . . . / . . ."}},
        {"a section on a new row",
         {attack},
         grid(3, 4, [](Settings& s) {
             s.startEachPlayOnNewRow = false;
             s.startEachSectionOnNewRow = true;
         }),
         {"[Ataque] A0 A1 . / B0 B1 C0 / . . . / . . ."}},
    };
    for (const Row& row : rows) {
        const auto items = outlineExportItems(row.chapters, all);
        const PlayDiagramPDFLayoutPlan plan = makeGridLayoutPlan(items, row.settings);
        EXPECT_EQ(describe(plan, items), row.pages) << row.name;
    }

    const auto items = outlineExportItems({attack, defence}, all);
    const PlayDiagramPDFLayoutPlan plan = makeGridLayoutPlan(
        items, grid(3, 4, [](Settings& s) { s.startEachSectionOnNewPage = true; }));
    EXPECT_EQ(plan.chapterStartContentPageIndex,
              (QHash<QUuid, int>{{attack.id, 0}, {defence.id, 2}}));
    EXPECT_EQ(plan.sectionStartContentPageIndex,
              (QHash<QUuid, int>{{attack.sections[0].id, 0},
                                 {attack.sections[1].id, 1},
                                 {defence.sections[0].id, 2}}));
}

TEST(PlayDiagramPDFLayoutPlan, OneByOneGivesOnePagePerStep)
{
    const Play a = exportPlay("A", 2);
    const Play b = exportPlay("B", 1);
    const PlaybookExportChapter attack = exportChapter("Ataque", {{a}, {b}});
    const auto items = outlineExportItems({attack}, {a, b});
    // The preset plays no part: 1 x 1 under any preset is one step per page.
    Settings settings = grid(1, 1, [](Settings& s) {
        s.preset = PlayDiagramPDFExportPreset::setsScouting;
        s.startEachSectionOnNewPage = true;
    });
    const PlayDiagramPDFLayoutPlan plan = makePlayDiagramPDFLayoutPlan(items, settings);
    EXPECT_EQ(plan, makeOneStepPerPageLayoutPlan(items));
    EXPECT_EQ(describe(plan, items), (QStringList{"[Ataque] A0", "A1", "B0"}));
    EXPECT_EQ(plan.sectionStartContentPageIndex.value(attack.sections[1].id), 2);
    EXPECT_EQ(plan.playStartContentPageIndex.value(b.id), 2);
    EXPECT_EQ(plan.pages[0].slotGrid, (PlayDiagramPDFSlotGrid{{PlayDiagramPDFStepRef{a.id, 0}}}));

    settings.stepsPerRow = 0;
    EXPECT_EQ(makePlayDiagramPDFLayoutPlan(items, settings), makeGridLayoutPlan(items, settings));
}

TEST(PlayDiagramPDFLayoutPlan, EmptyScopesGiveNoPages)
{
    const PlayDiagramPDFLayoutPlan empty;
    for (const Settings& settings : {Settings{}, grid(1, 1)}) {
        EXPECT_EQ(makePlayDiagramPDFLayoutPlan({}, settings), empty);
        EXPECT_EQ(makePlayDiagramPDFLayoutPlan(looseExportItems({exportPlay("A", 0)}), settings),
                  empty);
    }
    EXPECT_FALSE(slotGridHasStep({}));
    EXPECT_FALSE(slotGridHasStep({{std::nullopt, std::nullopt}, {std::nullopt}}));
    EXPECT_TRUE(slotGridHasStep({{std::nullopt}, {PlayDiagramPDFStepRef{QUuid(), 0}}}));
}

TEST(PlayDiagramPDFLayoutPlan, PlaysOfItemsKeepTheirFirstOccurrence)
{
    const Play a = exportPlay("A", 1);
    Play laterA = a;
    laterA.name = "A again";
    const Play b = exportPlay("B", 2);
    const QList<PlaybookExportItem> items = looseExportItems({a, b, laterA});
    EXPECT_EQ(uniquePlaysOfExportItems(items), (QList<Play>{a, b}));
    const QHash<QUuid, Play> lookup = playLookupOfExportItems(items);
    EXPECT_EQ(lookup.size(), 2);
    EXPECT_EQ(lookup.value(a.id).name, "A");
}

// The plan of a stored outline as the resolver gives it: block references move into the first
// section, stepless and missing plays drop out.
TEST(PlayDiagramPDFLayoutPlan, PlansTheResolvedOutline)
{
    PlaybookDocument document;
    document.name = "Sets";
    const Play a = exportPlay("A", 4);
    const Play empty = exportPlay("E", 0);
    const Play b = exportPlay("B", 2);
    document.plays = {a, empty, b};
    PlaybookExportChapter chapter = exportChapter("Ataque", {{empty, b}});
    chapter.references.append({exportId("direct"), a.id});
    chapter.sections[0].references.append({exportId("missing"), exportId("nowhere")});
    document.exportOutline.chapters = {chapter};
    const auto items =
        resolvePlaybookExportItems(document, std::nullopt, PlayDiagramExportScope::entirePlaybook(),
                                   {}, QStringLiteral("Sección 1"));
    const PlayDiagramPDFLayoutPlan plan = makeGridLayoutPlan(items, Settings{});
    EXPECT_EQ(describe(plan, items),
              (QStringList{"[Ataque] A0 A1 A2 / A3 . . / B0 B1 . / . . ."}));
    EXPECT_EQ(plan.sectionStartContentPageIndex.value(chapter.sections[0].id), 0);
}

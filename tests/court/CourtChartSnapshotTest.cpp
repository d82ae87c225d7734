#include "court/CourtChartSnapshot.h"
#include "court/CourtChartSearch.h"
#include "court/SearchTokens.h"

#include "CourtTestData.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>

namespace {

// Two categories, a made and a missed descriptor and two plain ones, six marks of which four
// are shots.
class CourtChartSnapshotTest : public ::testing::Test {
protected:
    const Category ataque = courttest::category(1, "Ataque");
    const Category defensa = courttest::category(2, "Defensa");
    const Descriptor metido = courttest::descriptor(1, "metido");
    const Descriptor fallado = courttest::descriptor(2, "fallado");
    const Descriptor triple = courttest::descriptor(3, "Triple");
    const Descriptor rivas = courttest::descriptor(4, "Rivas");
    const QList<Category> categories{ataque, defensa};
    const QList<Descriptor> descriptors{metido, fallado, triple, rivas};

    QList<Mark> marks{
        courttest::shot(1, 30000, ataque.id, {triple.id, metido.id}, 0.25, 0.5),
        courttest::shot(2, 10000, ataque.id, {fallado.id}),
        courttest::shot(3, 20000, defensa.id, {triple.id, fallado.id, metido.id}),
        courttest::shot(4, 10000, defensa.id, {}),
        courttest::mark({5, 5000, ataque.id, {triple.id}, 0.4, std::nullopt}),
        courttest::mark({6, 1000, ataque.id, {rivas.id}}),
    };

    CourtChartSnapshot build(const CourtIdSet& categoryFilter = {}, const CourtIdSet& anyOf = {},
                             const CourtIdSet& mustInclude = {}, const QString& search = {},
                             const QHash<QUuid, QString>& mediaNames = {},
                             const QHash<QUuid, QStringList>& listNames = {})
    {
        return CourtChartSnapshot::build(marks, categoryFilter, anyOf, mustInclude, descriptors,
                                         categories, search, mediaNames, listNames);
    }
};

TEST_F(CourtChartSnapshotTest, NoMarksGiveAnEmptySnapshot)
{
    marks.clear();
    const CourtChartSnapshot snapshot = build({ataque.id}, {triple.id}, {}, "x");
    EXPECT_TRUE(snapshot.filteredMarks.isEmpty());
    EXPECT_TRUE(snapshot.samples.isEmpty());
    EXPECT_TRUE(snapshot.categoryCounts.isEmpty());
    EXPECT_TRUE(snapshot.descriptorOrCounts.isEmpty());
    EXPECT_TRUE(snapshot.markById.isEmpty());
    EXPECT_EQ(snapshot.filteredShotCount, 0);
    EXPECT_TRUE(CourtChartSnapshot::empty().knownOutcomeSamples().isEmpty());
    EXPECT_EQ(CourtChartSnapshot::empty().filteredShotCount, 0);
}

TEST_F(CourtChartSnapshotTest, WithoutFiltersEveryMarkIsKeptInTimeOrderTiesStable)
{
    const CourtChartSnapshot snapshot = build();
    EXPECT_EQ(courttest::idsOf(snapshot.filteredMarks),
              QList<QUuid>({courttest::uuid(6), courttest::uuid(5), courttest::uuid(2),
                            courttest::uuid(4), courttest::uuid(3), courttest::uuid(1)}));
    EXPECT_EQ(courttest::idsOf(snapshot.marksWithCoordsSorted),
              QList<QUuid>({courttest::uuid(2), courttest::uuid(4), courttest::uuid(3),
                            courttest::uuid(1)}));
    EXPECT_EQ(snapshot.filteredShotCount, 4);
    EXPECT_EQ(snapshot.markById.size(), 6);
    EXPECT_TRUE(
        snapshot.markById.contains(courttest::uuid(5))); // one coordinate: listed, not plotted
}

TEST_F(CourtChartSnapshotTest, SamplesCarryTheRawPointAndTheOutcomeOfTheDescriptors)
{
    marks.append(courttest::shot(7, 40000, ataque.id, {metido.id}, -0.2, 1.3));
    const CourtChartSnapshot snapshot = build();
    ASSERT_EQ(snapshot.samples.size(), 5);
    using O = CourtShotOutcome;
    EXPECT_EQ(snapshot.samples[0],
              (CourtChartSnapshot::ShotSample{courttest::uuid(2), {0.5, 0.5}, O::missed}));
    EXPECT_EQ(snapshot.samples[1].outcome, O::unknown); // category alone says nothing
    EXPECT_EQ(snapshot.samples[2].outcome, O::missed);  // made and missed: missed
    EXPECT_EQ(snapshot.samples[3],
              (CourtChartSnapshot::ShotSample{courttest::uuid(1), {0.25, 0.5}, O::made}));
    EXPECT_EQ(snapshot.samples[4].norm, QPointF(-0.2, 1.3));
    const auto known = snapshot.knownOutcomeSamples();
    ASSERT_EQ(known.size(), 4);
    EXPECT_EQ(known[1].id, courttest::uuid(3));
}

TEST_F(CourtChartSnapshotTest, FilterRules)
{
    const struct {
        const char* what;
        CourtIdSet categories, anyOf, mustInclude;
        QList<QUuid> expected;
    } rows[] = {
        {"category", {defensa.id}, {}, {}, {courttest::uuid(4), courttest::uuid(3)}},
        {"any-of fails marks without descriptors",
         {},
         {fallado.id, rivas.id},
         {},
         {courttest::uuid(6), courttest::uuid(2), courttest::uuid(3)}},
        {"must-include needs all",
         {},
         {},
         {triple.id, metido.id},
         {courttest::uuid(3), courttest::uuid(1)}},
        {"empty must-include passes marks without descriptors",
         {defensa.id},
         {},
         {},
         {courttest::uuid(4), courttest::uuid(3)}},
        {"unknown must-include id keeps nothing", {}, {}, {courttest::uuid(77)}, {}},
        {"sets combine by AND", {ataque.id}, {triple.id}, {metido.id}, {courttest::uuid(1)}},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(courttest::idsOf(CourtChartSnapshot::filterMarks(marks, row.categories, row.anyOf,
                                                                   row.mustInclude)),
                  row.expected)
            << row.what;
    }
}

TEST_F(CourtChartSnapshotTest, CategoryFacetsIgnoreTheCategorySetAndTheSearch)
{
    const CourtChartSnapshot all = build();
    EXPECT_EQ(all.categoryCounts, (CourtCountTable{{ataque.id, 2}, {defensa.id, 2}}));
    const CourtChartSnapshot narrowed = build({ataque.id}, {triple.id}, {}, "zzz");
    EXPECT_EQ(narrowed.categoryCounts, (CourtCountTable{{ataque.id, 1}, {defensa.id, 1}}));
    EXPECT_EQ(narrowed.filteredShotCount, 0);
}

TEST_F(CourtChartSnapshotTest, DescriptorFacetsCountWhatWouldPassWithTheDescriptorAdded)
{
    // No selection: shots of the chosen categories carrying each descriptor.
    const CourtChartSnapshot all = build();
    EXPECT_EQ(all.descriptorOrCounts,
              (CourtCountTable{{triple.id, 2}, {metido.id, 2}, {fallado.id, 2}}));
    EXPECT_EQ(all.descriptorAndCounts, all.descriptorOrCounts);
    EXPECT_FALSE(all.descriptorOrCounts.contains(rivas.id)); // only on a mark without position

    // Any-of {metido}: the count of b is the number of shots carrying metido or b.
    const CourtChartSnapshot anyOf = build({}, {metido.id});
    EXPECT_EQ(anyOf.descriptorOrCounts,
              (CourtCountTable{{triple.id, 2}, {metido.id, 2}, {fallado.id, 3}}));
    EXPECT_EQ(anyOf.descriptorAndCounts,
              (CourtCountTable{{triple.id, 2}, {metido.id, 2}, {fallado.id, 1}}));

    // Category set applies; entries stay even at 0.
    const CourtChartSnapshot defence = build({defensa.id}, {}, {fallado.id});
    EXPECT_EQ(defence.descriptorOrCounts,
              (CourtCountTable{{triple.id, 1}, {metido.id, 1}, {fallado.id, 1}}));
    EXPECT_EQ(defence.descriptorAndCounts,
              (CourtCountTable{{triple.id, 1}, {metido.id, 1}, {fallado.id, 1}}));
    const CourtChartSnapshot none = build({ataque.id}, {}, {metido.id});
    EXPECT_EQ(none.descriptorOrCounts,
              (CourtCountTable{{triple.id, 1}, {metido.id, 1}, {fallado.id, 0}}));

    // Facets ignore the search text.
    EXPECT_EQ(build({}, {metido.id}, {}, "nothing matches").descriptorOrCounts,
              anyOf.descriptorOrCounts);
}

// The one-pass facet counts agree with the rule applied per descriptor on random data.
TEST_F(CourtChartSnapshotTest, DescriptorFacetsMatchTheRuleOnRandomMarks)
{
    std::srand(7);
    QList<Mark> random;
    for (int i = 0; i < 300; ++i) {
        QList<QUuid> ids;
        for (int k = std::rand() % 4; k > 0; --k)
            ids.append(descriptors[std::rand() % 4].id);
        random.append(courttest::shot(i, std::rand() % 5000, categories[std::rand() % 2].id, ids));
    }
    const QList<CourtIdSet> sets{{}, {metido.id}, {metido.id, triple.id}, {rivas.id}};
    for (const CourtIdSet& anyOf : sets) {
        for (const CourtIdSet& must : sets) {
            for (bool facet : {false, true}) {
                const CourtCountTable counts = CourtChartSnapshot::computeDescriptorCounts(
                    random, {ataque.id}, anyOf, must, facet);
                for (const Descriptor& d : descriptors) {
                    CourtIdSet trialAny = anyOf, trialMust = must;
                    (facet ? trialMust : trialAny).insert(d.id);
                    int expected = 0;
                    bool carried = false;
                    for (const Mark& m : random) {
                        if (m.categoryId != ataque.id)
                            continue;
                        carried = carried || m.descriptorIds.contains(d.id);
                        expected +=
                            CourtChartSnapshot::filterMarks({m}, {}, trialAny, trialMust).size();
                    }
                    if (carried)
                        EXPECT_EQ(counts.value(d.id, -1), expected);
                    else
                        EXPECT_FALSE(counts.contains(d.id));
                }
            }
        }
    }
}

TEST_F(CourtChartSnapshotTest, SearchWordsMustAllBeFoundIgnoringCaseAndAccents)
{
    marks[0].author = "Rivas";
    marks[0].tInMs = 12 * 60000 + 5000;
    marks[2].note = QString::fromUtf16(u"Bloqueo de Garc\u00EDa");
    marks[1].author = "Rivas";
    const QHash<QUuid, QString> media{{courttest::uuid(9000), "Final Copa"}};
    const QHash<QUuid, QStringList> lists{
        {courttest::uuid(4), {"Defensas", QString::fromUtf16(u"Ma\u00F1ana")}}};
    const struct {
        QString search;
        QList<QUuid> expected;
    } rows[] = {
        {"rivas 12:0", {courttest::uuid(1)}},
        {"RIVAS  12:0 ", {courttest::uuid(1)}},
        {"  \n\t ",
         {courttest::uuid(6), courttest::uuid(5), courttest::uuid(2), courttest::uuid(4),
          courttest::uuid(3), courttest::uuid(1)}},
        {"garcia", {courttest::uuid(3)}},
        {QString::fromUtf16(u"GARC\u00CDA bloqueo"), {courttest::uuid(3)}},
        {"manana", {courttest::uuid(4)}},
        {"copa final",
         {courttest::uuid(6), courttest::uuid(5), courttest::uuid(2), courttest::uuid(4),
          courttest::uuid(3), courttest::uuid(1)}},
        {"triple metido", {courttest::uuid(3), courttest::uuid(1)}},
        {"ataque fallado", {courttest::uuid(2)}},
        {"00:01", {courttest::uuid(6)}},
        {"725000", {courttest::uuid(1)}},
        {"34000", {courttest::uuid(1)}},
        {"rivas nadie", {}},
    };
    for (const auto& row : rows) {
        const CourtChartSnapshot snapshot = build({}, {}, {}, row.search, media, lists);
        EXPECT_EQ(courttest::idsOf(snapshot.filteredMarks), row.expected)
            << row.search.toStdString();
    }
}

TEST_F(CourtChartSnapshotTest, ZeroClockFindsNegativeAndSubSecondTimes)
{
    marks = {courttest::mark({1, -3000}), courttest::mark({2, 400}),
             courttest::mark({3, 75 * 60000}), courttest::mark({4, 61000})};
    marks[3].tOutMs = 62000;
    EXPECT_EQ(courttest::idsOf(build({}, {}, {}, "00:00").filteredMarks),
              QList<QUuid>({courttest::uuid(1), courttest::uuid(2)}));
    EXPECT_EQ(courttest::idsOf(build({}, {}, {}, "75:00").filteredMarks),
              QList<QUuid>({courttest::uuid(3)}));
    EXPECT_EQ(courttest::idsOf(build({}, {}, {}, "-3000").filteredMarks),
              QList<QUuid>({courttest::uuid(1)}));
}

TEST_F(CourtChartSnapshotTest, SearchTextOfAMarkHasItsTenLines)
{
    Mark m = courttest::shot(1, 65000, ataque.id, {triple.id, courttest::uuid(99), metido.id});
    m.tOutMs = -20;
    m.note = "nota";
    m.author = "Ana";
    const QHash<QUuid, QString> media{{m.mediaId, "Partido"}};
    const QHash<QUuid, QStringList> lists{{m.id, {"L1", "L2"}}};
    const CourtMarkSearch search("x", categories, descriptors, media, lists);
    EXPECT_EQ(search.searchTextOf(m),
              "Ataque\nTriple metido\nnota\nAna\nPartido\nL1\nL2\n01:05\n00:00\n65000\n-20");
}

TEST(SearchTokens, TrimAndCutAtWhiteSpace)
{
    EXPECT_EQ(searchTokens("  rivas \t 12:0\n"), QStringList({"rivas", "12:0"}));
    EXPECT_EQ(searchTokens(QString::fromUtf16(u"a\u00A0b\u2003c")), QStringList({"a", "b", "c"}));
    EXPECT_TRUE(searchTokens(" \n ").isEmpty());
    EXPECT_TRUE(searchTokens("").isEmpty());
}

std::array<int, 5> countsOf(const CourtPistaAppendMarksSummary& s)
{
    return {s.totalCount, s.withCourtCoordinateCount, s.withoutCourtCoordinateCount,
            s.newToListCount, s.alreadyInListCount};
}

TEST(CourtPistaAppendMarksSummary, CountsPositionsAndMarksAlreadyInTheList)
{
    const Mark a = courttest::shot(1, 0, courttest::uuid(1), {});
    const Mark b = courttest::shot(2, 0, courttest::uuid(1), {});
    const Mark c = courttest::mark({3, 0, courttest::uuid(1), {}, 0.3, std::nullopt});
    EXPECT_EQ(
        countsOf(CourtPistaAppendMarksSummary({a, b, c}, {courttest::uuid(1), courttest::uuid(3)})),
        (std::array{3, 2, 1, 1, 2}));
    EXPECT_EQ(countsOf(CourtPistaAppendMarksSummary({a, a}, {})), (std::array{2, 2, 0, 2, 0}));
    EXPECT_EQ(countsOf(CourtPistaAppendMarksSummary({}, {courttest::uuid(1)})),
              (std::array{0, 0, 0, 0, 0}));
}

} // namespace

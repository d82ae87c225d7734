#include "playbook/PlaybookOutlineEditor.h"

#include "diagram/catalog/PlayLibraryCatalogPickers.h"
#include "platform/Localization.h"
#include "platform/LocalizedFormat.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

Play makePlay(const QString& name, int steps = 1, const QString& group = {},
              const QString& season = {})
{
    Play play;
    play.id = QUuid::createUuid();
    play.name = name;
    play.group = group;
    play.season = season;
    for (int index = 0; index < steps; ++index) {
        PlayStep step;
        step.id = QUuid::createUuid();
        play.steps.append(step);
    }
    return play;
}

PlaybookExportPlayReference ref(const QUuid& playId = QUuid::createUuid())
{
    return {QUuid::createUuid(), playId};
}

PlaybookExportSection section(const QString& name, QList<PlaybookExportPlayReference> refs = {},
                              QUuid id = QUuid::createUuid())
{
    return {id, name, std::move(refs)};
}

PlaybookExportChapter chapter(const QString& name, QList<PlaybookExportSection> sections,
                              QList<PlaybookExportPlayReference> direct = {})
{
    return {QUuid::createUuid(), name, std::nullopt, std::move(direct), std::move(sections)};
}

// The organised playbook held in the test, with the count of change reports and store searches.
struct OutlineFixture {
    PlaybookDocument document = PlaybookDocument::create(QStringLiteral("Ataque"));
    QList<Play> library;
    int changes = 0;
    int searches = 0;
    QHash<QUuid, Play> store;
    std::unique_ptr<PlaybookOutlineEditor> editor;

    OutlineFixture()
    {
        PlaybookOutlineInputs inputs;
        inputs.document = UiBinding<PlaybookDocument>::of(document);
        inputs.libraryPlays = [this] { return library; };
        inputs.searchStore = [this](const QUuid& id) -> std::optional<Play> {
            ++searches;
            if (store.contains(id))
                return store.value(id);
            return std::nullopt;
        };
        inputs.onDocumentChange = [this] { ++changes; };
        editor = std::make_unique<PlaybookOutlineEditor>(std::move(inputs));
    }
    QList<PlaybookExportChapter>& chapters() { return document.exportOutline.chapters; }
    QList<QUuid> referenceIds(int chapterIndex, int sectionIndex)
    {
        QList<QUuid> ids;
        for (const auto& held : chapters()[chapterIndex].sections[sectionIndex].references)
            ids.append(held.id);
        return ids;
    }
};

QString L(const char* key)
{
    return localizedAppString(QString::fromUtf8(key));
}

} // namespace

TEST(PlaybookOutlineEditorTest, MovingByOffsetsFollowsTheDestinationCountedBeforeTheMove)
{
    struct Case {
        QList<int> sources;
        int destination;
        QList<int> expected;
    };
    const QList<int> list{0, 1, 2, 3, 4};
    const Case cases[] = {
        {{0}, 2, {1, 0, 2, 3, 4}}, {{0}, 5, {1, 2, 3, 4, 0}}, {{4}, 0, {4, 0, 1, 2, 3}},
        {{1, 3}, 5, {0, 2, 4, 1, 3}}, {{1, 3}, 0, {1, 3, 0, 2, 4}}, {{2}, 2, {0, 1, 2, 3, 4}},
        {{2}, 3, {0, 1, 2, 3, 4}}, {{9}, 1, {0, 1, 2, 3, 4}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(movedByOffsets(list, c.sources, c.destination), c.expected)
            << c.sources.first() << " -> " << c.destination;
}

TEST(PlaybookOutlineEditorTest, NewBlocksAreNumberedByTheCountAndTakeTheDefaultFirstName)
{
    OutlineFixture f;
    f.editor->addBlock();
    ASSERT_EQ(f.chapters().size(), 1);
    EXPECT_EQ(f.chapters()[0].name, L("diagram.bloque.1"));
    ASSERT_EQ(f.chapters()[0].sections.size(), 1);
    EXPECT_EQ(f.chapters()[0].sections[0].name, L("diagram.seccion.1"));
    EXPECT_EQ(f.changes, 1);
    EXPECT_EQ(f.editor->selectedChapterId(), f.chapters()[0].id);
    EXPECT_EQ(f.editor->insertionTarget(),
              (PlayDiagramOrganizeInsertionTarget{f.chapters()[0].id,
                                                  f.chapters()[0].sections[0].id}));
    f.editor->addBlock();
    f.editor->addBlock();
    f.editor->addBlock();
    EXPECT_EQ(f.chapters()[3].name, QStringLiteral("Bloque 4"));
    f.editor->deleteBlock(f.chapters()[1].id);
    f.editor->addBlock(QStringLiteral("   "));
    ASSERT_EQ(f.chapters().size(), 4);
    EXPECT_EQ(f.chapters()[3].name, QStringLiteral("Bloque 4"));
    f.editor->addBlock(QStringLiteral("  Defensa  "));
    EXPECT_EQ(f.chapters()[4].name, QStringLiteral("Defensa"));
}

TEST(PlaybookOutlineEditorTest, TheFirstBlockIsNamedAfterTheGroupFilterOrTheFirstGroup)
{
    struct Case {
        QString groupFilter;
        QList<Play> library;
        QString expected;
    };
    const QString all = playLibraryFilterAll();
    const Case cases[] = {
        {QStringLiteral(" Zona "), {}, QStringLiteral(" Zona ")},
        {all,
         {makePlay("b", 0, "Sin cuadros"), makePlay("c", 1, "  "), makePlay("d", 1, " Press ")},
         QStringLiteral("Press")},
        {all, {makePlay("a", 1, "")}, L("diagram.bloque.1")},
    };
    for (const Case& c : cases) {
        OutlineFixture f;
        f.library = c.library;
        f.editor->setGroupFilter(c.groupFilter);
        EXPECT_EQ(f.editor->defaultFirstBlockName(), c.expected);
    }
}

TEST(PlaybookOutlineEditorTest, SectionsAreNumberedAndBecomeTheTarget)
{
    OutlineFixture f;
    f.chapters() = {chapter("A", {section("s1"), section("s2")}), chapter("B", {})};
    f.editor->handleAppear();
    const QUuid a = f.chapters()[0].id;
    f.editor->addSection(a);
    ASSERT_EQ(f.chapters()[0].sections.size(), 3);
    EXPECT_EQ(f.chapters()[0].sections[2].name,
              localizedAppFormat(QStringLiteral("diagram.seccion.n.fmt"), {3}));
    EXPECT_EQ(f.editor->insertionTarget(),
              (PlayDiagramOrganizeInsertionTarget{a, f.chapters()[0].sections[2].id}));
    EXPECT_EQ(f.editor->selectedChapterId(), a);
    // An unknown block still commits.
    const int before = f.changes;
    f.editor->addSection(QUuid::createUuid());
    EXPECT_EQ(f.changes, before + 1);
}

TEST(PlaybookOutlineEditorTest, RenamesTrimAndBlankRenamesChangeNothing)
{
    struct Case {
        QString text;
        QString expected;
        int commits;
    };
    const Case cases[] = {
        {QStringLiteral("  Nuevo  "), QStringLiteral("Nuevo"), 1},
        {QStringLiteral("   "), QStringLiteral("A"), 0},
        {QStringLiteral("\n\t"), QStringLiteral("A"), 0},
        {QString(300, QChar(u'x')), QString(300, QChar(u'x')), 1},
    };
    for (const Case& c : cases) {
        OutlineFixture f;
        f.chapters() = {chapter("A", {section("A")})};
        const QDateTime stamp = QDateTime::fromSecsSinceEpoch(1000);
        f.document.updatedAt = Date::fromDateTime(stamp);
        f.editor->renameBlock(f.chapters()[0].id, c.text);
        f.editor->renameSection(f.chapters()[0].id, f.chapters()[0].sections[0].id, c.text);
        EXPECT_EQ(f.chapters()[0].name, c.expected);
        EXPECT_EQ(f.chapters()[0].sections[0].name, c.expected);
        EXPECT_EQ(f.changes, 2 * c.commits);
        EXPECT_EQ(f.document.updatedAt == Date::fromDateTime(stamp), c.commits == 0);
    }
}

TEST(PlaybookOutlineEditorTest, DeletingBlocksMovesTheSelectionOnlyWhenTheSelectedGoes)
{
    struct Case {
        int selected;
        int deleted;
        std::optional<int> expected; // index before the deletion
    };
    const Case cases[] = {{1, 1, 0}, {0, 2, 0}, {2, 0, 2}, {0, 0, 1}};
    for (const Case& c : cases) {
        OutlineFixture f;
        f.chapters() = {chapter("A", {section("a")}), chapter("B", {section("b")}),
                        chapter("C", {section("c")})};
        const QList<PlaybookExportChapter> before = f.chapters();
        f.editor->setSelectedChapterId(before[c.selected].id);
        f.editor->deleteBlock(before[c.deleted].id);
        EXPECT_EQ(f.editor->selectedChapterId(), before[*c.expected].id);
        EXPECT_EQ(f.editor->insertionTarget()->chapterId, before[*c.expected].id);
    }
    OutlineFixture only;
    only.chapters() = {chapter("A", {section("a")})};
    only.editor->handleAppear();
    only.editor->deleteBlock(only.chapters()[0].id);
    EXPECT_FALSE(only.editor->selectedChapterId());
    EXPECT_FALSE(only.editor->insertionTarget());
}

TEST(PlaybookOutlineEditorTest, AppearingNormalisesOnceAndSelectsTheFirstBlock)
{
    OutlineFixture f;
    const auto direct = ref();
    const auto held = ref();
    f.chapters() = {chapter("A", {section("a", {held})}, {direct}), chapter("B", {}, {ref()})};
    f.document.updatedAt = Date::fromDateTime(QDateTime::fromSecsSinceEpoch(1000));
    f.editor->handleAppear();
    EXPECT_EQ(f.changes, 1);
    EXPECT_EQ(f.referenceIds(0, 0), (QList<QUuid>{direct.id, held.id}));
    ASSERT_EQ(f.chapters()[1].sections.size(), 1);
    EXPECT_EQ(f.chapters()[1].sections[0].name, "Sección 1");
    EXPECT_NE(f.document.updatedAt, Date::fromDateTime(QDateTime::fromSecsSinceEpoch(1000)));
    EXPECT_EQ(f.editor->selectedChapterId(), f.chapters()[0].id);
    EXPECT_EQ(f.editor->insertionTarget()->sectionId, f.chapters()[0].sections[0].id);

    const PlaybookDocument inForm = f.document;
    f.editor->handleAppear();
    EXPECT_EQ(f.changes, 1);
    EXPECT_EQ(f.document, inForm);
}

TEST(PlaybookOutlineEditorTest, TheTargetFollowsTheSelectedBlock)
{
    OutlineFixture f;
    f.chapters() = {chapter("A", {section("a1"), section("a2")}), chapter("B", {})};
    const QUuid a = f.chapters()[0].id;
    const QUuid b = f.chapters()[1].id;
    f.editor->handleAppear();
    f.editor->selectInsertionSection(a, f.chapters()[0].sections[1].id);
    EXPECT_EQ(f.editor->insertionTargetTitle(), QStringLiteral("a2"));
    EXPECT_TRUE(f.editor->canAddPlays());
    f.editor->setSelectedChapterId(b);
    EXPECT_FALSE(f.editor->insertionTarget());
    EXPECT_EQ(f.editor->insertionTargetTitle(), L("diagram.crea.una.seccion"));
    EXPECT_FALSE(f.editor->canAddPlays());
    f.editor->setSelectedChapterId(a);
    EXPECT_EQ(f.editor->insertionTarget()->sectionId, f.chapters()[0].sections[0].id);
    f.editor->setSelectedChapterId(QUuid::createUuid());
    EXPECT_EQ(f.editor->insertionTargetTitle(), L("diagram.selecciona.un.bloque"));
    EXPECT_FALSE(f.editor->canAddPlays());
}

TEST(PlaybookOutlineEditorTest, TheLibraryIsSortedStablyAndFilteredExactly)
{
    OutlineFixture f;
    const Play upper = makePlay("Zona", 1, "", "24/25");
    const Play lower = makePlay("zona", 0, "", "24/25");
    const Play other = makePlay("Ataque", 1, "", "24/25 ");
    f.library = {upper, other, lower};
    QList<QString> names;
    for (const Play& play : f.editor->filteredLibraryPlays())
        names.append(play.name);
    EXPECT_EQ(names, (QList<QString>{"Ataque", "Zona", "zona"}));
    f.editor->setSeasonFilter(QStringLiteral("24/25"));
    f.editor->setNameFilter(QStringLiteral("  ZON "));
    ASSERT_EQ(f.editor->filteredLibraryPlays().size(), 2);
    EXPECT_EQ(f.editor->filteredPlaysWithSteps().size(), 1);
    EXPECT_EQ(f.editor->filteredPlaysWithoutSteps().first().id, lower.id);
}

TEST(PlaybookOutlineEditorTest, OpponentPlaybooksAreNotOfferedThePlayersGroup)
{
    OutlineFixture f;
    f.library = {makePlay("Base", 1, "Jugadores"), makePlay("Zona", 1, "Defensa")};
    EXPECT_EQ(f.editor->filteredLibraryPlays().size(), 2);
    f.document.category = PlaybookCategory::opponent;
    ASSERT_EQ(f.editor->filteredLibraryPlays().size(), 1);
    EXPECT_EQ(f.editor->filteredLibraryPlays().first().name, QStringLiteral("Zona"));
}

TEST(PlaybookOutlineEditorTest, MovingAReferenceMakesItTheLastOfTheTargetSection)
{
    // Sections are given as counts of references; the move takes reference `from` (flat index)
    // to section `to`, and the result lists the flat indices per section.
    struct Case {
        QList<int> counts;
        int from;
        int to;
        QList<QList<int>> expected;
    };
    const Case cases[] = {
        {{2, 1}, 0, 1, {{1}, {2, 0}}},
        {{2, 1}, 0, 0, {{1, 0}, {2}}},
        {{1, 1}, 0, 0, {{0}, {1}}},
        {{1, 0, 2}, 0, 1, {{}, {0}, {1, 2}}},
        {{1, 2, 0}, 2, 2, {{0}, {1}, {2}}},
        {{0, 2}, 1, 0, {{1}, {0}}},
    };
    for (const Case& c : cases) {
        OutlineFixture f;
        QList<PlaybookExportPlayReference> flat;
        QList<PlaybookExportSection> sections;
        for (int count : c.counts) {
            QList<PlaybookExportPlayReference> refs;
            for (int index = 0; index < count; ++index) {
                refs.append(ref());
                flat.append(refs.last());
            }
            sections.append(section(QStringLiteral("s"), refs));
        }
        f.chapters() = {chapter("A", sections)};
        f.editor->moveReference(f.chapters()[0].id, flat[c.from],
                                f.chapters()[0].sections[c.to].id);
        for (int s = 0; s < c.expected.size(); ++s) {
            QList<QUuid> expected;
            for (int index : c.expected[s])
                expected.append(flat[index].id);
            EXPECT_EQ(f.referenceIds(0, s), expected) << "case from " << c.from << " section " << s;
        }
        EXPECT_EQ(f.changes, 1);
    }
}

TEST(PlaybookOutlineEditorTest, MovingInABlockWhoseSectionsShareAnIdKeepsEveryReferenceOnce)
{
    OutlineFixture f;
    const QUuid shared = QUuid::createUuid();
    const auto r1 = ref();
    const auto r2 = ref();
    const auto r3 = ref();
    f.chapters() = {chapter("A", {section("x", {r1, r2}, shared), section("y", {r3}, shared)})};
    f.editor->moveReference(f.chapters()[0].id, r3, shared);
    EXPECT_EQ(f.referenceIds(0, 0), (QList<QUuid>{r1.id, r2.id, r3.id}));
    EXPECT_TRUE(f.referenceIds(0, 1).isEmpty());
    EXPECT_EQ(f.document.exportOutline.totalReferenceCount(), 3);
}

TEST(PlaybookOutlineEditorTest, MovingToASectionOutsideTheBlockLosesNoReference)
{
    OutlineFixture f;
    const auto r1 = ref();
    f.chapters() = {chapter("A", {section("a", {r1})}), chapter("B", {section("b")})};
    f.editor->moveReference(f.chapters()[0].id, r1, f.chapters()[1].sections[0].id);
    EXPECT_EQ(f.referenceIds(0, 0), QList<QUuid>{r1.id});
    EXPECT_EQ(f.changes, 1);
}

TEST(PlaybookOutlineEditorTest, SectionsAndReferencesReorderByOffsets)
{
    OutlineFixture f;
    const auto r1 = ref();
    const auto r2 = ref();
    const auto r3 = ref();
    f.chapters() = {chapter("A", {section("a", {r1, r2, r3}), section("b"), section("c")})};
    const QUuid a = f.chapters()[0].id;
    f.editor->moveReferences(a, f.chapters()[0].sections[0].id, {0}, 3);
    EXPECT_EQ(f.referenceIds(0, 0), (QList<QUuid>{r2.id, r3.id, r1.id}));
    f.editor->moveSections(a, {0}, 2);
    EXPECT_EQ(f.chapters()[0].sections[0].name, QStringLiteral("b"));
    EXPECT_EQ(f.chapters()[0].sections[1].name, QStringLiteral("a"));
    EXPECT_EQ(f.referenceIds(0, 1), (QList<QUuid>{r2.id, r3.id, r1.id}));
    EXPECT_EQ(f.changes, 2);
}

TEST(PlaybookOutlineEditorTest, DeletingTheTargetSectionMovesTheTarget)
{
    struct Case {
        int sections;
        int target;
        int deleted;
        std::optional<int> expected; // index before the deletion
    };
    const Case cases[] = {{3, 1, 1, 0}, {3, 0, 0, 1}, {3, 2, 0, 2}, {1, 0, 0, std::nullopt}};
    for (const Case& c : cases) {
        OutlineFixture f;
        QList<PlaybookExportSection> sections;
        for (int index = 0; index < c.sections; ++index)
            sections.append(section(QString::number(index), {ref()}));
        f.chapters() = {chapter("A", sections)};
        const QUuid a = f.chapters()[0].id;
        f.editor->handleAppear();
        f.editor->selectInsertionSection(a, sections[c.target].id);
        f.editor->deleteSection(a, sections[c.deleted].id);
        EXPECT_EQ(f.chapters()[0].sections.size(), c.sections - 1);
        if (c.expected)
            EXPECT_EQ(f.editor->insertionTarget()->sectionId, sections[*c.expected].id);
        else
            EXPECT_FALSE(f.editor->insertionTarget());
        EXPECT_EQ(f.editor->selectedChapterId(), a);
    }
}

TEST(PlaybookOutlineEditorTest, BlockHeaderFieldsStoreTheNameAsTypedAndTheSubtitleTrimmed)
{
    struct Case {
        QString subtitle;
        std::optional<QString> stored;
    };
    const Case cases[] = {{QStringLiteral("  Sub  "), QStringLiteral("Sub")},
                          {QStringLiteral(" \n "), std::nullopt},
                          {QString(), std::nullopt}};
    for (const Case& c : cases) {
        OutlineFixture f;
        f.chapters() = {chapter("A", {section("a")})};
        const QUuid a = f.chapters()[0].id;
        f.editor->setChapterSubtitle(a, c.subtitle);
        EXPECT_EQ(f.chapters()[0].subtitle, c.stored);
        f.editor->setChapterName(a, QString());
        EXPECT_EQ(f.editor->chapterName(a), QString());
        EXPECT_EQ(f.changes, 2);
    }
}

TEST(PlaybookOutlineEditorTest, TheDestinationPickerReadsWithoutWriting)
{
    OutlineFixture f;
    f.chapters() = {chapter("A", {section("a1"), section("a2")}), chapter("B", {section("b1")})};
    const QUuid a = f.chapters()[0].id;
    const QUuid b = f.chapters()[1].id;
    f.editor->handleAppear();
    f.editor->selectInsertionSection(b, f.chapters()[1].sections[0].id);
    EXPECT_EQ(f.editor->destinationSelection(a).sectionId, f.chapters()[0].sections[0].id);
    EXPECT_EQ(f.editor->insertionTarget()->chapterId, b);
    const QUuid gone = QUuid::createUuid();
    f.editor->setDestinationSelection({a, gone});
    EXPECT_EQ(f.editor->destinationSelection(a).sectionId, gone);
}

TEST(PlaybookOutlineEditorTest, AddingLibraryPlaysAppendsReferencesToTheTarget)
{
    OutlineFixture f;
    const Play zone = makePlay("Zona", 2, " Defensa ");
    const Play empty = makePlay("Vacía", 0);
    f.library = {zone, empty};
    f.editor->addLibraryPlay(zone);
    ASSERT_EQ(f.chapters().size(), 1);
    EXPECT_EQ(f.chapters()[0].name, QStringLiteral("Defensa"));
    f.editor->addLibraryPlay(zone);
    f.editor->addLibraryPlay(empty);
    const auto& refs = f.chapters()[0].sections[0].references;
    ASSERT_EQ(refs.size(), 2);
    EXPECT_NE(refs[0].id, refs[1].id);
    EXPECT_EQ(refs[1].playId, zone.id);
    EXPECT_EQ(f.editor->destinationSentence(),
              QStringLiteral("Se añadirán a «") + L("diagram.seccion.1") +
                  QStringLiteral("» en «Ataque»."));

    // A target in another block than the selected one goes to the selected block's first
    // section.
    f.editor->addBlock(QStringLiteral("Otro"));
    const QUuid other = f.chapters()[1].id;
    f.editor->setSelectedChapterId(f.chapters()[0].id);
    f.editor->selectInsertionSection(other, f.chapters()[1].sections[0].id);
    f.editor->addLibraryPlay(zone);
    EXPECT_EQ(f.chapters()[0].sections[0].references.size(), 3);
    EXPECT_TRUE(f.chapters()[1].sections[0].references.isEmpty());
}

TEST(PlaybookOutlineEditorTest, ReferencesToDeletedPlaysAreSearchedOncePerLibrary)
{
    OutlineFixture f;
    const Play kept = makePlay("Kept");
    const Play elsewhere = makePlay("Elsewhere");
    f.library = {kept};
    f.store.insert(elsewhere.id, elsewhere);
    const QUuid deleted = QUuid::createUuid();
    for (int redraw = 0; redraw < 3; ++redraw) {
        EXPECT_EQ(f.editor->resolvePlay(kept.id)->name, QStringLiteral("Kept"));
        EXPECT_EQ(f.editor->resolvePlay(elsewhere.id)->name, QStringLiteral("Elsewhere"));
        EXPECT_FALSE(f.editor->resolvePlay(deleted));
    }
    EXPECT_EQ(f.searches, 2);
    f.library = {kept, makePlay("New")};
    EXPECT_FALSE(f.editor->resolvePlay(deleted));
    EXPECT_EQ(f.searches, 3);
}

TEST(PlaybookOutlineEditorTest, ReferencesToDeletedPlaysCanStillBeMovedAndRemoved)
{
    OutlineFixture f;
    const auto lost = ref();
    f.chapters() = {chapter("A", {section("a", {lost}), section("b")})};
    const QUuid a = f.chapters()[0].id;
    f.editor->moveReference(a, lost, f.chapters()[0].sections[1].id);
    EXPECT_EQ(f.referenceIds(0, 1), QList<QUuid>{lost.id});
    f.editor->removeReferenceFromBlock(a, f.chapters()[0].sections[1].id, lost);
    EXPECT_EQ(f.document.exportOutline.totalReferenceCount(), 0);
}

TEST(PlaybookOutlineEditorTest, OpeningTheAddPlaysSheetSetsOrRefitsTheTarget)
{
    OutlineFixture f;
    f.chapters() = {chapter("A", {section("a1"), section("a2")})};
    const QUuid a = f.chapters()[0].id;
    f.editor->handleAppear();
    f.editor->addPlaysHere(a, f.chapters()[0].sections[1].id);
    EXPECT_TRUE(f.editor->showAddPlaysSheet());
    EXPECT_EQ(f.editor->insertionTarget()->sectionId, f.chapters()[0].sections[1].id);
    f.editor->closeAddPlaysSheet();
    f.editor->setDestinationSelection({a, QUuid::createUuid()});
    f.editor->addPlaysToBlock();
    EXPECT_EQ(f.editor->insertionTarget()->sectionId, f.chapters()[0].sections[0].id);
    EXPECT_EQ(f.changes, 0);
}

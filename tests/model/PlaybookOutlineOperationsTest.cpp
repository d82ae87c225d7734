#include "PlayStepTestFixtures.h"

#include "model/PlaybookExportResolution.h"

#include <gtest/gtest.h>

namespace {

Play playWithSteps(int n, qint64 sortOrder = 0, int steps = 1)
{
    Play play;
    play.id = testId(n);
    play.name = QStringLiteral("Play %1").arg(n);
    play.sortOrder = sortOrder;
    for (int i = 0; i < steps; ++i)
        play.steps.append(PlayStep::makeEmpty());
    return play;
}

PlaybookExportPlayReference ref(int n, int play)
{
    return {testId(n), testId(play)};
}

PlaybookDocument documentAt(Date date)
{
    PlaybookDocument document = PlaybookDocument::create(QStringLiteral("Rival"), date);
    return document;
}

// The name the caller gives a section the outline makes.
const QString kNewSection = QStringLiteral("Sección 1");

QList<QUuid> playIdsOf(const QList<PlaybookExportItem>& items)
{
    QList<QUuid> ids;
    for (const auto& item : items)
        ids.append(item.playId);
    return ids;
}

} // namespace

TEST(PlaybookOutline, MoveChapterReferencesIntoSections)
{
    PlaybookExportOutline outline;
    outline.chapters = {
        {testId(1), "A", std::nullopt, {ref(10, 1), ref(11, 2)}, {}},
        {testId(2), "B", std::nullopt, {ref(12, 1), ref(13, 2)}, {{testId(3), "S", {ref(14, 3)}}}}};
    EXPECT_EQ(outline.totalReferenceCount(), 5);
    outline.moveChapterReferencesIntoSections(kNewSection);
    ASSERT_EQ(outline.chapters[0].sections.size(), 1);
    EXPECT_EQ(outline.chapters[0].sections[0].name, "Sección 1");
    EXPECT_EQ(outline.chapters[0].sections[0].references,
              (QList<PlaybookExportPlayReference>{ref(10, 1), ref(11, 2)}));
    EXPECT_EQ(outline.chapters[1].sections[0].references,
              (QList<PlaybookExportPlayReference>{ref(12, 1), ref(13, 2), ref(14, 3)}));
    EXPECT_TRUE(outline.chapters[0].references.isEmpty());
    const PlaybookExportOutline once = outline;
    outline.moveChapterReferencesIntoSections(kNewSection);
    EXPECT_EQ(outline, once);
    EXPECT_EQ(outline.totalReferenceCount(), 5);
}

TEST(PlaybookOutline, AddPlayReference)
{
    PlaybookDocument document = documentAt(Date{1});
    EXPECT_TRUE(
        document.addPlayReference(testId(1), QStringLiteral("  \n"), kNewSection, true, Date{2}));
    ASSERT_EQ(document.exportOutline.chapters.size(), 1);
    EXPECT_EQ(document.exportOutline.chapters[0].name, "General");
    EXPECT_EQ(document.updatedAt, Date{2});

    // Letter case does not make a new chapter.
    EXPECT_TRUE(document.addPlayReference(testId(2), QStringLiteral("general"), kNewSection, true,
                                          Date{3}));
    EXPECT_EQ(document.exportOutline.chapters.size(), 1);
    EXPECT_EQ(document.exportOutline.chapters[0].sections[0].references.size(), 2);

    // Already referenced by a chapter directly: moved into a section, nothing added.
    document.exportOutline.chapters.append({testId(5), "Bloque", std::nullopt, {ref(20, 7)}, {}});
    EXPECT_FALSE(
        document.addPlayReference(testId(7), QStringLiteral("Otro"), kNewSection, true, Date{4}));
    EXPECT_EQ(document.updatedAt, Date{3});
    EXPECT_EQ(document.exportOutline.chapters.size(), 2);
    EXPECT_TRUE(document.exportOutline.chapters[1].references.isEmpty());
    EXPECT_EQ(document.exportOutline.chapters[1].sections[0].references[0], ref(20, 7));

    // Without the flag a second reference goes to a new chapter with the trimmed name.
    EXPECT_TRUE(document.addPlayReference(testId(7), QStringLiteral(" Otro "), kNewSection, false,
                                          Date{5}));
    EXPECT_EQ(document.exportOutline.chapters.last().name, "Otro");
    EXPECT_EQ(document.exportOutline.totalReferenceCount(), 4);
}

TEST(PlaybookOutline, DefaultInsertionTarget)
{
    PlaybookDocument document = documentAt(Date{1});
    const auto first =
        document.defaultInsertionTarget(QStringLiteral("Bloque 1"), kNewSection, Date{2});
    ASSERT_EQ(document.exportOutline.chapters.size(), 1);
    EXPECT_EQ(document.exportOutline.chapters[0].name, "Bloque 1");
    EXPECT_EQ(first.chapterId, document.exportOutline.chapters[0].id);
    EXPECT_EQ(first.sectionId, document.exportOutline.chapters[0].sections[0].id);
    EXPECT_EQ(document.updatedAt, Date{2});
    const auto second =
        document.defaultInsertionTarget(QStringLiteral("Bloque 1"), kNewSection, Date{3});
    EXPECT_EQ(second.chapterId, first.chapterId);
    EXPECT_EQ(second.sectionId, first.sectionId);
    EXPECT_EQ(document.updatedAt, Date{2});

    // A first chapter without a section gets one.
    document.exportOutline.chapters[0].sections.clear();
    const auto third = document.defaultInsertionTarget(QStringLiteral("x"), kNewSection, Date{4});
    EXPECT_EQ(third.chapterId, first.chapterId);
    EXPECT_EQ(document.exportOutline.chapters[0].sections.size(), 1);
    EXPECT_EQ(document.updatedAt, Date{4});
}

TEST(PlaybookOutline, AddLibraryPlays)
{
    PlaybookDocument library = documentAt(Date{1});
    library.name = kLibraryPlaybookName;
    library.plays = {playWithSteps(1), playWithSteps(2, 0, 0)};
    const auto searchStore = [](const QUuid& id) -> std::optional<Play> {
        if (id == testId(3))
            return playWithSteps(3);
        return std::nullopt;
    };
    PlaybookDocument document = documentAt(Date{1});
    const auto target =
        document.defaultInsertionTarget(QStringLiteral("Bloque 1"), kNewSection, Date{2});
    const PlaybookDocument before = document;
    const QList<QUuid> ids = {testId(1), testId(2), testId(3)};

    EXPECT_EQ(addLibraryPlays(document, ids, target.chapterId, testId(99), library, true,
                              searchStore, kNewSection, Date{5}),
              (PlaybookLibraryAddResult{0, 3}));
    EXPECT_EQ(document, before);

    EXPECT_EQ(addLibraryPlays(document, ids, target.chapterId, target.sectionId, library, true,
                              searchStore, kNewSection, Date{5}),
              (PlaybookLibraryAddResult{2, 1}));
    EXPECT_EQ(document.updatedAt, Date{5});
    EXPECT_EQ(addLibraryPlays(document, ids + QList<QUuid>{testId(9)}, target.chapterId,
                              target.sectionId, library, false, searchStore, kNewSection, Date{6}),
              (PlaybookLibraryAddResult{3, 1}));
    // No duplicate check: play 1 is referenced twice.
    EXPECT_EQ(document.exportOutline.totalReferenceCount(), 5);
    // Without a store search, only the library is asked.
    EXPECT_EQ(addLibraryPlays(document, {testId(3)}, target.chapterId, target.sectionId, library,
                              false, {}, kNewSection, Date{7}),
              (PlaybookLibraryAddResult{0, 1}));
}

TEST(PlaybookOutline, PlayLookupAndReplacement)
{
    PlaybookDocument document = documentAt(Date{1});
    document.plays = {playWithSteps(1), playWithSteps(2)};
    EXPECT_EQ(document.play(testId(2))->name, "Play 2");
    EXPECT_EQ(document.play(testId(3)), nullptr);
    Play changed = playWithSteps(2);
    changed.name = QStringLiteral("Nueva");
    EXPECT_TRUE(document.replacePlay(changed, Date{3}));
    EXPECT_EQ(document.plays[1].name, "Nueva");
    EXPECT_EQ(document.updatedAt, Date{3});
    EXPECT_FALSE(document.replacePlay(playWithSteps(9), Date{4}));
    EXPECT_EQ(document.updatedAt, Date{3});
}

TEST(PlaybookExportResolution, EntirePlaybookFallsBackToPlays)
{
    PlaybookDocument document = documentAt(Date{1});
    document.plays = {playWithSteps(1, 2), playWithSteps(2, 1), playWithSteps(3, 0, 0)};
    PlaybookDocument library = documentAt(Date{1});
    library.name = kLibraryPlaybookName;
    library.plays = {playWithSteps(4, 5), playWithSteps(5, 1), playWithSteps(6, 5)};
    const auto scope = PlayDiagramExportScope::entirePlaybook();

    EXPECT_EQ(playIdsOf(resolvePlaybookExportItems(document, library, scope, {}, kNewSection)),
              (QList<QUuid>{testId(5), testId(4), testId(6)}));
    EXPECT_EQ(playIdsOf(resolvePlaybookExportItems(document, std::nullopt, scope, {}, kNewSection)),
              (QList<QUuid>{testId(2), testId(1)}));
    library.name = QStringLiteral("biblioteca");
    const auto items = resolvePlaybookExportItems(document, library, scope, {}, kNewSection);
    EXPECT_EQ(playIdsOf(items), (QList<QUuid>{testId(2), testId(1)}));
    EXPECT_TRUE(items[0].isFirstInChapter);
    EXPECT_FALSE(items[0].isFirstInSection);
    EXPECT_FALSE(items[0].chapter);
    EXPECT_EQ(items[0].referenceId, testId(2));
}

TEST(PlaybookExportResolution, ChaptersAndFirstMarks)
{
    PlaybookDocument document = documentAt(Date{1});
    document.plays = {playWithSteps(1), playWithSteps(2), playWithSteps(3, 0, 0)};
    // Chapter A: direct reference to play 2, then section S1 [deleted play 9, play 1, play 1],
    // then section S2 [play 3 without steps, play 2].
    document.exportOutline.chapters = {{testId(100),
                                        "A",
                                        std::nullopt,
                                        {},
                                        {{testId(101), "S1", {ref(10, 9), ref(11, 1), ref(12, 1)}},
                                         {testId(102), "S2", {ref(13, 3), ref(14, 2)}}}},
                                       {testId(200), "B", std::nullopt, {ref(20, 2)}, {}}};
    const PlaybookDocument before = document;

    const auto chapter = resolvePlaybookExportItems(
        document, std::nullopt, PlayDiagramExportScope::chapter(testId(100)), {}, kNewSection);
    ASSERT_EQ(chapter.size(), 3);
    EXPECT_EQ(playIdsOf(chapter), (QList<QUuid>{testId(1), testId(1), testId(2)}));
    EXPECT_TRUE(chapter[0].isFirstInChapter);
    EXPECT_FALSE(chapter[1].isFirstInChapter || chapter[2].isFirstInChapter);
    EXPECT_FALSE(chapter[0].isFirstInSection || chapter[1].isFirstInSection ||
                 chapter[2].isFirstInSection);
    EXPECT_EQ(chapter[0].referenceId, testId(11));
    EXPECT_EQ(chapter[0].section->id, testId(101));
    EXPECT_EQ(chapter[2].chapter->id, testId(100));

    // The whole outline: chapter B's direct reference is resolved through its new section.
    const auto all = resolvePlaybookExportItems(
        document, std::nullopt, PlayDiagramExportScope::entirePlaybook(), {}, kNewSection);
    ASSERT_EQ(all.size(), 4);
    EXPECT_TRUE(all[3].isFirstInChapter && all[3].isFirstInSection);
    EXPECT_EQ(all[3].section->name, "Sección 1");
    EXPECT_EQ(document, before);

    EXPECT_TRUE(resolvePlaybookExportItems(document, std::nullopt,
                                           PlayDiagramExportScope::chapter(testId(999)), {},
                                           kNewSection)
                    .isEmpty());
    EXPECT_EQ(
        playsOfExportItems(document, std::nullopt, PlayDiagramExportScope::entirePlaybook(), {})
            .size(),
        4);
}

TEST(PlaybookExportResolution, SinglePlayAndLookupOrder)
{
    PlaybookDocument document = documentAt(Date{1});
    Play own = playWithSteps(1);
    own.name = QStringLiteral("own");
    document.plays = {own};
    PlaybookDocument library = documentAt(Date{1});
    library.name = kLibraryPlaybookName;
    Play stepless = playWithSteps(1, 0, 0);
    library.plays = {stepless};
    const auto searchStore = [](const QUuid& id) -> std::optional<Play> {
        if (id == testId(5))
            return playWithSteps(5);
        return std::nullopt;
    };
    // The library's stepless copy hides the document's copy with steps.
    EXPECT_TRUE(resolvePlaybookExportItems(document, library,
                                           PlayDiagramExportScope::play(testId(1)), searchStore,
                                           kNewSection)
                    .isEmpty());
    const auto fromOwn = resolvePlaybookExportItems(
        document, std::nullopt, PlayDiagramExportScope::play(testId(1)), searchStore, kNewSection);
    ASSERT_EQ(fromOwn.size(), 1);
    EXPECT_EQ(fromOwn[0].play.name, "own");
    const auto fromStore = resolvePlaybookExportItems(
        document, library, PlayDiagramExportScope::play(testId(5)), searchStore, kNewSection);
    ASSERT_EQ(fromStore.size(), 1);
    EXPECT_TRUE(fromStore[0].isFirstInChapter);
    EXPECT_FALSE(fromStore[0].isFirstInSection);
    EXPECT_TRUE(resolvePlaybookExportItems(document, library,
                                           PlayDiagramExportScope::play(testId(8)), searchStore,
                                           kNewSection)
                    .isEmpty());
}

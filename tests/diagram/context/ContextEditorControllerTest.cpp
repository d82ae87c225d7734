// The diagram context editor's phases, links and saves over the real store and play library.

#include "ContextEditorFixture.h"

#include "buttonpanel/SystemPlayLibrary.h"
#include "marking/MarkingWorkspaceSession.h"
#include "platform/Localization.h"
#include "support/FilePermissions.h"

#include <QSignalSpy>

namespace {

using Phase = PlayDiagramContextEditorController::Phase;

TEST_F(ContextEditorTest, OpeningChoosesThePhaseFromTheContext)
{
    const Play kept = addLibraryPlays({makePlay("Cuernos")}).first();
    const QUuid gone = QUuid::createUuid();
    const QList<ProductionItem> items = clips();
    ASSERT_GE(items.size(), 4);
    const QUuid list = listId();
    // Marks 0 and 1 are linked to the kept and to a deleted play; items 0..3 by their own links.
    const QUuid markLinked = *items[0].markId;
    const QUuid markGone = *items[1].markId;
    const QUuid markFree = *items[2].markId;
    state->linkPlayToMark(markLinked, library.id, kept.id);
    state->linkPlayToMark(markGone, library.id, gone);
    auto& lists = state->listEditor();
    lists.unlinkPlayFromProductionItem(list, items[2].id);
    lists.linkPlayToProductionItem(list, items[3].id, library.id, gone);

    struct Row {
        const char* name;
        PlayDiagramEditorContext context;
        Phase phase;
        std::optional<QUuid> playId;
    };
    const QUuid otherPlaybook = QUuid::createUuid();
    const Row rows[] = {
        {"linked mark", PlayDiagramEditorContext::mark(markLinked), Phase::editor, kept.id},
        {"mark of a deleted play", PlayDiagramEditorContext::mark(markGone), Phase::pickPlay, {}},
        {"unlinked mark", PlayDiagramEditorContext::mark(markFree), Phase::pickPlay, {}},
        {"item inheriting its mark's play", PlayDiagramEditorContext::productionItem(list, items[0].id),
         Phase::editor, kept.id},
        {"item of a deleted play", PlayDiagramEditorContext::productionItem(list, items[3].id),
         Phase::pickPlay, {}},
        {"unknown item", PlayDiagramEditorContext::productionItem(list, QUuid::createUuid()),
         Phase::pickPlay, {}},
        {"items sharing a play", PlayDiagramEditorContext::productionItems(list, {items[0].id, items[0].id}),
         Phase::pickPlay, {}},
        {"items sharing a deleted play",
         PlayDiagramEditorContext::productionItems(list, {items[1].id, items[3].id}),
         Phase::brokenLink, {}},
        {"items of different plays",
         PlayDiagramEditorContext::productionItems(list, {items[0].id, items[3].id}), Phase::pickPlay, {}},
        {"items, one unlinked",
         PlayDiagramEditorContext::productionItems(list, {items[3].id, items[2].id}), Phase::pickPlay, {}},
        {"playbook play", PlayDiagramEditorContext::playbookPlay(library.id, kept.id), Phase::editor,
         kept.id},
        // The play is found in the file that holds it now.
        {"playbook play that moved", PlayDiagramEditorContext::playbookPlay(otherPlaybook, kept.id),
         Phase::editor, kept.id},
        {"missing playbook play", PlayDiagramEditorContext::playbookPlay(library.id, gone),
         Phase::brokenLink, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        PlayDiagramContextEditorController& c = open(row.context);
        EXPECT_EQ(c.phase(), row.phase);
        EXPECT_EQ(c.play() ? std::optional<QUuid>(c.play()->id) : std::nullopt, row.playId);
        if (row.phase == Phase::pickPlay) {
            ASSERT_TRUE(c.libraryDocument());
            EXPECT_EQ(c.libraryDocument()->id, library.id);
        }
    }
}

TEST_F(ContextEditorTest, RelinkClearsTheStaleLinksOfEveryItemAndShowsThePicker)
{
    const QUuid gone = QUuid::createUuid();
    const QList<ProductionItem> items = clips();
    const QUuid list = listId();
    // Item 0 inherits the deleted play from its mark; item 1 links it itself.
    state->linkPlayToMark(*items[0].markId, library.id, gone);
    state->listEditor().linkPlayToProductionItem(list, items[1].id, library.id, gone);
    PlayDiagramContextEditorController& c =
        open(PlayDiagramEditorContext::productionItems(list, {items[0].id, items[1].id}));
    ASSERT_EQ(c.phase(), Phase::brokenLink);
    c.relink();
    EXPECT_EQ(c.phase(), Phase::pickPlay);
    EXPECT_FALSE(markOf(*items[0].markId)->linkedPlayId);
    EXPECT_FALSE(item(items[1].id)->linkedPlayId);
    EXPECT_FALSE(c.linkedPlayPointer());
}

TEST_F(ContextEditorTest, LinkingWritesThePlaybookBeforeTheClipSide)
{
    const Play play = addLibraryPlays({makePlay("Cuernos")}).first();
    const ProductionItem clip = clips().first();
    PlayDiagramContextEditorController& c =
        open(PlayDiagramEditorContext::productionItem(listId(), clip.id));
    ASSERT_EQ(c.phase(), Phase::pickPlay);
    bool playbookHadLinkFirst = false;
    QObject::connect(state.get(), &AppState::productionListsRevisionChanged, &receiver, [&] {
        const Play* stored = playOnDisk(play.id);
        playbookHadLinkFirst = stored && !stored->links.isEmpty();
    });
    ASSERT_TRUE(c.linkAndSave(play));
    EXPECT_TRUE(playbookHadLinkFirst);
    EXPECT_EQ(dismissals, 1);
    EXPECT_EQ(presented, false);
    const Play* stored = playOnDisk(play.id);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->links,
              (QList<PlayLink>{{PlayLinkKind::productionItem, clip.id, std::nullopt}}));
    const ProductionSnapshot saved = savedProduction();
    const ProductionItem savedItem = saved.manualLists.first().items.first();
    EXPECT_EQ(savedItem.linkedPlayId, play.id);
    EXPECT_EQ(savedItem.linkedPlaybookId, library.id);
}

TEST_F(ContextEditorTest, SavingAMarksDiagramRecordsBothSides)
{
    const Play play = addLibraryPlays({makePlay("Cuernos")}).first();
    const QUuid markId = analysis.marks[0].id;
    PlayDiagramContextEditorController& c = open(PlayDiagramEditorContext::mark(markId));
    c.editPickedPlay(play);
    ASSERT_EQ(c.phase(), Phase::editor);
    bool playbookHadLinkFirst = false;
    QObject::connect(state.get(), &AppState::marksChanged, &receiver, [&] {
        const Play* stored = playOnDisk(play.id);
        playbookHadLinkFirst = stored && !stored->links.isEmpty();
    });
    c.setPlayName("Cuernos 2");
    ASSERT_TRUE(c.saveEditedPlay());
    EXPECT_TRUE(playbookHadLinkFirst);
    EXPECT_EQ(playOnDisk(play.id)->name, "Cuernos 2");
    EXPECT_EQ(markOf(markId)->linkedPlayId, play.id);
    const ProductionSnapshot saved = savedProduction();
    ASSERT_TRUE(saved.embeddedAnalysisSnapshot);
    bool found = false;
    for (const Mark& mark : saved.embeddedAnalysisSnapshot->marks)
        found = found || (mark.id == markId && mark.linkedPlayId == play.id);
    EXPECT_TRUE(found);
}

TEST_F(ContextEditorTest, SavingKeepsAnExistingLinkInPlaceWithItsNote)
{
    const QUuid markId = analysis.marks[0].id;
    Play play = makePlay("Cuernos");
    const PlayLink other{PlayLinkKind::mark, analysis.marks[1].id, std::nullopt};
    const PlayLink noted{PlayLinkKind::mark, markId, QStringLiteral("Ojo al bloqueo")};
    play.links = {noted, other};
    addLibraryPlays({play});
    state->linkPlayToMark(markId, library.id, play.id);
    PlayDiagramContextEditorController& c = open(PlayDiagramEditorContext::mark(markId));
    ASSERT_EQ(c.phase(), Phase::editor);
    ASSERT_TRUE(c.saveEditedPlay());
    EXPECT_EQ(playOnDisk(play.id)->links, (QList<PlayLink>{noted, other}));
}

TEST_F(ContextEditorTest, SeveralItemsGetOneLinkEachAndCoveredMarkLinksGo)
{
    const QList<ProductionItem> items = clips();
    Play play = makePlay("Cuernos");
    const PlayLink coveredMark{PlayLinkKind::mark, *items[0].markId, std::nullopt};
    const PlayLink freeMark{PlayLinkKind::mark, QUuid::createUuid(), std::nullopt};
    play.links = {coveredMark, freeMark};
    addLibraryPlays({play});
    PlayDiagramContextEditorController& c = open(
        PlayDiagramEditorContext::productionItems(listId(), {items[2].id, items[0].id, items[1].id}));
    ASSERT_TRUE(c.linkAndSave(play));
    EXPECT_EQ(playOnDisk(play.id)->links,
              (QList<PlayLink>{freeMark,
                               {PlayLinkKind::productionItem, items[2].id, std::nullopt},
                               {PlayLinkKind::productionItem, items[0].id, std::nullopt},
                               {PlayLinkKind::productionItem, items[1].id, std::nullopt}}));
    for (int i : {0, 1, 2})
        EXPECT_EQ(item(items[i].id)->linkedPlayId, play.id);
}

TEST_F(ContextEditorTest, AFailedPlaybookWriteKeepsTheEditorOpenAndTheClipUntouched)
{
    QM_ENFORCE_FILE_PERMISSIONS();
    const QUuid markId = analysis.marks[0].id;
    PlayDiagramContextEditorController& c = open(PlayDiagramEditorContext::mark(markId));
    ASSERT_EQ(c.phase(), Phase::pickPlay);
    c.createLibraryPlay("Nueva", "", "", "");
    const QByteArray before = bytesOf(QDir(store->playbookFolder()).filePath(library.fileName()));
    ASSERT_TRUE(QFile::setPermissions(store->playbookFolder(),
                                      QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    EXPECT_FALSE(c.saveEditedPlay());
    settle();
    EXPECT_EQ(dismissals, 0);
    EXPECT_FALSE(c.isDismissed());
    EXPECT_EQ(c.phase(), Phase::editor);
    EXPECT_FALSE(markOf(markId)->linkedPlayId);
    EXPECT_EQ(bytesOf(QDir(store->playbookFolder()).filePath(library.fileName())), before);
    ASSERT_FALSE(alerts.isEmpty());
    EXPECT_EQ(alerts.last().title, "diagram.no.se.pudo.guardar.el.playbook");
    // Once the folder can be written again, the same editor saves.
    QFile::setPermissions(store->playbookFolder(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_TRUE(c.saveEditedPlay());
    EXPECT_EQ(markOf(markId)->linkedPlayId, c.play()->id);
}

TEST_F(ContextEditorTest, UnlinkingAnItemKeepsItsMarksLinkToAnotherPlay)
{
    const QList<Play> plays = addLibraryPlays({makePlay("Cuernos"), makePlay("Flex", 1)});
    const ProductionItem clip = clips().first();
    const QUuid markId = *clip.markId;
    state->linkPlayToMark(markId, library.id, plays[1].id);
    PlayDiagramContextEditorController& c =
        open(PlayDiagramEditorContext::productionItem(listId(), clip.id));
    c.editPickedPlay(plays[0]);
    ASSERT_TRUE(c.saveEditedPlay());
    ASSERT_EQ(item(clip.id)->linkedPlayId, plays[0].id);

    PlayDiagramContextEditorController& again =
        open(PlayDiagramEditorContext::productionItem(listId(), clip.id));
    ASSERT_EQ(again.phase(), Phase::editor);
    ASSERT_TRUE(again.showsUnlinkButton());
    ASSERT_TRUE(again.unlinkProductionItems());
    EXPECT_FALSE(item(clip.id)->linkedPlayId);
    EXPECT_EQ(markOf(markId)->linkedPlayId, plays[1].id);
    EXPECT_TRUE(playOnDisk(plays[0].id)->links.isEmpty());
}

TEST_F(ContextEditorTest, UnlinkingAnItemThatInheritsItsMarksPlayClearsBoth)
{
    Play play = makePlay("Cuernos");
    const ProductionItem clip = clips().first();
    const QUuid markId = *clip.markId;
    play.links = {{PlayLinkKind::mark, markId, std::nullopt}};
    addLibraryPlays({play});
    state->linkPlayToMark(markId, library.id, play.id);
    PlayDiagramContextEditorController& c =
        open(PlayDiagramEditorContext::productionItem(listId(), clip.id));
    ASSERT_EQ(c.phase(), Phase::editor);
    ASSERT_TRUE(c.unlinkProductionItems());
    EXPECT_FALSE(markOf(markId)->linkedPlayId);
    EXPECT_FALSE(item(clip.id)->linkedPlayId);
    EXPECT_TRUE(playOnDisk(play.id)->links.isEmpty());
    EXPECT_EQ(dismissals, 1);
}

TEST_F(ContextEditorTest, SavingKeepsLibraryPlaysMadeElsewhereMeanwhile)
{
    const Play play = addLibraryPlays({makePlay("Cuernos")}).first();
    const QUuid markId = analysis.marks[0].id;
    PlayDiagramContextEditorController& c = open(PlayDiagramEditorContext::mark(markId));
    c.editPickedPlay(play);
    c.setShowAllPlayerCircles(true);
    // The marking workspace's picker adds a system and renames none of ours meanwhile.
    const std::optional<Play> added = createLibraryPlay(*store, "Zona 2-3", "", "", "");
    ASSERT_TRUE(added);
    ASSERT_TRUE(c.saveEditedPlay());
    const PlaybookDocument saved = libraryOnDisk();
    EXPECT_TRUE(saved.play(added->id));
    EXPECT_TRUE(saved.play(play.id));
    EXPECT_TRUE(saved.showAllPlayerCircles);

    // The same for the unlink, which writes the play back too.
    const ProductionItem clip = clips()[1];
    state->listEditor().linkPlayToProductionItem(listId(), clip.id, library.id, play.id);
    PlayDiagramContextEditorController& unlinking =
        open(PlayDiagramEditorContext::productionItem(listId(), clip.id));
    const std::optional<Play> later = createLibraryPlay(*store, "Zona 3-2", "", "", "");
    ASSERT_TRUE(unlinking.unlinkProductionItems());
    EXPECT_TRUE(libraryOnDisk().play(later->id));
    EXPECT_TRUE(libraryOnDisk().play(added->id));
}

TEST_F(ContextEditorTest, CancelWritesNothing)
{
    const Play play = addLibraryPlays({makePlay("Cuernos")}).first();
    const QUuid markId = analysis.marks[0].id;
    PlayDiagramContextEditorController& c = open(PlayDiagramEditorContext::mark(markId));
    c.editPickedPlay(play);
    c.setPlayName("Otro nombre");
    c.setCourtStyle(PlayDiagramCourtStyle::lineArt);
    const QString path = QDir(store->playbookFolder()).filePath(library.fileName());
    const QByteArray before = bytesOf(path);
    c.dismissEditor();
    settle();
    EXPECT_EQ(bytesOf(path), before);
    EXPECT_FALSE(markOf(markId)->linkedPlayId);
    EXPECT_EQ(dismissals, 1);
    EXPECT_EQ(presented, false);
}

TEST_F(ContextEditorTest, PickerOrdersFiltersAndCounts)
{
    addLibraryPlays({makePlay("beta", 0, "2025", "Senior"), makePlay("Alfa", 2, "2025", "Junior"),
                     makePlay("alfa", 1, "2024 ", "Senior"), makePlay("Ábaco", 3, "2025", "Senior"),
                     makePlay("Pívot", 4, "2025", "Senior", SystemPlayLibrary::playersGroup)});
    PlayDiagramContextEditorController& c =
        open(PlayDiagramEditorContext::mark(analysis.marks[0].id));
    const auto names = [](const QList<Play>& plays) {
        QStringList list;
        for (const Play& play : plays)
            list.append(play.name);
        return list;
    };
    EXPECT_EQ(names(c.libraryPlays()), (QStringList{"Ábaco", "alfa", "Alfa", "beta", "Pívot"}));
    c.setSeasonFilter("2024");
    EXPECT_TRUE(c.filteredPlays().isEmpty()); // the stored season has a trailing space
    c.setSeasonFilter("2025");
    c.setTeamFilter("Senior");
    EXPECT_EQ(names(c.filteredPlays()), (QStringList{"Ábaco", "beta", "Pívot"}));
    c.setNameFilter("  ");
    EXPECT_EQ(c.filteredPlays().size(), 3);
    c.setNameFilter("BET");
    EXPECT_EQ(names(c.filteredPlays()), (QStringList{"beta"}));

    // In the marking workspace the players' group is no system.
    NotificationCenter center;
    MarkingWorkspaceSession session(*defaults, center);
    PlayDiagramContextEditorController& marking =
        open(PlayDiagramEditorContext::mark(analysis.marks[0].id), &session);
    EXPECT_EQ(names(marking.libraryPlays()), (QStringList{"Ábaco", "alfa", "Alfa", "beta"}));
}

TEST_F(ContextEditorTest, ANewPlayGetsAFreeNameAndTheNextSortOrder)
{
    addLibraryPlays({makePlay("Sistema", 0), makePlay("Cuernos", 1)});
    PlayDiagramContextEditorController& c =
        open(PlayDiagramEditorContext::mark(analysis.marks[0].id));
    const QByteArray before = bytesOf(QDir(store->playbookFolder()).filePath(library.fileName()));
    c.showNewPlaySheet(true);
    c.createPlayFromSheet("  ", "", "", "");
    EXPECT_FALSE(c.showingNewPlaySheet());
    EXPECT_EQ(c.phase(), Phase::editor);
    ASSERT_TRUE(c.play());
    EXPECT_EQ(c.play()->name, "Sistema (1)");
    EXPECT_EQ(c.play()->sortOrder, 2);
    EXPECT_EQ(c.play()->steps.size(), 1);
    EXPECT_EQ(c.libraryDocument()->plays.size(), 3);
    EXPECT_EQ(bytesOf(QDir(store->playbookFolder()).filePath(library.fileName())), before);
    ASSERT_TRUE(c.saveEditedPlay());
    EXPECT_TRUE(playOnDisk(c.play()->id));
}

TEST_F(ContextEditorTest, CopyStartKeepsOneBallOutsideAnExerciseLibrary)
{
    Play source = makePlay("Origen");
    for (int i = 0; i < 2; ++i) {
        PlayPlayer player;
        player.id = QUuid::createUuid();
        player.label = QString::number(i + 1);
        player.hasBall = true;
        source.steps.first().players.append(player);
    }
    Play target = makePlay("Destino", 1);
    target.steps.clear();
    addLibraryPlays({source, target, makePlay("Vacía", 2)});
    for (const bool exercise : {false, true}) {
        SCOPED_TRACE(exercise);
        PlaybookDocument stored = *store->loadPlaybookDocument(library.id);
        stored.category = exercise ? PlaybookCategory::exercise : PlaybookCategory::ownTeam;
        ASSERT_TRUE(store->savePlaybook(stored));
        PlayDiagramContextEditorController& c =
            open(PlayDiagramEditorContext::playbookPlay(library.id, target.id));
        ASSERT_EQ(c.phase(), Phase::editor);
        // Neither the edited play nor a play without starting players is offered.
        ASSERT_EQ(c.copyStartCandidates().size(), 1);
        c.showCopyStartSheet(true);
        c.selectCopyStartSource(c.copyStartCandidates().first());
        EXPECT_FALSE(c.showingCopyStartSheet());
        ASSERT_EQ(c.play()->steps.size(), 1);
        const QList<PlayPlayer> players = c.play()->steps.first().players;
        ASSERT_EQ(players.size(), 2);
        EXPECT_NE(players[0].id, source.steps.first().players[0].id);
        EXPECT_EQ(players[0].hasBall, exercise);
        EXPECT_TRUE(players[1].hasBall);
    }
}

TEST_F(ContextEditorTest, UnlinkIsOfferedForOneLinkedItemOnly)
{
    const Play play = addLibraryPlays({makePlay("Cuernos")}).first();
    const QList<ProductionItem> items = clips();
    const QUuid list = listId();
    state->listEditor().linkPlayToProductionItem(list, items[0].id, library.id, play.id);
    state->listEditor().linkPlayToProductionItem(list, items[1].id, library.id, play.id);
    state->linkPlayToMark(analysis.marks[3].id, library.id, play.id);
    struct Row {
        const char* name;
        PlayDiagramEditorContext context;
        bool offered;
    };
    const Row rows[] = {
        {"linked item", PlayDiagramEditorContext::productionItem(list, items[0].id), true},
        {"unlinked item", PlayDiagramEditorContext::productionItem(list, items[2].id), false},
        {"two linked items", PlayDiagramEditorContext::productionItems(list, {items[0].id, items[1].id}),
         false},
        {"linked mark", PlayDiagramEditorContext::mark(analysis.marks[3].id), false},
        {"playbook play", PlayDiagramEditorContext::playbookPlay(library.id, play.id), false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(open(row.context).showsUnlinkButton(), row.offered);
    }
    // Unlink does nothing for a mark: the editor stays open.
    PlayDiagramContextEditorController& mark = open(PlayDiagramEditorContext::mark(analysis.marks[3].id));
    EXPECT_FALSE(mark.unlinkProductionItems());
    EXPECT_FALSE(mark.isDismissed());
}

TEST_F(ContextEditorTest, SavingAPlaybookPlayAddsNoLink)
{
    const Play play = addLibraryPlays({makePlay("Cuernos")}).first();
    PlayDiagramContextEditorController& c =
        open(PlayDiagramEditorContext::playbookPlay(library.id, play.id));
    c.setPlayName("Cuernos bis");
    ASSERT_TRUE(c.saveEditedPlay());
    EXPECT_EQ(playOnDisk(play.id)->name, "Cuernos bis");
    EXPECT_TRUE(playOnDisk(play.id)->links.isEmpty());
}

TEST_F(ContextEditorTest, AMarkNamedLikeASystemPointsAtThatSystem)
{
    Play system = makePlay("ataque");
    addLibraryPlays({system});
    // The analysis's category is "Ataque": the library system of that name, ignoring case.
    PlayDiagramContextEditorController& c =
        open(PlayDiagramEditorContext::mark(analysis.marks[0].id));
    ASSERT_TRUE(c.linkedPlayPointer());
    EXPECT_EQ(c.linkedPlayPointer()->playId, system.id);
    EXPECT_EQ(c.phase(), Phase::editor);
    EXPECT_EQ(c.defaultPlayName(), "Ataque");
}

TEST_F(ContextEditorTest, DefaultNamesFollowTheContext)
{
    const QString fallback = localizedAppString("diagram.jugada");
    EXPECT_EQ(open(PlayDiagramEditorContext::mark(QUuid::createUuid())).defaultPlayName(), fallback);
    EXPECT_EQ(open(PlayDiagramEditorContext::productionItems(listId(), {clips()[0].id}))
                  .defaultPlayName(),
              fallback);
    EXPECT_EQ(open(PlayDiagramEditorContext::productionItem(listId(), clips()[0].id))
                  .defaultPlayName(),
              "Ataque");
}

} // namespace

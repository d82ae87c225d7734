#include "ButtonPanelTestSupport.h"

#include "buttonpanel/ButtonPanelPickerSessionMemory.h"
#include "buttonpanel/SystemPlayLibrary.h"
#include "state/PlayLibraryMetadataCatalog.h"

namespace {

class SystemPlayLibraryTest : public ButtonPanelFixture {
protected:
    static Play play(const QString& name, const QString& season = "24-25",
                     const QString& team = "Rival", const QString& group = "Ataque",
                     qint64 sortOrder = 0)
    {
        Play play;
        play.id = QUuid::createUuid();
        play.name = name;
        play.season = season;
        play.team = team;
        play.group = group;
        play.sortOrder = sortOrder;
        play.steps = {PlayStep{}};
        return play;
    }

    PlaybookDocument saveLibrary(const QList<Play>& plays)
    {
        PlaybookDocument library = store().defaultPlaybookLibrary();
        library.plays = plays;
        store().savePlaybook(library);
        return library;
    }

    PlaybookDocument saveRival(const QString& name, const QList<Play>& plays = {})
    {
        PlaybookDocument rival = PlaybookDocument::create(name);
        rival.category = PlaybookCategory::opponent;
        rival.plays = plays;
        store().savePlaybook(rival);
        return rival;
    }

    static QStringList names(const QList<Play>& plays)
    {
        QStringList result;
        for (const Play& p : plays)
            result << p.name;
        return result;
    }

    // The play ids the outline references, block by block.
    QStringList outline(const QUuid& playbookId)
    {
        QStringList result;
        const auto document = store().loadPlaybookDocument(playbookId);
        for (const auto& chapter : document->exportOutline.chapters)
            for (const auto& section : chapter.sections)
                for (const auto& reference : section.references)
                    result << chapter.name + "/" + section.name + "/" + uuidText(reference.playId);
        return result;
    }
};

TEST_F(SystemPlayLibraryTest, SystemsAreTheLibraryPlaysBySortOrderWithoutPlayers)
{
    saveLibrary({play("C", "", "", "", 3), play("A", "", "", "", 1),
                 play("Jugador", "", "", "Jugadores", 0), play("B", "", "", "jugadores", 1)});
    saveRival("Rival", {play("Fuera")});
    EXPECT_EQ(names(librarySystemPlays(store())), (QStringList{"A", "B", "C"}));
}

TEST_F(SystemPlayLibraryTest, FilterByNameIsTrimmedFoldedAndSortedStably)
{
    const QList<Play> plays{play("zona 2-3", "", "", "", 0), play("Cuernos", "", "", "", 1),
                            play("cuernos", "", "", "", 2), play("Zona press", "", "", "", 3)};
    EXPECT_EQ(names(filterSystemPlaysByName(plays, "  ")),
              (QStringList{"Cuernos", "cuernos", "zona 2-3", "Zona press"}));
    EXPECT_EQ(names(filterSystemPlaysByName(plays, " ZONA ")),
              (QStringList{"zona 2-3", "Zona press"}));
    EXPECT_TRUE(filterSystemPlaysByName(plays, "x").isEmpty());
}

TEST_F(SystemPlayLibraryTest, UniqueNamesCountWithinOneSeasonAndTeamIgnoringCase)
{
    PlaybookDocument library = PlaybookDocument::create(kLibraryPlaybookName);
    library.plays = {play("Cuernos"), play("cuernos (1)"), play("Zona", "23-24"),
                     play("Press", "24-25", "Otro"), play("Mano", "24-25", "Rival", "Jugadores")};
    struct Row {
        const char* name;
        const char* season;
        const char* team;
        const char* expected;
    };
    const Row rows[] = {
        {" Cuernos ", "24-25", "Rival", "Cuernos (2)"},
        {"CUERNOS", "24-25", "Rival", "CUERNOS (2)"},
        {"Zona", "24-25", "Rival", "Zona"},
        {"Zona", "23-24", "Rival", "Zona (1)"},
        {"Press", "24-25", "Rival", "Press"},
        {"Mano", "24-25", "Rival", "Mano"},
        {"  ", "24-25", "Rival", "Sistema"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(uniquePlayName(row.name, row.season, row.team, library), row.expected)
            << row.name;
}

TEST_F(SystemPlayLibraryTest, CreatedSystemsAreAppendedWithOneEmptyStepAndUniqueNames)
{
    saveLibrary({play("Cuernos")});
    const auto first = createLibraryPlay(store(), "cuernos", "24-25", "Rival", "Ataque");
    const auto second = createLibraryPlay(store(), "cuernos", "24-25", "Rival", "Ataque");
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->name, "cuernos (1)");
    EXPECT_EQ(second->name, "cuernos (2)");
    EXPECT_EQ(first->sortOrder, 1);
    EXPECT_EQ(second->sortOrder, 2);
    ASSERT_EQ(first->steps.size(), 1);
    EXPECT_FALSE(first->hasDiagramContent());
    const PlaybookDocument library = store().defaultPlaybookLibrary();
    EXPECT_EQ(library.plays.size(), 3);
    EXPECT_EQ(library.plays.last().id, second->id);
}

TEST_F(SystemPlayLibraryTest, RivalOutlineHoldsEachPlayOnceUnderItsGroupsBlock)
{
    const PlaybookDocument library = saveLibrary({play("Cuernos")});
    const PlaybookDocument rival = saveRival("CB Rival");
    const QUuid a = QUuid::createUuid();
    const QUuid b = QUuid::createUuid();

    EXPECT_TRUE(addPlayToRivalPlaybook(store(), rival.id, a, "  "));
    EXPECT_FALSE(addPlayToRivalPlaybook(store(), rival.id, a, "Ataque"));
    EXPECT_TRUE(addPlayToRivalPlaybook(store(), rival.id, b, "general"));
    EXPECT_EQ(outline(rival.id), (QStringList{"General/Sección 1/" + uuidText(a),
                                              "General/Sección 1/" + uuidText(b)}));

    // Never the library, nor a playbook that does not exist, nor no playbook.
    EXPECT_FALSE(addPlayToRivalPlaybook(store(), library.id, a, "General"));
    EXPECT_FALSE(addPlayToRivalPlaybook(store(), QUuid::createUuid(), a, "General"));
    EXPECT_FALSE(addPlayToRivalPlaybook(store(), std::nullopt, a, "General"));
    EXPECT_TRUE(outline(library.id).isEmpty());
}

TEST_F(SystemPlayLibraryTest, PlaybooksAndGroupsAreFoundWhereTheyLive)
{
    const Play inLibrary = play("Cuernos", "", "", "Ataque");
    const Play elsewhere = play("Otra", "", "", "Defensa");
    const PlaybookDocument library = saveLibrary({inLibrary});
    const PlaybookDocument rival = saveRival("Rival", {elsewhere});

    EXPECT_EQ(playGroupName(store(), inLibrary.id, "F"), "Ataque");
    EXPECT_EQ(playGroupName(store(), elsewhere.id, "F"), "Defensa");
    EXPECT_EQ(playGroupName(store(), QUuid::createUuid(), "F"), "F");

    EXPECT_EQ(existingPlaybookId(store(), rival.id), std::optional<QUuid>(rival.id));
    EXPECT_EQ(existingPlaybookId(store(), library.id), std::nullopt);
    EXPECT_EQ(existingPlaybookId(store(), QUuid::createUuid()), std::nullopt);
    EXPECT_EQ(existingPlaybookId(store(), std::nullopt), std::nullopt);

    saveRival("alfa");
    QStringList rivals;
    for (const auto& summary : rivalPlaybookSummaries(store()))
        rivals << summary.name;
    EXPECT_EQ(rivals, (QStringList{"alfa", "Rival"}));
}

TEST_F(SystemPlayLibraryTest, ANewRivalPlaybookNeverTakesTheLibrarysName)
{
    EXPECT_FALSE(createOpponentPlaybook(store(), "   "));
    const auto rival = createOpponentPlaybook(store(), " Biblioteca ");
    ASSERT_TRUE(rival);
    EXPECT_EQ(rival->name, "Biblioteca (2)");
    EXPECT_EQ(rival->category, PlaybookCategory::opponent);
    EXPECT_EQ(SystemPlayLibrary::libraryPlaybook(store()).name, kLibraryPlaybookName);
    EXPECT_NE(SystemPlayLibrary::libraryPlaybook(store()).id, rival->id);
}

TEST_F(SystemPlayLibraryTest, RenameAndRemoveActOnThePlayOfThePlaybook)
{
    const Play cuernos = play("Cuernos");
    const PlaybookDocument library = saveLibrary({cuernos, play("Zona")});
    EXPECT_FALSE(renamePlaybookPlay(store(), library.id, cuernos.id, "  "));
    EXPECT_FALSE(renamePlaybookPlay(store(), library.id, QUuid::createUuid(), "X"));
    const auto renamed = renamePlaybookPlay(store(), library.id, cuernos.id, " Cuernos 2 ");
    ASSERT_TRUE(renamed);
    EXPECT_EQ(renamed->name, "Cuernos 2");
    EXPECT_EQ(names(librarySystemPlays(store())), (QStringList{"Cuernos 2", "Zona"}));

    EXPECT_FALSE(removePlaybookPlay(store(), library.id, QUuid::createUuid()));
    EXPECT_TRUE(removePlaybookPlay(store(), library.id, cuernos.id));
    EXPECT_EQ(names(librarySystemPlays(store())), QStringList{"Zona"});
}

TEST_F(SystemPlayLibraryTest, ATaggedNameResolvesToTheLibraryPlayWhereItLives)
{
    const Play cuernos = play("Cuernos", "", "Rival");
    const Play zona = play("Zona", "", "Otro");
    const Play press = play("Press", "", "Rival");
    const PlaybookDocument library = saveLibrary({cuernos, zona, press});
    const PlaybookDocument rival = saveRival("Rival", {play("Antiguo")});
    const QUuid foreignPlay = rival.plays.first().id;

    DynamicPaletteEntry usedLibrary{cuernos.id, rival.id, "cuernos", "#FF9500"};
    DynamicPaletteEntry usedForeign{foreignPlay, rival.id, "Antiguo", "#FF9500"};
    const QList<DynamicPaletteEntry> used{usedLibrary, usedForeign};
    using Pair = std::optional<std::pair<QUuid, QUuid>>;
    struct Row {
        const char* what;
        std::optional<QString> name;
        std::optional<QString> team;
        Pair expected;
    };
    const Row rows[] = {
        {"used, held by the library", " CUERNOS ", "Otro", std::make_pair(library.id, cuernos.id)},
        {"used, elsewhere", "antiguo", std::nullopt, std::make_pair(rival.id, foreignPlay)},
        {"team system", "press", "Rival", std::make_pair(library.id, press.id)},
        {"other team", "zona", "Rival", std::nullopt},
        {"any team", "zona", " ", std::make_pair(library.id, zona.id)},
        {"all teams", "zona", ButtonPanelPickerSessionMemory::filterAll,
         std::make_pair(library.id, zona.id)},
        {"dash", "—", std::nullopt, std::nullopt},
        {"blank", "  ", std::nullopt, std::nullopt},
        {"none", std::nullopt, std::nullopt, std::nullopt},
    };
    for (const Row& row : rows)
        EXPECT_EQ(resolveSystemPlayReference(store(), row.name, used, row.team), row.expected)
            << row.what;
}

TEST_F(SystemPlayLibraryTest, TheTeamIsAdoptedFromTheRivalPlaybooksName)
{
    const QList<Play> plays{play("A", "", "CB Rival")};
    const PlaybookDocument rival = saveRival("cb rival");
    PlayLibraryMetadataCatalog catalog(*defaults, store());
    ButtonPanelPickerSessionMemory memory;
    memory.setPlaybookId(rival.id);

    // A team already set is never replaced.
    memory.setTeamFilter("Otro");
    adoptTeamFromPlaybookName(memory, catalog, plays, std::nullopt, store());
    EXPECT_EQ(memory.teamFilter(), "Otro");

    memory.setTeamFilter("");
    adoptTeamFromPlaybookName(memory, catalog, plays, std::nullopt, store());
    EXPECT_EQ(memory.teamFilter(), "CB Rival");

    // No option of that name: nothing changes.
    memory.setTeamFilter("");
    adoptTeamFromPlaybookName(memory, catalog, {}, std::nullopt, store());
    EXPECT_EQ(memory.teamFilter(), "");
}

TEST_F(SystemPlayLibraryTest, ADamagedLibraryIsKeptAndANewOneServes)
{
    const PlaybookDocument library = saveLibrary({play("Cuernos")});
    const QString path = store().playbookFolder() + "/" + library.fileName();
    writeBytes(path, "{\"name\":\"Biblioteca\", broken");
    PersistenceManager fresh(dataRoot, store().internalStorageRootURL(), *defaults, *center);
    EXPECT_TRUE(librarySystemPlays(fresh).isEmpty());
    EXPECT_EQ(readWholeFile(path), QByteArray("{\"name\":\"Biblioteca\", broken"));
}

} // namespace

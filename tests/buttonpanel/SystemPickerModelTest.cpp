#include "LayoutLibraryTestSupport.h"

#include "buttonpanel/ButtonPanelPickerSessionMemory.h"
#include "buttonpanel/SystemPickerModel.h"
#include "buttonpanel/SystemPlayLibrary.h"
#include "model/PlayPlayer.h"
#include "platform/Localization.h"
#include "platform/LocalizedFormat.h"

namespace {

class SystemPickerModelTest : public LayoutLibraryFixture {
protected:
    void SetUp() override
    {
        LayoutLibraryFixture::SetUp();
        catalog = std::make_unique<PlayLibraryMetadataCatalog>(*defaults, store());
        memory.defaultTeamName = [this] { return catalog->defaultTeamName(); };
    }

    static Play play(const QString& name, const QString& team = "Rival",
                     const QString& group = "Ataque", bool withDiagram = false,
                     const QString& season = "24-25")
    {
        Play play;
        play.id = QUuid::createUuid();
        play.name = name;
        play.season = season;
        play.team = team;
        play.group = group;
        PlayStep step;
        step.id = QUuid::createUuid();
        if (withDiagram) {
            PlayPlayer player;
            player.id = QUuid::createUuid();
            step.players.append(player);
        }
        play.steps = {step};
        return play;
    }

    PlaybookDocument saveLibrary(const QList<Play>& plays)
    {
        PlaybookDocument library = store().defaultPlaybookLibrary();
        library.plays = plays;
        store().savePlaybook(library);
        return *store().loadPlaybookDocument(library.id);
    }

    QUuid saveRival(const QString& name) { return createOpponentPlaybook(store(), name)->id; }

    std::unique_ptr<SystemPickerModel> makeModel()
    {
        SystemPickerModel::Callbacks callbacks;
        callbacks.onUsePlay = [this](const QString& name, const QUuid& playbook, const QUuid& id,
                                     SystemPickerUseFollowUp) {
            used.append({name, playbook, id});
        };
        callbacks.onNeedsDiagramDecision = [this](const SystemDiagramDecisionPrompt& prompt) {
            prompts.append(prompt);
        };
        callbacks.onPreviewDiagram = [this](const QUuid& playbook, const QUuid& id) {
            previews.append({QString(), playbook, id});
        };
        auto model = std::make_unique<SystemPickerModel>(memory, *catalog, store(), callbacks);
        model->reloadPlaybookData();
        model->syncTeamFromPlaybook();
        return model;
    }

    // The play ids the rival playbook's outline references, with their block.
    QStringList outline(const QUuid& playbookId)
    {
        QStringList result;
        const auto document = store().loadPlaybookDocument(playbookId);
        for (const auto& chapter : document->exportOutline.chapters)
            for (const auto& section : chapter.sections)
                for (const auto& reference : section.references)
                    result << chapter.name + ":" + uuidText(reference.playId);
        return result;
    }

    static QStringList names(const QList<Play>& plays)
    {
        QStringList result;
        for (const Play& p : plays)
            result << p.name;
        return result;
    }

    struct Use {
        QString name;
        QUuid playbookId;
        QUuid playId;
    };
    std::unique_ptr<PlayLibraryMetadataCatalog> catalog;
    ButtonPanelPickerSessionMemory memory;
    QList<Use> used;
    QList<Use> previews;
    QList<SystemDiagramDecisionPrompt> prompts;
};

TEST_F(SystemPickerModelTest, WithoutARivalPlaybookThePickerAsksForOne)
{
    saveLibrary({play("Cuernos")});
    auto model = makeModel();
    EXPECT_TRUE(model->playbookSummaries().isEmpty());
    EXPECT_EQ(model->statusText(), localizedAppString("marking.crea.playbook.rival.organizacion"));
    EXPECT_EQ(model->areaState(), SystemPickerModel::AreaState::noPlaybook);

    // A remembered playbook that was deleted counts as none.
    memory.setPlaybookId(QUuid::createUuid());
    saveRival("Otro");
    model->reloadPlaybookData();
    EXPECT_FALSE(model->selectedPlaybookId());
    EXPECT_EQ(model->areaState(), SystemPickerModel::AreaState::noPlaybook);
}

TEST_F(SystemPickerModelTest, TheTeamDecidesTheGridAndTheStatus)
{
    saveLibrary({play("Cuernos"), play("Zona", "Otro"), play("Flex", "Rival", "Jugadores")});
    memory.setPlaybookId(saveRival("Rival FC"));
    auto model = makeModel();
    memory.setTeamFilter("");
    EXPECT_EQ(model->areaState(), SystemPickerModel::AreaState::noTeam);
    EXPECT_EQ(model->statusText(),
              localizedAppFormat("marking.playbook.elige.equipo.fmt", {"Rival FC"}));
    EXPECT_EQ(model->teamSystemsTitle(), localizedAppString("marking.sistemas"));

    // The all-teams filter takes the default team: here the catalogue's first team.
    catalog->registerValue("Rival", PlayLibraryMetadataCatalog::Kind::team);
    memory.setTeamFilter(ButtonPanelPickerSessionMemory::filterAll);
    EXPECT_EQ(model->pickerTeam(), "Rival");
    EXPECT_EQ(names(model->visibleTeamSystems()), QStringList{"Cuernos"});
    EXPECT_EQ(model->statusText(),
              localizedAppFormat("marking.sistemas.de.equipo.fmt",
                                 {localizedAppString("marking.un.sistema"), "Rival"}));
    memory.setTeamFilter("Nadie");
    EXPECT_EQ(model->areaState(), SystemPickerModel::AreaState::noSystems);
    EXPECT_EQ(model->statusText(),
              localizedAppFormat("marking.sistemas.de.equipo.fmt",
                                 {localizedAppFormat("marking.n.sistemas.fmt", {0}), "Nadie"}));
}

TEST_F(SystemPickerModelTest, AUsedSystemIsListedOnlyAmongTheUsedOnes)
{
    const Play cuernos = play("Cuernos", "Rival", "Ataque", true);
    const Play zona = play("Zona", "Rival");
    const Play other = play("Press", "Otro", "Defensa", true);
    const PlaybookDocument library = saveLibrary({cuernos, zona, other});
    memory.setPlaybookId(saveRival("CB Rival"));
    memory.setTeamFilter("Rival");
    memory.setUsedSystems({DynamicPaletteEntry{other.id, library.id, "Press", "#111111"},
                           DynamicPaletteEntry{cuernos.id, library.id, "Cuernos", "#222222"}});
    auto model = makeModel();
    EXPECT_EQ(names(model->visibleTeamSystems()), QStringList{"Zona"});
    EXPECT_EQ(model->filteredUsedSystems().size(), 2);
    // A used system of another team shows its diagram flag, read once per reload.
    EXPECT_TRUE(model->usedSystemHasDiagram(model->filteredUsedSystems()[0]));
    model->setNameFilter("  ");
    EXPECT_EQ(model->filteredUsedSystems().size(), 2);
    model->setNameFilter("cuer");
    EXPECT_EQ(model->filteredUsedSystems().size(), 1);
    EXPECT_TRUE(model->visibleTeamSystems().isEmpty());
    model->setNameFilter("xyz ");
    EXPECT_EQ(model->areaState(), SystemPickerModel::AreaState::noMatch);
}

TEST_F(SystemPickerModelTest, ASystemWithADiagramIsTaggedAndFiledOncePerPlaybook)
{
    const Play cuernos = play("Cuernos", "Rival", "Ataque", true, "23-24");
    const PlaybookDocument library = saveLibrary({cuernos});
    const QUuid rival = saveRival("CB Rival");
    memory.setPlaybookId(rival);
    memory.setTeamFilter("Rival");
    for (int opening = 0; opening < 2; ++opening) {
        auto model = makeModel();
        const auto tiles = model->visibleTeamSystems() + QList<Play>{};
        if (opening == 0)
            model->useTeamSystem(tiles.first());
        else
            model->useUsedSystem(model->filteredUsedSystems().first());
    }
    ASSERT_EQ(used.size(), 2);
    EXPECT_EQ(used[1].name, "Cuernos");
    EXPECT_EQ(used[1].playbookId, library.id);
    EXPECT_TRUE(prompts.isEmpty());
    ASSERT_EQ(memory.usedSystems().size(), 1);
    EXPECT_EQ(memory.usedSystems()[0].colorHex, "#FF9500");
    EXPECT_EQ(memory.seasonFilter(), "23-24");
    EXPECT_EQ(outline(rival), QStringList{"Ataque:" + uuidText(cuernos.id)});
    EXPECT_TRUE(outline(library.id).isEmpty());
}

TEST_F(SystemPickerModelTest, ASystemWithoutDiagramOnlyAsks)
{
    const Play zona = play("Zona", "Rival", "Defensa", false, "23-24");
    const PlaybookDocument library = saveLibrary({zona});
    const QUuid rival = saveRival("CB Rival");
    memory.setPlaybookId(rival);
    memory.setTeamFilter("Rival");
    auto model = makeModel();
    model->setNewEntryColorHex("#123456");
    model->useTeamSystem(zona);
    EXPECT_TRUE(used.isEmpty());
    ASSERT_EQ(prompts.size(), 1);
    EXPECT_EQ(prompts[0].name, "Zona");
    EXPECT_EQ(prompts[0].playbookId, library.id);
    EXPECT_EQ(prompts[0].playId, zona.id);
    EXPECT_EQ(prompts[0].colorHex, "#123456");
    EXPECT_TRUE(memory.usedSystems().isEmpty());
    EXPECT_EQ(memory.groupFilter(), "Defensa");
    EXPECT_TRUE(outline(rival).isEmpty());
}

TEST_F(SystemPickerModelTest, CreatedSystemsGetFreeNamesAndAskForTheirDiagram)
{
    saveLibrary({play("Cuernos", "Rival", "Ataque", false, "24-25")});
    memory.setPlaybookId(saveRival("CB Rival"));
    memory.setTeamFilter("Rival");
    auto model = makeModel();
    model->createSystem("cuernos", "24-25", "Rival", "Ataque");
    model->createSystem("cuernos", "24-25", "Rival", "Ataque");
    model->createSystem("cuernos", "23-24", "Rival", "Ataque");
    ASSERT_EQ(prompts.size(), 3);
    EXPECT_EQ(prompts[0].name, "cuernos (1)");
    EXPECT_EQ(prompts[1].name, "cuernos (2)");
    EXPECT_EQ(prompts[2].name, "cuernos");
    EXPECT_EQ(memory.seasonFilter(), "23-24");
    EXPECT_TRUE(used.isEmpty());
    EXPECT_EQ(model->cachedLibrarySystemPlays().last().sortOrder, 3);

    // Without a rival playbook nothing is created.
    memory.setPlaybookId(std::nullopt);
    model->createSystem("Nuevo", "", "Rival", "");
    EXPECT_EQ(prompts.size(), 3);
}

TEST_F(SystemPickerModelTest, SystemsFromTextAreCreatedAndFiledUnderTheGroup)
{
    saveLibrary({});
    const QUuid rival = saveRival("CB Rival");
    memory.setPlaybookId(rival);
    memory.setTeamFilter("Rival");
    memory.setGroupFilter(ButtonPanelPickerSessionMemory::filterAll);
    auto model = makeModel();
    EXPECT_EQ(model->bulkSystemDraftText(), "");
    EXPECT_TRUE(model->applyBulkSystems("Flex\n\n  Flex \n"));
    EXPECT_EQ(names(model->teamSystemPlays()), (QStringList{"Flex", "Flex (1)"}));
    EXPECT_EQ(outline(rival).size(), 2);
    EXPECT_TRUE(outline(rival).first().startsWith("General:"));
    EXPECT_EQ(model->bulkSystemDraftText(), "Flex\nFlex (1)");
    EXPECT_TRUE(memory.usedSystems().isEmpty());

    memory.setTeamFilter("");
    EXPECT_FALSE(model->applyBulkSystems("Otro"));
    EXPECT_EQ(model->cachedLibrarySystemPlays().size(), 2);
}

TEST_F(SystemPickerModelTest, RenameAndDeleteKeepTheUsedSystemsInStep)
{
    const Play cuernos = play("Cuernos", "Rival", "Ataque", true);
    const PlaybookDocument library = saveLibrary({cuernos});
    memory.setPlaybookId(saveRival("CB Rival"));
    memory.setTeamFilter("Rival");
    memory.setUsedSystems({DynamicPaletteEntry{cuernos.id, library.id, "Cuernos", "#222222"},
                           DynamicPaletteEntry{QUuid::createUuid(), library.id, "Otro", "#1"}});
    auto model = makeModel();
    EXPECT_FALSE(model->renameSystem(cuernos, "  "));
    EXPECT_TRUE(model->renameSystem(cuernos, " Cuernos 2 "));
    EXPECT_EQ(memory.usedSystems()[0].displayName, "Cuernos 2");
    EXPECT_EQ(memory.usedSystems()[0].colorHex, "#222222");
    EXPECT_EQ(model->cachedLibrarySystemPlays()[0].name, "Cuernos 2");

    EXPECT_TRUE(model->deleteSystem(cuernos.id));
    ASSERT_EQ(memory.usedSystems().size(), 1);
    EXPECT_EQ(memory.usedSystems()[0].displayName, "Otro");
    EXPECT_FALSE(model->deleteSystem(cuernos.id));
    EXPECT_EQ(memory.usedSystems().size(), 1);
}

TEST_F(SystemPickerModelTest, ANewTeamValueOrPlaybookNameSetsTheTeam)
{
    saveLibrary({play("A", "CB Rival")});
    catalog->registerValue("Senior", PlayLibraryMetadataCatalog::Kind::team);
    auto model = makeModel();
    EXPECT_EQ(model->registerNewMetadataValue(" senior ", PlayLibraryMetadataCatalog::Kind::team),
              std::optional<QString>("Senior"));
    EXPECT_EQ(memory.teamFilter(), "Senior");
    EXPECT_EQ(catalog->storedTeams(), QStringList{"Senior"});

    memory.setTeamFilter("");
    model->createRivalPlaybook("cb rival");
    ASSERT_TRUE(model->selectedPlaybookId());
    EXPECT_EQ(memory.teamFilter(), "CB Rival");
    model->createRivalPlaybook("   ");
    EXPECT_EQ(model->playbookSummaries().size(), 1);
}

TEST_F(SystemPickerModelTest, DrawingReadsNoPlaybookFile)
{
    const Play cuernos = play("Cuernos", "Rival", "Ataque", true);
    const PlaybookDocument library = saveLibrary({cuernos});
    const PlaybookDocument other = *createOpponentPlaybook(store(), "Otro");
    PlaybookDocument withPlay = other;
    const Play foreign = play("Antiguo", "Otro", "", true);
    withPlay.plays = {foreign};
    store().savePlaybook(withPlay);
    memory.setPlaybookId(other.id);
    memory.setTeamFilter("Rival");
    memory.setUsedSystems({DynamicPaletteEntry{foreign.id, other.id, "Antiguo", "#1"}});
    auto model = makeModel();
    const bool flag = model->usedSystemHasDiagram(memory.usedSystems()[0]);
    // With the files gone, every derived value still comes from what the reload read.
    QDir(store().playbookFolder()).removeRecursively();
    EXPECT_EQ(model->usedSystemHasDiagram(memory.usedSystems()[0]), flag);
    EXPECT_TRUE(flag);
    EXPECT_EQ(names(model->visibleTeamSystems()), QStringList{"Cuernos"});
    EXPECT_EQ(model->areaState(), SystemPickerModel::AreaState::lists);
    EXPECT_FALSE(model->statusText().isEmpty());
}

} // namespace

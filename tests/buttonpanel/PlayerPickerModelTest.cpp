#include "LayoutLibraryTestSupport.h"

#include "buttonpanel/ButtonPanelPickerSessionMemory.h"
#include "buttonpanel/ButtonPanelPlayerPickerModal.h"
#include "buttonpanel/PickerPaletteButton.h"
#include "buttonpanel/PlayerPaletteEntries.h"
#include "buttonpanel/PlayerPickerModel.h"
#include "buttonpanel/TeamPlayerRosterCatalog.h"
#include "platform/Localization.h"
#include "platform/LocalizedFormat.h"
#include "state/PlayLibraryMetadataCatalog.h"

#include <QMenu>

namespace {

class PlayerPickerModelTest : public LayoutLibraryFixture {
protected:
    void SetUp() override
    {
        LayoutLibraryFixture::SetUp();
        catalog = std::make_unique<PlayLibraryMetadataCatalog>(*defaults, store());
        roster = std::make_unique<TeamPlayerRosterCatalog>(store());
        memory.defaultTeamName = [this] { return catalog->defaultTeamName(); };
        initialDescriptors = appState->descriptors().size();
    }

    // Descriptors added since the start (the store begins with its own).
    qsizetype addedDescriptors() const
    {
        return appState->descriptors().size() - initialDescriptors;
    }

    PlayerPickerModel::Callbacks callbacks()
    {
        PlayerPickerModel::Callbacks result;
        result.onUsePlayer = [this](const QString& name, const QUuid& id) {
            usedNames << name;
            usedIds << id;
        };
        result.onCancel = [this] { ++cancels; };
        return result;
    }

    std::unique_ptr<PlayerPickerModel> makeModel()
    {
        auto model = std::make_unique<PlayerPickerModel>(memory, *appState, *catalog, *roster,
                                                         store(), callbacks());
        model->prepareRoster();
        return model;
    }

    std::optional<Descriptor> descriptorNamed(const QString& name)
    {
        for (const Descriptor& descriptor : appState->descriptors())
            if (descriptor.name == name)
                return descriptor;
        return std::nullopt;
    }

    static QStringList labels(const QList<TeamRosterPlayer>& players)
    {
        QStringList result;
        for (const TeamRosterPlayer& player : players)
            result << playerDisplayLabel(player);
        return result;
    }

    static DynamicPaletteEntry usedEntry(const QString& name, const QString& number,
                                         const std::optional<QString>& position)
    {
        DynamicPaletteEntry entry;
        entry.playId = QUuid::createUuid();
        entry.playbookId = playerEntryPlaybookId();
        entry.displayName = playerDisplayLabel(name, number, position.value_or(QString()));
        entry.colorHex = "#5856D6";
        entry.descriptorId = QUuid::createUuid();
        entry.playerName = name;
        entry.playerNumber = number;
        entry.playerPosition = position;
        return entry;
    }

    std::unique_ptr<PlayLibraryMetadataCatalog> catalog;
    std::unique_ptr<TeamPlayerRosterCatalog> roster;
    ButtonPanelPickerSessionMemory memory;
    QStringList usedNames;
    QList<QUuid> usedIds;
    int cancels = 0;
    qsizetype initialDescriptors = 0;
};

TEST_F(PlayerPickerModelTest, TheChosenTeamDecidesWhatIsShown)
{
    roster->upsertPlayer("Propio", "Ana", "7", "PG", "#1");
    auto model = makeModel();
    EXPECT_EQ(model->listState(), PlayerPickerModel::ListState::noTeam);
    EXPECT_EQ(model->rosterSectionTitle(), localizedAppString("marking.jugadores.2"));

    // The all-teams filter takes the profile's team.
    catalog->profileTeamName = [] { return QStringLiteral("Propio"); };
    memory.setTeamFilter(ButtonPanelPickerSessionMemory::filterAll);
    EXPECT_EQ(model->chosenTeam(), "Propio");
    EXPECT_EQ(labels(model->availableRosterPlayers()), QStringList{"#7 Ana (PG)"});
    EXPECT_EQ(model->rosterSectionTitle(),
              localizedAppFormat("marking.jugadores.equipo.fmt", {"Propio"}));

    // A search that matches no roster player while none was used: the team has no players.
    model->setNameFilter("zz");
    EXPECT_EQ(model->listState(), PlayerPickerModel::ListState::noPlayers);
    memory.setUsedPlayers({usedEntry("Eva", "4", "F")});
    EXPECT_EQ(model->listState(), PlayerPickerModel::ListState::noMatch);
    model->setNameFilter("eva");
    EXPECT_EQ(model->filteredUsedPlayers().size(), 1);
    EXPECT_TRUE(model->availableRosterPlayers().isEmpty());
}

TEST_F(PlayerPickerModelTest, ATapUsesTheDescriptorOfTheLabelAndRemembersThePlayer)
{
    const auto ana = roster->upsertPlayer("Rival", "Ana", "7", "PG", "#123456");
    appState->findOrCreateDescriptor("#7 ANA (pg)", QString("#999999"));
    memory.setTeamFilter("Rival");
    auto model = makeModel();
    model->useRosterPlayer(*ana);
    ASSERT_EQ(usedNames, QStringList{"#7 ANA (pg)"});
    EXPECT_EQ(addedDescriptors(), 1);
    ASSERT_EQ(memory.usedPlayers().size(), 1);
    EXPECT_EQ(memory.usedPlayers()[0].rosterPlayerId, ana->id);
    EXPECT_EQ(memory.usedPlayers()[0].descriptorId, usedIds[0]);
    // Used now: listed only among the players of this match.
    EXPECT_TRUE(model->availableRosterPlayers().isEmpty());
    model->useUsedPlayer(memory.usedPlayers()[0]);
    EXPECT_EQ(usedNames.size(), 2);
}

TEST_F(PlayerPickerModelTest, AUsedPlayerWhoseDescriptorIsGoneDoesNothing)
{
    memory.setTeamFilter("Rival");
    const DynamicPaletteEntry gone = usedEntry("Eva", "4", "F");
    memory.setUsedPlayers({gone});
    auto model = makeModel();
    model->useUsedPlayer(memory.usedPlayers()[0]);
    EXPECT_TRUE(usedNames.isEmpty());
    EXPECT_FALSE(model->descriptorForUsedEntry(memory.usedPlayers()[0]));
}

TEST_F(PlayerPickerModelTest, CreatingAKnownPlayerUpdatesItKeepsItsIdAndUsesIt)
{
    const auto ana = roster->upsertPlayer("Rival", "Ana", "7", "PG", "#111111");
    memory.setTeamFilter("Rival");
    auto model = makeModel();
    model->setNewEntryColorHex("#ABCDEF");
    model->createPlayer("ANA", "7", "C");
    ASSERT_EQ(roster->players().size(), 1);
    EXPECT_EQ(roster->players()[0].id, ana->id);
    EXPECT_EQ(roster->players()[0].playerPosition, "C");
    EXPECT_EQ(roster->players()[0].colorHex, "#ABCDEF");
    EXPECT_EQ(usedNames, QStringList{"#7 ANA (C)"});
    EXPECT_EQ(catalog->storedTeams(), QStringList{"Rival"});

    memory.setTeamFilter("");
    model->createPlayer("Bea", "8", "G");
    EXPECT_EQ(roster->players().size(), 1);
}

TEST_F(PlayerPickerModelTest, PlayersFromTextSkipBadLinesAndMakeDescriptors)
{
    memory.setTeamFilter("Rival");
    auto model = makeModel();
    const int saves = roster->saveCount();
    EXPECT_TRUE(model->applyBulkText("#7 Ana Ruiz PG\nBea, 8, XX\nCris\t10\tc\n"));
    EXPECT_EQ(roster->saveCount(), saves + 1);
    EXPECT_EQ(labels(roster->playersForTeam("Rival")),
              (QStringList{"#10 Cris (C)", "#7 Ana Ruiz (PG)"}));
    EXPECT_TRUE(descriptorNamed("#7 Ana Ruiz (PG)"));
    EXPECT_TRUE(usedNames.isEmpty());

    // The text the sheet opens with, applied again, only recolours.
    const QString text = model->rosterText();
    EXPECT_EQ(text, "#10 Cris C\n#7 Ana Ruiz PG");
    model->setNewEntryColorHex("#00FF00");
    EXPECT_TRUE(model->applyBulkText(text));
    EXPECT_EQ(roster->players().size(), 2);
    EXPECT_EQ(roster->players()[0].colorHex, "#00FF00");
    EXPECT_EQ(addedDescriptors(), 2);

    memory.setTeamFilter("");
    EXPECT_FALSE(model->applyBulkText("#1 Otro PG"));
    EXPECT_EQ(roster->players().size(), 2);
}

TEST_F(PlayerPickerModelTest, EditingRenamesTheDescriptorUnlessTheLabelIsTaken)
{
    memory.setTeamFilter("Rival");
    auto model = makeModel();
    // A used player without a roster link gets one.
    const auto descriptor = appState->findOrCreateDescriptor("Eva", QString("#1"));
    DynamicPaletteEntry eva = usedEntry("Eva", "", std::nullopt);
    eva.descriptorId = descriptor->id;
    eva.displayName = "Eva";
    memory.setUsedPlayers({eva});
    const PlayerEditContext context = model->beginEditing(*descriptor, eva, std::nullopt);
    EXPECT_EQ(context.name, "Eva");
    EXPECT_EQ(context.position, "PG");
    EXPECT_FALSE(context.rosterPlayerId);
    model->applyEdit(context.descriptorId, context.rosterPlayerId, "Eva", "4", "F");
    ASSERT_EQ(roster->players().size(), 1);
    ASSERT_TRUE(descriptorNamed("#4 Eva (F)"));
    EXPECT_EQ(memory.usedPlayers()[0].rosterPlayerId, roster->players()[0].id);
    EXPECT_EQ(memory.usedPlayers()[0].displayName, "#4 Eva (F)");

    // A label another descriptor has: only the roster changes.
    appState->findOrCreateDescriptor("#9 Luz (G)", QString("#2"));
    model->applyEdit(descriptor->id, roster->players()[0].id, "Luz", "9", "G");
    EXPECT_EQ(roster->players()[0].playerName, "Luz");
    EXPECT_TRUE(descriptorNamed("#4 Eva (F)"));
}

TEST_F(PlayerPickerModelTest, DeletingARosterPlayerWithoutDescriptorKeepsTheAnalysis)
{
    const auto ana = roster->upsertPlayer("Rival", "Ana", "7", "PG", "#1");
    memory.setTeamFilter("Rival");
    DynamicPaletteEntry linked = usedEntry("Otra", "1", "C");
    linked.rosterPlayerId = ana->id;
    memory.setUsedPlayers({linked});
    auto model = makeModel();
    const PlayerDeletePrompt prompt = model->deletePromptForRosterPlayer(*ana);
    EXPECT_EQ(model->deleteMessage(prompt),
              localizedAppString("marking.jugador.se.quita.plantilla") + " " +
                  localizedAppString("marking.jugador.se.quita.analisis"));
    EXPECT_EQ(addedDescriptors(), 0);
    model->performDelete(prompt);
    EXPECT_TRUE(roster->players().isEmpty());
    EXPECT_TRUE(memory.usedPlayers().isEmpty());
    EXPECT_EQ(addedDescriptors(), 0);
}

TEST_F(PlayerPickerModelTest, DeleteMessagesCountTheMarks)
{
    auto model = makeModel();
    PlayerDeletePrompt prompt{QUuid::createUuid(), QUuid::createUuid(), "Eva", 1, std::nullopt};
    EXPECT_EQ(model->deleteMessage(prompt),
              localizedAppFormat("marking.jugador.se.elimina.de.marcas.fmt",
                                 {localizedAppString("marking.una.marca")}));
    prompt.markCount = 2;
    EXPECT_EQ(model->deleteMessage(prompt),
              localizedAppFormat("marking.jugador.se.elimina.de.marcas.fmt",
                                 {localizedAppFormat("marking.n.marcas.fmt", {2})}));
}

TEST_F(PlayerPickerModelTest, AReopenedAnalysisHandsItsPlayersToTheRosterWithOneWrite)
{
    QList<DynamicPaletteEntry> players;
    for (int i = 0; i < 40; ++i)
        players.append(usedEntry(QStringLiteral("Jugador %1").arg(i), QString::number(i),
                                 i == 0 ? std::nullopt : std::optional<QString>("F")));
    DynamicButtonPalette palette;
    palette.players = players;
    memory.restore(palette);
    memory.setTeamFilter("Rival");
    const int saves = roster->saveCount();
    auto model = makeModel();
    EXPECT_EQ(roster->saveCount(), saves + 1);
    EXPECT_EQ(roster->players().size(), 40);
    EXPECT_TRUE(memory.playerRoster().isEmpty());
    for (const DynamicPaletteEntry& entry : memory.usedPlayers())
        EXPECT_TRUE(entry.rosterPlayerId.has_value()) << entry.displayName.toStdString();
    // A used player without position is linked as a point guard.
    const auto first = roster->playerWithId(*memory.usedPlayers()[0].rosterPlayerId);
    EXPECT_EQ(first->playerPosition, "PG");
    // They are all used: none is offered again among the roster tiles.
    EXPECT_TRUE(model->availableRosterPlayers().isEmpty());
}

TEST_F(PlayerPickerModelTest, ARosterTilesMenuMakesNoDescriptorUntilEditIsChosen)
{
    roster->upsertPlayer("Rival", "Ana", "7", "PG", "#1");
    memory.setTeamFilter("Rival");
    ButtonPanelPlayerPickerModal modal(memory, *appState, *catalog, *roster, store(), callbacks());
    modal.show();
    ASSERT_EQ(modal.rosterTiles().size(), 1);
    QMenu* menu = modal.rosterTiles()[0]->buildContextMenu();
    ASSERT_TRUE(menu);
    EXPECT_EQ(addedDescriptors(), 0);
    QAction* edit = nullptr;
    for (QAction* action : menu->actions())
        if (action->text() == localizedAppString("marking.editar"))
            edit = action;
    ASSERT_TRUE(edit);
    edit->trigger();
    EXPECT_TRUE(descriptorNamed("#7 Ana (PG)"));
    EXPECT_EQ(modal.presentedSheet()->objectName(), "playerFormSheet");
}

} // namespace

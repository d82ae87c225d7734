#include "MarkingStoreFixture.h"

#include "buttonpanel/ButtonPanelPickerSessionMemory.h"
#include "buttonpanel/ButtonPanelPlayerPickerModal.h"
#include "buttonpanel/ButtonPanelSystemPickerModal.h"
#include "buttonpanel/PickerPaletteButton.h"
#include "buttonpanel/PickerSheets.h"
#include "buttonpanel/PlayerPaletteEntries.h"
#include "buttonpanel/SystemPlayLibrary.h"
#include "buttonpanel/TeamPlayerRosterCatalog.h"
#include "marking/MarkingPickerWindowRoots.h"
#include "marking/MarkingStorePlaybookFiling.h"
#include "model/PlayPlayer.h"
#include "platform/Localization.h"
#include "platform/LocalizedFormat.h"
#include "state/PlayLibraryMetadataCatalog.h"
#include "support/TestVideos.h"
#include "ui/ModalSheetFrame.h"
#include "support/InstalledPlayLibraryViews.h"

#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace {

class PickerWindowRootsTest : public MarkingStoreFixture {
protected:
    InstalledPlayLibraryViews playLibraryViews;

    void SetUp() override
    {
        MarkingStoreFixture::SetUp();
        catalog = std::make_unique<PlayLibraryMetadataCatalog>(*defaults, *persistence);
        roster = std::make_unique<TeamPlayerRosterCatalog>(*persistence);
        filing = std::make_unique<MarkingStorePlaybookFiling>(*persistence);
        session->setPlaybookFiling(filing.get());
    }

    void TearDown() override
    {
        systemRoot.reset();
        playerRoot.reset();
        MarkingStoreFixture::TearDown();
    }

    MarkingPickerServices services() { return {*persistence, *catalog, *roster}; }

    static Play play(const QString& name, bool withDiagram, const QString& group = "Ataque")
    {
        Play play;
        play.id = QUuid::createUuid();
        play.name = name;
        play.team = "Rival";
        play.group = group;
        PlayStep step;
        step.id = QUuid::createUuid();
        if (withDiagram)
            step.players.append(PlayPlayer{QUuid::createUuid()});
        play.steps = {step};
        return play;
    }

    // A library with the plays and a rival playbook chosen in the memory, team "Rival".
    QUuid prepareSystems(const QList<Play>& plays)
    {
        PlaybookDocument library = persistence->defaultPlaybookLibrary();
        library.plays = plays;
        persistence->savePlaybook(library);
        libraryId = library.id;
        const QUuid rival = createOpponentPlaybook(*persistence, "CB Rival")->id;
        session->pickerSessionMemory().setPlaybookId(rival);
        session->pickerSessionMemory().setTeamFilter("Rival");
        return rival;
    }

    void openSystemPicker(double pre = 1, double post = 2)
    {
        if (!systemRoot)
            systemRoot = std::make_unique<MarkingSystemPickerWindowRoot>(*session, model, *store,
                                                                         services());
        systemRoot->show();
        session->setSystemPickerContext(
            ButtonPanelSystemPickerContext{QUuid::createUuid(), pre, post});
        ASSERT_TRUE(systemRoot->picker());
    }

    void openPlayerPicker()
    {
        if (!playerRoot)
            playerRoot = std::make_unique<MarkingPlayerPickerWindowRoot>(*session, model, *store,
                                                                         services());
        playerRoot->show();
        session->setPlayerPickerContext(ButtonPanelPlayerPickerContext{QUuid::createUuid()});
        ASSERT_TRUE(playerRoot->picker());
    }

    PickerPaletteButton* tileTitled(const QList<PickerPaletteButton*>& tiles, const QString& title)
    {
        for (PickerPaletteButton* tile : tiles)
            if (tile->shownTitle() == title)
                return tile;
        return nullptr;
    }

    // The master tap of a new action at `seconds` on the ready fake player.
    void startAction(double seconds)
    {
        fake().time = seconds;
        session->captureMarkTime(model, *store, std::nullopt, false);
        model.handleMasterTap();
    }

    QStringList outline(const QUuid& playbookId)
    {
        QStringList result;
        const auto document = persistence->loadPlaybookDocument(playbookId);
        for (const auto& chapter : document->exportOutline.chapters)
            for (const auto& section : chapter.sections)
                for (const auto& reference : section.references)
                    result << chapter.name + ":" + uuidText(reference.playId);
        return result;
    }

    std::optional<QString> categoryOf(const Mark& mark)
    {
        for (const Category& category : store->categories())
            if (category.id == mark.categoryId)
                return category.name;
        return std::nullopt;
    }

    std::unique_ptr<PlayLibraryMetadataCatalog> catalog;
    std::unique_ptr<TeamPlayerRosterCatalog> roster;
    std::unique_ptr<MarkingStorePlaybookFiling> filing;
    std::unique_ptr<MarkingSystemPickerWindowRoot> systemRoot;
    std::unique_ptr<MarkingPlayerPickerWindowRoot> playerRoot;
    QUuid libraryId;
};

TEST_F(PickerWindowRootsTest, ASystemWithADiagramTagsLinksAndEntersTheRivalOutline)
{
    const Play cuernos = play("Cuernos", true);
    const QUuid rival = prepareSystems({cuernos, play("Zona", false)});
    openVideo();
    readyPlayer(10.0);
    startAction(10.0);
    fake().time = 12.0;
    openSystemPicker(1, 2);
    PickerPaletteButton* tile = tileTitled(systemRoot->picker()->teamTiles(), "Cuernos");
    ASSERT_TRUE(tile);
    QTest::mouseClick(tile, Qt::LeftButton);
    QApplication::processEvents();

    ASSERT_EQ(store->marks().size(), 1);
    const Mark mark = store->marks()[0];
    EXPECT_EQ(categoryOf(mark), std::optional<QString>("Cuernos"));
    // The first category of an action spans from the master tap to the system's tap.
    EXPECT_EQ(mark.tInMs, 10000);
    EXPECT_EQ(mark.tOutMs, 12000);
    EXPECT_EQ(mark.linkedPlayId, cuernos.id);
    EXPECT_EQ(mark.linkedPlaybookId, libraryId);
    EXPECT_EQ(outline(rival), QStringList{"Ataque:" + uuidText(cuernos.id)});
    EXPECT_FALSE(session->systemPickerContext());
    EXPECT_FALSE(systemRoot->picker());
    EXPECT_EQ(session->pickerSessionMemory().usedSystems().size(), 1);
}

TEST_F(PickerWindowRootsTest, ASystemWithoutDiagramAsksThenCreatesOrContinues)
{
    const Play zona = play("Zona", false, "Defensa");
    const QUuid rival = prepareSystems({zona});
    openVideo();
    readyPlayer(20.0);
    startAction(20.0);
    openSystemPicker();
    QTest::mouseClick(tileTitled(systemRoot->picker()->teamTiles(), "Zona"), Qt::LeftButton);
    ASSERT_TRUE(session->pendingSystemDiagramDecision());
    QMessageBox* dialog = systemRoot->decisionDialog();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->text(), QString::fromUtf8("«Zona» no tiene diagrama"));
    EXPECT_TRUE(store->marks().isEmpty());

    dialog->findChild<QPushButton*>("decisionCreateDiagram")->click();
    QApplication::processEvents();
    ASSERT_EQ(store->marks().size(), 1);
    EXPECT_EQ(store->marks()[0].linkedPlayId, zona.id);
    EXPECT_EQ(session->playDiagramTargetMarkId(), store->marks()[0].id);
    EXPECT_EQ(outline(rival), QStringList{"Defensa:" + uuidText(zona.id)});
    EXPECT_FALSE(session->systemPickerContext());

    // Continue: used and linked, no diagram opened.
    session->setPlayDiagramTargetMarkId(std::nullopt);
    startAction(40.0);
    openSystemPicker();
    QTest::mouseClick(tileTitled(systemRoot->picker()->usedTiles(), "Zona"), Qt::LeftButton);
    systemRoot->decisionDialog()->findChild<QPushButton*>("decisionContinue")->click();
    QApplication::processEvents();
    ASSERT_EQ(store->marks().size(), 2);
    EXPECT_EQ(store->marks()[1].linkedPlayId, zona.id);
    EXPECT_FALSE(session->playDiagramTargetMarkId());
}

TEST_F(PickerWindowRootsTest, CancellingWithTheQuestionUpDiscardsIt)
{
    prepareSystems({play("Zona", false)});
    openVideo();
    readyPlayer(20.0);
    startAction(20.0);
    openSystemPicker();
    QTest::mouseClick(tileTitled(systemRoot->picker()->teamTiles(), "Zona"), Qt::LeftButton);
    ASSERT_TRUE(session->pendingSystemDiagramDecision());
    QTest::mouseClick(systemRoot->picker()->cancelButton(), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_FALSE(session->pendingSystemDiagramDecision());
    EXPECT_FALSE(session->systemPickerContext());
    EXPECT_TRUE(store->marks().isEmpty());
    EXPECT_FALSE(systemRoot->decisionDialog());
}

TEST_F(PickerWindowRootsTest, ARefusedTapLinksNothing)
{
    const Play cuernos = play("Cuernos", true);
    const Play zona = play("Zona", false);
    const QUuid rival = prepareSystems({cuernos, zona});
    openVideo();
    readyPlayer(10.0);
    startAction(10.0);
    model.handleCategoryTap("Ataque", 0, 0);
    ASSERT_EQ(store->marks().size(), 1);
    // No action started: the view model refuses the system.
    model.setStage(MarkingViewModel::Stage::idle);

    openSystemPicker();
    QTest::mouseClick(tileTitled(systemRoot->picker()->teamTiles(), "Cuernos"), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_FALSE(store->marks()[0].linkedPlayId);
    // The picker itself remembers the system and files it with the rival, as it always does.
    EXPECT_EQ(outline(rival), QStringList{"Ataque:" + uuidText(cuernos.id)});
    EXPECT_FALSE(session->systemPickerContext());

    // The same through the answer to the diagram question.
    openSystemPicker();
    QTest::mouseClick(tileTitled(systemRoot->picker()->teamTiles(), "Zona"), Qt::LeftButton);
    systemRoot->decisionDialog()->findChild<QPushButton*>("decisionCreateDiagram")->click();
    QApplication::processEvents();
    EXPECT_FALSE(store->marks()[0].linkedPlayId);
    EXPECT_FALSE(session->playDiagramTargetMarkId());
    EXPECT_FALSE(session->pendingSystemDiagramOpen());
    EXPECT_EQ(outline(rival), QStringList{"Ataque:" + uuidText(cuernos.id)});
}

TEST_F(PickerWindowRootsTest, ARosterTapTogglesItsDescriptorOnTheAction)
{
    roster->upsertPlayer("Rival", "Ana", "7", "PG", "#5856D6");
    session->pickerSessionMemory().setTeamFilter("Rival");
    openVideo();
    readyPlayer(10.0);
    startAction(10.0);
    model.handleCategoryTap("Ataque", 0, 0);
    openPlayerPicker();
    QTest::mouseClick(tileTitled(playerRoot->picker()->rosterTiles(), "#7 Ana (PG)"),
                      Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_FALSE(session->playerPickerContext());
    ASSERT_EQ(store->marks().size(), 1);
    ASSERT_EQ(store->marks()[0].descriptorIds.size(), 1);

    // The same player again takes it off.
    openPlayerPicker();
    QTest::mouseClick(tileTitled(playerRoot->picker()->usedTiles(), "#7 Ana (PG)"), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_TRUE(store->marks()[0].descriptorIds.isEmpty());
}

TEST_F(PickerWindowRootsTest, PlayersAreCreatedEditedBulkAddedAndDeleted)
{
    session->pickerSessionMemory().setTeamFilter("Rival");
    openVideo();
    readyPlayer(10.0);
    startAction(10.0);
    model.handleCategoryTap("Ataque", 0, 0);

    // Created through the form: used at once.
    openPlayerPicker();
    playerRoot->picker()->presentCreatePlayerSheet();
    auto* form = qobject_cast<PlayerFormSheet*>(playerRoot->picker()->presentedSheet());
    ASSERT_TRUE(form);
    QTest::keyClicks(form->nameField(), "Eva");
    QTest::keyClicks(form->numberField(), "4");
    form->confirm();
    QApplication::processEvents();
    ASSERT_EQ(roster->players().size(), 1);
    EXPECT_FALSE(session->playerPickerContext());
    ASSERT_EQ(store->marks()[0].descriptorIds.size(), 1);
    const QUuid eva = store->marks()[0].descriptorIds[0];

    // Bulk-added: in the roster and the analysis, not on the action.
    openPlayerPicker();
    ButtonPanelPlayerPickerModal* picker = playerRoot->picker();
    picker->openBulkPlayerSheet();
    ASSERT_TRUE(picker->bulkSheet());
    picker->bulkSheet()->editor()->setPlainText("#4 Eva PG\n#9 Luz G\n#10 Sol XX");
    picker->bulkSheet()->findChild<ModalFooter*>()->primaryButton()->click();
    QApplication::processEvents();
    EXPECT_FALSE(picker->bulkSheet());
    EXPECT_EQ(roster->players().size(), 2);
    EXPECT_EQ(store->marks()[0].descriptorIds.size(), 1);

    // Edited: the descriptor is renamed, the mark keeps it.
    picker->presentEditSheet(picker->model().beginEditing(
        *picker->model().descriptorForUsedEntry(session->pickerSessionMemory().usedPlayers()[0]),
        session->pickerSessionMemory().usedPlayers()[0], std::nullopt));
    auto* edit = qobject_cast<PlayerFormSheet*>(picker->presentedSheet());
    ASSERT_TRUE(edit);
    edit->numberField()->setText("44");
    edit->confirm();
    QApplication::processEvents();
    bool renamed = false;
    for (const Descriptor& descriptor : store->descriptors())
        renamed = renamed || (descriptor.id == eva && descriptor.name == "#44 Eva (PG)");
    EXPECT_TRUE(renamed);

    // Deleted: out of the roster, the analysis and the mark.
    const auto entry = session->pickerSessionMemory().usedPlayers()[0];
    const PlayerDeletePrompt prompt = picker->model().deletePromptForUsedPlayer(
        entry, *picker->model().descriptorForUsedEntry(entry));
    EXPECT_EQ(prompt.markCount, 1);
    EXPECT_EQ(picker->model().deleteMessage(prompt),
              localizedAppString("marking.jugador.se.quita.plantilla") + " " +
                  localizedAppFormat("marking.jugador.se.elimina.de.marcas.fmt",
                                     {localizedAppString("marking.una.marca")}));
    picker->presentDeleteAlert(prompt);
    ASSERT_TRUE(picker->deleteAlert());
    picker->deleteAlert()->findChild<QPushButton*>("confirmDeletePlayer")->click();
    QApplication::processEvents();
    EXPECT_EQ(roster->players().size(), 1);
    EXPECT_TRUE(session->pickerSessionMemory().usedPlayers().isEmpty());
    EXPECT_TRUE(store->marks()[0].descriptorIds.isEmpty());
}

TEST_F(PickerWindowRootsTest, BothPickersWorkOnAGeneratedVideo)
{
    players.real = true;
    TestVideoSpec spec;
    spec.durationSeconds = 4.0;
    const QString video = TestVideos::path(spec);
    ASSERT_FALSE(video.isEmpty());
    const Play cuernos = play("Cuernos", true);
    prepareSystems({cuernos});
    roster->upsertPlayer("Rival", "Ana", "7", "PG", "#5856D6");
    openVideo(video);
    session->attachPlayerObservers(*store);
    ASSERT_TRUE(waitUntil([&] { return session->isVideoReadyForPlayback(); }));
    session->markPlayerSurfaceReady(*store);
    session->captureMarkTime(model, *store, std::nullopt, false);
    model.handleMasterTap();

    openSystemPicker(0, 0);
    QTest::mouseClick(tileTitled(systemRoot->picker()->teamTiles(), "Cuernos"), Qt::LeftButton);
    QApplication::processEvents();
    openPlayerPicker();
    QTest::mouseClick(tileTitled(playerRoot->picker()->rosterTiles(), "#7 Ana (PG)"),
                      Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_TRUE(waitUntil([&] { return !store->marks().isEmpty(); }));
    const Mark mark = store->marks()[0];
    EXPECT_EQ(categoryOf(mark), std::optional<QString>("Cuernos"));
    EXPECT_EQ(mark.linkedPlayId, cuernos.id);
    EXPECT_EQ(mark.descriptorIds.size(), 1);
}

} // namespace

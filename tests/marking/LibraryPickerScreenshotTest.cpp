#include "MarkingStoreFixture.h"

#include "buttonpanel/ButtonLayoutHomeEditorController.h"
#include "buttonpanel/ButtonLayoutModals.h"
#include "buttonpanel/ButtonLayoutSelectionModal.h"
#include "buttonpanel/ButtonPanelLayoutModel.h"
#include "buttonpanel/PlayerPaletteEntries.h"
#include "buttonpanel/SystemPlayLibrary.h"
#include "buttonpanel/TeamPlayerRosterCatalog.h"
#include "marking/MarkingButtonPanelDesignWindowView.h"
#include "marking/MarkingPickerWindowRoots.h"
#include "model/PlayPlayer.h"
#include "state/PlayLibraryMetadataCatalog.h"
#include "support/CoachView.h"
#include "support/InstalledPlayLibraryViews.h"

#include <QApplication>

// The layout library, the design window and both pickers over a small data folder (three
// layouts, ten systems, a rival playbook, a roster) as a coach sees them: texts whole, no control
// over another. scripts/pictures keeps the pictures (layout-library.png, layout-use-prompt.png,
// marking-design-window.png, system-picker.png, player-picker.png, home-editor-canvas.png and
// home-editor-palette.png).

namespace {

class LibraryPickerPictures : public MarkingStoreFixture {
protected:
    InstalledPlayLibraryViews playLibraryViews;

    void SetUp() override
    {
        MarkingStoreFixture::SetUp();
        catalog = std::make_unique<PlayLibraryMetadataCatalog>(*defaults, *persistence);
        roster = std::make_unique<TeamPlayerRosterCatalog>(*persistence);

        writePanel("Ataque",
                   {button("Ataque", ButtonType::category), button("Inicio", ButtonType::master)});
        writePanel("Defensa zona", {button("Zona", ButtonType::category)});
        writePanel("Pizarra ataque", {});

        PlaybookDocument library = persistence->defaultPlaybookLibrary();
        const QStringList names{"Cuernos",     "Zona 2-3",
                                "Flex",        "Triángulo",
                                "Horns flare", "Pick and roll central",
                                "Stack",       "Box",
                                "Iverson",     "Salida de presión larga con bloqueo doble"};
        for (int i = 0; i < names.size(); ++i) {
            Play play;
            play.id = QUuid::createUuid();
            play.name = names[i];
            play.team = "CB Rival";
            play.group = i < 6 ? "Ataque" : "Defensa";
            play.sortOrder = i;
            PlayStep step;
            step.id = QUuid::createUuid();
            if (i % 3 == 0)
                step.players.append(PlayPlayer{QUuid::createUuid()});
            play.steps = {step};
            library.plays.append(play);
        }
        persistence->savePlaybook(library);
        rival = createOpponentPlaybook(*persistence, "CB Rival")->id;
        catalog->registerValue("CB Rival", PlayLibraryMetadataCatalog::Kind::team);
        const QStringList players{"Ana Ruiz", "Bea Soler", "Carla Vidal", "Dalia Pons", "Eva Mir"};
        const QStringList positions{"PG", "SG", "F", "PF", "C"};
        for (int i = 0; i < players.size(); ++i)
            roster->upsertPlayer("CB Rival", players[i], QString::number(4 + i), positions[i],
                                 "#5856D6");
        ButtonPanelPickerSessionMemory& memory = session->pickerSessionMemory();
        memory.setPlaybookId(rival);
        memory.setTeamFilter("CB Rival");
        DynamicPaletteEntry used{library.plays[1].id, library.id, library.plays[1].name, "#FF9500"};
        memory.rememberUsedSystem(used);
    }

    std::unique_ptr<PlayLibraryMetadataCatalog> catalog;
    std::unique_ptr<TeamPlayerRosterCatalog> roster;
    QUuid rival;
};

} // namespace

TEST_F(LibraryPickerPictures, LibraryAndUsePrompt)
{
    QWidget host;
    host.resize(900, 700);
    host.show();
    ButtonLayoutSelectionModal library(*store, *persistence, {}, &host);
    library.present();
    processEventsFor(50);
    CoachView::expectSeenWhole(library, "layout-library");

    ButtonLayoutUsePromptModal prompt("Ataque", {}, {}, &host);
    prompt.present();
    processEventsFor(50);
    CoachView::expectSeenWhole(prompt, "layout-use-prompt");
}

TEST_F(LibraryPickerPictures, MarkingDesignWindow)
{
    ButtonPanelLayoutModel layout(*persistence, true, "Ataque");
    layout.reloadCurrentLayout();
    MarkingButtonPanelDesignWindowView view(layout, *session, *store, model, {});
    view.resize(360, 620);
    view.show();
    processEventsFor(50);
    CoachView::expectSeenWhole(view, "marking-design-window");
}

TEST_F(LibraryPickerPictures, BothPickers)
{
    MarkingPickerServices services{*persistence, *catalog, *roster};
    MarkingSystemPickerWindowRoot systems(*session, model, *store, services);
    session->setSystemPickerContext(ButtonPanelSystemPickerContext{QUuid::createUuid(), 2, 2});
    systems.show();
    processEventsFor(80);
    CoachView::expectSeenWhole(systems, "system-picker");

    MarkingPlayerPickerWindowRoot players(*session, model, *store, services);
    session->setPlayerPickerContext(ButtonPanelPlayerPickerContext{QUuid::createUuid()});
    players.show();
    processEventsFor(80);
    CoachView::expectSeenWhole(players, "player-picker");
}

TEST_F(LibraryPickerPictures, HomeEditorWindows)
{
    ButtonLayoutHomeEditorController editor(*persistence, *defaults);
    editor.begin("Ataque", *store, {});
    processEventsFor(150);
    ASSERT_TRUE(editor.canvasWindow() && editor.paletteWindow());
    CoachView::expectSeenWhole(*editor.canvasWindow(), "home-editor-canvas");
    CoachView::expectSeenWhole(*editor.paletteWindow(), "home-editor-palette");
    editor.closeWindows(false);
    processEventsFor(5);
}

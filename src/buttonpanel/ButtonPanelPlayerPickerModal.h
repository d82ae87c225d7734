#pragma once

#include "buttonpanel/ButtonPanelPickerModalFrame.h"
#include "buttonpanel/PlayerPickerModel.h"

#include <memory>

// The player picker: the rival team, the players used in this match and the team's roster as
// tiles, the name search and the colour of new players; creating, editing and deleting players
// through its sheets. A tap hands the player's descriptor to the host. Made anew for every
// opening of the picker.
class ButtonPanelPlayerPickerModal : public ButtonPanelPickerModalFrame {
    Q_OBJECT
public:
    ButtonPanelPlayerPickerModal(ButtonPanelPickerSessionMemory& memory, AppState& appState,
                                 PlayLibraryMetadataCatalog& catalog,
                                 TeamPlayerRosterCatalog& roster, PersistenceManager& store,
                                 PlayerPickerModel::Callbacks callbacks, QWidget* parent = nullptr);

    PlayerPickerModel& model() const { return *m_model; }

    // --- The controls' actions ---------------------------------------------------------------
    void presentCreatePlayerSheet();
    void openBulkPlayerSheet() { openBulkSheet(); }
    void presentEditSheet(const PlayerEditContext& context);
    void presentDeleteAlert(const PlayerDeletePrompt& prompt);

    // --- What is shown -------------------------------------------------------------------------
    QList<PickerPaletteButton*> rosterTiles() const { return sectionTiles(); }
    QLabel* rosterTitle() const { return sectionTitle(); }
    QPushButton* createPlayerButton() const { return createButton(); }

private:
    void refresh();
    void rebuildList();
    PickerPaletteButton* makeUsedTile(const DynamicPaletteEntry& entry, QWidget* parent);
    PickerPaletteButton* makeRosterTile(const TeamRosterPlayer& player, QWidget* parent);

    std::unique_ptr<PlayerPickerModel> m_model;
};

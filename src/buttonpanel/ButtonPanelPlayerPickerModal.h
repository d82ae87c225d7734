#pragma once

#include "buttonpanel/PlayerPickerModel.h"

#include "buttonpanel/BulkTextSheets.h"
#include "ui/ModalSheet.h"

#include <QMessageBox>
#include <QPointer>
#include <QWidget>

#include <memory>

class ButtonPanelExpandableNameSearch;
class HexColorWellView;
class PickerPaletteButton;
class PlayLibraryMetadataMenuPicker;
class QLabel;
class QPushButton;
class QScrollArea;
class QStackedWidget;

// The player picker: the rival team, the players used in this match and the team's roster as
// tiles, the name search and the colour of new players; creating, editing and deleting players
// through its sheets. A tap hands the player's descriptor to the host. Made anew for every
// opening of the picker.
class ButtonPanelPlayerPickerModal : public QWidget {
    Q_OBJECT
public:
    ButtonPanelPlayerPickerModal(ButtonPanelPickerSessionMemory& memory, AppState& appState,
                                 PlayLibraryMetadataCatalog& catalog,
                                 TeamPlayerRosterCatalog& roster, PersistenceManager& store,
                                 PlayerPickerModel::Callbacks callbacks, QWidget* parent = nullptr);

    PlayerPickerModel& model() const { return *m_model; }

    // --- The controls' actions ---------------------------------------------------------------
    void presentCreatePlayerSheet();
    void openBulkPlayerSheet();
    void presentEditSheet(const PlayerEditContext& context);
    void presentDeleteAlert(const PlayerDeletePrompt& prompt);
    void presentCreateTeamSheet();

    // --- What is shown -------------------------------------------------------------------------
    QList<PickerPaletteButton*> usedTiles() const { return m_usedTiles; }
    QList<PickerPaletteButton*> rosterTiles() const { return m_rosterTiles; }
    QLabel* listMessage() const { return m_message; }
    QLabel* rosterTitle() const { return m_rosterTitle; }
    QPushButton* fromTextButton() const { return m_fromText; }
    QPushButton* createPlayerButton() const { return m_createPlayer; }
    PlayLibraryMetadataMenuPicker* teamPicker() const { return m_teamPicker; }
    ButtonPanelExpandableNameSearch* nameSearch() const { return m_nameSearch; }
    HexColorWellView* colorWell() const { return m_colorWell; }
    QPushButton* cancelButton() const { return m_cancel; }
    ModalSheet* presentedSheet() const { return m_sheet; }
    BulkPickerTextSheet* bulkSheet() const { return m_bulkSheet; }
    QMessageBox* deleteAlert() const { return m_deleteAlert; }

private:
    QWidget* buildContent();
    void refresh();
    void rebuildList();
    PickerPaletteButton* makeUsedTile(const DynamicPaletteEntry& entry, QWidget* parent);
    PickerPaletteButton* makeRosterTile(const TeamRosterPlayer& player, QWidget* parent);
    void presentSheet(ModalSheet* sheet);

    std::unique_ptr<PlayerPickerModel> m_model;
    PlayLibraryMetadataMenuPicker* m_teamPicker = nullptr;
    QPushButton* m_fromText = nullptr;
    QPushButton* m_createPlayer = nullptr;
    ButtonPanelExpandableNameSearch* m_nameSearch = nullptr;
    QStackedWidget* m_list = nullptr;
    QLabel* m_message = nullptr;
    QLabel* m_detail = nullptr;
    QLabel* m_rosterTitle = nullptr;
    QScrollArea* m_scroll = nullptr;
    QList<PickerPaletteButton*> m_usedTiles;
    QList<PickerPaletteButton*> m_rosterTiles;
    HexColorWellView* m_colorWell = nullptr;
    QPushButton* m_cancel = nullptr;
    QPointer<ModalSheet> m_sheet;
    QPointer<BulkPickerTextSheet> m_bulkSheet;
    QPointer<QMessageBox> m_deleteAlert;
    QString m_bulkPlayerDraftText;
};

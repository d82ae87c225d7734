#pragma once

#include "buttonpanel/SystemPickerModel.h"

#include "buttonpanel/BulkTextSheets.h"
#include "ui/ModalSheet.h"

#include <QMessageBox>
#include <QPointer>
#include <QWidget>

#include <optional>

class ButtonPanelExpandableNameSearch;
class HexColorWellView;
class PickerPaletteButton;
class PlayLibraryMetadataMenuPicker;
class QComboBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QVBoxLayout;
class RenameTextSheet;

// The system picker: the rival playbook and team, the systems used in this match and the
// team's systems as tiles, the name search and the colour of new systems; creation, rename and
// deletion through its sheets. It hands a chosen system to its host through the model's
// callbacks. Made anew for every opening of the picker.
class ButtonPanelSystemPickerModal : public QWidget {
    Q_OBJECT
public:
    ButtonPanelSystemPickerModal(ButtonPanelPickerSessionMemory& memory,
                                 PlayLibraryMetadataCatalog& catalog, PersistenceManager& store,
                                 double markPreSeconds, double markPostSeconds,
                                 SystemPickerModel::Callbacks callbacks, QWidget* parent = nullptr);

    SystemPickerModel& model() const { return *m_model; }
    double markPreSeconds() const { return m_markPreSeconds; }
    double markPostSeconds() const { return m_markPostSeconds; }

    // --- The controls' actions ---------------------------------------------------------------
    void presentCreatePlaybookSheet();
    void presentCreateSystemSheet();
    void openBulkSystemSheet();
    void presentRenameSheet(const Play& play);
    void presentDeleteAlert(const Play& play);
    void presentCreateTeamSheet();

    // --- What is shown -----------------------------------------------------------------------
    QList<PickerPaletteButton*> usedTiles() const { return m_usedTiles; }
    QList<PickerPaletteButton*> teamTiles() const { return m_teamTiles; }
    QLabel* areaMessage() const { return m_areaMessage; }
    QLabel* statusLabel() const { return m_status; }
    QComboBox* playbookPicker() const { return m_playbookPicker; }
    QPushButton* createPlaybookButton() const { return m_createPlaybook; }
    QPushButton* fromTextButton() const { return m_fromText; }
    QPushButton* createSystemButton() const { return m_createSystem; }
    PlayLibraryMetadataMenuPicker* teamPicker() const { return m_teamPicker; }
    ButtonPanelExpandableNameSearch* nameSearch() const { return m_nameSearch; }
    HexColorWellView* colorWell() const { return m_colorWell; }
    QPushButton* cancelButton() const { return m_cancel; }
    ModalSheet* presentedSheet() const { return m_sheet; }
    BulkPickerTextSheet* bulkSheet() const { return m_bulkSheet; }
    QMessageBox* deleteAlert() const { return m_deleteAlert; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildContent();
    void refresh();
    void refreshPlaybookRow();
    void rebuildArea();
    void buildRemainingTiles();
    PickerPaletteButton* makeUsedTile(const DynamicPaletteEntry& entry, QWidget* parent);
    PickerPaletteButton* makeTeamTile(const Play& play, QWidget* parent);
    void presentSheet(ModalSheet* sheet);

    std::unique_ptr<SystemPickerModel> m_model;
    double m_markPreSeconds;
    double m_markPostSeconds;
    bool m_appeared = false;

    QComboBox* m_playbookPicker = nullptr;
    QLabel* m_noPlaybook = nullptr;
    QPushButton* m_createPlaybook = nullptr;
    QLabel* m_status = nullptr;
    QWidget* m_teamRow = nullptr;
    PlayLibraryMetadataMenuPicker* m_teamPicker = nullptr;
    QPushButton* m_fromText = nullptr;
    QPushButton* m_createSystem = nullptr;
    ButtonPanelExpandableNameSearch* m_nameSearch = nullptr;
    QStackedWidget* m_area = nullptr;
    QLabel* m_areaMessage = nullptr;
    QLabel* m_areaDetail = nullptr;
    QScrollArea* m_scroll = nullptr;
    QList<PickerPaletteButton*> m_usedTiles;
    QList<PickerPaletteButton*> m_teamTiles;
    // Team systems not built yet: they are added after the first draw.
    QList<Play> m_pendingTeamSystems;
    QWidget* m_teamFlowHost = nullptr;
    HexColorWellView* m_colorWell = nullptr;
    QPushButton* m_cancel = nullptr;
    QPointer<ModalSheet> m_sheet;
    QPointer<BulkPickerTextSheet> m_bulkSheet;
    QPointer<QMessageBox> m_deleteAlert;
    QString m_bulkSystemDraftText;
};

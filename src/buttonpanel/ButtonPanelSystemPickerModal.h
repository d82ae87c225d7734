#pragma once

#include "buttonpanel/ButtonPanelPickerModalFrame.h"
#include "buttonpanel/SystemPickerModel.h"

#include <memory>

class QComboBox;
class QMenu;

// The system picker: the rival playbook and team, the systems used in this match and the
// team's systems as tiles, the name search and the colour of new systems; creation, rename and
// deletion through its sheets. It hands a chosen system to its host through the model's
// callbacks. Made anew for every opening of the picker.
class ButtonPanelSystemPickerModal : public ButtonPanelPickerModalFrame {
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
    void openBulkSystemSheet() { openBulkSheet(); }
    void presentRenameSheet(const Play& play);
    void presentDeleteAlert(const Play& play);

    // --- What is shown -----------------------------------------------------------------------
    QList<PickerPaletteButton*> teamTiles() const { return sectionTiles(); }
    QLabel* areaMessage() const { return listMessage(); }
    QLabel* statusLabel() const { return m_status; }
    QComboBox* playbookPicker() const { return m_playbookPicker; }
    QPushButton* createPlaybookButton() const { return m_createPlaybook; }
    QPushButton* createSystemButton() const { return createButton(); }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void addPlaybookRow();
    void refresh();
    void refreshPlaybookRow();
    void rebuildArea();
    void buildRemainingTiles();
    // A system tile's menu: its diagram, then renaming and deleting when the play is the team's.
    void addSystemMenuEntries(QMenu& menu, bool hasDiagram, const QUuid& playbookId,
                              const QUuid& playId, const std::optional<Play>& play);
    PickerPaletteButton* makeUsedTile(const DynamicPaletteEntry& entry, QWidget* parent);
    PickerPaletteButton* makeTeamTile(const Play& play, QWidget* parent);

    std::unique_ptr<SystemPickerModel> m_model;
    double m_markPreSeconds;
    double m_markPostSeconds;
    bool m_appeared = false;

    QComboBox* m_playbookPicker = nullptr;
    QLabel* m_noPlaybook = nullptr;
    QPushButton* m_createPlaybook = nullptr;
    QLabel* m_status = nullptr;
    // Team systems not built yet: they are added after the first draw.
    QList<Play> m_pendingTeamSystems;
};

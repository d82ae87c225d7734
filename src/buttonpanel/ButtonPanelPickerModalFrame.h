#pragma once

#include "buttonpanel/BulkTextSheets.h"
#include "buttonpanel/PickerPaletteButton.h"
#include "model/DynamicButtonPalette.h"
#include "ui/ModalSheet.h"

#include <QMessageBox>
#include <QPointer>
#include <QWidget>

#include <functional>

class ButtonPanelExpandableNameSearch;
class ButtonPanelPickerSessionMemory;
class HexColorWellView;
class PlayLibraryMetadataMenuPicker;
class QLabel;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QVBoxLayout;

// What the player picker and the system picker share: the fixed panel with the header, the team
// filter, the creation row with the name search, the list area (a message, or the tiles of this
// match's entries and, after a divider, of the picker's own section), the colour of new entries
// with Cancel; and the sheets and the delete alert, one of each at a time. A picker adds its own
// rows below the header and says what its texts are and what its controls do.
class ButtonPanelPickerModalFrame : public QWidget {
    Q_OBJECT
public:
    void presentCreateTeamSheet();

    QList<PickerPaletteButton*> usedTiles() const { return m_usedTiles; }
    QList<PickerPaletteButton*> sectionTiles() const { return m_sectionTiles; }
    QLabel* listMessage() const { return m_message; }
    // The title over the section's tiles; null while the section is not shown.
    QLabel* sectionTitle() const { return m_sectionTitle; }
    QPushButton* fromTextButton() const { return m_fromText; }
    QPushButton* createButton() const { return m_create; }
    PlayLibraryMetadataMenuPicker* teamPicker() const { return m_teamPicker; }
    ButtonPanelExpandableNameSearch* nameSearch() const { return m_nameSearch; }
    HexColorWellView* colorWell() const { return m_colorWell; }
    QPushButton* cancelButton() const { return m_cancel; }
    ModalSheet* presentedSheet() const { return m_sheet; }
    BulkPickerTextSheet* bulkSheet() const { return m_bulkSheet; }
    QMessageBox* deleteAlert() const { return m_deleteAlert; }

protected:
    // A picker's texts (localisation keys), the object names of its parts (for tests; an empty
    // one leaves the part's own) and what its controls do.
    struct Setup {
        QString createKey;
        QString fromTextName, createName, messageName, scrollName, usedFlowName, dividerName,
            sectionTitleName, sectionFlowName, colorWellName, cancelName;
        ButtonPanelPickerSessionMemory* memory = nullptr;
        QString newEntryColorHex;
        std::function<void(const QString&)> onNameFilter;
        std::function<void(const QString&)> onNewEntryColorHex;
        std::function<void()> onCreate;
        std::function<void()> onCancel;
        // The new value of the team filter's "new team" sheet.
        std::function<void(const QString&)> onCreateTeam;
        // The "from text" sheet: its texts, the text it opens with (and its secondary button
        // puts back) and what applying does; false keeps the sheet open.
        QString bulkTitleKey, bulkSubtitleKey, bulkSecondaryKey;
        std::function<QString()> bulkDraftText;
        std::function<bool(const QString&)> applyBulkText;
    };

    // The panel with its header; the picker adds its rows to contentColumn(), then calls
    // finishFrame().
    ButtonPanelPickerModalFrame(const QString& objectName, const QString& titleKey,
                                const QString& subtitleKey, QWidget* parent);
    QWidget* content() const { return m_content; }
    QVBoxLayout* contentColumn() const { return m_column; }
    void finishFrame(Setup setup);

    // What the model says of the team and the colour of new entries.
    void refreshFrame(const QStringList& teamOptions, const QString& team,
                      const QString& newEntryColorHex);
    // Takes the tiles and the list away: the tiles may be running the click that led here, so
    // they are hidden and go after the event.
    void clearList();
    void showListMessage(const QString& message, const QString& detail);
    // The lists: "In this match" over `used`, then, after a divider when both show, `title`
    // over the first `sectionCount` tiles of the section (none: no section).
    using UsedTileFactory =
        std::function<PickerPaletteButton*(const DynamicPaletteEntry&, QWidget* parent)>;
    using SectionTileFactory =
        std::function<PickerPaletteButton*(qsizetype index, QWidget* parent)>;
    void showLists(const QList<DynamicPaletteEntry>& used, const UsedTileFactory& makeUsedTile,
                   const QString& title, qsizetype sectionCount,
                   const SectionTileFactory& makeSectionTile);
    // One more tile at the end of the shown section; false when no section is shown.
    bool appendSectionTile(const std::function<PickerPaletteButton*(QWidget* parent)>& make);

    // Dismisses the sheet shown, if any, and shows `sheet`.
    void presentSheet(ModalSheet* sheet);
    void openBulkSheet();
    // "Delete «name»?" with `informativeText`; the destructive button runs `onConfirm`. An alert
    // still open is closed first.
    void presentDeleteConfirmation(const QString& objectName, const QString& displayName,
                                   const QString& informativeText, const QString& confirmName,
                                   std::function<void()> onConfirm);

private:
    QWidget* m_content = nullptr;
    QVBoxLayout* m_column = nullptr;
    Setup m_setup;
    PlayLibraryMetadataMenuPicker* m_teamPicker = nullptr;
    QPushButton* m_fromText = nullptr;
    QPushButton* m_create = nullptr;
    ButtonPanelExpandableNameSearch* m_nameSearch = nullptr;
    QStackedWidget* m_list = nullptr;
    QLabel* m_message = nullptr;
    QLabel* m_detail = nullptr;
    QScrollArea* m_scroll = nullptr;
    QList<PickerPaletteButton*> m_usedTiles;
    QList<PickerPaletteButton*> m_sectionTiles;
    QLabel* m_sectionTitle = nullptr;
    QWidget* m_sectionFlowHost = nullptr;
    HexColorWellView* m_colorWell = nullptr;
    QPushButton* m_cancel = nullptr;
    QPointer<ModalSheet> m_sheet;
    QPointer<BulkPickerTextSheet> m_bulkSheet;
    QPointer<QMessageBox> m_deleteAlert;
    QString m_bulkDraftText;
};

// A tile's settings common to both pickers: the title, the colour, white text, the tile size.
PickerPaletteButton::Config pickerTileConfig(const QString& title, const QString& colorHex);
// The tile of an entry used in this match.
PickerPaletteButton::Config usedPickerTileConfig(const DynamicPaletteEntry& entry);

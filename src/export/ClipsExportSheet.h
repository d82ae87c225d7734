#pragma once

#include "export/ClipsExportFolderServices.h"
#include "export/ClipsExportRunController.h"
#include "export/ClipsExportSheetModel.h"
#include "export/ExportProgressModal.h"
#include "ui/ModalSheet.h"

#include <QPointer>

class AppState;
class BusySpinner;
class PersistenceManager;
class ElidedLabel;
class ModalFooter;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QVBoxLayout;
class UiSymbolView;

// The sheet through which a production list is exported as video: mode, format, sound, burnt-in
// titles and folder; Export starts the run and shows the progress sheet over this one. Its
// options start from the stored export defaults; only a folder chosen here is written back.
//
// Presenters (the production screen, the clip preview, the marking action panel) open it with
// presentClipsExportSheet below, or make one and call present(). Main thread.

struct ClipsExportSheetServices {
    ExportFolderChooser* folderChooser = nullptr; // the folder dialog when null
    ExportFileRevealer* revealer = nullptr;       // the desktop's file manager when null
    ClipsExportRunServices run;
};

class ClipsExportSheet : public ModalSheet {
    Q_OBJECT
public:
    // The store's files give the slides their content and the older edit files.
    ClipsExportSheet(AppState& store, PersistenceManager& persistence,
                     ClipsExportSheetInputs inputs, ClipsExportSheetServices services = {},
                     QWidget* parent = nullptr);
    ~ClipsExportSheet() override;

    ClipsExportSheetModel& model() { return m_model; }
    ClipsExportRunController& run() { return *m_run; }

    // The sheet's operations (the buttons' and the progress sheet's actions).
    void chooseDestinationFolder();
    void startExport();
    void closeProgress();
    void revealExportResult();
    void requestCancellation();

    ExportProgressModal* progressModal() const { return m_progress; }
    QPushButton* exportButton() const;
    QPushButton* cancelButton() const;
    QPushButton* chooseFolderButton() const { return m_choose; }
    QComboBox* resolutionPicker() const { return m_resolution; }
    QComboBox* bitratePicker() const { return m_bitrate; }
    QCheckBox* muteToggle() const { return m_mute; }
    QCheckBox* categoryToggle() const { return m_category; }
    QCheckBox* descriptorsToggle() const { return m_descriptors; }
    QCheckBox* notesToggle() const { return m_notes; }
    QWidget* modeCard(ExportMode mode) const;
    QLabel* montageCaption() const { return m_montageCaption; }
    QWidget* callout() const { return m_callout; }
    QLabel* calloutLabel() const { return m_calloutText; }
    QWidget* statusPanel() const { return m_status; }
    QLabel* statusLabel() const { return m_statusText; }
    UiSymbolView* statusSymbol() const { return m_statusSymbol; }
    BusySpinner* statusSpinner() const { return m_statusSpinner; }
    ElidedLabel* folderNameLabel() const { return m_folderName; }
    ElidedLabel* folderPathLabel() const { return m_folderPath; }
    UiSymbolView* folderSymbol() const { return m_folderSymbol; }
    QWidget* summaryLabels() const { return m_summary; }

protected:
    void cancelFromKeyboard() override;

private:
    QWidget* buildModeSection();
    QWidget* buildFormatSection();
    QWidget* buildTitlesSection();
    QWidget* buildFolderSection();
    void bindToggle(QCheckBox* check, bool ClipsExportSheetState::*option);
    QWidget* buildBoxes();
    void refresh();
    void refreshModeCards();
    void refreshSummary();
    void refreshFolder();
    void refreshBoxes();
    void refreshProgress();
    void closeSheet();

    AppState& m_store;
    ClipsExportSheetModel m_model;
    ClipsExportSheetServices m_services;
    ClipsExportRunController* m_run;
    bool m_closed = false;

    QList<QWidget*> m_modeCards;
    QComboBox* m_resolution = nullptr;
    QComboBox* m_bitrate = nullptr;
    QCheckBox* m_mute = nullptr;
    QWidget* m_summary = nullptr;
    QVBoxLayout* m_summaryHolder = nullptr;
    QList<ModalSummaryLabel> m_shownSummary;
    QCheckBox* m_category = nullptr;
    QCheckBox* m_descriptors = nullptr;
    QCheckBox* m_notes = nullptr;
    QLabel* m_montageCaption = nullptr;
    UiSymbolView* m_folderSymbol = nullptr;
    ElidedLabel* m_folderName = nullptr;
    ElidedLabel* m_folderPath = nullptr;
    QPushButton* m_choose = nullptr;
    QWidget* m_callout = nullptr;
    QLabel* m_calloutText = nullptr;
    QWidget* m_status = nullptr;
    QLabel* m_statusText = nullptr;
    UiSymbolView* m_statusSymbol = nullptr;
    BusySpinner* m_statusSpinner = nullptr;
    ModalFooter* m_footer = nullptr;
    QPointer<ExportProgressModal> m_progress;
};

// Opens the export sheet of a list over `parent` and returns it; it deletes itself once closed,
// after `onClosed`. The inputs' categories, descriptors and media are the caller's (usually the
// store's).
ClipsExportSheet* presentClipsExportSheet(AppState& store, PersistenceManager& persistence,
                                          ClipsExportSheetInputs inputs, QWidget* parent,
                                          std::function<void()> onClosed = {},
                                          ClipsExportSheetServices services = {});

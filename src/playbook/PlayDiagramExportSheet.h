#pragma once

#include "diagram/mode/DiagramModeSheets.h"
#include "model/PlaybookExportResolution.h"
#include "ui/ModalSheet.h"

#include <functional>

class ModalFooter;
class ModalHeader;
class PersistenceManager;
class PlayDiagramExportOptionsPanel;

// Chooses what to export from a playbook, how and with which options, and hands the finished
// configuration to its caller; it exports nothing and never closes itself. The options panel
// edits the sheet's own values; the sheet titles itself after the chosen format, keeps the
// format among the offered ones and enables its export button only for what can be exported.
class PlayDiagramExportSheet final : public ModalSheet {
    Q_OBJECT
public:
    // The store finds the play of a scope that neither playbook holds.
    PlayDiagramExportSheet(DiagramExportSheetInputs inputs, PersistenceManager& store,
                           QWidget* parent = nullptr);
    PlayDiagramExportSheet(DiagramExportSheetInputs inputs, PlaybookPlaySearch searchStore,
                           QWidget* parent = nullptr);

    QString headerTitle() const;
    bool canExportAnimationWithClips() const;
    bool exportButtonDisabled() const;
    void submitExport();
    // Counts the playable clips of a single-play scope again (the panel's count).
    void refreshLinkedClipCount();
    void ensureAvailableFormat();

    const PlayDiagramExportScope& scope() const { return m_configuration.scope; }
    PlayDiagramExportFormat format() const { return m_configuration.format; }
    const PlayDiagramExportConfiguration& configuration() const { return m_configuration; }
    int linkedClipCount() const;
    PlayDiagramExportOptionsPanel* panel() const { return m_panel; }
    ModalHeader* header() const { return m_header; }
    ModalFooter* footer() const { return m_footer; }

protected:
    void cancelFromKeyboard() override;
    void showEvent(QShowEvent* event) override;

private:
    void refresh();

    DiagramExportSheetInputs m_inputs;
    PlayDiagramExportConfiguration m_configuration;
    PlayDiagramExportOptionsPanel* m_panel = nullptr;
    ModalHeader* m_header = nullptr;
    ModalFooter* m_footer = nullptr;
};

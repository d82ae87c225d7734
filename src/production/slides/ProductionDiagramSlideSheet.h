#pragma once

#include "model/ProductionItem.h"
#include "production/slides/DiagramSlideCatalog.h"
#include "ui/ModalSheet.h"
#include "ui/UiBinding.h"

#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

class PersistenceManager;
class PlayLibraryMetadataCatalog;
class QButtonGroup;
class QComboBox;
class QLabel;
class QPushButton;
class QStackedWidget;
class QToolButton;
class SlideDurationRow;
class SlidePlayFilterPanel;
class DiagramSlideOptionModel;

// The sheet in which a play of a playbook becomes a diagram slide, or a diagram slide changes
// play: filters, the playbook and play pickers, a status line, and how the slide plays (a still
// step for a number of seconds, or the whole play animated at a speed). Every choice goes
// straight into the presenter's bindings; Save is enabled only for a visible playbook and play.
// The playbooks are read from the store each time the sheet is shown.
class ProductionDiagramSlideSheet : public ModalSheet {
    Q_OBJECT
public:
    struct Bindings {
        UiBinding<std::optional<QUuid>> selectedPlaybookId;
        UiBinding<std::optional<QUuid>> selectedPlayId;
        UiBinding<ProductionDiagramMode> mode;
        UiBinding<int> stepIndex;
        UiBinding<double> durationSeconds;
        UiBinding<double> playbackSpeed;
    };

    static constexpr int sheetWidth = 520;
    static constexpr int nameFilterDebounceMs = 250;

    ProductionDiagramSlideSheet(bool isEditing, Bindings bindings, std::function<void()> onSave,
                                std::function<void()> onCancel,
                                PlayLibraryMetadataCatalog& metadataCatalog,
                                PersistenceManager& store, QWidget* parent = nullptr);
    ~ProductionDiagramSlideSheet() override;

    // Reads the playbooks from the store and keeps the choice valid (also on every show).
    void loadCatalog();
    const DiagramSlideCatalog& catalog() const { return m_catalog; }

    SlidePlayFilterPanel* filterPanel() const { return m_filters; }
    QComboBox* playbookPicker() const { return m_playbookPicker; }
    QComboBox* playPicker() const { return m_playPicker; }
    QLabel* statusLabel() const { return m_status; }
    QLabel* emptyCatalogLabel() const { return m_emptyCatalog; }
    QLabel* playAreaMessage() const { return m_playMessage; }
    QLabel* noPlaybookLabel() const { return m_noPlaybook; }
    QToolButton* modeButton(ProductionDiagramMode mode) const;
    QLabel* stepLabel() const { return m_stepLabel; }
    QToolButton* stepDownButton() const { return m_stepDown; }
    QToolButton* stepUpButton() const { return m_stepUp; }
    QToolButton* speedButton() const { return m_speedButton; }
    SlideDurationRow* durationRow() const { return m_duration; }
    QPushButton* saveButton() const { return m_save; }
    QPushButton* cancelButton() const { return m_cancel; }
    // The pending re-selection after typing in the name filter.
    QTimer* nameFilterDebounceTimer() { return &m_nameDebounce; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void cancelFromKeyboard() override;

private:
    QWidget* buildCatalogSection();
    QWidget* buildModeSection();
    void refresh();
    void refreshPickers();
    void refreshModeControls();
    void scheduleNameFilterReconcile();
    void stepBy(int delta);

    Bindings m_bindings;
    std::function<void()> m_onSave;
    std::function<void()> m_onCancel;
    PersistenceManager& m_store;
    PlayLibraryMetadataCatalog& m_metadata;
    DiagramSlideCatalog m_catalog;
    QTimer m_nameDebounce;

    QLabel* m_emptyCatalog = nullptr;
    QWidget* m_catalogRows = nullptr;
    SlidePlayFilterPanel* m_filters = nullptr;
    QComboBox* m_playbookPicker = nullptr;
    QLabel* m_noPlaybook = nullptr;
    QLabel* m_status = nullptr;
    QWidget* m_playRow = nullptr;
    QComboBox* m_playPicker = nullptr;
    QLabel* m_playMessage = nullptr;
    DiagramSlideOptionModel* m_playbookOptions = nullptr;
    DiagramSlideOptionModel* m_playOptions = nullptr;
    QButtonGroup* m_modeGroup = nullptr;
    QStackedWidget* m_modeControls = nullptr;
    QLabel* m_stepLabel = nullptr;
    QToolButton* m_stepDown = nullptr;
    QToolButton* m_stepUp = nullptr;
    QToolButton* m_speedButton = nullptr;
    QLabel* m_speedValue = nullptr;
    SlideDurationRow* m_duration = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_cancel = nullptr;
};

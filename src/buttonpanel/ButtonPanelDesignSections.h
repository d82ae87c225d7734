#pragma once

#include "buttonpanel/ButtonPanelLayoutModel.h"

#include <QWidget>

#include <optional>

class ButtonPanelDesignGroupCard;
class ButtonPanelInspectorSidebarColumn;
class ButtonPanelSegmentedControl;
class QLabel;
class QPushButton;
class QToolButton;

// Where the panel is shown, read and changed through two callbacks; absent where there is no
// choice (the home editor).
using ButtonPanelPlacementBinding = ButtonPanelValueBinding<bool>;

// The Actions page of the design inspector: where the panel is shown (marking only), adding
// buttons one type at a time or from text, opening a saved design and, in the home editor, the
// note on lead times. It keeps no state; every control changes the model.
class ButtonPanelEditingActionsSection : public QWidget {
    Q_OBJECT
public:
    ButtonPanelEditingActionsSection(ButtonPanelLayoutModel& model, bool allowsLayoutEditing,
                                     bool showsViewerPresentationToggle, bool buttonPanelOnViewer,
                                     std::optional<ButtonPanelPlacementBinding> onViewerBinding,
                                     QWidget* parent = nullptr);

    // The wording follows where the panel is.
    void setButtonPanelOnViewer(bool onViewer);

    ButtonPanelDesignGroupCard* presentationCard() const { return m_presentationCard; }
    ButtonPanelSegmentedControl* presentationPicker() const { return m_presentationPicker; }
    ButtonPanelDesignGroupCard* addButtonsCard() const { return m_addCard; }
    ButtonPanelDesignGroupCard* leadTimeCard() const { return m_leadTimeCard; }

    // The controls' actions.
    void addButtonOfType(ButtonType type);
    void openBulkText();
    void openSavedDesign();

private:
    ButtonPanelLayoutModel& m_model;
    bool m_showsToggle;
    std::optional<ButtonPanelPlacementBinding> m_binding;
    ButtonPanelDesignGroupCard* m_presentationCard = nullptr;
    ButtonPanelSegmentedControl* m_presentationPicker = nullptr;
    ButtonPanelDesignGroupCard* m_addCard = nullptr;
    ButtonPanelDesignGroupCard* m_leadTimeCard = nullptr;
};

// The Properties page: select all or none, the arrangement menu and the inspector of the
// selected buttons; short instructions while nothing is selected.
class ButtonPanelEditingPropertiesSection : public QWidget {
    Q_OBJECT
public:
    ButtonPanelEditingPropertiesSection(ButtonPanelLayoutModel& model, bool buttonPanelOnViewer,
                                        QWidget* parent = nullptr);

    void setButtonPanelOnViewer(bool onViewer);

    bool allSelected() const;
    // Selects every button, or none when all are.
    void toggleSelectAll();

    ButtonPanelDesignGroupCard* arrangeCard() const { return m_arrangeCard; }
    QPushButton* selectAllButton() const { return m_selectAll; }
    QToolButton* arrangeMenuButton() const { return m_arrangeButton; }
    ButtonPanelInspectorSidebarColumn* inspectorColumn() const { return m_inspector; }
    ButtonPanelDesignGroupCard* instructionsCard() const { return m_instructions; }
    QStringList instructionTexts() const;

private:
    void refresh();
    void refreshInstructions();

    ButtonPanelLayoutModel& m_model;
    bool m_onViewer;
    ButtonPanelDesignGroupCard* m_arrangeCard = nullptr;
    QPushButton* m_selectAll = nullptr;
    QToolButton* m_arrangeButton = nullptr;
    ButtonPanelInspectorSidebarColumn* m_inspector = nullptr;
    ButtonPanelDesignGroupCard* m_instructions = nullptr;
    QList<QLabel*> m_instructionLabels;
};

#pragma once

#include "buttonpanel/ButtonPanelDesignSections.h"

#include <QSet>
#include <QUuid>
#include <QWidget>

#include <functional>
#include <optional>

class ButtonPanelEditingSheetsModifier;
class ButtonPanelSegmentedControl;
class QLabel;
class QPushButton;
class QScrollArea;
class QStackedWidget;

enum class ButtonPanelDesignPanelTab { actions, properties };

QList<ButtonPanelDesignPanelTab> allButtonPanelDesignPanelTabs();
QString rawValue(ButtonPanelDesignPanelTab tab);        // "actions", "properties"
QString segmentTitleKey(ButtonPanelDesignPanelTab tab); // "marking.acciones", ...

// How a host shows the design inspector.
struct ButtonPanelDesignWindowConfig {
    bool showsViewerPresentationToggle = false; // the marking workspace
    bool buttonPanelOnViewer = false;
    std::optional<ButtonPanelPlacementBinding> buttonPanelOnViewerBinding;
    QString canvasPlacementHint; // a localisation key
    std::function<void()> onClose;
};

// The narrow inspector beside a panel's canvas: where the canvas is, then the Actions and
// Properties pages, and in the marking workspace a Close bar. Selecting buttons on the canvas
// turns it to Properties. It presents the panel's saved-layout picker and bulk text sheet. 360
// points wide.
class ButtonPanelDesignWindowView : public QWidget {
    Q_OBJECT
public:
    ButtonPanelDesignWindowView(ButtonPanelLayoutModel& model, ButtonPanelDesignWindowConfig config,
                                QWidget* parent = nullptr);

    ButtonPanelLayoutModel& layoutModel() const { return m_model; }
    ButtonPanelDesignPanelTab selectedTab() const { return m_selectedTab; }
    void setSelectedTab(ButtonPanelDesignPanelTab tab);
    // A new snapshot of where the panel is: the wording of both pages follows.
    void setButtonPanelOnViewer(bool onViewer);
    bool buttonPanelOnViewer() const { return m_config.buttonPanelOnViewer; }

    QLabel* hintLabel() const { return m_hint; }
    ButtonPanelSegmentedControl* tabPicker() const { return m_tabs; }
    ButtonPanelEditingActionsSection* actionsSection() const { return m_actions; }
    ButtonPanelEditingPropertiesSection* propertiesSection() const { return m_properties; }
    QPushButton* closeButton() const { return m_close; } // null without the Close bar
    ButtonPanelEditingSheetsModifier* sheets() const { return m_sheets; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void followSelection();

    ButtonPanelLayoutModel& m_model;
    ButtonPanelDesignWindowConfig m_config;
    ButtonPanelDesignPanelTab m_selectedTab = ButtonPanelDesignPanelTab::actions;
    QSet<QUuid> m_lastSelection;
    QLabel* m_hint = nullptr;
    ButtonPanelSegmentedControl* m_tabs = nullptr;
    QStackedWidget* m_pages = nullptr;
    ButtonPanelEditingActionsSection* m_actions = nullptr;
    ButtonPanelEditingPropertiesSection* m_properties = nullptr;
    QPushButton* m_close = nullptr;
    ButtonPanelEditingSheetsModifier* m_sheets = nullptr;
};

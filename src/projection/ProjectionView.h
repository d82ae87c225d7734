#pragma once

#include "projection/ProjectionViewController.h"

#include <QHash>
#include <QPointer>
#include <QSet>
#include <QWidget>

class PlayerSurface;
class ProjectionClipListPane;
class ProjectionPlaybackControls;
class ProjectionListsPanel;
class ProjectionKeyMonitor;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QStackedWidget;

// The list panel's and the diagram panel's widths for the widths available to them.
double projectionListPanelWidth(double availableWidth);
double projectionDiagramPanelWidth(double detailWidth);

// The projection screen: a thin frame over its controller with the header, the picker and the
// main area at their widths: the clip list, the current video and the linked diagram. The controller appears with the screen's first
// showing and goes away with the screen.
class ProjectionView : public QWidget {
    Q_OBJECT
public:
    ProjectionView(ProjectionScreenInputs inputs, ProjectionServices services,
                   QWidget* parent = nullptr);
    ~ProjectionView() override;

    ProjectionViewController& controller() { return *m_controller; }
    ProjectionKeyMonitor& keyMonitor() { return *m_keyMonitor; }
    // The players' window: opened while none is open, else closed.
    void toggleOutputWindow();
    void openOutputWindow();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* makeHeader();
    QWidget* makePicker();
    QWidget* makeMainContent();
    void refresh();
    QString projectionTitle() const;
    void layoutPanels();
    void refreshControls();

    ProjectionViewController* m_controller = nullptr;
    ProjectionKeyMonitor* m_keyMonitor = nullptr;
    bool m_appeared = false;
    bool m_refreshing = false;
    QLabel* m_title = nullptr;
    QCheckBox* m_showLinkedDiagram = nullptr;
    QCheckBox* m_animateDiagramSteps = nullptr;
    QCheckBox* m_showFilters = nullptr;
    QComboBox* m_outputLayout = nullptr;
    QPushButton* m_outputWindowButton = nullptr;
    QStackedWidget* m_body = nullptr;
    QComboBox* m_productions = nullptr;
    QWidget* m_listPanel = nullptr;
    ProjectionListsPanel* m_listsPanel = nullptr;
    ProjectionClipListPane* m_clipList = nullptr;
    QWidget* m_detailPanel = nullptr;
    PlayerSurface* m_surface = nullptr;
    QLabel* m_videoNote = nullptr;
    ProjectionPlaybackControls* m_controls = nullptr;
    QWidget* m_diagramPanel = nullptr;
    QLabel* m_diagramName = nullptr;
};

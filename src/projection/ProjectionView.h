#pragma once

#include "projection/ProjectionHeader.h"
#include "projection/ProjectionViewController.h"

#include <QHash>
#include <QPointer>
#include <QSet>
#include <QWidget>

class PlayDiagramProjectionView;
class PlayerSurface;
class ProjectionClipListPane;
class ProjectionPlaybackControls;
class ProjectionPlaybackPages;
class ProjectionListsPanel;
class ProjectionKeyMonitor;
class QComboBox;
class QLabel;
class QProgressBar;
class QStackedWidget;

// The list panel's and the diagram panel's widths for the widths available to them.
double projectionListPanelWidth(double availableWidth);
double projectionDiagramPanelWidth(double detailWidth);

// The projection screen: a thin frame over its controller with the header, the picker and the
// main area at their widths: the clip list, the playback area and the linked diagram. The
// controller appears with the screen's first showing and goes away with the screen.
class ProjectionView : public QWidget {
    Q_OBJECT
public:
    ProjectionView(ProjectionScreenInputs inputs, ProjectionServices services,
                   QWidget* parent = nullptr);
    ProjectionView(ProjectionScreenInputs inputs, ProjectionServices services,
                   const ProjectionHeaderButtons& headerButtons, QWidget* parent = nullptr);
    ~ProjectionView() override;

    ProjectionViewController& controller() { return *m_controller; }
    ProjectionKeyMonitor& keyMonitor() { return *m_keyMonitor; }
    ProjectionHeader* header() const { return m_header; }
    ProjectionPlaybackPages* playbackPages() const { return m_playbackPages; }
    // The linked play beside the video while it is shown; none otherwise.
    PlayDiagramProjectionView* diagramView() const { return m_diagramView; }
    // The players' window: opened while none is open, else closed.
    void toggleOutputWindow();
    void openOutputWindow();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* makePicker();
    QWidget* makeMainContent();
    void refresh();
    void layoutPanels();
    void refreshControls();
    void refreshDiagramPanel();

    ProjectionViewController* m_controller = nullptr;
    ProjectionKeyMonitor* m_keyMonitor = nullptr;
    bool m_appeared = false;
    bool m_refreshing = false;
    ProjectionHeader* m_header = nullptr;
    QStackedWidget* m_body = nullptr;
    QComboBox* m_productions = nullptr;
    QProgressBar* m_loadingProductions = nullptr;
    QLabel* m_noProductions = nullptr;
    QList<ProductionFileItem> m_offeredProductions;
    QWidget* m_listPanel = nullptr;
    ProjectionListsPanel* m_listsPanel = nullptr;
    ProjectionClipListPane* m_clipList = nullptr;
    QWidget* m_detailPanel = nullptr;
    PlayerSurface* m_surface = nullptr;
    ProjectionPlaybackControls* m_controls = nullptr;
    ProjectionPlaybackPages* m_playbackPages = nullptr;
    QWidget* m_diagramPanel = nullptr;
    PlayDiagramProjectionView* m_diagramView = nullptr;
    QUuid m_diagramClipItemId;
    Play m_diagramPlay;
};

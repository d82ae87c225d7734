#include "projection/ProjectionView.h"

#include "diagram/playback/PlayDiagramPlaybackController.h"
#include "platform/Localization.h"
#include "platform/NotificationCenter.h"
#include "platform/media/MediaPlayer.h"
#include "platform/media/PlayerSurface.h"
#include "projection/PlayDiagramProjectionView.h"
#include "projection/ProjectionKeyMonitor.h"
#include "projection/ProjectionListViews.h"
#include "projection/ProjectionOutputWindow.h"
#include "projection/ProjectionPlaybackArea.h"
#include "projection/ProjectionPlaybackControls.h"
#include "projection/ProjectionVideoSurface.h"
#include "state/AppState.h"
#include "ui/UiStyle.h"
#include "ui/UiWidgets.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QProgressBar>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// A line of one pixel: the panels' widths are what the row holds besides it, so a small
// window still has room for the video column between them.
QFrame* makeDivider(Qt::Orientation orientation, QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(orientation == Qt::Horizontal ? QFrame::HLine : QFrame::VLine);
    line->setFrameShadow(QFrame::Plain);
    line->setLineWidth(1);
    if (orientation == Qt::Horizontal)
        line->setFixedHeight(1);
    else
        line->setFixedWidth(1);
    line->setStyleSheet(
        QStringLiteral("color: %1;").arg(uiColor(UiColor::separator).name(QColor::HexArgb)));
    return line;
}

void fillBackground(QWidget* widget, UiColor color)
{
    widget->setAutoFillBackground(true);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, uiColor(color));
    widget->setPalette(palette);
}

} // namespace

double projectionListPanelWidth(double availableWidth)
{
    return std::max(320.0, std::min(availableWidth * 0.38, 480.0));
}

double projectionDiagramPanelWidth(double detailWidth)
{
    return std::max(368.0, std::min(detailWidth * 0.391, 483.0));
}

ProjectionView::ProjectionView(ProjectionScreenInputs inputs, ProjectionServices services,
                               QWidget* parent)
    : ProjectionView(std::move(inputs), std::move(services), ProjectionHeaderButtons{}, parent)
{
}

ProjectionView::ProjectionView(ProjectionScreenInputs inputs, ProjectionServices services,
                               const ProjectionHeaderButtons& headerButtons, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("projectionScreen"));
    fillBackground(this, UiColor::windowBackground);
    services.fillDefaults();
    NotificationCenter& notifications = *services.notifications;
    m_controller = new ProjectionViewController(std::move(inputs), std::move(services), this);
    m_keyMonitor = new ProjectionKeyMonitor(
        notifications,
        [this](const QWidget* window) {
            return window && (window == this->window() || window == m_controller->outputWindow());
        },
        this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_header = new ProjectionHeader(*m_controller, headerButtons, [this] { toggleOutputWindow(); },
                                    this);
    layout->addWidget(m_header);
    layout->addWidget(makeDivider(Qt::Horizontal, this));
    m_body = new QStackedWidget(this);
    m_body->addWidget(makePicker());
    m_body->addWidget(makeMainContent());
    layout->addWidget(m_body, 1);
    connect(m_controller, &ProjectionViewController::changed, this, &ProjectionView::refresh);
    // Videos resolved again (a relink among them) may bring back a missing one.
    connect(&m_controller->store(), &AppState::productionVideoResolutionRevisionChanged,
            m_controller, [c = m_controller] {
                if (c->isShown())
                    c->handleVideoResolutionRevisionChange();
            });
    refresh();
}

ProjectionView::~ProjectionView()
{
    // A view going away draws nothing of the screen's leaving: its header would make widgets
    // for the players' window it closes, in a window whose widgets are being deleted.
    disconnect(m_controller, &ProjectionViewController::changed, this, &ProjectionView::refresh);
    m_keyMonitor->removeProjectionKeyMonitor();
    m_controller->handleDisappear();
}

QWidget* ProjectionView::makePicker()
{
    auto* pane = new QWidget(this);
    pane->setObjectName(QStringLiteral("projectionPicker"));
    auto* column = new QVBoxLayout(pane);
    column->setSpacing(24);
    column->setContentsMargins(32, 8, 32, 8);
    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    row->addWidget(makeStyledLabel(localizedAppString(QStringLiteral("production.produccion")),
                                   uiFont(UiTextStyle::headline), uiColor(UiColor::secondary),
                                   false, pane));
    m_productions = new QComboBox(pane);
    m_productions->setObjectName(QStringLiteral("projectionProductionPicker"));
    m_productions->setAccessibleName(localizedAppString(QStringLiteral("production.produccion")));
    m_productions->setMaximumWidth(280);
    connect(m_productions, &QComboBox::activated, this, [this](int index) {
        if (!m_refreshing)
            m_controller->selectProductionFile(m_productions->itemData(index).toString());
    });
    row->addWidget(m_productions);
    // While the productions are listed, a small spinner; with none saved, a line that says so.
    m_loadingProductions = new QProgressBar(pane);
    m_loadingProductions->setObjectName(QStringLiteral("projectionProductionsLoading"));
    m_loadingProductions->setRange(0, 0);
    m_loadingProductions->setTextVisible(false);
    m_loadingProductions->setFixedSize(96, 12);
    row->addWidget(m_loadingProductions);
    m_noProductions = makeStyledLabel(
        localizedAppString(QStringLiteral("production.no.hay.producciones.guardadas")),
        uiFont(UiTextStyle::body), uiColor(UiColor::secondary), false, pane);
    m_noProductions->setObjectName(QStringLiteral("projectionNoProductions"));
    row->addWidget(m_noProductions);
    row->addStretch(1);
    column->addLayout(row);
    column->addWidget(makeDivider(Qt::Horizontal, pane));
    m_listsPanel = new ProjectionListsPanel(*m_controller, pane);
    column->addWidget(m_listsPanel, 1);
    return pane;
}

QWidget* ProjectionView::makeMainContent()
{
    auto* content = new QWidget(this);
    content->setObjectName(QStringLiteral("projectionMainContent"));
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_listPanel = new QWidget(content);
    m_listPanel->setObjectName(QStringLiteral("projectionListPanel"));
    fillBackground(m_listPanel, UiColor::controlBackground);
    auto* listColumn = new QVBoxLayout(m_listPanel);
    listColumn->setContentsMargins(0, 0, 0, 0);
    m_clipList = new ProjectionClipListPane(*m_controller, m_controller->userDefaults(), m_listPanel);
    listColumn->addWidget(m_clipList);
    row->addWidget(m_listPanel);
    row->addWidget(makeDivider(Qt::Vertical, content));
    m_detailPanel = new QWidget(content);
    m_detailPanel->setObjectName(QStringLiteral("projectionDetailPanel"));
    m_detailPanel->setMinimumSize(320, 240);
    auto* detailRow = new QHBoxLayout(m_detailPanel);
    detailRow->setContentsMargins(0, 0, 0, 0);
    detailRow->setSpacing(0);
    auto* videoColumn = new QWidget(m_detailPanel);
    videoColumn->setObjectName(QStringLiteral("projectionVideoColumn"));
    auto* videoLayout = new QVBoxLayout(videoColumn);
    auto* video = new ProjectionVideoSurface(*m_controller, videoColumn);
    m_surface = video->playerSurface();
    m_surface->setObjectName(QStringLiteral("projectionPlayerSurface"));
    videoLayout->addWidget(video, 1);
    ProjectionViewController* c = m_controller;
    ProjectionPlaybackControls::Actions actions;
    actions.onSeekRatio = [c](double r) { c->seekToRatio(r); };
    actions.onPreviousClip = [c] { c->previousClip(); };
    actions.onSpeedReverse = [c] { c->stepSpeed(false); };
    actions.onPlayPause = [c] { c->togglePlayPause(); };
    actions.onSpeedForward = [c] { c->stepSpeed(true); };
    actions.onNextClip = [c] { c->nextClip(); };
    actions.setSlowMotionHalf = [c](bool on) { c->setIsSlowMotionHalf(on); };
    actions.onFrameStep = [c](bool forward) { c->stepFrame(forward ? 1 : -1); };
    actions.onMuteToggle = [c] { c->toggleMute(); };
    actions.setDrawModeActive = [c](bool on) { c->setIsDrawModeActive(on); };
    m_controls = new ProjectionPlaybackControls(std::move(actions), videoColumn);
    videoLayout->addWidget(m_controls);
    videoLayout->setContentsMargins(0, 0, 0, 0);
    videoLayout->setSpacing(0);
    // The video page is whatever holds the surface directly in the column.
    QWidget* videoPage = m_surface;
    while (videoPage->parentWidget() && videoPage->parentWidget() != videoColumn)
        videoPage = videoPage->parentWidget();
    m_playbackPages = new ProjectionPlaybackPages(*m_controller, m_controller->persistence(),
                                                  videoPage, videoLayout, m_controls);
    detailRow->addWidget(videoColumn, 1);
    m_diagramPanel = new QWidget(m_detailPanel);
    m_diagramPanel->setObjectName(QStringLiteral("projectionDiagramPanel"));
    auto* diagramRow = new QHBoxLayout(m_diagramPanel);
    diagramRow->setContentsMargins(0, 0, 0, 0);
    diagramRow->setSpacing(0);
    diagramRow->addWidget(makeDivider(Qt::Vertical, m_diagramPanel));
    detailRow->addWidget(m_diagramPanel);
    row->addWidget(m_detailPanel, 1);
    return content;
}

void ProjectionView::toggleOutputWindow()
{
    if (m_controller->outputWindow())
        m_controller->closeOutputWindow();
    else
        openOutputWindow();
}

void ProjectionView::openOutputWindow()
{
    if (m_controller->outputWindow())
        return;
    m_controller->syncOutputModel();
    m_controller->outputModel().setIsOutputWindowOpen(true);
    auto* window = new ProjectionOutputWindow(m_controller->outputModel(),
                                              m_controller->notifications(), this->window(),
                                              &m_controller->persistence());
    m_controller->setOutputWindow(window);
    // A layout chosen while no window was open takes effect now, not at the next change.
    m_controller->syncOutputDisplayMode();
    window->show();
    window->raise();
    window->activateWindow();
}

void ProjectionView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_appeared)
        return;
    m_appeared = true;
    m_keyMonitor->installProjectionKeyMonitor();
    m_controller->handleAppear();
}

void ProjectionView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutPanels();
}

void ProjectionView::layoutPanels()
{
    const ProjectionViewController& c = *m_controller;
    m_listPanel->setVisible(c.showFilters());
    m_listPanel->setFixedWidth(int(std::round(projectionListPanelWidth(width()))));
    const bool diagram = c.showLinkedDiagram() && c.cachedLinkedDiagram();
    m_diagramPanel->setVisible(diagram);
    const double detailWidth = c.showFilters() ? width() - m_listPanel->width() - 1 : width();
    m_diagramPanel->setFixedWidth(int(std::round(projectionDiagramPanelWidth(detailWidth))));
}

void ProjectionView::refresh()
{
    m_refreshing = true;
    ProjectionViewController& c = *m_controller;
    m_header->refresh();
    const bool picking = !c.inputs().productionList && !c.selectedList();
    m_body->setCurrentIndex(picking ? 0 : 1);
    if (m_offeredProductions != c.availableProductions()) {
        m_offeredProductions = c.availableProductions();
        m_productions->clear();
        m_productions->addItem(
            localizedAppString(QStringLiteral("production.selecciona.una.produccion.2")),
            QString());
        for (const ProductionFileItem& item : m_offeredProductions)
            m_productions->addItem(item.name, item.id);
    }
    const bool loading = c.isLoadingProductions();
    m_loadingProductions->setVisible(loading);
    m_noProductions->setVisible(!loading && m_offeredProductions.isEmpty());
    m_productions->setVisible(!loading && !m_offeredProductions.isEmpty());
    m_productions->setCurrentIndex(std::max(0, m_productions->findData(c.selectedProductionFileId())));
    m_listsPanel->refresh();
    m_clipList->refresh();
    AppStatePlayer* player = c.shownPlayer();
    m_surface->setPlayer(player ? player->mediaPlayer() : nullptr);
    m_playbackPages->refresh();
    refreshDiagramPanel();
    refreshControls();
    layoutPanels();
    m_refreshing = false;
}

void ProjectionView::refreshControls()
{
    const ProjectionViewController& c = *m_controller;
    ProjectionPlaybackControls::State state;
    state.currentTime = c.currentTime();
    state.clipProgress = c.clipProgress();
    state.clipFreezeFrames = c.currentClipFreezeFrames();
    // The item the area shows: none while the current row is hidden from the projection.
    if (const std::optional<ProductionItem> item = c.currentVisibleItem()) {
        if (item->kind == ProductionItemKind::clip)
            state.clipTIn = c.clipStartMs(*item);
        state.clipTOut = c.itemEndMs(*item);
        state.clipTitle = c.clipDisplayTitle(*item);
    }
    state.isPlaying = c.isPlayingClip();
    state.isMuted = c.isMuted();
    state.speedReverseLabel = projectionSpeedReverseLabel(c.playbackRate());
    state.speedForwardLabel = projectionSpeedForwardLabel(c.playbackRate());
    state.isDrawModeActive = c.isDrawModeActive();
    state.drawModeHelp = localizedAppString(c.drawingToggleHelpKey());
    state.canGoPreviousClip = c.canGoPreviousClip();
    state.canGoNextClip = c.canGoNextClip();
    state.isSlowMotionHalf = c.isSlowMotionHalf();
    m_controls->setState(state);
}

// The linked play beside the video, on the output model's playback and step, so the players'
// window shows the same step. A new clip gets a fresh panel.
void ProjectionView::refreshDiagramPanel()
{
    ProjectionViewController& c = *m_controller;
    const std::optional<ProjectionViewController::LinkedDiagramContext>& context =
        c.cachedLinkedDiagram();
    if (!c.showLinkedDiagram() || !context) {
        delete m_diagramView;
        m_diagramView = nullptr;
        return;
    }
    if (m_diagramView && m_diagramClipItemId == context->clipItemId) {
        if (!(m_diagramPlay == context->play)) {
            m_diagramPlay = context->play;
            m_diagramView->setPlay(context->document, context->play);
        }
    } else {
        delete m_diagramView;
        ProjectionOutputModel& model = c.outputModel();
        UiBinding<int> stepIndex{[&model] { return model.diagramStepIndex(); },
                                 [&model](int index) { model.setDiagramStepIndex(index); }};
        m_diagramView = new PlayDiagramProjectionView(
            context->document, context->play, PlayDiagramProjectionView::Layout::embedded,
            &model.diagramPlayback(), std::move(stepIndex), m_diagramPanel);
        m_diagramClipItemId = context->clipItemId;
        m_diagramPlay = context->play;
        m_diagramPanel->layout()->addWidget(m_diagramView);
        m_diagramView->onStartDiagramDrawing = [&c] { c.pauseForDrawing(); };
        m_diagramView->onCurrentDiagramStrokeChanged = [&c](const ProjectionStroke& stroke) {
            c.outputModel().setCurrentDiagramDrawingStroke(stroke);
        };
        m_diagramView->show();
    }
    // Drawing over the play as over the video, into the strokes the players' window mirrors.
    m_diagramView->setDiagramDrawing(
        c.isDrawModeActive() && c.isLinkedDiagramDrawable(),
        {[&c] { return c.diagramDrawingStrokes(); },
         [&c](ProjectionStrokes strokes) { c.setDiagramDrawingStrokes(strokes); }});
    m_diagramView->setAutoPlayAnimation(c.animateDiagramSteps());
}

#include "projection/ProjectionView.h"

#include "platform/Localization.h"
#include "platform/LocalizedFormat.h"
#include "platform/NotificationCenter.h"
#include "platform/media/MediaPlayer.h"
#include "platform/media/PlayerSurface.h"
#include "projection/ProjectionKeyMonitor.h"
#include "projection/ProjectionListViews.h"
#include "projection/ProjectionOutputWindow.h"
#include "projection/ProjectionPlaybackControls.h"
#include "projection/ProjectionVideoSurface.h"
#include "ui/UiStyle.h"
#include "ui/UiSymbols.h"
#include "ui/UiWidgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QString text(const QString& key)
{
    return localizedAppString(key);
}

QFrame* makeDivider(Qt::Orientation orientation, QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(orientation == Qt::Horizontal ? QFrame::HLine : QFrame::VLine);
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
    layout->addWidget(makeHeader());
    layout->addWidget(makeDivider(Qt::Horizontal, this));
    m_body = new QStackedWidget(this);
    m_body->addWidget(makePicker());
    m_body->addWidget(makeMainContent());
    layout->addWidget(m_body, 1);
    connect(m_controller, &ProjectionViewController::changed, this, &ProjectionView::refresh);
    refresh();
}

ProjectionView::~ProjectionView()
{
    m_keyMonitor->removeProjectionKeyMonitor();
    m_controller->handleDisappear();
}

QWidget* ProjectionView::makeHeader()
{
    auto* header = new QWidget(this);
    header->setObjectName(QStringLiteral("projectionHeader"));
    fillBackground(header, UiColor::controlBackground);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(24, 12, 24, 12);
    row->setSpacing(12);
    auto* back = new QPushButton(text(QStringLiteral("app.volver")), header);
    back->setObjectName(QStringLiteral("projectionBack"));
    applyButtonLook(back, UiButtonLook::bordered);
    connect(back, &QPushButton::clicked, this, [this] {
        if (const auto& onBack = m_controller->inputs().onBack)
            onBack();
    });
    row->addWidget(back);
    QFont titleFont = uiFont(UiTextStyle::headline);
    m_title = makeStyledLabel(text(QStringLiteral("projection.modo")), titleFont,
                              uiColor(UiColor::primary), false, header);
    m_title->setObjectName(QStringLiteral("projectionTitle"));
    row->addWidget(m_title);
    row->addStretch(1);
    const auto toggle = [&](const char* name, const QString& key, auto setter) {
        auto* box = new QCheckBox(text(key), header);
        box->setObjectName(QString::fromLatin1(name));
        connect(box, &QCheckBox::toggled, this, [this, setter](bool on) {
            if (!m_refreshing)
                (m_controller->*setter)(on);
        });
        row->addWidget(box);
        return box;
    };
    m_showLinkedDiagram = toggle("projectionShowLinkedDiagram",
                                 QStringLiteral("production.mostrar.jugada.enlazada.al.clip"),
                                 &ProjectionViewController::setShowLinkedDiagram);
    m_animateDiagramSteps =
        toggle("projectionAnimateDiagramSteps",
               QStringLiteral("production.animar.pasos.del.diagrama.independiente.del.vide"),
               &ProjectionViewController::setAnimateDiagramSteps);
    m_showFilters = toggle("projectionShowFilters",
                           QStringLiteral("production.mostrar.panel.de.listas"),
                           &ProjectionViewController::setShowFilters);
    m_outputLayout = new QComboBox(header);
    m_outputLayout->setObjectName(QStringLiteral("projectionOutputLayout"));
    for (const OutputLayoutMode mode : allOutputLayoutModes())
        m_outputLayout->addItem(text(outputLayoutModeTitleKey(mode)),
                                outputLayoutModeRawValue(mode));
    connect(m_outputLayout, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (m_refreshing || index < 0)
            return;
        if (const auto mode =
                outputLayoutModeFromRawValue(m_outputLayout->itemData(index).toString()))
            m_controller->setOutputLayoutMode(*mode);
    });
    row->addWidget(m_outputLayout);
    m_outputWindowButton = new QPushButton(header);
    m_outputWindowButton->setObjectName(QStringLiteral("projectionOutputWindowButton"));
    applyButtonLook(m_outputWindowButton, UiButtonLook::bordered);
    connect(m_outputWindowButton, &QPushButton::clicked, this, &ProjectionView::toggleOutputWindow);
    row->addWidget(m_outputWindowButton);
    return header;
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
    row->addWidget(makeStyledLabel(text(QStringLiteral("production.produccion")),
                                   uiFont(UiTextStyle::headline), uiColor(UiColor::secondary),
                                   false, pane));
    m_productions = new QComboBox(pane);
    m_productions->setObjectName(QStringLiteral("projectionProductionPicker"));
    m_productions->setMaximumWidth(280);
    connect(m_productions, &QComboBox::activated, this, [this](int index) {
        if (!m_refreshing)
            m_controller->selectProductionFile(m_productions->itemData(index).toString());
    });
    row->addWidget(m_productions);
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
    m_videoNote = makeStyledLabel(QString(), uiFont(UiTextStyle::body), uiColor(UiColor::secondary),
                                  true, videoColumn);
    m_videoNote->setObjectName(QStringLiteral("projectionVideoNote"));
    videoLayout->addWidget(m_videoNote);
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
    detailRow->addWidget(videoColumn, 1);
    m_diagramPanel = new QWidget(m_detailPanel);
    m_diagramPanel->setObjectName(QStringLiteral("projectionDiagramPanel"));
    auto* diagramColumn = new QVBoxLayout(m_diagramPanel);
    m_diagramName = makeStyledLabel(QString(), uiFont(UiTextStyle::headline),
                                    uiColor(UiColor::primary), true, m_diagramPanel);
    diagramColumn->addWidget(m_diagramName, 0, Qt::AlignCenter);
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
                                              m_controller->notifications(), this->window());
    m_controller->setOutputWindow(window);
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

// What is projected: the one chosen list by name, the number of lists, or the screen's name.
QString ProjectionView::projectionTitle() const
{
    const ProjectionViewController& c = *m_controller;
    const QSet<QUuid>& selected = c.selectedLists();
    if (selected.size() == 1)
        for (const ProductionList& list : c.availableLists())
            if (list.id == *selected.begin())
                return localizedAppFormat(QStringLiteral("projection.titulo.con.nombre"),
                                          {list.name});
    if (selected.size() >= 2)
        return localizedAppFormat(QStringLiteral("projection.titulo.n.listas"),
                                  {qint64(selected.size())});
    const std::optional<ProductionList>& list =
        c.inputs().productionList ? c.inputs().productionList : c.selectedList();
    return list ? localizedAppFormat(QStringLiteral("projection.titulo.con.nombre"), {list->name})
                : text(QStringLiteral("projection.modo"));
}

void ProjectionView::refresh()
{
    m_refreshing = true;
    ProjectionViewController& c = *m_controller;
    m_title->setText(projectionTitle());
    m_showLinkedDiagram->setChecked(c.showLinkedDiagram());
    m_animateDiagramSteps->setVisible(c.showLinkedDiagram());
    m_animateDiagramSteps->setChecked(c.animateDiagramSteps());
    m_showFilters->setChecked(c.showFilters());
    m_outputWindowButton->setIcon(uiSymbolIcon(c.outputWindow()
                                                   ? QStringLiteral("rectangle.on.rectangle.fill")
                                                   : QStringLiteral("rectangle.on.rectangle")));
    m_outputWindowButton->setToolTip(text(
        c.outputWindow() ? QStringLiteral("production.cerrar.ventana.para.jugadores")
                         : QStringLiteral("production.abrir.espejo.para.jugadores.mismo.contenido.que.")));
    m_outputWindowButton->setAccessibleName(m_outputWindowButton->toolTip());
    // Without an icon for the symbol the button names its action.
    m_outputWindowButton->setText(m_outputWindowButton->icon().isNull()
                                      ? text(c.outputWindow()
                                                 ? QStringLiteral("production.cerrar.ventana.para.jugadores")
                                                 : QStringLiteral("projection.ventana.jugadores"))
                                      : QString());
    m_outputLayout->setCurrentIndex(
        m_outputLayout->findData(outputLayoutModeRawValue(c.outputLayoutMode())));
    const bool picking = !c.inputs().productionList && !c.selectedList();
    m_body->setCurrentIndex(picking ? 0 : 1);
    if (m_productions->count() != c.availableProductions().size() + 1) {
        m_productions->clear();
        m_productions->addItem(text(QStringLiteral("production.selecciona.una.produccion.2")),
                               QString());
        for (const ProductionFileItem& item : c.availableProductions())
            m_productions->addItem(item.name, item.id);
    }
    m_productions->setCurrentIndex(std::max(0, m_productions->findData(c.selectedProductionFileId())));
    m_listsPanel->refresh();
    m_clipList->refresh();
    AppStatePlayer* player = c.player();
    m_surface->setPlayer(player ? player->mediaPlayer() : nullptr);
    m_videoNote->setText(c.videoLoadIssue() ? c.videoLoadIssue()->clipLabel + QStringLiteral(" — ")
                                                  + c.videoLoadIssue()->filename
                                            : QString());
    m_diagramName->setText(c.cachedLinkedDiagram() ? c.cachedLinkedDiagram()->play.name : QString());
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
    if (const std::optional<ProductionItem> item = c.currentItem()) {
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
    state.drawModeHelp = text(c.drawingToggleHelpKey());
    state.canGoPreviousClip = c.canGoPreviousClip();
    state.canGoNextClip = c.canGoNextClip();
    state.isSlowMotionHalf = c.isSlowMotionHalf();
    m_controls->setState(state);
}

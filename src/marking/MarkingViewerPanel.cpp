#include "marking/MarkingViewerPanel.h"

#include "marking/BasketballCourtCoordinatePicker.h"
#include "marking/MarkingPanelSupport.h"
#include "marking/MarkingPlayerSurfaceView.h"
#include "marking/MarkingViewerOverlays.h"
#include "marking/MarkingViewerTransport.h"
#include "marking/MarkingWindowContentFactory.h"
#include "marking/MarkingWorkspaceSession.h"
#include "platform/Localization.h"
#include "platform/media/MpvRenderHost.h"
#include "state/AppState.h"
#include "ui/UiStyle.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QShowEvent>
#include <QStackedWidget>
#include <QVBoxLayout>

MarkingViewerPanel::MarkingViewerPanel(MarkingWorkspaceSession& session,
                                       MarkingViewModel& viewModel, AppState& store,
                                       QWidget* parent)
    : QWidget(parent), m_session(session), m_viewModel(viewModel), m_store(store)
{
    setObjectName(QStringLiteral("markingViewerPanel"));
    setAutoFillBackground(true);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 6, 8, 6);
    column->setSpacing(8);

    m_region = new QWidget(this);
    m_region->setObjectName(QStringLiteral("markingVideoRegion"));
    m_region->setAutoFillBackground(true);
    QPalette black = m_region->palette();
    black.setColor(QPalette::Window, Qt::black);
    m_region->setPalette(black);
    m_region->installEventFilter(this);
    column->addWidget(m_region, 1);

    m_loading = new QLabel(localizedAppString(QStringLiteral("marking.cargando.video")), m_region);
    m_loading->setObjectName(QStringLiteral("markingLoadingVideo"));
    m_loading->setAlignment(Qt::AlignCenter);
    QPalette white = m_loading->palette();
    white.setColor(QPalette::WindowText, Qt::white);
    m_loading->setPalette(white);

    m_block = new QWidget(m_region);
    m_block->setObjectName(QStringLiteral("markingVideoBlock"));
    m_block->setAutoFillBackground(true);
    m_block->setPalette(black);
    m_block->installEventFilter(this);
    MarkingPlayerSurfaceView::Inputs inputs;
    m_surfaceView = new MarkingPlayerSurfaceView(inputs, m_block);
    m_preview = new MarkingOverlayTextPreview(m_block);
    m_notice = new MarkingViewerEditNotice(m_block);
    m_notice->hide();

    m_panelHost = new MarkingViewerPanelOverlayHost(m_region);
    m_panelHost->hide();
    m_panelHost->onEmptyPress = [this] {
        if (!buttonPanelEditedElsewhere())
            m_session.togglePlayPause(m_store);
    };
    m_banner = new MarkingViewerBanner(m_region);

    m_failure = new QLabel(m_region);
    m_failure->setObjectName(QStringLiteral("markingPlayerFailure"));
    m_failure->setAlignment(Qt::AlignCenter);
    m_failure->setWordWrap(true);
    m_failure->setFont(uiFont(UiTextStyle::headline));
    m_failure->setPalette(white);
    m_failure->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_failure->hide();

    m_bottom = new QStackedWidget(this);
    m_bottom->setObjectName(QStringLiteral("markingViewerBottom"));
    buildTransport();
    m_status = new MarkingViewerStatusLine(m_bottom);
    m_noBottom = new QWidget(m_bottom);
    m_bottom->addWidget(m_transport);
    m_bottom->addWidget(m_status);
    m_bottom->addWidget(m_noBottom);
    column->addWidget(m_bottom, 0);

    const auto refreshLater = [this] { scheduleRefresh(); };
    connect(&m_store, &AppState::playerChanged, this, refreshLater);
    connect(&m_store, &AppState::overlayStyleSettingsChanged, this, refreshLater);
    connect(&m_store, &AppState::currentMediaChanged, this, refreshLater);
    connect(&m_store, &AppState::awaitingResumeFrameChanged, this, refreshLater);
    for (auto signal : {&MarkingWorkspaceSession::buttonPanelUsesViewerOverlayChanged,
                        &MarkingWorkspaceSession::isButtonPanelEditingModeChanged,
                        &MarkingWorkspaceSession::showingTrimEditorChanged,
                        &MarkingWorkspaceSession::isMutedChanged,
                        &MarkingWorkspaceSession::timelineProgressValueChanged,
                        &MarkingWorkspaceSession::isVideoReadyForPlaybackChanged,
                        &MarkingWorkspaceSession::videoDisplayAspectRatioChanged,
                        &MarkingWorkspaceSession::playerSurfaceLayoutGenerationChanged,
                        &MarkingWorkspaceSession::resolvedVideoDurationMsChanged,
                        &MarkingWorkspaceSession::speedModeChanged,
                        &MarkingWorkspaceSession::isScrubbingTimelineChanged,
                        &MarkingWorkspaceSession::playerFailureTextChanged})
        connect(&m_session, signal, this, refreshLater);
    for (auto signal :
         {&MarkingViewModel::stageChanged, &MarkingViewModel::actionsChanged,
          &MarkingViewModel::currentCategoryChanged, &MarkingViewModel::currentDescriptorsChanged,
          &MarkingViewModel::selectedActionIndexChanged, &MarkingViewModel::isEditingActionChanged,
          &MarkingViewModel::awaitingCourtCoordinateTapChanged})
        connect(&m_viewModel, signal, this, refreshLater);
    connect(&m_viewModel, &MarkingViewModel::markingFlowBannerChanged, this, [this] {
        m_banner->setBanner(m_store.player() ? m_viewModel.markingFlowBanner() : std::nullopt);
    });
    refresh();
}

MarkingViewerPanel::~MarkingViewerPanel()
{
    if (m_courtPicker)
        delete m_courtPicker.data();
}

void MarkingViewerPanel::buildTransport()
{
    MarkingViewerTransportPanel::Actions actions;
    actions.previousAction = [this] { selectNeighbour(-1); };
    actions.nextAction = [this] { selectNeighbour(+1); };
    actions.frameBack = [this] { m_session.stepFrameBackward(m_store); };
    actions.frameForward = [this] { m_session.stepFrameForward(m_store); };
    actions.reverseSpeed = [this] { m_session.stepSpeedReverse(m_store); };
    actions.forwardSpeed = [this] { m_session.stepSpeedForward(m_store); };
    actions.playPause = [this] { m_session.togglePlayPause(m_store); };
    actions.mute = [this] { m_session.toggleMute(m_store); };
    actions.scrub.onBegin = [this] {
        if (m_session.isButtonPanelEditingMode())
            return;
        m_store.cancelAnalysisAutoResumeSeek();
        m_session.beginTimelineScrub(m_store);
    };
    actions.scrub.onScrub = [this](double position) {
        if (!m_session.isButtonPanelEditingMode())
            m_session.updateTimelineScrub(position, m_store);
    };
    actions.scrub.onEnd = [this](double position) {
        if (!m_session.isButtonPanelEditingMode())
            m_session.endTimelineScrub(position, m_store);
    };
    m_transport = new MarkingViewerTransportPanel(std::move(actions), m_bottom);
}

bool MarkingViewerPanel::canShowPlayerSurfaces()
{
    const QString platform = QGuiApplication::platformName();
    const bool windowing =
        platform == QLatin1String("xcb") || platform.startsWith(QLatin1String("wayland"));
    return windowing && MpvRenderHost::openGLAvailable();
}

void MarkingViewerPanel::setContentFactory(MarkingWindowContentFactory* factory)
{
    m_factory = factory;
    scheduleRefresh();
}

MarkingWindowContentFactory* MarkingViewerPanel::contentFactory() const
{
    if (m_factory)
        return m_factory;
    return m_session.windowManager() ? m_session.windowManager()->contentFactory() : nullptr;
}

BasketballCourtCoordinatePickerSheet* MarkingViewerPanel::courtPicker() const
{
    return m_courtPicker;
}

bool MarkingViewerPanel::buttonPanelEditedElsewhere() const
{
    return m_session.isButtonPanelEditingMode() && !m_session.buttonPanelUsesViewerOverlay();
}

void MarkingViewerPanel::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (event->spontaneous() || m_shown)
        return;
    m_shown = true;
    refresh();
}

void MarkingViewerPanel::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (event->spontaneous() || !m_shown)
        return;
    m_shown = false;
    refresh();
    if (m_courtPicker)
        m_courtPicker->dismiss();
}

void MarkingViewerPanel::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        m_transport->retranslate();
        m_notice->retranslate();
        m_loading->setText(localizedAppString(QStringLiteral("marking.cargando.video")));
        scheduleRefresh();
    }
}

bool MarkingViewerPanel::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == m_region || watched == m_block) && event->type() == QEvent::Resize)
        layoutVideoRegion();
    return QWidget::eventFilter(watched, event);
}

// --- The video block on and off screen ----------------------------------------------------------

void MarkingViewerPanel::videoBlockAppeared()
{
    const std::shared_ptr<AppStatePlayer>& player = m_store.player();
    m_blockOnScreen = true;
    m_blockPlayer = player;
    // Muted when either side was.
    if (!player->isMuted() && m_session.isMuted())
        player->setMuted(true);
    m_session.setIsMuted(player->isMuted());
    m_session.attachPlayerObservers(m_store);
}

void MarkingViewerPanel::videoBlockDisappeared()
{
    m_blockOnScreen = false;
    m_blockPlayer.reset();
    m_session.detachPlayerObservers();
}

void MarkingViewerPanel::selectNeighbour(int delta)
{
    const std::optional<qsizetype> selected = m_viewModel.selectedActionIndex();
    if (!selected)
        return;
    const qsizetype target = *selected + delta;
    if (target < 0 || target >= m_viewModel.actions().size())
        return;
    if (const std::optional<double> start = m_viewModel.selectAction(target))
        m_session.seekPlayerToSeconds(*start, m_store);
}

#include "marking/MarkingViewerPanel.h"

#include "marking/BasketballCourtCoordinatePicker.h"
#include "marking/MarkingPanelSupport.h"
#include "marking/MarkingPlayerSurfaceView.h"
#include "marking/MarkingViewerLayout.h"
#include "marking/MarkingViewerOverlays.h"
#include "marking/MarkingViewerTransport.h"
#include "marking/MarkingWindowContentFactory.h"
#include "marking/MarkingWorkspaceSession.h"
#include "platform/Localization.h"
#include "state/AppState.h"

#include <QLabel>
#include <QStackedWidget>

#include <cmath>

void MarkingViewerPanel::scheduleRefresh()
{
    if (m_refreshPending)
        return;
    m_refreshPending = true;
    QPointer<MarkingViewerPanel> self(this);
    QMetaObject::invokeMethod(
        this,
        [self] {
            if (self)
                self->refresh();
        },
        Qt::QueuedConnection);
}

void MarkingViewerPanel::refresh()
{
    m_refreshPending = false;
    refreshVideoRegion();
    refreshSurface();
    refreshPreview();
    refreshOverlays();
    refreshBottom();
    refreshCourtSheet();
    layoutVideoRegion();
}

void MarkingViewerPanel::refreshVideoRegion()
{
    const std::shared_ptr<AppStatePlayer>& player = m_store.player();
    m_loading->setVisible(!player);
    m_block->setVisible(bool(player));
    const bool onScreen = m_shown && player;
    if (m_blockOnScreen && (!onScreen || m_blockPlayer.lock() != player))
        videoBlockDisappeared();
    if (onScreen && !m_blockOnScreen)
        videoBlockAppeared();
    observePlayerRate();

    // A video that cannot be played says so instead of waiting forever. The player's reason is
    // its own English diagnostic (the media log has it), not a text for the user.
    if (player && !m_session.playerFailureText().isEmpty()) {
        m_failure->setText(localizedAppString(QStringLiteral("marking.no.se.pudo.abrir.el.video")));
        m_failure->show();
        m_failure->raise();
    } else {
        m_failure->hide();
    }
}

void MarkingViewerPanel::observePlayerRate()
{
    const std::shared_ptr<AppStatePlayer>& player = m_store.player();
    if (m_ratePlayer.lock() == player && (m_rateObservation || !player))
        return;
    m_rateObservation.reset();
    m_ratePlayer = player;
    if (!player)
        return;
    QPointer<MarkingViewerPanel> self(this);
    m_rateObservation = player->observeRate([self](double) {
        if (self)
            self->scheduleRefresh();
    });
}

void MarkingViewerPanel::refreshSurface()
{
    MarkingPlayerSurfaceView::Inputs inputs;
    // An analysis just opened shows its first picture where the analyst left off: until the
    // video stands there, the surface stays dark rather than show the video's start.
    inputs.player = m_shown && !m_store.isAwaitingResumeFrame() ? m_store.player() : nullptr;
    inputs.surfaceLayoutGeneration = m_session.playerSurfaceLayoutGeneration();
    QPointer<MarkingViewerPanel> self(this);
    inputs.onSurfaceReady = [self] {
        if (self && self->m_store.player())
            self->m_session.markPlayerSurfaceReady(self->m_store);
    };
    inputs.onPictureShown = [self] {
        if (self)
            self->m_session.markViewerPictureShown();
    };
    inputs.onVideoTap = [self] {
        if (self)
            self->m_session.togglePlayPause(self->m_store);
    };
    inputs.tapToPlayEnabled = !buttonPanelEditedElsewhere();
    m_surfaceView->updateInputs(inputs);
}

void MarkingViewerPanel::refreshPreview()
{
    const bool shown = m_viewModel.selectedActionHasCategoryAndStart();
    m_preview->setVisible(shown);
    if (!shown)
        return;
    if (MarkingWindowContentFactory* factory = contentFactory())
        m_preview->setPainter(factory->overlayTextPainter());
    MarkingOverlayTextBlock block;
    block.settings = m_store.overlayStyleSettings();
    block.categoryName = m_viewModel.selectedActionCategory().value_or(QString());
    block.descriptorNames = m_viewModel.selectedActionDescriptors();
    block.note = m_viewModel.selectedActionNote().value_or(QString()).trimmed();
    m_preview->setBlock(block, m_session.videoDisplayAspectRatio());
}

void MarkingViewerPanel::refreshOverlays()
{
    m_notice->setVisible(bool(m_store.player()) && buttonPanelEditedElsewhere());
    const bool overlay = bool(m_store.player()) && m_session.buttonPanelUsesViewerOverlay();
    if (overlay && !m_panelHost->content()) {
        if (MarkingWindowContentFactory* factory = contentFactory()) {
            factory->ensureButtonPanelLayoutModel(m_session, m_store);
            MarkingWindowContentContext context{m_session, m_viewModel, m_store,     {},
                                                {},        {},          std::nullopt};
            m_panelHost->setContent(factory->makeContent(
                MarkingWindowContentKind::viewerButtonPanel, context, m_panelHost));
        }
    } else if (!overlay && m_panelHost->content()) {
        m_panelHost->setContent(nullptr);
    }
    m_panelHost->setVisible(overlay);
    if (!m_store.player())
        m_banner->setBanner(std::nullopt);
    else
        m_banner->setBanner(m_viewModel.markingFlowBanner());
}

void MarkingViewerPanel::refreshBottom()
{
    const qint64 durationMs = MarkingPanelSupport::viewerDurationMs(m_session, m_store);
    const std::shared_ptr<AppStatePlayer>& player = m_store.player();
    if (durationMs >= 1) {
        MarkingViewerTransportState state;
        const std::optional<qsizetype> selected = m_viewModel.selectedActionIndex();
        state.canSelectPrevious = selected && m_viewModel.canMoveSelection(-1);
        state.canSelectNext = selected && m_viewModel.canMoveSelection(+1);
        state.playing = player && player->rate() != 0.0;
        state.muted = m_session.isMuted();
        state.reverseSpeedLabel = MarkingPanelSupport::reverseSpeedLabel(m_session);
        state.forwardSpeedLabel = MarkingPanelSupport::forwardSpeedLabel(m_session);
        state.disabled = m_session.isButtonPanelEditingMode();
        const double progress = m_session.timelineProgressValue();
        state.progress = std::isfinite(progress) ? std::clamp(progress, 0.0, 1.0) : 0.0;
        state.currentTimeText = MarkingPanelSupport::viewerCurrentTimeText(m_session, m_store);
        const std::optional<double> duration = m_session.videoDurationSeconds(m_store);
        state.durationText =
            duration ? MarkingPanelSupport::clockText(*duration) : QStringLiteral("00:00");
        m_transport->setState(state);
        m_bottom->setCurrentWidget(m_transport);
        m_bottom->show();
        return;
    }
    if (player) {
        QString text;
        if (!m_session.playerFailureText().isEmpty())
            text = localizedAppString(QStringLiteral("marking.no.se.pudo.abrir.el.video"));
        else if (m_session.isVideoReadyForPlayback())
            text = localizedAppString(QStringLiteral("marking.video.duracion.no.disponible"));
        else
            text = localizedAppString(QStringLiteral("marking.video.preparando"));
        m_status->setText(text);
        m_bottom->setCurrentWidget(m_status);
        m_bottom->show();
        return;
    }
    m_bottom->setCurrentWidget(m_noBottom);
    m_bottom->hide();
}

void MarkingViewerPanel::refreshCourtSheet()
{
    const bool wanted = m_shown && m_viewModel.awaitingCourtCoordinateTap() &&
                        !m_session.showingTrimEditor() && m_session.buttonPanelUsesViewerOverlay();
    if (!wanted) {
        if (m_courtPicker)
            m_courtPicker->dismiss();
        return;
    }
    if (m_courtPicker)
        return;
    QPointer<MarkingViewModel> model(&m_viewModel);
    m_courtPicker = new BasketballCourtCoordinatePickerSheet(
        [model](double x, double y) {
            if (model)
                model->commitCourtCoordinates(x, y);
        },
        [model] {
            if (model)
                model->endCourtCoordinateWait();
        },
        window());
    // However it closes, the wait ends with it.
    connect(m_courtPicker, &QDialog::finished, this, [this, sheet = m_courtPicker.data()] {
        if (m_viewModel.awaitingCourtCoordinateTap())
            m_viewModel.endCourtCoordinateWait();
        sheet->deleteLater();
    });
    m_courtPicker->present();
}

void MarkingViewerPanel::layoutVideoRegion()
{
    const QRect region = m_region->rect();
    m_loading->setGeometry(region);
    m_block->setGeometry(region);
    const QRectF picture = MarkingViewerLayout::fittedPicture(QSizeF(region.size()),
                                                              m_session.videoDisplayAspectRatio());
    m_surfaceView->setGeometry(picture.toAlignedRect().intersected(region));
    m_preview->setGeometry(m_block->rect());
    m_notice->setGeometry(m_block->rect());
    m_panelHost->setGeometry(region);
    m_failure->setGeometry(region.adjusted(24, 24, -24, -24));
    m_panelHost->raise();
    m_banner->raise();
    m_banner->place();
    if (m_failure->isVisible())
        m_failure->raise();
}

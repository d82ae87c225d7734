#include "marking/MarkingPlayerSurfaceView.h"

#include "marking/MarkingViewerPanel.h"
#include "platform/media/MediaPlayer.h"
#include "platform/media/MpvRenderHost.h"
#include "platform/media/PlayerSurface.h"
#include "state/AppStatePlayer.h"

#include <QMouseEvent>

MarkingVideoTapCatcherView::MarkingVideoTapCatcherView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("markingVideoTapCatcher"));
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_TranslucentBackground);
}

void MarkingVideoTapCatcherView::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    if (event->button() == Qt::LeftButton && onTap)
        onTap();
}

LayoutAwarePlayerView::LayoutAwarePlayerView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("markingPlayerView"));
    setAutoFillBackground(true);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    if (MarkingViewerPanel::canShowPlayerSurfaces()) {
        m_surface = new PlayerSurface(this);
        m_surface->setObjectName(QStringLiteral("markingPlayerSurface"));
        connect(m_surface, &PlayerSurface::frameSwapped, this,
                &LayoutAwarePlayerView::reportPictureIfShown);
    }
}

LayoutAwarePlayerView::~LayoutAwarePlayerView() = default;

void LayoutAwarePlayerView::showPlayer(const std::shared_ptr<AppStatePlayer>& player)
{
    m_shown = player;
    m_showsPlayer = bool(player);
    if (m_surface)
        m_surface->setPlayer(player ? player->mediaPlayer() : nullptr);
}

void LayoutAwarePlayerView::reportPictureIfShown()
{
    if (!m_showsPlayer || !onPictureShown)
        return;
    // A player without a picture of its own shows none to wait for.
    MediaPlayer* media = m_surface->player();
    MpvRenderHost* host = media ? media->renderHost() : nullptr;
    if (!host || host->hasFrame())
        onPictureShown();
}

void LayoutAwarePlayerView::syncBoundPlayer()
{
    if (width() > minimumUsableSide && height() > minimumUsableSide) {
        if (shownPlayer() != boundPlayer.get() || m_showsPlayer != bool(boundPlayer)) {
            showPlayer(boundPlayer);
            didReportSurfaceReady = false;
        }
        if (!didReportSurfaceReady && boundPlayer) {
            didReportSurfaceReady = true;
            if (onSurfaceReady)
                onSurfaceReady();
        }
        return;
    }
    if (m_showsPlayer) {
        showPlayer(nullptr);
        didReportSurfaceReady = false;
    }
}

void LayoutAwarePlayerView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_surface)
        m_surface->setGeometry(rect());
    syncBoundPlayer();
}

MarkingPlayerSurfaceView::MarkingPlayerSurfaceView(const Inputs& inputs, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("markingPlayerSurfaceView"));
    // Not laid out yet: nothing is shown until the host gives it a size.
    resize(0, 0);
    m_playerView = new LayoutAwarePlayerView(this);
    m_playerView->resize(0, 0);
    m_tapCatcher = new MarkingVideoTapCatcherView(this);
    m_tapCatcher->resize(0, 0);
    m_tapCatcher->raise();
    applyInputs(inputs);
    m_lastSurfaceLayoutGeneration = inputs.surfaceLayoutGeneration;
    m_playerView->syncBoundPlayer();
}

void MarkingPlayerSurfaceView::updateInputs(const Inputs& inputs)
{
    if (m_lastSurfaceLayoutGeneration != inputs.surfaceLayoutGeneration) {
        m_lastSurfaceLayoutGeneration = inputs.surfaceLayoutGeneration;
        m_playerView->didReportSurfaceReady = false;
    }
    applyInputs(inputs);
    m_playerView->syncBoundPlayer();
}

void MarkingPlayerSurfaceView::applyInputs(const Inputs& inputs)
{
    m_playerView->boundPlayer = inputs.player;
    m_onSurfaceReady = inputs.onSurfaceReady;
    m_playerView->onSurfaceReady = inputs.onSurfaceReady;
    m_playerView->onPictureShown = inputs.onPictureShown;
    m_onVideoTap = inputs.onVideoTap;
    m_tapCatcher->onTap = inputs.onVideoTap;
    m_tapCatcher->setVisible(inputs.tapToPlayEnabled);
}

void MarkingPlayerSurfaceView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_playerView->setGeometry(rect());
    m_tapCatcher->setGeometry(rect());
    m_playerView->syncBoundPlayer();
}

#include "marking/MarkingTrimEditorStyleVideoBlock.h"

#include "marking/MarkingPlayerSurfaceView.h"
#include "marking/MarkingWorkspaceSession.h"
#include "platform/Localization.h"
#include "state/AppState.h"
#include "ui/UiStyle.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

MarkingTrimEditorStyleVideoBlock::MarkingTrimEditorStyleVideoBlock(
    MarkingWorkspaceSession& session, AppState& store,
    std::shared_ptr<AppStatePlayer> playbackPlayer, bool fillAvailableVerticalSpace,
    QWidget* parent)
    : QWidget(parent), m_session(session), m_store(store),
      m_playbackPlayer(std::move(playbackPlayer)), m_fill(fillAvailableVerticalSpace)
{
    setObjectName(QStringLiteral("trimStyleVideoBlock"));
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    if (m_fill) {
        setMinimumHeight(fillingMinimumHeightPt);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    } else {
        setMinimumHeight(minimumHeightPt);
        setMaximumHeight(maximumHeightPt);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    }

    m_videoArea = new QWidget(this);
    m_videoArea->setObjectName(QStringLiteral("trimStyleVideoArea"));
    m_videoArea->installEventFilter(this);
    m_loading = new QLabel(localizedAppString(QStringLiteral("marking.cargando.video")), this);
    m_loading->setObjectName(QStringLiteral("trimStyleVideoLoading"));
    m_loading->setAlignment(Qt::AlignCenter);
    m_loading->setFont(uiFont(UiTextStyle::body));
    m_loading->setStyleSheet(
        QStringLiteral("color: rgba(255, 255, 255, 230); background: transparent;"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_loading);
    layout->addWidget(m_videoArea);

    connect(&m_store, &AppState::playerChanged, this,
            &MarkingTrimEditorStyleVideoBlock::showPlayer);
    connect(&m_session, &MarkingWorkspaceSession::videoDisplayAspectRatioChanged, this,
            &MarkingTrimEditorStyleVideoBlock::placeSurface);
    showPlayer();
}

MarkingTrimEditorStyleVideoBlock::~MarkingTrimEditorStyleVideoBlock() = default;

QSize MarkingTrimEditorStyleVideoBlock::sizeHint() const
{
    return {640, m_fill ? std::max(idealHeightPt, fillingMinimumHeightPt) : idealHeightPt};
}

void MarkingTrimEditorStyleVideoBlock::setPlaybackPlayer(std::shared_ptr<AppStatePlayer> player)
{
    m_playbackPlayer = std::move(player);
    showPlayer();
}

std::shared_ptr<AppStatePlayer> MarkingTrimEditorStyleVideoBlock::shownPlayer() const
{
    return m_playbackPlayer ? m_playbackPlayer : m_store.player();
}

void MarkingTrimEditorStyleVideoBlock::handleSurfaceReady()
{
    // A dedicated player's surface is the editor's own business.
    if (m_playbackPlayer)
        return;
    m_session.markPlayerSurfaceReady(m_store);
}

void MarkingTrimEditorStyleVideoBlock::handleVideoTap()
{
    m_session.toggleActivePlayerPlayPause(m_store);
}

void MarkingTrimEditorStyleVideoBlock::showPlayer()
{
    const std::shared_ptr<AppStatePlayer> player = shownPlayer();
    m_showsPlayer = player != nullptr;
    m_loading->setVisible(!m_showsPlayer);
    m_videoArea->setVisible(m_showsPlayer);
    if (player != m_surfacePlayer.lock() || !player) {
        m_surfacePlayer = player;
        if (!player) {
            delete m_surface.data();
        } else {
            // Generation 0: a surface reports ready once, after its first usable layout.
            MarkingPlayerSurfaceView::Inputs inputs;
            inputs.player = player;
            inputs.surfaceLayoutGeneration = 0;
            inputs.onSurfaceReady = [this] { handleSurfaceReady(); };
            inputs.onVideoTap = [this] { handleVideoTap(); };
            inputs.tapToPlayEnabled = true;
            if (auto* surface = qobject_cast<MarkingPlayerSurfaceView*>(m_surface.data())) {
                surface->updateInputs(inputs);
            } else {
                auto* created = new MarkingPlayerSurfaceView(inputs, m_videoArea);
                created->setObjectName(QStringLiteral("trimStyleVideoSurface"));
                created->show();
                m_surface = created;
            }
        }
    }
    placeSurface();
}

void MarkingTrimEditorStyleVideoBlock::placeSurface()
{
    if (!m_surface)
        return;
    const QSizeF area = m_videoArea->size();
    const double ratio = m_session.videoDisplayAspectRatio() > 0.0
                             ? m_session.videoDisplayAspectRatio()
                             : 16.0 / 9.0;
    double width = area.width();
    double height = width / ratio;
    if (height > area.height()) {
        height = area.height();
        width = height * ratio;
    }
    m_surface->setGeometry(qRound((area.width() - width) / 2), qRound((area.height() - height) / 2),
                           qRound(width), qRound(height));
}

bool MarkingTrimEditorStyleVideoBlock::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_videoArea && event->type() == QEvent::Resize)
        placeSurface();
    return QWidget::eventFilter(watched, event);
}

void MarkingTrimEditorStyleVideoBlock::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath rounded;
    rounded.addRoundedRect(QRectF(rect()), 6, 6);
    painter.fillPath(rounded, Qt::black);
}

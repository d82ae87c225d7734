#include "marking/MarkingViewerPanel.h"

#include "marking/BasketballCourtCoordinatePicker.h"
#include "marking/MarkingWorkspaceSession.h"
#include "platform/Localization.h"
#include "platform/media/MediaPlayer.h"
#include "platform/media/MpvRenderHost.h"
#include "platform/media/PlayerSurface.h"
#include "state/AppState.h"
#include "ui/UiStyle.h"

#include <QGuiApplication>
#include <QLabel>
#include <QShowEvent>
#include <QVBoxLayout>

MarkingViewerPanel::MarkingViewerPanel(MarkingWorkspaceSession& session,
                                       MarkingViewModel& viewModel, AppState& store,
                                       QWidget* parent)
    : QWidget(parent), m_session(session), m_viewModel(viewModel), m_store(store)
{
    setObjectName(QStringLiteral("markingViewerPanel"));
    setAutoFillBackground(true);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (canShowPlayerSurfaces()) {
        m_surface = new PlayerSurface(this);
        m_surface->setObjectName(QStringLiteral("markingPlayerSurface"));
        layout->addWidget(m_surface);
    } else {
        m_black = new QWidget(this);
        layout->addWidget(m_black);
    }
    m_failure = new QLabel(this);
    m_failure->setObjectName(QStringLiteral("markingPlayerFailure"));
    m_failure->setAlignment(Qt::AlignCenter);
    m_failure->setWordWrap(true);
    m_failure->setFont(uiFont(UiTextStyle::headline));
    m_failure->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    m_failure->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_failure->hide();

    connect(&m_store, &AppState::playerChanged, this, [this] {
        if (m_shown)
            showPlayer();
    });
    connect(&m_session, &MarkingWorkspaceSession::playerSurfaceLayoutGenerationChanged, this,
            [this] {
                if (m_shown)
                    reportSurfaceReady();
            });
    connect(&m_session, &MarkingWorkspaceSession::playerFailureTextChanged, this,
            &MarkingViewerPanel::updateFailure);
    connect(&m_viewModel, &MarkingViewModel::awaitingCourtCoordinateTapChanged, this,
            &MarkingViewerPanel::updateCourtPicker);
}

MarkingViewerPanel::~MarkingViewerPanel()
{
    if (m_courtPicker)
        delete m_courtPicker.data();
}

BasketballCourtCoordinatePickerSheet* MarkingViewerPanel::courtPicker() const
{
    return m_courtPicker;
}

bool MarkingViewerPanel::canShowPlayerSurfaces()
{
    const QString platform = QGuiApplication::platformName();
    const bool windowing =
        platform == QLatin1String("xcb") || platform.startsWith(QLatin1String("wayland"));
    return windowing && MpvRenderHost::openGLAvailable();
}

void MarkingViewerPanel::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (event->spontaneous() || m_shown)
        return;
    m_shown = true;
    showPlayer();
    updateCourtPicker();
}

void MarkingViewerPanel::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (event->spontaneous() || !m_shown)
        return;
    m_shown = false;
    if (m_surface)
        m_surface->setPlayer(nullptr);
    m_session.detachPlayerObservers();
    if (m_courtPicker)
        m_courtPicker->dismiss();
}

void MarkingViewerPanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_failure->setGeometry(rect().adjusted(24, 24, -24, -24));
}

void MarkingViewerPanel::showPlayer()
{
    const auto& player = m_store.player();
    if (m_surface)
        m_surface->setPlayer(player ? player->mediaPlayer() : nullptr);
    m_session.attachPlayerObservers(m_store);
    updateFailure();
}

void MarkingViewerPanel::reportSurfaceReady()
{
    // The surface draws the player's frames from its next paint: report it once the current
    // turn (which may have rebuilt the layout) is done.
    QPointer<MarkingViewerPanel> self(this);
    QMetaObject::invokeMethod(
        this,
        [self] {
            if (self && self->m_shown && self->m_store.player())
                self->m_session.markPlayerSurfaceReady(self->m_store);
        },
        Qt::QueuedConnection);
}

void MarkingViewerPanel::updateFailure()
{
    const QString why = m_session.playerFailureText();
    if (why.isEmpty()) {
        m_failure->hide();
        return;
    }
    m_failure->setText(localizedAppString(QStringLiteral("marking.no.se.pudo.abrir.el.video")) +
                       QStringLiteral("\n") + why);
    m_failure->raise();
    m_failure->show();
}

void MarkingViewerPanel::updateCourtPicker()
{
    if (!m_viewModel.awaitingCourtCoordinateTap() || !m_shown) {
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

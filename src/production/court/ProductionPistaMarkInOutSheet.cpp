#include "production/court/ProductionPistaMarkInOutSheet.h"

#include "platform/Localization.h"
#include "platform/media/MediaPlayer.h"
#include "platform/media/PlayerSurface.h"
#include "state/AppState.h"
#include "state/AppStatePlayer.h"
#include "ui/UiStyle.h"
#include "ui/UiWidgets.h"
#include "ui/UnifiedTimelineBar.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QPointer>
#include <QPushButton>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <cmath>

namespace {

QPushButton* makeButton(const QString& key, UiButtonLook look, QWidget* parent)
{
    auto* button = new QPushButton(localizedAppString(key), parent);
    button->setObjectName(key);
    applyButtonLook(button, look);
    return button;
}

} // namespace

ProductionPistaMarkInOutSheet::ProductionPistaMarkInOutSheet(AppState& store, const Mark& mark,
                                                             QWidget* parent)
    : ModalSheet(parent), m_store(store), m_mark(mark)
{
    setObjectName(QStringLiteral("markInOutSheet"));
    auto* body = new QWidget(this);
    body->setMinimumSize(640, 520);
    auto* stack = new QVBoxLayout(body);
    stack->setContentsMargins(24, 24, 24, 24);
    stack->setSpacing(16);
    layout()->addWidget(body);

    const QColor primary = uiColor(UiColor::primary, palette());
    const QColor secondary = uiColor(UiColor::secondary, palette());
    stack->addWidget(
        makeStyledLabel(localizedAppString(QStringLiteral("production.ajustar.in.out")),
                        uiFont(UiTextStyle::headline), primary, false, body));
    stack->addWidget(
        makeStyledLabel(localizedAppString(QStringLiteral(
                            "production.esta.marca.aun.no.esta.en.ninguna.lista.de.produ")),
                        uiFont(UiTextStyle::callout), secondary, true, body));

    auto* video = new QWidget(body);
    video->setMinimumHeight(220);
    video->setAutoFillBackground(true);
    QPalette black = video->palette();
    black.setColor(QPalette::Window, Qt::black);
    video->setPalette(black);
    auto* videoStack = new QStackedLayout(video);
    m_surface = new PlayerSurface(video);
    videoStack->addWidget(m_surface);
    QColor faded(Qt::white);
    faded.setAlphaF(0.8);
    m_noVideo = makeStyledLabel(localizedAppString(QStringLiteral("production.sin.video")),
                                uiFont(UiTextStyle::body), faded, false, video);
    m_noVideo->setAlignment(Qt::AlignCenter);
    videoStack->addWidget(m_noVideo);
    stack->addWidget(video, 1);

    auto* controls = new QHBoxLayout;
    controls->setSpacing(12);
    auto* times = new QVBoxLayout;
    times->setSpacing(4);
    m_inLabel = makeStyledLabel({}, uiFont(UiTextStyle::subheadline, true), primary, false, body);
    m_outLabel = makeStyledLabel({}, uiFont(UiTextStyle::subheadline, true), primary, false, body);
    times->addWidget(m_inLabel);
    times->addWidget(m_outLabel);
    controls->addLayout(times);
    controls->addStretch(1);
    QPushButton* goIn =
        makeButton(QStringLiteral("production.ir.a.in"), UiButtonLook::bordered, body);
    QPushButton* goOut =
        makeButton(QStringLiteral("production.ir.a.out"), UiButtonLook::bordered, body);
    QPushButton* inHere =
        makeButton(QStringLiteral("production.marcar.in.aqui"), UiButtonLook::bordered, body);
    QPushButton* outHere =
        makeButton(QStringLiteral("production.marcar.out.aqui"), UiButtonLook::bordered, body);
    for (QPushButton* button : {goIn, goOut, inHere, outHere})
        controls->addWidget(button);
    stack->addLayout(controls);
    connect(goIn, &QPushButton::clicked, this, [this] { seekPlayer(m_draftInMs); });
    connect(goOut, &QPushButton::clicked, this, [this] { seekPlayer(m_draftOutMs); });
    connect(inHere, &QPushButton::clicked, this, [this] { markInHere(); });
    connect(outHere, &QPushButton::clicked, this, [this] { markOutHere(); });

    // The bar draws its times and track in white: it sits on a dark pane, as under a video,
    // so they stay readable on the sheet's light background.
    m_timelinePane = new QFrame(body);
    m_timelinePane->setObjectName(QStringLiteral("markInOutTimelinePane"));
    m_timelinePane->setStyleSheet(QStringLiteral(
        "QFrame#markInOutTimelinePane { background: rgba(0, 0, 0, 200); border-radius: 8px; }"));
    auto* paneLayout = new QVBoxLayout(m_timelinePane);
    paneLayout->setContentsMargins(12, 10, 12, 10);
    m_timeline = new UnifiedTimelineBar(m_timelinePane);
    paneLayout->addWidget(m_timeline);
    m_timeline->setCallbacks({[this] {
                                  if (AppStatePlayer* p = player())
                                      p->pause();
                              },
                              [this](double f) { scrubTo(f); }, [this](double f) { scrubTo(f); }});
    stack->addWidget(m_timelinePane);

    m_refusal = makeStyledLabel(
        localizedAppString(QStringLiteral("production.no.se.pudieron.guardar.los.tiempos")),
        uiFont(UiTextStyle::callout), uiSystemRed(), true, body);
    m_refusal->setObjectName(QStringLiteral("markInOutRefusal"));
    m_refusal->hide();
    stack->addWidget(m_refusal);

    auto* footer = new QHBoxLayout;
    footer->setSpacing(12);
    QPushButton* cancel =
        makeButton(QStringLiteral("production.cancelar"), UiButtonLook::bordered, body);
    m_save = makeButton(QStringLiteral("production.guardar"), UiButtonLook::prominent, body);
    footer->addWidget(cancel);
    footer->addStretch(1);
    footer->addWidget(m_save);
    stack->addLayout(footer);
    connect(cancel, &QPushButton::clicked, this, [this] { dismiss(); });
    connect(m_save, &QPushButton::clicked, this, [this] { save(); });

    m_progressTimer.setInterval(progressIntervalMs);
    connect(&m_progressTimer, &QTimer::timeout, this, [this] { refreshTimelineProgress(); });

    // A mark shorter than a second opens one second long.
    m_draftInMs = m_mark.tInMs;
    m_draftOutMs = std::max(m_mark.tInMs + 1000, m_mark.tOutMs);
    m_store.makeProductionPreviewPlayer(m_mark.mediaId);
    if (AppStatePlayer* p = player()) {
        p->pause();
        QPointer<ProductionPistaMarkInOutSheet> self(this);
        p->seek(double(std::max<qint64>(m_draftInMs, 0)) / 1000.0, 0, 0, [self](bool) {
            if (!self)
                return;
            self->m_showsPlayer = true;
            self->refresh();
        });
    } else {
        m_showsPlayer = true;
    }
    refresh();
}

QString ProductionPistaMarkInOutSheet::timeText(qint64 ms)
{
    const qint64 seconds = ms < 1000 ? 0 : ms / 1000;
    return QStringLiteral("%1:%2")
        .arg(seconds / 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

bool ProductionPistaMarkInOutSheet::isRangeValid(qint64 inMs, qint64 outMs)
{
    return inMs < outMs && outMs - inMs > 999;
}

AppStatePlayer* ProductionPistaMarkInOutSheet::player() const
{
    return m_store.player().get();
}

// The mark's own video, whichever analysis is open: the length its media records, else the one
// the player read from that file; unknown (0) until then, and the bar waits for it.
qint64 ProductionPistaMarkInOutSheet::videoDurationMs() const
{
    if (const qint64 recorded = m_store.recordedVideoDurationMs(m_mark.mediaId); recorded > 0)
        return recorded;
    const AppStatePlayer* p = player();
    if (!p || !p->hasCurrentItem() || !m_store.playerPlaysProductionVideo(m_mark.mediaId))
        return 0;
    const std::optional<double> seconds = p->currentItemDurationSeconds();
    if (seconds && std::isfinite(*seconds) && *seconds > 0)
        return qint64(*seconds * 1000);
    return 0;
}

// An indefinite time (NaN before the item is ready) reads as the edited in point, like having
// no player.
qint64 ProductionPistaMarkInOutSheet::currentPlayerMs() const
{
    const AppStatePlayer* p = player();
    if (!p)
        return m_draftInMs;
    const double seconds = p->currentTimeSeconds();
    if (!std::isfinite(seconds))
        return m_draftInMs;
    return std::max<qint64>(qint64(seconds * 1000), 0);
}

double ProductionPistaMarkInOutSheet::progressValue() const
{
    const qint64 duration = videoDurationMs();
    const AppStatePlayer* p = player();
    if (duration < 1 || !p)
        return 0;
    const double value = p->currentTimeSeconds() / (double(duration) / 1000.0);
    if (std::isnan(value))
        return 0;
    return std::clamp(value, 0.0, 1.0);
}

void ProductionPistaMarkInOutSheet::seekPlayer(qint64 ms)
{
    AppStatePlayer* p = player();
    if (!p)
        return;
    p->pause();
    p->seek(double(std::max<qint64>(ms, 0)) / 1000.0, 0, 0, {});
}

void ProductionPistaMarkInOutSheet::markInHere()
{
    m_draftInMs = currentPlayerMs();
    refresh();
}

void ProductionPistaMarkInOutSheet::markOutHere()
{
    m_draftOutMs = std::max(m_draftInMs + 1000, currentPlayerMs());
    refresh();
}

void ProductionPistaMarkInOutSheet::scrubTo(double fraction)
{
    const qint64 duration = videoDurationMs();
    if (duration < 1 || !player())
        return;
    seekPlayer(qint64(std::clamp(fraction, 0.0, 1.0) * double(duration)));
}

void ProductionPistaMarkInOutSheet::refreshTimelineProgress()
{
    m_timelineProgress = progressValue();
    refresh();
}

void ProductionPistaMarkInOutSheet::save()
{
    if (!isRangeValid(m_draftInMs, m_draftOutMs))
        return;
    if (m_store.updateMarkTimes(m_mark.id, m_draftInMs, m_draftOutMs)) {
        dismiss();
        return;
    }
    m_refusal->show();
}

void ProductionPistaMarkInOutSheet::refresh()
{
    m_inLabel->setText(QStringLiteral("In: ") + timeText(m_draftInMs));
    m_outLabel->setText(QStringLiteral("Out: ") + timeText(m_draftOutMs));
    m_save->setEnabled(isRangeValid(m_draftInMs, m_draftOutMs));
    AppStatePlayer* p = player();
    auto* videoStack = static_cast<QStackedLayout*>(m_surface->parentWidget()->layout());
    videoStack->setCurrentWidget(p ? static_cast<QWidget*>(m_surface) : m_noVideo);
    if (p && m_showsPlayer)
        m_surface->setPlayer(p->mediaPlayer());
    const qint64 duration = videoDurationMs();
    m_timelinePane->setVisible(duration >= 1);
    m_timeline->setProgress(m_timelineProgress);
    m_timeline->setCurrentTimeText(timeText(currentPlayerMs()));
    m_timeline->setDurationText(timeText(duration));
}

void ProductionPistaMarkInOutSheet::showEvent(QShowEvent* event)
{
    ModalSheet::showEvent(event);
    m_progressTimer.start();
}

void ProductionPistaMarkInOutSheet::hideEvent(QHideEvent* event)
{
    m_progressTimer.stop();
    ModalSheet::hideEvent(event);
}

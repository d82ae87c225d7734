#include "production/court/ProductionCourtPistaVideoSidebar.h"

#include "marking/MarkingCourtLayout.h"
#include "platform/Localization.h"
#include "platform/UserDefaults.h"
#include "platform/media/MediaPlayer.h"
#include "platform/media/PlayerSurface.h"
#include "production/court/ProductionCourtPistaController.h"
#include "state/AppState.h"
#include "state/AppStatePlayer.h"
#include "ui/UiStyle.h"
#include "ui/UiSymbols.h"
#include "ui/UiWidgets.h"
#include "ui/UnifiedTimelineBar.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

const QString dash = QString(QChar(0x2014));

QString clockText(qint64 seconds)
{
    return QStringLiteral("%1:%2")
        .arg(seconds / 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

QColor white(double opacity)
{
    QColor color(Qt::white);
    color.setAlphaF(opacity);
    return color;
}

QToolButton* makeRoundButton(const QString& objectName, int padding, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(objectName);
    button->setAutoRaise(true);
    const int side = 16 + 2 * padding;
    button->setFixedSize(side, side);
    button->setIconSize(QSize(16, 16));
    button->setStyleSheet(QStringLiteral("QToolButton { background: rgba(255,255,255,36);"
                                         " border: none; border-radius: %1px; color: white; }"
                                         "QToolButton:disabled { background: rgba(255,255,255,14); }")
                              .arg(side / 2));
    return button;
}

std::optional<double> finitePositive(const std::optional<double>& seconds)
{
    if (seconds && std::isfinite(*seconds) && *seconds > 0)
        return seconds;
    return std::nullopt;
}

} // namespace

// --- Texts ------------------------------------------------------------------------------------

ProductionCourtPistaSidebarTexts ProductionCourtPistaSidebarTexts::make(
    const QList<QUuid>& playlist, const std::optional<int>& cursor, const QList<Mark>& chartMarks,
    const QList<Category>& categories, const QList<Descriptor>& descriptors)
{
    ProductionCourtPistaSidebarTexts texts;
    texts.categoryLine = dash;
    texts.descriptorLine = dash;
    const bool hasCursor = cursor && !playlist.isEmpty();
    texts.previousEnabled = hasCursor && *cursor >= 1;
    texts.nextEnabled = hasCursor && *cursor < playlist.size() - 1;
    if (!cursor || *cursor < 0 || *cursor >= playlist.size())
        return texts;
    const QUuid id = playlist[*cursor];
    const auto mark = std::find_if(chartMarks.cbegin(), chartMarks.cend(),
                                   [&](const Mark& m) { return m.id == id; });
    if (mark == chartMarks.cend())
        return texts;
    for (const Category& category : categories) {
        if (category.id == mark->categoryId) {
            texts.categoryLine = category.name;
            break;
        }
    }
    QStringList names;
    for (const QUuid& descriptorId : mark->descriptorIds) {
        for (const Descriptor& descriptor : descriptors) {
            if (descriptor.id == descriptorId) {
                names.append(descriptor.name);
                break;
            }
        }
    }
    if (!names.isEmpty())
        texts.descriptorLine = names.join(QStringLiteral(", "));
    const QString note = mark->note.trimmed();
    if (!note.isEmpty())
        texts.noteLine = note;
    return texts;
}

QString ProductionCourtPistaSidebarTexts::currentTimeText(double seconds)
{
    if (!std::isfinite(seconds))
        return QStringLiteral("00:00");
    return clockText(std::max<qint64>(qint64(std::round(seconds)), 0));
}

QString ProductionCourtPistaSidebarTexts::durationText(qint64 ms)
{
    return clockText(ms < 1000 ? 0 : ms / 1000);
}

// --- Sidebar ------------------------------------------------------------------------------------

ProductionCourtPistaVideoSidebar::ProductionCourtPistaVideoSidebar(
    ProductionCourtPistaController& controller, UserDefaults& defaults, QWidget* parent)
    : QWidget(parent), m_controller(controller), m_store(controller.store()), m_defaults(defaults)
{
    setObjectName(QStringLiteral("productionCourtPistaVideoSidebar"));
    applyCourtSidebarLook(*this);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* upper = new QWidget(this);
    upper->setMinimumHeight(280);
    auto* upperColumn = new QVBoxLayout(upper);
    upperColumn->setContentsMargins(0, 0, 0, 0);
    upperColumn->setSpacing(0);
    const CourtSidebarHeader info = makeCourtSidebarHeader(QStringLiteral("pistaSidebar"), upper);
    m_category = info.category;
    m_descriptors = info.descriptors;
    m_note = info.note;
    m_category->setText(dash);
    m_descriptors->setText(dash);
    upperColumn->addLayout(info.layout);
    upperColumn->addWidget(makeVideoPane(), 1);
    upperColumn->addWidget(makeTransport());
    column->addWidget(upper);

    m_timelinePane = new QWidget(this);
    m_timelinePane->setMinimumHeight(72);
    auto* timelineRow = new QVBoxLayout(m_timelinePane);
    timelineRow->setContentsMargins(10, 0, 10, 12);
    auto* barPane = new QFrame(m_timelinePane);
    barPane->setObjectName(QStringLiteral("pistaSidebarTimelinePane"));
    barPane->setStyleSheet(QStringLiteral(
        "QFrame#pistaSidebarTimelinePane { background: rgba(0, 0, 0, 140); border-radius: 8px; }"));
    auto* barPadding = new QVBoxLayout(barPane);
    barPadding->setContentsMargins(12, 10, 12, 10);
    m_timeline = new UnifiedTimelineBar(barPane);
    m_timeline->setObjectName(QStringLiteral("pistaSidebarTimeline"));
    barPadding->addWidget(m_timeline);
    m_timeline->setCallbacks({[this] { beginTimelineScrub(); },
                              [this](double f) { scrubTimeline(f); },
                              [this](double f) { scrubTimeline(f); }});
    timelineRow->addWidget(barPane);
    column->addWidget(m_timelinePane);
    column->addStretch(1);

    m_poll.setInterval(pollIntervalMs);
    connect(&m_poll, &QTimer::timeout, this, [this] { refreshTimelineProgress(); });
    connect(&m_controller, &ProductionCourtPistaController::changed, this,
            &ProductionCourtPistaVideoSidebar::refresh);
    connect(&m_store, &AppState::playerChanged, this, &ProductionCourtPistaVideoSidebar::refresh);
    refresh();
}

QWidget* ProductionCourtPistaVideoSidebar::makeVideoPane()
{
    auto* frame = new QWidget(this);
    auto* padding = new QVBoxLayout(frame);
    padding->setContentsMargins(12, 0, 12, 10);
    m_video = new QStackedWidget(frame);
    m_video->setMinimumHeight(200);
    m_video->setAutoFillBackground(true);
    QPalette black = m_video->palette();
    black.setColor(QPalette::Window, Qt::black);
    m_video->setPalette(black);
    m_surface = new PlayerSurface(m_video);
    m_surface->installEventFilter(this);
    m_video->addWidget(m_surface);
    m_noVideo = makeStyledLabel(localizedAppString(QStringLiteral("production.sin.video")),
                                uiFont(UiTextStyle::body), white(0.8), false, m_video);
    m_noVideo->setAlignment(Qt::AlignCenter);
    m_video->addWidget(m_noVideo);
    padding->addWidget(m_video);
    return frame;
}

QWidget* ProductionCourtPistaVideoSidebar::makeTransport()
{
    auto* bar = new QWidget(this);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(10, 4, 10, 8);
    row->setSpacing(16);
    m_mute = makeRoundButton(QStringLiteral("pistaSidebarMute"), 9, bar);
    m_previous = makeRoundButton(QStringLiteral("pistaSidebarPrevious"), 9, bar);
    m_previous->setIcon(uiSymbolIcon(QStringLiteral("backward.end.fill")));
    m_previous->setToolTip(localizedAppString(QStringLiteral("production.marca.anterior.pista")));
    m_play = makeRoundButton(QStringLiteral("pistaSidebarPlay"), 12, bar);
    m_next = makeRoundButton(QStringLiteral("pistaSidebarNext"), 9, bar);
    m_next->setIcon(uiSymbolIcon(QStringLiteral("forward.end.fill")));
    m_next->setToolTip(localizedAppString(QStringLiteral("production.marca.siguiente.pista")));
    for (QToolButton* button : {m_previous, m_next})
        button->setAccessibleName(button->toolTip());
    row->addWidget(m_mute);
    row->addStretch(1);
    row->addWidget(m_previous);
    row->addWidget(m_play);
    row->addWidget(m_next);
    row->addStretch(1);
    connect(m_mute, &QToolButton::clicked, this, &ProductionCourtPistaVideoSidebar::toggleMute);
    connect(m_previous, &QToolButton::clicked, this, [this] { m_controller.navigatePlaylist(-1); });
    connect(m_next, &QToolButton::clicked, this, [this] { m_controller.navigatePlaylist(1); });
    connect(m_play, &QToolButton::clicked, this,
            &ProductionCourtPistaVideoSidebar::togglePlayPause);
    return bar;
}

AppStatePlayer* ProductionCourtPistaVideoSidebar::player() const
{
    return m_store.player().get();
}

bool ProductionCourtPistaVideoSidebar::isMuted() const
{
    return m_defaults.contains(mutedKey) ? m_defaults.boolValue(mutedKey) : true;
}

void ProductionCourtPistaVideoSidebar::applyMute()
{
    if (AppStatePlayer* p = player())
        p->setMuted(isMuted());
}

void ProductionCourtPistaVideoSidebar::toggleMute()
{
    m_defaults.setBool(mutedKey, !isMuted());
    applyMute();
    refresh();
}

void ProductionCourtPistaVideoSidebar::togglePlayPause()
{
    AppStatePlayer* p = player();
    if (!p)
        return;
    if (p->rate() != 0.0)
        p->pause();
    else if (!m_controller.replayEndedMark())
        p->play();
    refresh();
}

void ProductionCourtPistaVideoSidebar::beginTimelineScrub()
{
    m_controller.clearPlaylist();
    if (AppStatePlayer* p = player())
        p->pause();
}

void ProductionCourtPistaVideoSidebar::scrubTimeline(double fraction)
{
    AppStatePlayer* p = player();
    if (!p || !p->hasCurrentItem())
        return;
    const std::optional<double> duration = finitePositive(p->currentItemDurationSeconds());
    if (!duration)
        return;
    if (!m_controller.playlistMarkIds().isEmpty() || m_controller.playlistCursor() ||
        m_controller.playingMark())
        m_controller.clearPlaylist();
    p->seek(std::clamp(fraction, 0.0, 1.0) * *duration, 0.0, 0.0, {});
}

// The court view's own video, not the store's current media: the two differ when the
// production's video is not the one open for marking.
qint64 ProductionCourtPistaVideoSidebar::videoDurationMs() const
{
    if (const std::optional<QUuid> mediaId = m_controller.pistaMediaId()) {
        for (const Media& media : m_store.productionMediaItems()) {
            if (media.id == *mediaId) {
                if (media.durationMs >= 1)
                    return media.durationMs;
                break;
            }
        }
    }
    if (const AppStatePlayer* p = player(); p && p->hasCurrentItem()) {
        if (const std::optional<double> seconds = finitePositive(p->currentItemDurationSeconds()))
            return qint64(*seconds * 1000.0);
    }
    return 0;
}

double ProductionCourtPistaVideoSidebar::progressValue() const
{
    const AppStatePlayer* p = player();
    if (!p || !p->hasCurrentItem())
        return 0;
    const std::optional<double> duration = finitePositive(p->currentItemDurationSeconds());
    if (!duration)
        return 0;
    const double value = p->currentTimeSeconds() / *duration;
    if (std::isnan(value))
        return 0;
    return std::clamp(value, 0.0, 1.0);
}

void ProductionCourtPistaVideoSidebar::refreshTimelineProgress()
{
    m_timelineProgress = progressValue();
    refresh();
}

void ProductionCourtPistaVideoSidebar::refresh()
{
    const ProductionCourtPistaSidebarTexts texts = ProductionCourtPistaSidebarTexts::make(
        m_controller.playlistMarkIds(), m_controller.playlistCursor(), m_controller.mediaMarks(),
        m_store.categories(), m_store.descriptors());
    m_category->setText(texts.categoryLine);
    m_descriptors->setText(texts.descriptorLine);
    m_note->setText(texts.noteLine.value_or(QString()));
    m_note->setVisible(texts.noteLine.has_value());
    m_previous->setEnabled(texts.previousEnabled);
    m_next->setEnabled(texts.nextEnabled);

    const bool muted = isMuted();
    m_mute->setIcon(uiSymbolIcon(muted ? QStringLiteral("speaker.slash.fill")
                                       : QStringLiteral("speaker.wave.2.fill")));
    m_mute->setToolTip(muted ? localizedAppString(QStringLiteral("production.activar.sonido"))
                             : localizedAppString(QStringLiteral("production.silenciar")));
    m_mute->setAccessibleName(m_mute->toolTip());

    AppStatePlayer* p = player();
    const bool playing = p && p->rate() != 0.0;
    m_play->setIcon(uiSymbolIcon(playing ? QStringLiteral("pause.fill") : QStringLiteral("play.fill")));
    m_play->setAccessibleName(localizedAppString(QStringLiteral("marking.reproducir.pausar")));
    m_video->setCurrentWidget(p ? static_cast<QWidget*>(m_surface) : m_noVideo);
    if (p && m_surface->player() != p->mediaPlayer())
        m_surface->setPlayer(p->mediaPlayer());

    const qint64 duration = videoDurationMs();
    m_timelinePane->setVisible(duration >= 1);
    m_timeline->setProgress(m_timelineProgress);
    m_timeline->setCurrentTimeText(ProductionCourtPistaSidebarTexts::currentTimeText(
        p ? p->currentTimeSeconds() : std::nan("")));
    m_timeline->setDurationText(ProductionCourtPistaSidebarTexts::durationText(duration));
}

void ProductionCourtPistaVideoSidebar::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    applyMute();
    m_poll.start();
    refresh();
}

void ProductionCourtPistaVideoSidebar::hideEvent(QHideEvent* event)
{
    m_poll.stop();
    QWidget::hideEvent(event);
}

// A click on the video plays or pauses it.
bool ProductionCourtPistaVideoSidebar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_surface && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        togglePlayPause();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

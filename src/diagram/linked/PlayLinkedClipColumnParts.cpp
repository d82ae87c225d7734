#include "diagram/linked/PlayLinkedClipColumnParts.h"

#include "diagram/linked/PlayLinkedClipKeys.h"
#include "diagram/linked/PlayLinkedClipVideoBlock.h"
#include "ui/UiStyle.h"
#include "ui/UiSymbols.h"
#include "ui/UiText.h"

#include <QHideEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QStackedLayout>
#include <QVBoxLayout>

QColor linkedClipColumnBackground()
{
    return QColor::fromRgbF(0.07f, 0.07f, 0.09f);
}

QString linkedClipDurationText(qint64 startMs, qint64 endMs)
{
    const qint64 ms = std::max<qint64>(endMs - startMs, 0);
    return QString::asprintf("%lld:%02lld", ms / 60000, (ms / 1000) % 60);
}

QString linkedClipSpeedLabel(const PlayLinkedClipSpeedMode& mode)
{
    const auto& steps = PlayLinkedClipPlaybackSession::speedSteps;
    if (mode.kind == PlayLinkedClipSpeedMode::Kind::normal || mode.index < 0 ||
        mode.index >= int(steps.size()))
        return QStringLiteral("×1");
    return QStringLiteral("×") + QString::number(int(steps.at(mode.index)));
}

PlayLinkedClipPlaybackControls::Values
linkedClipTransportValues(const PlayLinkedClipPlaybackSession& playback)
{
    PlayLinkedClipPlaybackControls::Values values;
    values.clipProgress = playback.clipProgress();
    values.clipCurrentOffsetMs = playback.clipCurrentOffsetMs();
    values.clipDurationMs = playback.clipDurationMs();
    values.clipTitle = playback.activeClip() ? playback.activeClip()->title : QString();
    values.isPlaying = playback.isPlaying();
    values.isMuted = playback.isMuted();
    values.canGoPreviousClip = playback.canGoPreviousClip();
    values.canGoNextClip = playback.canGoNextClip();
    return values;
}

PlayLinkedClipPlaybackControls::Callbacks
linkedClipTransportCallbacks(PlayLinkedClipPlaybackSession& playback, bool clipNavigation)
{
    using Session = PlayLinkedClipPlaybackSession;
    QPointer<Session> session(&playback);
    const auto run = [session](void (Session::*operation)()) {
        return [session, operation] {
            if (session)
                (session->*operation)();
        };
    };
    PlayLinkedClipPlaybackControls::Callbacks callbacks;
    callbacks.onBeginScrub = run(&Session::pause);
    callbacks.onSeekRatio = [session](double ratio) {
        if (session)
            session->seekToRatio(ratio);
    };
    if (clipNavigation) {
        callbacks.onPreviousClip = run(&Session::previousClip);
        callbacks.onNextClip = run(&Session::nextClip);
    }
    callbacks.onFrameStepBackward = run(&Session::stepFrameBackward);
    callbacks.onSpeedReverse = run(&Session::stepSpeedReverse);
    callbacks.onPlayPause = run(&Session::togglePlayPause);
    callbacks.onSpeedForward = run(&Session::stepSpeedForward);
    callbacks.onFrameStepForward = run(&Session::stepFrameForward);
    callbacks.onMuteToggle = run(&Session::toggleMute);
    return callbacks;
}

void paintLinkedClipColumnBackground(QWidget* widget)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, linkedClipColumnBackground());
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

// --- Card --------------------------------------------------------------------------------------

PlayLinkedClipCard::PlayLinkedClipCard(int minHeight, int idealHeight, QWidget* parent)
    : QWidget(parent), m_idealHeight(idealHeight), m_symbol(new QLabel(this)),
      m_title(new QLabel(this)), m_message(new QLabel(this))
{
    setMinimumHeight(minHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_symbol->setAlignment(Qt::AlignCenter);
    m_title->setObjectName(QStringLiteral("linkedClipCardTitle"));
    m_title->setFont(uiFont(UiTextStyle::subheadline));
    QFont bold = m_title->font();
    bold.setWeight(QFont::DemiBold);
    m_title->setFont(bold);
    uiApplyTextColor(m_title, QColor(255, 255, 255, qRound(255 * 0.92)));
    m_message->setObjectName(QStringLiteral("linkedClipCardMessage"));
    m_message->setFont(uiFont(UiTextStyle::caption));
    uiApplyTextColor(m_message, QColor(255, 255, 255, qRound(255 * 0.62)));
    for (QLabel* label : {m_title, m_message}) {
        label->setAlignment(Qt::AlignCenter);
        label->setWordWrap(true);
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 0, 16, 0);
    layout->setSpacing(10);
    layout->addStretch(1);
    layout->addWidget(m_symbol);
    layout->addWidget(m_title);
    layout->addWidget(m_message);
    layout->addStretch(1);
}

void PlayLinkedClipCard::present(const QString& symbol, const QColor& symbolColor,
                                 const QString& title, const QString& message)
{
    m_symbolName = symbol;
    const int side = int(uiTextStylePixelSize(UiTextStyle::largeTitle) * 1.2);
    m_symbol->setPixmap(uiSymbolPixmap(symbol, side, symbolColor, devicePixelRatioF()));
    m_title->setText(localizedIfKey(title));
    m_title->setVisible(!title.isEmpty());
    m_message->setText(localizedIfKey(message));
    m_message->setVisible(!message.isEmpty());
}

QSize PlayLinkedClipCard::sizeHint() const
{
    return {QWidget::sizeHint().width(), m_idealHeight};
}

void PlayLinkedClipCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath box;
    box.addRoundedRect(QRectF(rect()), 6, 6);
    painter.fillPath(box, Qt::black);
}

// --- Player area -------------------------------------------------------------------------------

PlayLinkedClipPlayerArea::PlayLinkedClipPlayerArea(PlayLinkedClipPlaybackSession& playback,
                                                   int minHeight, int idealHeight,
                                                   bool clipNavigation, QWidget* owner,
                                                   QVBoxLayout* column)
{
    auto* holder = new QWidget(owner);
    auto* margins = new QVBoxLayout(holder);
    margins->setContentsMargins(12, 0, 12, 10);
    auto* stackHost = new QWidget(holder);
    m_stack = new QStackedLayout(stackHost);
    QPointer<PlayLinkedClipPlaybackSession> session(&playback);
    videoBlock = new PlayLinkedClipVideoBlock({minHeight, idealHeight, std::nullopt, true},
                                              [session] {
                                                  if (session)
                                                      session->togglePlayPause();
                                              });
    card = new PlayLinkedClipCard(minHeight, idealHeight);
    card->setObjectName(QStringLiteral("linkedClipCard"));
    m_stack->addWidget(videoBlock);
    m_stack->addWidget(card);
    margins->addWidget(stackHost);
    column->addWidget(holder, 1);

    transportHolder = new QWidget(owner);
    auto* transportMargins = new QVBoxLayout(transportHolder);
    transportMargins->setContentsMargins(0, 0, 0, 8);
    transport = new PlayLinkedClipPlaybackControls(
        linkedClipTransportCallbacks(playback, clipNavigation), transportHolder);
    transportMargins->addWidget(transport);
    column->addWidget(transportHolder);
}

bool PlayLinkedClipPlayerArea::update(const PlayLinkedClipPlaybackSession& playback,
                                      const PlayLinkedClipPlaybackControls::Values& values)
{
    transportHolder->setHidden(!playback.activeClip());
    transport->setValues(values);
    if (playback.player() && playback.activeClip()) {
        videoBlock->setPlayer(playback.player()->mediaPlayer());
        videoBlock->setAspectRatio(playback.videoAspectRatio());
        m_stack->setCurrentWidget(videoBlock);
        return false;
    }
    videoBlock->setPlayer(nullptr);
    m_stack->setCurrentWidget(card);
    return true;
}

void PlayLinkedClipColumnPresence::shown(const std::function<void()>& reload)
{
    if (m_onScreen)
        return;
    m_onScreen = true;
    if (reload)
        reload();
    m_keys.install();
}

void PlayLinkedClipColumnPresence::hidden(const QHideEvent& event)
{
    if (!m_onScreen || event.spontaneous())
        return;
    m_onScreen = false;
    m_keys.remove();
    m_playback.stop();
}

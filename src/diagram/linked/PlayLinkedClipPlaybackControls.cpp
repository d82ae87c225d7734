#include "diagram/linked/PlayLinkedClipPlaybackControls.h"

#include "marking/MarkingTransportGlyphButton.h"
#include "ui/UiStyle.h"
#include "ui/UiText.h"
#include "ui/UnifiedTimelineBar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {

const QColor kWhite14(255, 255, 255, qRound(255 * 0.14));

MarkingTransportGlyphButton::Look iconLook(double padding = 9.0)
{
    MarkingTransportGlyphButton::Look look;
    look.padding = padding;
    look.fill = kWhite14;
    return look;
}

} // namespace

PlayLinkedClipPlaybackControls::PlayLinkedClipPlaybackControls(Callbacks callbacks,
                                                               QWidget* parent)
    : QWidget(parent), m_callbacks(std::move(callbacks)), m_timeline(new UnifiedTimelineBar(this)),
      m_buttonRow(new QWidget(this)), m_title(new QLabel(m_buttonRow))
{
    setObjectName(QStringLiteral("linkedClipTransport"));
    m_timeline->setObjectName(QStringLiteral("linkedClipTimeline"));
    m_timeline->setCallbacks({m_callbacks.onBeginScrub, m_callbacks.onSeekRatio,
                              m_callbacks.onSeekRatio});

    auto* group = new QHBoxLayout;
    group->setSpacing(16);
    group->setContentsMargins(0, 0, 0, 0);
    const auto add = [&](const QString& symbol, const QString& name,
                         const std::function<void()>* callback) {
        MarkingTransportGlyphButton* button = addButton(symbol, name, callback);
        group->addWidget(button, 0, Qt::AlignVCenter);
        return button;
    };
    m_previous = add(QStringLiteral("backward.end.fill"), QStringLiteral("linkedClipPrevious"),
                     &m_callbacks.onPreviousClip);
    m_frameBack = add(QStringLiteral("chevron.left"), QStringLiteral("linkedClipFrameBack"),
                      &m_callbacks.onFrameStepBackward);
    m_reverse = add(QStringLiteral("backward.fill"), QStringLiteral("linkedClipReverse"),
                    &m_callbacks.onSpeedReverse);
    m_playPause = add(QStringLiteral("play.fill"), QStringLiteral("linkedClipPlay"),
                      &m_callbacks.onPlayPause);
    m_pauseButton = add(QStringLiteral("pause.fill"), QStringLiteral("linkedClipPause"),
                        &m_callbacks.onPlayPause);
    m_forward = add(QStringLiteral("forward.fill"), QStringLiteral("linkedClipForward"),
                    &m_callbacks.onSpeedForward);
    m_frameForward = add(QStringLiteral("chevron.right"), QStringLiteral("linkedClipFrameForward"),
                         &m_callbacks.onFrameStepForward);
    m_next = add(QStringLiteral("forward.end.fill"), QStringLiteral("linkedClipNext"),
                 &m_callbacks.onNextClip);
    m_mute = addButton(QStringLiteral("speaker.slash.fill"), QStringLiteral("linkedClipMute"),
                       &m_callbacks.onMuteToggle);
    m_mute->setParent(m_buttonRow);

    auto* row = new QHBoxLayout(m_buttonRow);
    row->setContentsMargins(0, 4, 0, 0);
    row->setSpacing(0);
    row->addStretch(1);
    row->addLayout(group);
    row->addStretch(1);

    m_title->setObjectName(QStringLiteral("linkedClipTransportTitle"));
    m_title->setFont(uiFont(UiTextStyle::caption));
    uiApplyTextColor(m_title, QColor(255, 255, 255, qRound(255 * 0.9)));
    m_title->setAttribute(Qt::WA_TransparentForMouseEvents);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 8, 16, 8);
    column->setSpacing(8);
    column->addWidget(m_timeline);
    column->addWidget(m_buttonRow);
    setValues(m_values);
}

MarkingTransportGlyphButton*
PlayLinkedClipPlaybackControls::addButton(const QString& symbol, const QString& name,
                                          const std::function<void()>* callback)
{
    const bool isMute = callback == &m_callbacks.onMuteToggle;
    const bool isPlay = callback == &m_callbacks.onPlayPause;
    MarkingTransportGlyphButton::Look look = iconLook(isMute ? 6.0 : isPlay ? 12.0 : 9.0);
    if (symbol == QLatin1String("pause.fill"))
        look.fill = QColor(255, 0, 0, qRound(255 * 0.65));
    auto* button = new MarkingTransportGlyphButton(symbol, look, m_buttonRow);
    button->setObjectName(name);
    button->setFocusPolicy(Qt::NoFocus);
    connect(button, &QAbstractButton::clicked, this, [callback] {
        if (*callback)
            (*callback)();
    });
    return button;
}

QString PlayLinkedClipPlaybackControls::clockText(qint64 ms)
{
    const qint64 seconds = std::max<qint64>(ms, 0) / 1000;
    return QString::asprintf("%02lld:%02lld", seconds / 60, seconds % 60);
}

void PlayLinkedClipPlaybackControls::setValues(const Values& values)
{
    m_values = values;
    m_timeline->setProgress(values.clipProgress);
    m_timeline->setCurrentTimeText(clockText(values.clipCurrentOffsetMs));
    m_timeline->setDurationText(clockText(values.clipDurationMs));
    m_title->setText(localizedIfKey(values.clipTitle));
    m_previous->setEnabled(values.canGoPreviousClip);
    m_next->setEnabled(values.canGoNextClip);
    m_reverse->setLabel(localizedIfKey(values.speedReverseLabel));
    m_forward->setLabel(localizedIfKey(values.speedForwardLabel));
    m_playPause->setVisible(!values.isPlaying);
    m_pauseButton->setVisible(values.isPlaying);
    m_mute->setSymbol(values.isMuted ? QStringLiteral("speaker.slash.fill")
                                     : QStringLiteral("speaker.wave.2.fill"));
    placeOverlays();
}

void PlayLinkedClipPlaybackControls::placeOverlays()
{
    const QRect row = m_buttonRow->rect();
    const QSize mute = m_mute->sizeHint();
    m_mute->setGeometry(row.right() - 16 - mute.width() + 1, row.center().y() - mute.height() / 2,
                        mute.width(), mute.height());
    const int titleWidth = std::max(0, m_previous->x() - 16 - 8);
    m_title->setGeometry(16, 0, titleWidth, row.height());
    m_title->setText(m_title->fontMetrics().elidedText(localizedIfKey(m_values.clipTitle),
                                                       Qt::ElideRight, titleWidth));
    m_mute->raise();
}

void PlayLinkedClipPlaybackControls::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeOverlays();
}

void PlayLinkedClipPlaybackControls::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0, 0, 0, qRound(255 * 0.7)));
}

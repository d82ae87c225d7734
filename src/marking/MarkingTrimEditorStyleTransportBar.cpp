#include "marking/MarkingTrimEditorStyleTransportBar.h"

#include "marking/MarkingTransportGlyphButton.h"
#include "marking/MarkingViewModel.h"
#include "marking/MarkingWorkspaceSession.h"
#include "platform/Localization.h"
#include "state/AppState.h"
#include "ui/KeyEventInfo.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPointer>
#include <QResizeEvent>
#include <QShortcut>

namespace {

QString speedModeLabel(const MarkingSpeedMode& mode, bool reverse, const QList<float>& steps)
{
    const bool matches = reverse ? mode.isReverse() : mode.isForward();
    if (!matches || mode.index < 0 || mode.index >= steps.size())
        return QStringLiteral("\u00D71");
    return QStringLiteral("\u00D7") + QString::number(qint64(steps[mode.index]));
}

MarkingTransportGlyphButton* circleButton(const QString& symbol, const QString& tooltipKey,
                                          const QString& name, QWidget* parent)
{
    auto* button = new MarkingTransportGlyphButton(symbol, {}, parent);
    button->setObjectName(name);
    if (!tooltipKey.isEmpty()) {
        button->setToolTip(localizedAppString(tooltipKey));
        button->setAccessibleName(button->toolTip());
    }
    return button;
}

} // namespace

MarkingTrimEditorStyleTransportBar::MarkingTrimEditorStyleTransportBar(
    MarkingWorkspaceSession& session, MarkingViewModel& viewModel, AppState& store,
    Callbacks callbacks, bool useFrameKeyboardShortcuts, QWidget* parent)
    : QWidget(parent), m_session(session), m_viewModel(viewModel), m_store(store),
      m_callbacks(std::move(callbacks))
{
    setObjectName(QStringLiteral("trimStyleTransportBar"));
    m_previous = MarkingTransportGlyphButton::previousActionButton(this);
    m_previous->setObjectName(QStringLiteral("transportPreviousAction"));
    m_previous->setToolTip(localizedAppString(QStringLiteral("marking.clip.anterior")));
    m_frameBack =
        circleButton(QStringLiteral("chevron.left"), QStringLiteral("marking.frame.anterior.n"),
                     QStringLiteral("transportFrameBack"), this);
    m_reverse = new MarkingTransportGlyphButton(QStringLiteral("backward.fill"), {}, this);
    m_reverse->setObjectName(QStringLiteral("transportReverse"));
    MarkingTransportGlyphButton::Look play;
    play.padding = 12;
    play.fill = QColor(255, 0, 0, qRound(255 * 0.65));
    m_playPause = new MarkingTransportGlyphButton(QStringLiteral("play.fill"), play, this);
    m_playPause->setObjectName(QStringLiteral("transportPlayPause"));
    m_forward = new MarkingTransportGlyphButton(QStringLiteral("forward.fill"), {}, this);
    m_forward->setObjectName(QStringLiteral("transportForward"));
    m_frameForward =
        circleButton(QStringLiteral("chevron.right"), QStringLiteral("marking.frame.siguiente.m"),
                     QStringLiteral("transportFrameForward"), this);
    m_next = MarkingTransportGlyphButton::nextActionButton(this);
    m_next->setObjectName(QStringLiteral("transportNextAction"));
    m_next->setToolTip(localizedAppString(QStringLiteral("marking.clip.siguiente")));
    MarkingTransportGlyphButton::Look mute;
    mute.symbolSize = 12;
    mute.padding = 6;
    m_mute = new MarkingTransportGlyphButton(QStringLiteral("speaker.wave.2.fill"), mute, this);
    m_mute->setObjectName(QStringLiteral("transportMute"));

    // Every button shows only a symbol: its help text is also its accessible name.
    const std::pair<MarkingTransportGlyphButton*, const char*> names[] = {
        {m_reverse, "marking.velocidad.reversa.j"},
        {m_playPause, "marking.reproducir.pausar"},
        {m_forward, "marking.velocidad.adelante.l"},
        {m_mute, "marking.silenciar"},
    };
    for (const auto& [button, key] : names)
        button->setToolTip(localizedAppString(QString::fromLatin1(key)));
    for (MarkingTransportGlyphButton* button :
         {m_previous, m_frameBack, m_reverse, m_playPause, m_forward, m_frameForward, m_next, m_mute})
        button->setAccessibleName(button->toolTip());

    m_row = new QHBoxLayout;
    m_row->setSpacing(16);
    m_row->addStretch(1);
    for (QWidget* button : {static_cast<QWidget*>(m_previous), static_cast<QWidget*>(m_frameBack),
                            static_cast<QWidget*>(m_reverse), static_cast<QWidget*>(m_playPause),
                            static_cast<QWidget*>(m_forward), static_cast<QWidget*>(m_frameForward),
                            static_cast<QWidget*>(m_next)})
        m_row->addWidget(button, 0, Qt::AlignVCenter);
    m_row->addStretch(1);
    m_grid = new QGridLayout(this);
    m_grid->setContentsMargins(0, 4, 8, 0);
    m_grid->setVerticalSpacing(4);
    m_grid->addLayout(m_row, 0, 0);
    placeMuteButton();

    connect(m_previous, &QAbstractButton::clicked, this, [this] {
        if (m_callbacks.onPreviousMark)
            m_callbacks.onPreviousMark();
    });
    connect(m_next, &QAbstractButton::clicked, this, [this] {
        if (m_callbacks.onNextMark)
            m_callbacks.onNextMark();
    });
    connect(m_mute, &QAbstractButton::clicked, this, [this] {
        if (m_callbacks.onToggleMute)
            m_callbacks.onToggleMute();
        refresh();
    });
    connect(m_frameBack, &QAbstractButton::clicked, this, [this] {
        m_session.stepActivePlayerFrameBackward(m_store);
        refresh();
    });
    connect(m_reverse, &QAbstractButton::clicked, this, [this] {
        m_session.stepSpeedReverse(m_store);
        refresh();
    });
    connect(m_playPause, &QAbstractButton::clicked, this, [this] {
        m_session.toggleActivePlayerPlayPause(m_store);
        refresh();
    });
    connect(m_forward, &QAbstractButton::clicked, this, [this] {
        m_session.stepSpeedForward(m_store);
        refresh();
    });
    connect(m_frameForward, &QAbstractButton::clicked, this, [this] {
        m_session.stepActivePlayerFrameForward(m_store);
        refresh();
    });

    if (useFrameKeyboardShortcuts) {
        addShortcut(Qt::Key_N, m_frameBack);
        addShortcut(Qt::Key_J, m_reverse);
        addShortcut(Qt::Key_L, m_forward);
        addShortcut(Qt::Key_M, m_frameForward);
    }

    connect(&m_session, &MarkingWorkspaceSession::speedModeChanged, this,
            &MarkingTrimEditorStyleTransportBar::refresh);
    connect(&m_session, &MarkingWorkspaceSession::isMutedChanged, this,
            &MarkingTrimEditorStyleTransportBar::refresh);
    connect(&m_viewModel, &MarkingViewModel::selectedActionIndexChanged, this,
            &MarkingTrimEditorStyleTransportBar::refresh);
    connect(&m_viewModel, &MarkingViewModel::actionsChanged, this,
            &MarkingTrimEditorStyleTransportBar::refresh);
    connect(&m_store, &AppState::playerChanged, this, &MarkingTrimEditorStyleTransportBar::refresh);
    refresh();
}

MarkingTrimEditorStyleTransportBar::~MarkingTrimEditorStyleTransportBar() = default;

QSize MarkingTrimEditorStyleTransportBar::minimumSizeHint() const
{
    return {widthWithMuteOverRow(), QWidget::minimumSizeHint().height()};
}

void MarkingTrimEditorStyleTransportBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeMuteButton();
}

int MarkingTrimEditorStyleTransportBar::widthWithMuteOverRow() const
{
    // The row's buttons and spaces, and the mute button's room kept free on both sides so that
    // the row stays centred.
    const QMargins rowMargins = m_row->contentsMargins();
    const int buttons = m_row->minimumSize().width() - rowMargins.left() - rowMargins.right();
    const int room = m_mute->sizeHint().width() + m_row->spacing();
    const QMargins margins = m_grid->contentsMargins();
    return buttons + 2 * room + margins.left() + margins.right();
}

void MarkingTrimEditorStyleTransportBar::placeMuteButton()
{
    const bool over = width() >= widthWithMuteOverRow();
    if (over == m_muteOverRow && m_grid->indexOf(m_mute) >= 0)
        return;
    m_muteOverRow = over;
    const int room = over ? m_mute->sizeHint().width() + m_row->spacing() : 0;
    m_row->setContentsMargins(room, 0, room, 0);
    m_grid->removeWidget(m_mute);
    m_grid->addWidget(m_mute, over ? 0 : 1, 0, Qt::AlignRight | Qt::AlignVCenter);
}

void MarkingTrimEditorStyleTransportBar::addShortcut(Qt::Key key,
                                                     MarkingTransportGlyphButton* button)
{
    auto* shortcut = new QShortcut(QKeySequence(key), this);
    shortcut->setContext(Qt::WindowShortcut);
    shortcut->setAutoRepeat(true);
    connect(shortcut, &QShortcut::activated, this, [button] {
        // Letters typed into a note are text, not transport.
        if (!isTextInputFocused())
            button->click();
    });
}

void MarkingTrimEditorStyleTransportBar::setMarkStepDisabled(std::optional<bool> previousDisabled,
                                                             std::optional<bool> nextDisabled)
{
    m_previousDisabled = previousDisabled;
    m_nextDisabled = nextDisabled;
    refresh();
}

std::shared_ptr<AppStatePlayer> MarkingTrimEditorStyleTransportBar::activePlayer() const
{
    if (const auto& trim = m_session.trimEditorDedicatedPlayer())
        return trim;
    return m_store.player();
}

QString MarkingTrimEditorStyleTransportBar::reverseSpeedLabel() const
{
    const MarkingSpeedMode mode = m_session.trimEditorDedicatedPlayer()
                                      ? m_session.trimEditorSpeedMode()
                                      : m_session.speedMode();
    return speedModeLabel(mode, true, m_session.speedSteps());
}

QString MarkingTrimEditorStyleTransportBar::forwardSpeedLabel() const
{
    const MarkingSpeedMode mode = m_session.trimEditorDedicatedPlayer()
                                      ? m_session.trimEditorSpeedMode()
                                      : m_session.speedMode();
    return speedModeLabel(mode, false, m_session.speedSteps());
}

QString MarkingTrimEditorStyleTransportBar::playPauseSymbol() const
{
    const std::shared_ptr<AppStatePlayer> player = activePlayer();
    return player && player->rate() != 0.0 ? QStringLiteral("pause.fill")
                                           : QStringLiteral("play.fill");
}

QString MarkingTrimEditorStyleTransportBar::muteSymbol() const
{
    return m_session.isMuted() ? QStringLiteral("speaker.slash.fill")
                               : QStringLiteral("speaker.wave.2.fill");
}

void MarkingTrimEditorStyleTransportBar::watchActivePlayer()
{
    const std::shared_ptr<AppStatePlayer> player = activePlayer();
    if (player == m_watchedPlayer.lock() && (m_rateObservation || !player))
        return;
    m_rateObservation.reset();
    m_watchedPlayer = player;
    if (!player)
        return;
    QPointer<MarkingTrimEditorStyleTransportBar> self(this);
    // The session records a trim player's speed mode after setting its rate: redraw once that
    // change is over.
    m_rateObservation = player->observeRate([self](double) {
        if (self)
            QMetaObject::invokeMethod(self, &MarkingTrimEditorStyleTransportBar::refresh,
                                      Qt::QueuedConnection);
    });
}

void MarkingTrimEditorStyleTransportBar::refresh()
{
    watchActivePlayer();
    m_previous->setEnabled(m_previousDisabled ? !*m_previousDisabled
                                              : m_viewModel.canMoveSelection(-1));
    m_next->setEnabled(m_nextDisabled ? !*m_nextDisabled : m_viewModel.canMoveSelection(1));
    m_reverse->setLabel(reverseSpeedLabel());
    m_forward->setLabel(forwardSpeedLabel());
    m_playPause->setSymbol(playPauseSymbol());
    m_mute->setSymbol(muteSymbol());
}

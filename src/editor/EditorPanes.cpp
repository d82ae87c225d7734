#include "editor/EditorPanes.h"

#include "editor/EditorView.h"
#include "export/TransportButtons.h"
#include "platform/Localization.h"
#include "platform/LocalizedFormat.h"
#include "platform/media/MediaPlayer.h"
#include "platform/media/PlayerSurface.h"
#include "ui/UiStyle.h"
#include "ui/UiSymbols.h"
#include "ui/UiWidgets.h"
#include "ui/UnifiedTimelineBar.h"

#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

void fillWith(QWidget* widget, const QColor& color)
{
    widget->setAutoFillBackground(true);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, color);
    widget->setPalette(palette);
}

QRect fitted16by9(QSize space)
{
    const QSize box = QSize(16, 9).scaled(space, Qt::KeepAspectRatio);
    return QRect(QPoint((space.width() - box.width()) / 2, (space.height() - box.height()) / 2),
                 box);
}

} // namespace

// --- Preview -------------------------------------------------------------------------------

EditorPreviewPane::EditorPreviewPane(EditorView& editor, QWidget* parent)
    : QWidget(parent), m_editor(editor), m_surface(new PlayerSurface(this)),
      m_emptyState(new QWidget(this)), m_notice(new QLabel(this))
{
    setObjectName(QStringLiteral("editorPreview"));
    fillWith(this, Qt::black);
    m_surface->setObjectName(QStringLiteral("editorPlayerSurface"));
    connect(m_surface, &PlayerSurface::clicked, this, [this] { m_editor.togglePlayPause(); });
    auto* column = new QVBoxLayout(m_emptyState);
    column->addStretch(1);
    QLabel* title = makeStyledLabel(localizedAppString("editor.vista.previa"),
                                    uiFont(UiTextStyle::title), Qt::white, false, m_emptyState);
    QLabel* hint = makeStyledLabel(
        localizedAppString("editor.selecciona.un.clip.para.previsualizar"),
        uiFont(UiTextStyle::caption), QColor(255, 255, 255, 178), false, m_emptyState);
    for (QLabel* label : {title, hint}) {
        label->setAlignment(Qt::AlignCenter);
        column->addWidget(label);
    }
    column->addStretch(1);
    connect(&editor, &EditorView::previewPlayerChanged, this, &EditorPreviewPane::follow);
    follow();
    m_notice->setObjectName(QStringLiteral("editorPreviewNotice"));
    m_notice->setWordWrap(true);
    m_notice->setTextFormat(Qt::PlainText);
    m_notice->setAlignment(Qt::AlignCenter);
    m_notice->setFont(uiFont(UiTextStyle::callout));
    m_notice->setContentsMargins(10, 6, 10, 6);
    m_notice->setStyleSheet(QStringLiteral(
        "QLabel { color: white; background: rgba(0,0,0,178); border-radius: 6px; }"));
    connect(&editor, &EditorView::previewNoticeChanged, this, &EditorPreviewPane::followNotice);
    followNotice();
}

void EditorPreviewPane::followNotice()
{
    m_notice->setText(m_editor.previewNotice());
    m_notice->setVisible(!m_notice->text().isEmpty());
    placeNotice();
    m_notice->raise();
}

void EditorPreviewPane::placeNotice()
{
    // Across the top, over the picture, as high as its wrapped lines.
    const int noticeWidth = std::max(width() - 24, 0);
    m_notice->setGeometry(12, 12, noticeWidth, m_notice->heightForWidth(noticeWidth));
}

void EditorPreviewPane::follow()
{
    AppStatePlayer* player = m_editor.previewPlayer();
    m_surface->setPlayer(player ? player->mediaPlayer() : nullptr);
    m_surface->setVisible(player);
    m_emptyState->setVisible(!player);
}

void EditorPreviewPane::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_surface->setGeometry(fitted16by9(size()));
    m_emptyState->setGeometry(rect());
    placeNotice();
}

void EditorPreviewPane::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // A minimised window keeps its preview; a screen that goes releases the player.
    if (!event->spontaneous())
        m_editor.teardownPreviewPlayer();
}

// --- Playback bar --------------------------------------------------------------------------

EditorPlaybackBar::EditorPlaybackBar(EditorView& editor, QWidget* preferencesButton,
                                     QWidget* parent)
    : QWidget(parent), m_editor(editor), m_scrubBar(new UnifiedTimelineBar(this))
{
    setObjectName(QStringLiteral("editorPlaybackBar"));
    fillWith(this, QColor(0, 0, 0, 178));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 8, 16, 8);
    column->setSpacing(8);
    m_scrubBar->setObjectName(QStringLiteral("editorScrubBar"));
    UnifiedTimelineBar::Callbacks callbacks;
    callbacks.onBegin = [this] { m_editor.pausePreview(); };
    callbacks.onScrub = [this](double p) { m_editor.scrubDuringDrag(p); };
    callbacks.onEnd = [this](double p) { m_editor.scrubToProgress(p); };
    m_scrubBar->setCallbacks(callbacks);
    column->addWidget(m_scrubBar);

    auto* transport = new QWidget(this);
    transport->setFixedHeight(40);
    auto* row = new QHBoxLayout(transport);
    row->setContentsMargins(0, 0, 16, 0);
    row->setSpacing(16);
    m_previous = transportIconLabel(QStringLiteral("backward.end.fill"), false,
                                    QStringLiteral("editor.clip.anterior"), transport);
    auto* back = transportIconLabel(QStringLiteral("chevron.left"), false,
                                    QStringLiteral("Frame anterior (N)"), transport);
    m_reverse = transportSpeedLabel(QStringLiteral("backward.fill"), editor.reverseSpeedBadge(),
                                    QStringLiteral("editor.velocidad.reversa.j.2"), transport);
    m_play = transportIconLabel(QStringLiteral("play.fill"), true, QString(), transport);
    m_forward = transportSpeedLabel(QStringLiteral("forward.fill"), editor.forwardSpeedBadge(),
                                    QStringLiteral("editor.velocidad.adelante.l.2"), transport);
    auto* ahead = transportIconLabel(QStringLiteral("chevron.right"), false,
                                     QStringLiteral("Frame siguiente (M)"), transport);
    m_next = transportIconLabel(QStringLiteral("forward.end.fill"), false,
                                QStringLiteral("editor.clip.siguiente"), transport);
    const std::pair<QToolButton*, void (EditorView::*)()> actions[] = {
        {m_previous, &EditorView::goToPreviousClip}, {back, &EditorView::stepBackwardFrame},
        {m_reverse, &EditorView::stepSpeedReverse},  {m_play, &EditorView::togglePlayPause},
        {m_forward, &EditorView::stepSpeedForward},  {ahead, &EditorView::stepForwardFrame},
        {m_next, &EditorView::goToNextClip}};
    const char* names[] = {"editorPreviousClip", "editorStepBack",    "editorReverse",
                           "editorPlay",         "editorForward",     "editorStepForward",
                           "editorNextClip"};
    row->addStretch(1);
    int i = 0;
    for (const auto& [button, action] : actions) {
        button->setObjectName(QString::fromLatin1(names[i++]));
        // The keys act through the screen's key monitor; the buttons never take the focus.
        button->setFocusPolicy(Qt::NoFocus);
        // The editor's own slot, not a lambda calling `(m_editor.*action)()`: GCC 12's vptr
        // check of that call reads the lambda's captured `this` only on the virtual branch, so
        // in a sanitized build a plain member function ran on whatever a register held.
        connect(button, &QToolButton::clicked, &m_editor, action);
        row->addWidget(button);
    }
    row->addStretch(1);
    if (preferencesButton) {
        preferencesButton->setParent(transport);
        row->addWidget(preferencesButton);
    }
    m_mute = new QToolButton(transport);
    m_mute->setObjectName(QStringLiteral("editorMute"));
    m_mute->setAutoRaise(true);
    m_mute->setFocusPolicy(Qt::NoFocus);
    m_mute->setIconSize(QSize(12, 12));
    m_mute->setFixedSize(24, 24);
    m_mute->setStyleSheet(QStringLiteral(
        "QToolButton { border-radius: 12px; background: rgba(255,255,255,36); }"));
    connect(m_mute, &QToolButton::clicked, this, [this] { m_editor.toggleMute(); });
    row->addSpacing(8 - 16);
    row->addWidget(m_mute);
    column->addWidget(transport);

    for (auto signal : {&EditorView::playbackChanged, &EditorView::projectChanged,
                        &EditorView::selectionChanged, &EditorView::previewPlayerChanged})
        connect(&editor, signal, this, &EditorPlaybackBar::follow);
    follow();
}

void EditorPlaybackBar::follow()
{
    m_scrubBar->setProgress(m_editor.playbackProgress());
    m_scrubBar->setCurrentTimeText(m_editor.currentTimeText());
    m_scrubBar->setDurationText(m_editor.durationText());
    m_previous->setEnabled(m_editor.hasPreviousClip());
    m_next->setEnabled(m_editor.hasNextClip());
    m_reverse->setText(m_editor.reverseSpeedBadge());
    m_forward->setText(m_editor.forwardSpeedBadge());
    const AppStatePlayer* player = m_editor.previewPlayer();
    const QString playSymbol = player && player->rate() != 0 ? QStringLiteral("pause.fill")
                                                             : QStringLiteral("play.fill");
    // A new icon repaints its button: only a change of symbol sets one (edits come often).
    if (playSymbol != m_playSymbol) {
        m_playSymbol = playSymbol;
        setTransportSymbol(m_play, playSymbol);
        m_play->setToolTip(localizedAppString(playSymbol == QLatin1String("pause.fill")
                                                  ? QStringLiteral("editor.pausar.k.espacio")
                                                  : QStringLiteral("editor.reproducir.k.espacio")));
        m_play->setAccessibleName(m_play->toolTip());
    }
    const bool muted = m_editor.isMuted();
    if (m_shownMuted == muted)
        return;
    m_shownMuted = muted;
    m_mute->setIcon(QIcon(uiSymbolPixmap(
        muted ? QStringLiteral("speaker.slash.fill") : QStringLiteral("speaker.wave.2.fill"), 24,
        Qt::white, 2.0)));
    m_mute->setToolTip(localizedAppString(muted ? QStringLiteral("Activar sonido")
                                                : QStringLiteral("Silenciar")));
    m_mute->setAccessibleName(m_mute->toolTip());
}

// --- Zoom bar ------------------------------------------------------------------------------

EditorZoomBar::EditorZoomBar(EditorView& editor, QWidget* parent)
    : QWidget(parent), m_editor(editor), m_percent(new QLabel(this))
{
    setObjectName(QStringLiteral("editorZoomBar"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 4, 8, 4);
    auto* out = new QPushButton(QStringLiteral("-"), this);
    auto* in = new QPushButton(QStringLiteral("+"), this);
    out->setObjectName(QStringLiteral("editorZoomOut"));
    in->setObjectName(QStringLiteral("editorZoomIn"));
    for (QPushButton* button : {out, in}) {
        applyButtonLook(button, UiButtonLook::bordered);
        button->setFocusPolicy(Qt::NoFocus);
    }
    m_percent->setObjectName(QStringLiteral("editorZoomText"));
    m_percent->setFont(uiFont(UiTextStyle::caption));
    m_percent->setFixedWidth(80);
    m_percent->setAlignment(Qt::AlignCenter);
    connect(out, &QPushButton::clicked, this, [this] { m_editor.zoomOut(); });
    connect(in, &QPushButton::clicked, this, [this] { m_editor.zoomIn(); });
    row->addWidget(out);
    row->addWidget(m_percent);
    row->addWidget(in);
    row->addStretch(1);
    const auto follow = [this] {
        m_percent->setText(localizedAppFormat(QStringLiteral("editor.zoom.fmt"),
                                              {qint64(zoomPercent(m_editor.timelineZoom()))}));
    };
    connect(&editor, &EditorView::zoomChanged, this, follow);
    follow();
}

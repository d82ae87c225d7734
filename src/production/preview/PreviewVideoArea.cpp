#include "production/preview/DazudadurePreviewView.h"

#include "export/ClipVideoLoadIssue.h"
#include "marking/MarkingViewerPanel.h"
#include "export/ProductionItemTitles.h"
#include "platform/Localization.h"
#include "platform/media/MediaPlayer.h"
#include "platform/media/PlayerSurface.h"
#include "production/preview/PreviewVideoOverlay.h"
#include "production/preview/TimelineEditor.h"
#include "production/slides/ProductionStaticSlidePlaybackView.h"
#include "state/AppState.h"
#include "storage/PersistenceManager.h"
#include "ui/KeyboardShortcutsPanel.h"
#include "ui/UiSymbols.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QStackedWidget>
#include <QAbstractButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

// The video column: the video area (missing-video panel, slide, player, loading or empty
// prompt) and the controls panel under it.

namespace {

enum VideoPage { issuePage, slidePage, playerPage, loadingPage, emptyPage };

QLabel* whiteLabel(QWidget* parent, const QString& objectName, double opacity)
{
    auto* label = new QLabel(parent);
    label->setObjectName(objectName);
    label->setStyleSheet(QStringLiteral("color: rgba(255,255,255,%1);").arg(int(opacity * 255)));
    return label;
}

// Transport symbols are white over the dark panel.
QIcon whiteSymbol(const QString& symbol)
{
    return QIcon(uiSymbolPixmap(symbol, 18, Qt::white, 2.0));
}

QToolButton* transportButton(QWidget* parent, const QString& objectName, const QString& symbol,
                             const QString& helpKey)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(objectName);
    button->setIcon(whiteSymbol(symbol));
    button->setAutoRaise(true);
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    button->setStyleSheet(QStringLiteral(
        "QToolButton { color: white; background: rgba(255,255,255,36); border-radius: 6px;"
        " padding: 9px; } QToolButton:disabled { color: rgba(255,255,255,80); }"));
    if (!helpKey.isEmpty()) {
        button->setToolTip(localizedAppString(helpKey));
        button->setAccessibleName(button->toolTip());
    }
    return button;
}

// A 16:9 box centred in its parent; the player stack lives in it.
class AspectBox : public QWidget {
public:
    explicit AspectBox(QWidget* parent) : QWidget(parent) {}
    QWidget* content = nullptr;

protected:
    void resizeEvent(QResizeEvent*) override
    {
        if (content)
            content->setGeometry(previewVideoRect(size()).toAlignedRect());
    }
};

} // namespace

QWidget* DazudadurePreviewView::buildVideoColumn()
{
    m_videoColumn = new QWidget(m_split);
    m_videoColumn->setObjectName(QStringLiteral("previewVideoColumn"));
    m_videoColumn->setAutoFillBackground(true);
    QPalette p = m_videoColumn->palette();
    p.setColor(QPalette::Window, Qt::black);
    m_videoColumn->setPalette(p);
    auto* layout = new QVBoxLayout(m_videoColumn);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(12);

    m_videoStack = new QStackedWidget(m_videoColumn);
    m_videoStack->setObjectName(QStringLiteral("previewVideoStack"));
    m_issuePanel = new ClipVideoLoadIssuePanel(m_videoStack);
    m_issuePanel->onRelink = [this] { m_controller->relinkMissingVideo(); };
    m_videoStack->insertWidget(issuePage, m_issuePanel);

    auto* slideBox = new AspectBox(m_videoStack);
    slideBox->setObjectName(QStringLiteral("previewSlideBox"));
    m_slideView = new ProductionStaticSlidePlaybackView(PersistenceManager::shared(), {},
                                                        slideBox);
    m_slideView->setShowHeader(true);
    slideBox->content = m_slideView;
    m_videoStack->insertWidget(slidePage, slideBox);

    auto* box = new AspectBox(m_videoStack);
    m_playerStack = new QWidget(box);
    m_playerStack->setObjectName(QStringLiteral("previewPlayerStack"));
    box->content = m_playerStack;
    m_playerStack->setAutoFillBackground(true);
    QPalette black = m_playerStack->palette();
    black.setColor(QPalette::Window, Qt::black);
    m_playerStack->setPalette(black);
    auto* stackLayout = new QGridLayout(m_playerStack);
    stackLayout->setContentsMargins(0, 0, 0, 0);
    // Without OpenGL (the offscreen platform) the stack stays black: everything else works.
    if (MarkingViewerPanel::canShowPlayerSurfaces()) {
        m_surface = new PlayerSurface(m_playerStack);
        m_surface->setObjectName(QStringLiteral("previewPlayerSurface"));
        stackLayout->addWidget(m_surface, 0, 0);
        connect(m_surface, &PlayerSurface::clicked, m_controller.get(),
                &DazudadurePreviewController::togglePlayPause);
    }
    m_overlay = new PreviewVideoOverlay(m_playerStack);
    m_overlay->setTextPainter(m_presenters.overlayTextPainter);
    stackLayout->addWidget(m_overlay, 0, 0);
    // Over the picture's top: a clip that starts at or after the end of its video.
    m_pastVideoEnd = whiteLabel(m_playerStack, QStringLiteral("previewPastVideoEndNotice"), 1.0);
    m_pastVideoEnd->setWordWrap(true);
    m_pastVideoEnd->setTextFormat(Qt::PlainText);
    m_pastVideoEnd->setAlignment(Qt::AlignCenter);
    m_pastVideoEnd->setMargin(8);
    m_pastVideoEnd->setStyleSheet(QStringLiteral(
        "QLabel { color: white; background: rgba(0,0,0,178); border-radius: 6px; }"));
    stackLayout->addWidget(m_pastVideoEnd, 0, 0, Qt::AlignTop);
    m_pastVideoEnd->hide();
    m_videoStack->insertWidget(playerPage, box);

    m_loading = new QWidget(m_videoStack);
    m_loading->setObjectName(QStringLiteral("previewLoading"));
    auto* loadingLayout = new QVBoxLayout(m_loading);
    loadingLayout->addStretch();
    auto* spinner = new QProgressBar(m_loading);
    spinner->setRange(0, 0);
    spinner->setMaximumWidth(120);
    loadingLayout->addWidget(spinner, 0, Qt::AlignHCenter);
    auto* loadingText = whiteLabel(m_loading, QStringLiteral("previewLoadingText"), 0.6);
    loadingText->setText(localizedAppString(QStringLiteral("production.cargando.video")));
    loadingLayout->addWidget(loadingText, 0, Qt::AlignHCenter);
    loadingLayout->addStretch();
    m_videoStack->insertWidget(loadingPage, m_loading);

    auto* empty = whiteLabel(m_videoStack, QStringLiteral("previewEmpty"), 0.6);
    empty->setAlignment(Qt::AlignCenter);
    empty->setText(localizedAppString(QStringLiteral("production.selecciona.un.clip")));
    m_empty = empty;
    m_videoStack->insertWidget(emptyPage, m_empty);

    layout->addWidget(m_videoStack, 1);
    layout->addWidget(buildControlsPanel());
    return m_videoColumn;
}

QWidget* DazudadurePreviewView::buildControlsPanel()
{
    m_controls = new QWidget(m_videoColumn);
    m_controls->setObjectName(QStringLiteral("previewControlsPanel"));
    m_controls->setAttribute(Qt::WA_StyledBackground);
    m_controls->setStyleSheet(QStringLiteral(
        "#previewControlsPanel { background: rgba(0,0,0,153); border-radius: 12px; }"));
    auto* outer = new QVBoxLayout(m_controls);
    outer->setContentsMargins(16, 16, 16, 16);
    m_missingDuration = whiteLabel(m_controls, QStringLiteral("previewMissingDuration"), 0.6);
    m_missingDuration->setWordWrap(true);
    m_missingDuration->setText(localizedAppString(
        QStringLiteral("production.no.se.pudo.cargar.la.duracion.del.video.para.hab")));
    outer->addWidget(m_missingDuration);

    m_controlRows = new QWidget(m_controls);
    auto* rows = new QVBoxLayout(m_controlRows);
    rows->setContentsMargins(0, 4, 0, 0);
    rows->setSpacing(16);
    outer->addWidget(m_controlRows);

    auto* transport = new QHBoxLayout;
    transport->setSpacing(16);
    transport->addStretch();
    m_previousClip = transportButton(m_controlRows, QStringLiteral("previewPreviousClip"),
                                     QStringLiteral("backward.end.fill"), {});
    auto* frameBack = transportButton(m_controlRows, QStringLiteral("previewFrameBack"),
                                      QStringLiteral("chevron.left"),
                                      QStringLiteral("production.frame.anterior.n"));
    m_reverse = transportButton(m_controlRows, QStringLiteral("previewReverse"),
                                QStringLiteral("backward.fill"),
                                QStringLiteral("production.velocidad.reversa.j"));
    m_playPause = transportButton(m_controlRows, QStringLiteral("previewPlayPause"),
                                  QStringLiteral("play.fill"), {});
    m_playPause->setStyleSheet(QStringLiteral(
        "QToolButton { background: rgba(230,46,46,166); border-radius: 8px; padding: 12px; }"));
    m_forward = transportButton(m_controlRows, QStringLiteral("previewForward"),
                                QStringLiteral("forward.fill"),
                                QStringLiteral("production.velocidad.adelante.l"));
    auto* frameForward = transportButton(m_controlRows, QStringLiteral("previewFrameForward"),
                                         QStringLiteral("chevron.right"),
                                         QStringLiteral("production.frame.siguiente.m"));
    m_nextClip = transportButton(m_controlRows, QStringLiteral("previewNextClip"),
                                 QStringLiteral("forward.end.fill"), {});
    // No help text of their own, but a name for what they do.
    m_previousClip->setAccessibleName(
        localizedAppString(QStringLiteral("production.clip.anterior")));
    m_nextClip->setAccessibleName(localizedAppString(QStringLiteral("production.clip.siguiente")));
    for (QToolButton* speed : {m_reverse, m_forward})
        speed->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    DazudadurePreviewController* c = m_controller.get();
    connect(m_previousClip, &QToolButton::clicked, c, [c] { c->selectAdjacentItem(-1); });
    connect(frameBack, &QToolButton::clicked, c, &DazudadurePreviewController::stepFrameBackward);
    connect(m_reverse, &QToolButton::clicked, c, &DazudadurePreviewController::stepSpeedReverse);
    connect(m_playPause, &QToolButton::clicked, c, &DazudadurePreviewController::togglePlayPause);
    connect(m_forward, &QToolButton::clicked, c, &DazudadurePreviewController::stepSpeedForward);
    connect(frameForward, &QToolButton::clicked, c, &DazudadurePreviewController::stepFrameForward);
    connect(m_nextClip, &QToolButton::clicked, c, [c] { c->selectAdjacentItem(+1); });
    for (QToolButton* button :
         {m_previousClip, frameBack, m_reverse, m_playPause, m_forward, frameForward, m_nextClip})
        transport->addWidget(button);
    transport->addStretch();
    if (m_presenters.makePreferencesButton) {
        if (QWidget* preferences = m_presenters.makePreferencesButton(m_controlRows, true)) {
            // Over the video it wears the transport's look; pressing it presses the given one,
            // which leaves the widget tree (a hidden copy would still be read out by a screen
            // reader) and goes with the shown one.
            if (auto* given = qobject_cast<QAbstractButton*>(preferences)) {
                given->hide();
                given->setParent(nullptr);
                QToolButton* shown = transportButton(m_controlRows,
                                                     QStringLiteral("previewPreferences"),
                                                     QStringLiteral("gearshape"), {});
                shown->setToolTip(given->toolTip());
                shown->setAccessibleName(given->toolTip());
                connect(shown, &QToolButton::clicked, given, &QAbstractButton::click);
                connect(shown, &QObject::destroyed, given, [given] { delete given; });
                transport->addWidget(shown);
            } else {
                transport->addWidget(preferences);
            }
        }
    }
    m_freezeFrameButton = transportButton(m_controlRows, QStringLiteral("previewFreezeFrame"),
                                          QStringLiteral("pencil.and.outline"),
                                          QStringLiteral("production.dibujar.freeze.frame"));
    connect(m_freezeFrameButton, &QToolButton::clicked, c,
            &DazudadurePreviewController::openFreezeFrameEditor);
    m_freezeFrameButton->setVisible(m_presenters.freezeFrameEditor != nullptr);
    transport->addWidget(m_freezeFrameButton);
    m_mute = transportButton(m_controlRows, QStringLiteral("previewMute"),
                             QStringLiteral("speaker.slash.fill"), {});
    connect(m_mute, &QToolButton::clicked, c, &DazudadurePreviewController::toggleMute);
    transport->addWidget(m_mute);
    rows->addLayout(transport);

    auto* timeRow = new QHBoxLayout;
    timeRow->setSpacing(8);
    QFont mono(QStringLiteral("monospace"));
    mono.setStyleHint(QFont::Monospace);
    mono.setPointSize(11);
    mono.setWeight(QFont::Medium);
    m_currentTime = whiteLabel(m_controlRows, QStringLiteral("previewCurrentTime"), 0.9);
    m_endTime = whiteLabel(m_controlRows, QStringLiteral("previewEndTime"), 0.9);
    for (QLabel* label : {m_currentTime, m_endTime}) {
        label->setFont(mono);
        label->setMinimumWidth(52);
    }
    m_endTime->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_timeline = new TimelineEditor(m_controlRows);
    m_timeline->setFixedHeight(52);
    TimelineRangeEditor::Callbacks callbacks;
    callbacks.labelFormatter = [](double ms) { return previewTimelineLabel(ms); };
    callbacks.onStartChanged = [c](double ms) { c->handleTrimStartChanged(ms); };
    callbacks.onEndChanged = [c](double ms) { c->handleTrimEndChanged(ms); };
    callbacks.onEditingChanged = [c](bool editing) { c->handleTrimEditingChanged(editing); };
    callbacks.onScrub = [c](double ms) { c->handleTimelineScrub(ms); };
    m_timeline->setCallbacks(callbacks);
    m_timeline->setMinimumGap(kPreviewMinimumClipDurationMs);
    timeRow->addWidget(m_currentTime);
    timeRow->addWidget(m_timeline, 1);
    timeRow->addWidget(m_endTime);
    rows->addLayout(timeRow);

    auto* modeRow = new QHBoxLayout;
    modeRow->setSpacing(8);
    modeRow->addStretch();
    m_modeShortcutsButton = new QuillmereKeyboardShortcutsButton(
        QuillmereShortcutsSurface::preview, QuillmereKeyboardShortcutsButton::Style::overlay,
        m_controlRows);
    m_modeShortcutsButton->setObjectName(QStringLiteral("previewModeShortcutsButton"));
    connectShortcutsButton(m_modeShortcutsButton);
    modeRow->addWidget(m_modeShortcutsButton);
    auto* selector = new QWidget(m_controlRows);
    selector->setObjectName(QStringLiteral("previewModeSelector"));
    selector->setAttribute(Qt::WA_StyledBackground);
    selector->setStyleSheet(QStringLiteral(
        "#previewModeSelector { background: rgba(255,255,255,20); border-radius: 6px; }"
        " QToolButton { color: rgba(255,255,255,153); border: none; border-radius: 6px;"
        " padding: 4px 8px; }"
        " QToolButton:checked { color: white; font-weight: 600;"
        " background: rgba(255,0,0,166); }"));
    auto* selectorLayout = new QHBoxLayout(selector);
    selectorLayout->setContentsMargins(0, 0, 0, 0);
    selectorLayout->setSpacing(0);
    m_clipMode = new QToolButton(selector);
    m_clipMode->setObjectName(QStringLiteral("previewClipMode"));
    m_clipMode->setText(localizedAppString(QStringLiteral("production.clip")));
    m_fullMode = new QToolButton(selector);
    m_fullMode->setObjectName(QStringLiteral("previewFullMode"));
    m_fullMode->setText(localizedAppString(QStringLiteral("production.video.completo")));
    // Two equal halves, at least 90 points each, wide enough for the longer label.
    QFont selected = m_fullMode->font();
    selected.setWeight(QFont::DemiBold);
    const QFontMetrics metrics(selected);
    const int half = std::max({90, metrics.horizontalAdvance(m_clipMode->text()) + 24,
                               metrics.horizontalAdvance(m_fullMode->text()) + 24});
    for (QToolButton* mode : {m_clipMode, m_fullMode}) {
        mode->setCheckable(true);
        mode->setFixedWidth(half);
        selectorLayout->addWidget(mode);
    }
    modeRow->addWidget(selector);
    connect(m_clipMode, &QToolButton::clicked, c,
            [c] { c->setPlaybackMode(PreviewPlaybackMode::clip); });
    connect(m_fullMode, &QToolButton::clicked, c,
            [c] { c->setPlaybackMode(PreviewPlaybackMode::full); });
    rows->addLayout(modeRow);
    return m_controls;
}

void DazudadurePreviewView::refreshVideoArea()
{
    const DazudadurePreviewController& c = *m_controller;
    const auto item = c.currentItem();
    if (c.videoLoadIssue()) {
        m_issuePanel->setIssue(*c.videoLoadIssue(), c.canRelinkIssue());
        m_videoStack->setCurrentIndex(issuePage);
    } else if (item && item->kind != ProductionItemKind::clip) {
        if (m_slideView->item().id != item->id)
            m_slideView->setItem(*item);
        m_videoStack->setCurrentIndex(slidePage);
    } else if (item && c.player()) {
        m_videoStack->setCurrentIndex(playerPage);
    } else if (item) {
        m_videoStack->setCurrentIndex(loadingPage);
    } else {
        m_videoStack->setCurrentIndex(emptyPage);
    }
    const QString notice = c.pastVideoEndNotice();
    m_pastVideoEnd->setText(notice);
    m_pastVideoEnd->setVisible(!notice.isEmpty());
    if (!item || !c.player())
        return;
    PreviewVideoOverlay::Texts texts;
    texts.settings = m_services.appState->overlayStyleSettings();
    const auto mark = c.markForItem(*item);
    texts.categoryLine = productionItemDisplayTitle(
        *item, mark, c.inputs().categories,
        localizedAppString(mark ? QStringLiteral("production.categoria.desconocida")
                                : QStringLiteral("production.video.externo")));
    if (mark)
        for (const QUuid& id : mark->descriptorIds)
            for (const Descriptor& descriptor : c.inputs().descriptors)
                if (descriptor.id == id)
                    texts.descriptorNames.append(descriptor.name);
    texts.note = item->clipDescription.value_or(mark ? mark->note : QString()).trimmed();
    m_overlay->setTexts(texts);
    m_overlay->setReplayBadgeVisible(c.isReplayBadgeVisible());
    m_overlay->setFreeze(c.activeDetailedFreeze());
}

void DazudadurePreviewView::refreshControls()
{
    const DazudadurePreviewController& c = *m_controller;
    m_controls->setVisible(c.controlsPanelVisible());
    if (!c.controlsPanelVisible())
        return;
    const bool hasTimeline = c.timelineUpperBoundMs() > 0;
    m_missingDuration->setVisible(!hasTimeline);
    m_controlRows->setVisible(hasTimeline);
    m_previousClip->setEnabled(c.canSelectAdjacentItem(-1));
    m_nextClip->setEnabled(c.canSelectAdjacentItem(+1));
    m_playPause->setIcon(whiteSymbol(c.isPlaying() ? QStringLiteral("pause.fill")
                                                   : QStringLiteral("play.fill")));
    m_playPause->setAccessibleName(
        localizedAppString(c.isPlaying() ? QStringLiteral("production.pausar.k.espacio")
                                         : QStringLiteral("production.reproducir.k.espacio")));
    m_reverse->setText(c.reverseCaption());
    m_forward->setText(c.forwardCaption());
    m_mute->setIcon(whiteSymbol(c.isMuted() ? QStringLiteral("speaker.slash.fill")
                                            : QStringLiteral("speaker.wave.2.fill")));
    m_mute->setToolTip(localizedAppString(c.isMuted() ? QStringLiteral("production.activar.sonido")
                                                      : QStringLiteral("production.silenciar")));
    m_mute->setAccessibleName(m_mute->toolTip());
    m_freezeFrameButton->setEnabled(c.canOpenFreezeFrameEditor());
    m_currentTime->setText(c.currentTimeLabel());
    m_endTime->setText(c.endTimeLabel());
    m_timeline->setZoomedBounds({c.zoomedBounds().first, c.zoomedBounds().second});
    m_timeline->setBounds({0, c.timelineUpperBoundMs()});
    m_timeline->setRange(c.currentStartMs(), c.currentEndMs());
    m_timeline->setCurrentMs(c.currentVideoTime() * 1000.0);
    m_timeline->setPlaying(c.isPlaying());
    m_clipMode->setChecked(c.playbackMode() == PreviewPlaybackMode::clip);
    m_fullMode->setChecked(c.playbackMode() == PreviewPlaybackMode::full);
}

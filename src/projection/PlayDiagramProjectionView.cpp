#include "projection/PlayDiagramProjectionView.h"

#include "diagram/playback/PlayDiagramPlaybackController.h"
#include "diagram/playback/PlayDiagramStepFilmstrip.h"
#include "model/PlayDiagramCourtCanvas.h"
#include "projection/ProjectionDrawingLayers.h"
#include "projection/ProjectionOutputWindow.h"
#include "ui/StoredWindowFrame.h"
#include "ui/UiStyle.h"
#include "ui/WindowDecorations.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

bool textHasFocus()
{
    QWidget* focus = QApplication::focusWidget();
    return qobject_cast<QLineEdit*>(focus) || qobject_cast<QTextEdit*>(focus)
           || qobject_cast<QPlainTextEdit*>(focus);
}

constexpr QSize kWindowSize{1280, 860};
constexpr QSize kWindowMinimumSize{900, 700};

} // namespace

PlayDiagramProjectionView::PlayDiagramProjectionView(const PlaybookDocument& document,
                                                     const Play& play, Layout layout,
                                                     PlayDiagramPlaybackController* sharedPlayback,
                                                     UiBinding<int> sharedStepIndex, QWidget* parent)
    : QWidget(parent), m_document(document), m_play(play), m_layout(layout)
{
    setObjectName(QStringLiteral("playDiagramProjectionView"));
    if (sharedPlayback && sharedStepIndex) {
        m_playback = sharedPlayback;
        m_stepIndex = std::move(sharedStepIndex);
    } else {
        m_playback = new PlayDiagramPlaybackController(this);
        m_ownsPlayback = true;
        m_stepIndex = UiBinding<int>::of(m_ownIndex);
    }
    const bool full = layout == Layout::fullWindow;
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    if (full) {
        palette.setColor(QPalette::Window, Qt::black);
        palette.setColor(QPalette::WindowText, Qt::white);
        palette.setColor(QPalette::Base, QColor(30, 30, 30));
        palette.setColor(QPalette::Text, Qt::white);
        palette.setColor(QPalette::Button, QColor(45, 45, 45));
        palette.setColor(QPalette::ButtonText, Qt::white);
    } else {
        palette.setColor(QPalette::Window, uiColor(UiColor::controlBackground));
    }
    setPalette(palette);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(full ? 24 : 8, 0, full ? 24 : 8, full ? 20 : 8);
    column->addStretch(1);
    m_strip = new PlayDiagramStepFilmstrip(this);
    m_strip->setObjectName(QStringLiteral("playDiagramProjectionStrip"));
    m_strip->setAllowsStepEditing(false);
    m_strip->setShowsStepThumbnails(full);
    m_strip->setThumbSize(112);
    m_strip->setThumbnailStyle({document.courtStyle, document.showAllPlayerCircles,
                                document.defaultPlayerColorHex, document.defaultLineColorHex,
                                {document.playerFontSize, document.playerFontWeight,
                                 document.playerFontDesign}});
    // The strip needs an index within the steps.
    m_strip->setStepIndexBinding(
        {[this] { return std::clamp(m_stepIndex.value(), 0, std::max(0, int(m_play.steps.size()) - 1)); },
         [this](int i) {
             m_stepIndex.write(i);
             update();
         }});
    PlayDiagramStepFilmstrip::Actions actions;
    actions.onPlayPause = [this] { m_playback->togglePlayback(int(m_play.steps.size()), m_stepIndex); };
    actions.onStepBack = [this] { m_playback->stepBackward(m_stepIndex); };
    actions.onStepForward = [this] { m_playback->stepForward(int(m_play.steps.size()), m_stepIndex); };
    actions.onScrub = [this] { m_playback->stop(); };
    actions.onAddStep = [] {};
    actions.onDuplicate = [](int) {};
    actions.onDelete = [](int) {};
    m_strip->setActions(std::move(actions));
    m_strip->followController(m_playback);
    column->addWidget(m_strip);
    for (auto signal : {&PlayDiagramPlaybackController::isTransitioningChanged,
                        &PlayDiagramPlaybackController::isPlayingChanged})
        connect(m_playback, signal, this, [this] { syncStrip(); });
    connect(m_playback, &PlayDiagramPlaybackController::transitionProgressChanged, this,
            [this] { syncStrip(); });
    connect(m_playback, &PlayDiagramPlaybackController::isPlayingChanged, this,
            [this, wasPlaying = m_playback->isPlaying()](bool playing) mutable {
                const bool started = playing && !wasPlaying;
                wasPlaying = playing;
                if (started && onDiagramPlaybackStart)
                    onDiagramPlaybackStart();
            });
    m_strokeCanvas = new ProjectionDrawingStrokeCanvas(1.0, this);
    m_drawing = new ProjectionDrawingOverlay(1.0, this);
    m_drawing->onStartDrawing = [this] {
        if (onStartDiagramDrawing)
            onStartDiagramDrawing();
    };
    m_drawing->onCurrentStrokeChanged = [this](const ProjectionStroke& stroke) {
        if (onCurrentDiagramStrokeChanged)
            onCurrentDiagramStrokeChanged(stroke);
    };
    m_strip->installEventFilter(this);
    refreshDrawingLayers();
    syncStrip();
}

void PlayDiagramProjectionView::setDiagramDrawing(bool isDrawModeActive,
                                                  UiBinding<ProjectionStrokes> strokes)
{
    m_drawMode = isDrawModeActive;
    m_strokes = std::move(strokes);
    m_drawing->setDrawingStrokes(m_strokes);
    refreshDrawingLayers();
}

void PlayDiagramProjectionView::diagramDrawingStrokesChanged()
{
    refreshDrawingLayers();
}

void PlayDiagramProjectionView::refreshDrawingLayers()
{
    const bool drawing = m_drawMode && bool(m_strokes);
    const ProjectionStrokes strokes = m_strokes.value();
    m_drawing->setVisible(drawing);
    m_strokeCanvas->setVisible(!drawing && !strokes.isEmpty());
    if (drawing)
        m_drawing->drawingStrokesChanged();
    else
        m_strokeCanvas->setStrokes(strokes);
    const QRect area = courtArea().toRect();
    m_drawing->setGeometry(area);
    m_strokeCanvas->setGeometry(area);
    m_drawing->raise();
}

void PlayDiagramProjectionView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    refreshDrawingLayers();
}

PlayDiagramProjectionView::~PlayDiagramProjectionView()
{
    if (m_filteredWindow)
        m_filteredWindow->removeEventFilter(this);
}

void PlayDiagramProjectionView::syncStrip()
{
    m_strip->setSteps(m_play.steps);
    m_strip->setPlaybackState(m_playback->isPlaying(), m_playback->isTransitioning(),
                              m_playback->transitionProgress());
    m_strip->stepIndexDidChange();
    update();
}

void PlayDiagramProjectionView::setAutoPlayAnimation(bool on)
{
    if (on == m_autoPlay)
        return;
    m_autoPlay = on;
    if (on)
        startAutoplayIfNeeded();
    else
        m_playback->stop();
    syncStrip();
}

void PlayDiagramProjectionView::setPlay(const PlaybookDocument& document, const Play& play)
{
    const bool newPlay = play.id != m_play.id;
    m_document = document;
    m_play = play;
    if (newPlay) {
        m_playback->stop();
        m_stepIndex.write(0);
        startAutoplayIfNeeded();
    }
    syncStrip();
}

void PlayDiagramProjectionView::startAutoplayIfNeeded()
{
    if (!m_autoPlay || m_play.steps.size() < 2)
        return;
    m_playback->setLoopPlayback(true);
    m_playback->setIsPlaying(true);
    if (!m_playback->isTransitioning())
        m_playback->playNextTransition(int(m_play.steps.size()), m_stepIndex);
}

bool PlayDiagramProjectionView::handleKey(int key, Qt::KeyboardModifiers modifiers)
{
    const int count = int(m_play.steps.size());
    if (key == Qt::Key_Space) {
        m_playback->togglePlayback(count, m_stepIndex);
    } else if (key == Qt::Key_Right && (modifiers & Qt::ShiftModifier)) {
        m_playback->stepForward(count, m_stepIndex);
    } else if (key == Qt::Key_Left && (modifiers & Qt::ShiftModifier)) {
        m_playback->stepBackward(m_stepIndex);
    } else {
        return false;
    }
    syncStrip();
    return true;
}

bool PlayDiagramProjectionView::eventFilter(QObject* watched, QEvent* event)
{
    // The court's area depends on the strip's height.
    if (watched == m_strip && event->type() == QEvent::Resize)
        refreshDrawingLayers();
    // Keys of this view's own window only, outside text editing.
    if (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget && widget->window() == window() && !textHasFocus()) {
            const bool ours = key->key() == Qt::Key_Space
                              || ((key->key() == Qt::Key_Left || key->key() == Qt::Key_Right)
                                  && (key->modifiers() & Qt::ShiftModifier));
            if (ours) {
                if (event->type() == QEvent::KeyPress)
                    handleKey(key->key(), key->modifiers());
                event->accept();
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void PlayDiagramProjectionView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_layout == Layout::fullWindow && !m_filteredWindow) {
        m_filteredWindow = window();
        qApp->installEventFilter(this);
    }
    startAutoplayIfNeeded();
}

void PlayDiagramProjectionView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (m_filteredWindow) {
        qApp->removeEventFilter(this);
        m_filteredWindow.clear();
    }
    if (m_ownsPlayback)
        m_playback->stop();
}

QRectF PlayDiagramProjectionView::courtRect() const
{
    const QRectF area = courtArea();
    const double side = std::max(0.0, std::min(area.width(), area.height()));
    return QRectF(area.center().x() - side / 2, area.center().y() - side / 2, side, side);
}

QRectF PlayDiagramProjectionView::courtArea() const
{
    const bool full = m_layout == Layout::fullWindow;
    double top = 0;
    if (full)
        top = 20 + QFontMetrics(uiFont(UiTextStyle::caption)).height() + 4
              + QFontMetrics(uiFont(UiTextStyle::title2)).height() + 16;
    const double margin = full ? 24 : 4;
    const double bottom = height() - m_strip->height() - (full ? 20 : 8) - (full ? 16 : 10);
    return QRectF(margin, top, std::max(0.0, width() - 2.0 * margin), std::max(0.0, bottom - top));
}

void PlayDiagramProjectionView::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_layout == Layout::fullWindow) {
        painter.setFont(uiFont(UiTextStyle::caption));
        const int captionHeight = QFontMetrics(painter.font()).height();
        painter.setPen(QColor::fromRgbF(1, 1, 1, 0.65f));
        painter.drawText(QRectF(24, 20, width() - 48, captionHeight), Qt::AlignLeft, m_document.name);
        QFont title = uiFont(UiTextStyle::title2);
        title.setBold(true);
        painter.setFont(title);
        painter.setPen(Qt::white);
        painter.drawText(QRectF(24, 20 + captionHeight + 4, width() - 48, QFontMetrics(title).height()),
                         Qt::AlignLeft, m_play.name);
    }
    const QRectF court = courtRect();
    if (court.width() < 1)
        return;
    const PlayDiagramCourtCanvas canvas =
        projectionCourtCanvas(m_document, m_play, m_stepIndex.value(), *m_playback);
    painter.translate(court.topLeft());
    canvas.paint(painter, court.size());
}

// --- Window --------------------------------------------------------------------------------------

PlayDiagramProjectionWindowPresenter& PlayDiagramProjectionWindowPresenter::shared()
{
    static PlayDiagramProjectionWindowPresenter presenter;
    return presenter;
}

void PlayDiagramProjectionWindowPresenter::present(const PlaybookDocument& document, const Play& play)
{
    if (m_window) {
        m_window->close();
        delete m_window.data();
    }
    auto* window = new QWidget(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                                            | Qt::WindowMaximizeButtonHint | Qt::CustomizeWindowHint);
    window->setObjectName(QStringLiteral("playDiagramProjectionWindow"));
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(QStringLiteral("Quillmere — ") + play.name);
    QPalette palette = window->palette();
    palette.setColor(QPalette::Window, Qt::black);
    window->setPalette(palette);
    window->setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new PlayDiagramProjectionView(document, play,
                                                    PlayDiagramProjectionView::Layout::fullWindow,
                                                    nullptr, {}, window));
    placeWindowWithinScreen(window, kWindowSize, kWindowMinimumSize);
    m_window = window;
    window->show();
    window->raise();
    window->activateWindow();
}

#include "projection/ProjectionOutputWindow.h"

#include "diagram/playback/PlayDiagramPlaybackController.h"
#include "model/PlayDiagramCourtCanvas.h"
#include "platform/Localization.h"
#include "platform/NotificationCenter.h"
#include "platform/media/MediaPlayer.h"
#include "platform/media/PlayerSurface.h"
#include "production/slides/ProductionStaticSlidePlaybackView.h"
#include "projection/ProjectionVideoSurface.h"
#include "state/AppStatePlayer.h"
#include "storage/PersistenceManager.h"
#include "ui/TransitionOverlays.h"
#include "ui/UiStyle.h"
#include "ui/UiSymbols.h"
#include "ui/UiWidgets.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace {

void fillBlack(QWidget* widget)
{
    widget->setAutoFillBackground(true);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, Qt::black);
    palette.setColor(QPalette::WindowText, Qt::white);
    widget->setPalette(palette);
}

} // namespace

double projectionOutputDiagramPanelWidth(double width, double height)
{
    const double a = width * 0.42 * 0.93;
    const double b = height * 0.92 * 0.93;
    return std::max(std::min(a, b), 368.0 * 0.93);
}

PlayDiagramCourtCanvas projectionCourtCanvas(const PlaybookDocument& document, const Play& play,
                                             int stepIndex,
                                             const PlayDiagramPlaybackController& playback)
{
    PlayDiagramCourtCanvas canvas;
    if (stepIndex >= 0 && stepIndex < play.steps.size())
        canvas.step = play.steps[stepIndex];
    else if (!play.steps.isEmpty())
        canvas.step = play.steps.first();
    else
        canvas.step.id = QUuid::createUuid();
    canvas.courtStyle = document.courtStyle;
    canvas.showAllPlayerCircles = document.showAllPlayerCircles;
    canvas.defaultPlayerColorHex = document.defaultPlayerColorHex;
    canvas.defaultLineColorHex = document.defaultLineColorHex;
    canvas.typography = {document.playerFontSize, document.playerFontWeight, document.playerFontDesign};
    canvas.animationFrame = playback.currentAnimationFrame(play.steps, stepIndex);
    canvas.localizedLabel = [](const QString& label) {
        return isLocalizationKey(label) ? localizedAppString(label) : label;
    };
    return canvas;
}

// --- Diagram -------------------------------------------------------------------------------------

ProjectionOutputDiagramView::ProjectionOutputDiagramView(ProjectionOutputModel& model,
                                                         bool compactHeader, QWidget* parent)
    : QWidget(parent), m_model(model), m_compact(compactHeader),
      m_strokes(new ProjectionDrawingStrokeCanvas(1.0, this))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    fillBlack(this);
}

void ProjectionOutputDiagramView::refresh()
{
    m_strokes->setStrokes(m_model.diagramDrawingStrokes());
    m_strokes->setLiveStroke(m_model.currentDiagramDrawingStroke());
    update();
}

QRectF ProjectionOutputDiagramView::courtRect() const
{
    const QFontMetrics headline(uiFont(UiTextStyle::headline));
    if (m_compact) {
        const double top = 8 + headline.height() + 6;
        const QRectF area(4, top, width() - 8, height() - top - 4);
        const double side = std::max(0.0, std::min(area.width(), area.height()));
        return QRectF(area.center().x() - side / 2, area.center().y() - side / 2, side, side);
    }
    const QFontMetrics caption(uiFont(UiTextStyle::caption));
    const QFontMetrics title(uiFont(UiTextStyle::title2));
    const double top = 20 + caption.height() + 4 + title.height() + 16;
    const QRectF area(24, top, width() - 48, height() - top);
    const double side = std::max(0.0, std::min(area.width(), area.height()) * 0.93);
    return QRectF(area.center().x() - side / 2, area.center().y() - side / 2, side, side);
}

void ProjectionOutputDiagramView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_strokes->setGeometry(courtRect().toRect());
}

void ProjectionOutputDiagramView::paintEvent(QPaintEvent*)
{
    if (!m_model.diagramPlay() || !m_model.diagramDocument())
        return;
    const Play& play = *m_model.diagramPlay();
    const PlaybookDocument& document = *m_model.diagramDocument();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::white);
    if (m_compact) {
        painter.setFont(uiFont(UiTextStyle::headline));
        const QFontMetrics metrics(painter.font());
        painter.drawText(QRectF(8, 8, width() - 16, metrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                         metrics.elidedText(play.name, Qt::ElideRight, width() - 16));
    } else {
        painter.setFont(uiFont(UiTextStyle::caption));
        const int captionHeight = QFontMetrics(painter.font()).height();
        painter.setPen(QColor::fromRgbF(1, 1, 1, 0.65f));
        painter.drawText(QRectF(24, 20, width() - 48, captionHeight), Qt::AlignLeft, document.name);
        QFont title = uiFont(UiTextStyle::title2);
        title.setBold(true);
        painter.setFont(title);
        painter.setPen(Qt::white);
        painter.drawText(QRectF(24, 20 + captionHeight + 4, width() - 48, QFontMetrics(title).height()),
                         Qt::AlignLeft, play.name);
    }
    const PlayDiagramCourtCanvas canvas =
        projectionCourtCanvas(document, play, m_model.diagramStepIndex(), m_model.diagramPlayback());
    const QRectF court = courtRect();
    if (court.width() < 1)
        return;
    painter.translate(court.topLeft());
    canvas.paint(painter, court.size());
}

// --- Output view ---------------------------------------------------------------------------------

ProjectionOutputView::ProjectionOutputView(ProjectionOutputModel& model,
                                           NotificationCenter& notifications,
                                           PersistenceManager* store, QWidget* parent)
    : QWidget(parent), m_model(model), m_notifications(notifications),
      m_store(store)
{
    setObjectName(QStringLiteral("projectionOutputView"));
    fillBlack(this);
    const auto postPlayPause = [this] { m_notifications.post(ProjectionNotification::playPauseKey); };
    m_videoColumn = new QWidget(this);
    m_videoColumn->setObjectName(QStringLiteral("projectionOutputVideo"));
    fillBlack(m_videoColumn);
    m_surface = new PlayerSurface(m_videoColumn);
    m_surface->setObjectName(QStringLiteral("projectionOutputSurface"));
    m_strokes = new ProjectionDrawingStrokeCanvas(16.0 / 9.0, m_videoColumn);
    m_strokes->setObjectName(QStringLiteral("projectionOutputStrokes"));
    m_freeze = new FreezeFrameOverlay(m_videoColumn);
    m_noVideo = new QWidget(m_videoColumn);
    auto* column = new QVBoxLayout(m_noVideo);
    column->setSpacing(16);
    column->addStretch(1);
    // Light on the window's black, whatever the desktop's palette.
    const QColor secondaryOnBlack = QColor::fromRgbF(1, 1, 1, 0.55f);
    auto* symbol = new QLabel(m_noVideo);
    symbol->setPixmap(uiSymbolPixmap(QStringLiteral("video.slash"), 48, secondaryOnBlack));
    column->addWidget(symbol, 0, Qt::AlignHCenter);
    QLabel* note = makeStyledLabel(localizedAppString(QStringLiteral("projection.sin.video")),
                                   uiFont(UiTextStyle::title2), secondaryOnBlack, true, m_noVideo);
    note->setObjectName(QStringLiteral("projectionOutputNoVideo"));
    note->setAlignment(Qt::AlignCenter);
    column->addWidget(note);
    column->addStretch(1);
    m_tapLayer = new VideoTapPlayPauseOverlay(postPlayPause, m_videoColumn);
    m_tapLayer->setObjectName(QStringLiteral("projectionOutputTap"));
    m_slideLayer = new QWidget(this);
    m_slideLayer->setObjectName(QStringLiteral("projectionOutputSlide"));
    fillBlack(m_slideLayer);
    m_slideTap = new VideoTapPlayPauseOverlay(postPlayPause, m_slideLayer);
    m_slideTap->setObjectName(QStringLiteral("projectionOutputSlideTap"));
    m_divider = new QWidget(this);
    m_divider->setAutoFillBackground(true);
    QPalette line = m_divider->palette();
    line.setColor(QPalette::Window, QColor::fromRgbF(1, 1, 1, 0.15f));
    m_divider->setPalette(line);
    m_sideDiagram = new ProjectionOutputDiagramView(model, true, this);
    m_sideDiagram->setObjectName(QStringLiteral("projectionOutputSideDiagram"));
    m_fullDiagram = new ProjectionOutputDiagramView(model, false, this);
    m_fullDiagram->setObjectName(QStringLiteral("projectionOutputFullDiagram"));
    connect(&model, &ProjectionOutputModel::changed, this, &ProjectionOutputView::refresh);
    connect(&model, &ProjectionOutputModel::currentStrokesChanged, this,
            &ProjectionOutputView::refreshCurrentStrokes);
    connect(&model.diagramPlayback(), &PlayDiagramPlaybackController::transitionProgressChanged, this,
            [this] {
                m_sideDiagram->update();
                m_fullDiagram->update();
            });
    refresh();
}

void ProjectionOutputView::refreshCurrentStrokes()
{
    // Only the strokes: a pointer move repaints nothing else.
    m_strokes->setLiveStroke(m_model.currentDrawingStroke());
    m_sideDiagram->strokeCanvas()->setLiveStroke(m_model.currentDiagramDrawingStroke());
    m_fullDiagram->strokeCanvas()->setLiveStroke(m_model.currentDiagramDrawingStroke());
}

void ProjectionOutputView::refresh()
{
    const bool diagram = m_model.canShowDiagram();
    const bool hasPlayer = m_model.player() != nullptr;
    Content content = hasPlayer ? Content::video : Content::noVideo;
    if (m_model.staticSlideItem())
        content = Content::slide;
    else if (diagram && m_model.displayMode() == ProjectionOutputModel::DisplayMode::diagram)
        content = Content::diagram;
    else if (diagram && m_model.displayMode() == ProjectionOutputModel::DisplayMode::videoAndDiagram)
        content = Content::videoAndDiagram;
    m_content = content;
    AppStatePlayer* player = m_model.player().get();
    m_surface->setPlayer(player ? player->mediaPlayer() : nullptr);
    m_surface->setVisible(hasPlayer && m_model.showsVideoPicture());
    m_noVideo->setVisible(!hasPlayer);
    m_strokes->setVisible(hasPlayer);
    m_strokes->setStrokes(m_model.drawingStrokes());
    m_freeze->setFreezeFrame(hasPlayer ? m_model.activeFreezeFrame() : std::nullopt);
    m_sideDiagram->refresh();
    m_fullDiagram->refresh();
    refreshCurrentStrokes();
    refreshSlide();
    layoutContent();
}

void ProjectionOutputView::refreshSlide()
{
    const std::optional<ProductionItem>& item = m_model.staticSlideItem();
    if (!item) {
        // The slide view goes with its slide, so a later one starts afresh.
        delete m_slideView;
        m_slideView = nullptr;
        return;
    }
    if (!m_slideView) {
        PersistenceManager& slides = m_store ? *m_store : PersistenceManager::shared();
        m_slideView = new ProductionStaticSlidePlaybackView(slides, {}, m_slideLayer);
        m_slideView->setObjectName(QStringLiteral("projectionOutputSlideView"));
        m_slideView->setShowHeader(false);
        m_slideView->setSlideLayout(ProductionStaticSlidePlaybackView::Layout::projection);
        m_slideView->show();
        m_slideTap->raise();
    }
    if (!(m_slideView->item() == *item))
        m_slideView->setItem(*item);
    if (m_slideView->isPlaying() != m_model.staticSlideIsPlaying())
        m_slideView->setPlaying(m_model.staticSlideIsPlaying());
}

void ProjectionOutputView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutContent();
}

void ProjectionOutputView::layoutContent()
{
    const bool slide = m_content == Content::slide;
    const bool side = m_content == Content::videoAndDiagram;
    const bool full = m_content == Content::diagram;
    m_slideLayer->setVisible(slide);
    m_fullDiagram->setVisible(full);
    m_sideDiagram->setVisible(side);
    m_divider->setVisible(side);
    m_videoColumn->setVisible(!full && !slide);
    if (slide) {
        m_slideLayer->setGeometry(rect());
        if (m_slideView)
            m_slideView->setGeometry(projectionAspectFitRect(QRectF(rect()), 16.0 / 9.0).toRect());
        m_slideTap->setGeometry(m_slideLayer->rect());
        m_slideTap->raise();
    }
    if (full)
        m_fullDiagram->setGeometry(rect());
    m_diagramPanelWidth = side ? projectionOutputDiagramPanelWidth(width(), height()) : 0.0;
    m_videoColumnWidth = std::max(double(width()) - m_diagramPanelWidth, 0.0);
    const int videoWidth = int(std::floor(m_videoColumnWidth + 1e-9));
    m_videoColumn->setGeometry(0, 0, videoWidth, height());
    if (side) {
        // The panel takes the pixels the video leaves, and keeps its width in a window narrower
        // than it.
        const int panelWidth = std::max(width() - videoWidth, int(std::ceil(m_diagramPanelWidth - 1e-9)));
        m_sideDiagram->setGeometry(videoWidth, 0, panelWidth, height());
        m_divider->setGeometry(videoWidth, 0, 1, height());
        m_divider->raise();
    }
    const QRect column(QPoint(0, 0), m_videoColumn->size());
    m_surface->setGeometry(projectionAspectFitRect(QRectF(column), 16.0 / 9.0).toRect());
    m_strokes->setGeometry(column);
    m_freeze->setGeometry(column);
    m_noVideo->setGeometry(column);
    m_tapLayer->setGeometry(column);
    m_freeze->raise();
    m_tapLayer->raise();
}

// --- Window --------------------------------------------------------------------------------------

ProjectionOutputWindow::ProjectionOutputWindow(ProjectionOutputModel& model,
                                               NotificationCenter& notifications, QWidget* parent,
                                               PersistenceManager* store)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                          | Qt::WindowMaximizeButtonHint | Qt::CustomizeWindowHint),
      m_notifications(notifications)
{
    setObjectName(QStringLiteral("projectionOutputWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Quillmere — ")
                   + localizedAppString(QStringLiteral("projection.ventana.jugadores")));
    fillBlack(this);
    setMinimumSize(640, 360);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_view = new ProjectionOutputView(model, notifications, store, this);
    layout->addWidget(m_view);
    resize(1280, 720);
    const QScreen* screen = parent && parent->screen() ? parent->screen() : QGuiApplication::primaryScreen();
    if (screen)
        move(screen->availableGeometry().center() - rect().center());
    connect(qApp, &QGuiApplication::screenRemoved, this, [this](QScreen* gone) {
        if (isFullScreen() && windowHandle() && windowHandle()->screen() == gone)
            returnToPrimaryScreen();
    });
}

void ProjectionOutputWindow::toggleFullScreen()
{
    if (isFullScreen()) {
        showNormal();
        if (m_windowedGeometry.isValid())
            setGeometry(m_windowedGeometry);
        return;
    }
    m_windowedGeometry = geometry();
    // Full screen on the screen the window stands on.
    if (QScreen* here = screen())
        if (windowHandle())
            windowHandle()->setScreen(here);
    showFullScreen();
}

void ProjectionOutputWindow::returnToPrimaryScreen()
{
    showNormal();
    if (QScreen* primary = QGuiApplication::primaryScreen()) {
        if (windowHandle())
            windowHandle()->setScreen(primary);
        resize(1280, 720);
        move(primary->availableGeometry().center() - rect().center());
    }
}

void ProjectionOutputWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F11 && event->modifiers() == Qt::NoModifier) {
        toggleFullScreen();
        return;
    }
    QWidget::keyPressEvent(event);
}

void ProjectionOutputWindow::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    if (!event->isAccepted() || m_closePosted)
        return;
    m_closePosted = true;
    // After the close, whatever path closed the window.
    QPointer<NotificationCenter> center(&m_notifications);
    QTimer::singleShot(0, &m_notifications, [center] {
        if (center)
            center->post(ProjectionNotification::outputWindowDidClose);
    });
}

#include "projection/ProjectionVideoSurface.h"

#include "export/DetailedEditReplayBadge.h"
#include "export/FreezeFrameCompositeRender.h"
#include "model/FreezeFrameNormalization.h"
#include "platform/Localization.h"
#include "platform/media/PlayerSurface.h"
#include "projection/ProjectionDrawingLayers.h"
#include "projection/ProjectionViewController.h"
#include "state/AppState.h"
#include "ui/TransitionOverlays.h"
#include "ui/UiStyle.h"
#include "ui/UiWidgets.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <algorithm>
#include <tuple>

namespace {

constexpr double kVideoRatio = 16.0 / 9.0;

// A side zone: only a double click counts.
class DoubleClickZone : public QWidget {
public:
    DoubleClickZone(std::function<void()> action, QWidget* parent)
        : QWidget(parent), m_action(std::move(action))
    {
        setAttribute(Qt::WA_NoSystemBackground);
        setAttribute(Qt::WA_NoMousePropagation);
    }

protected:
    void mousePressEvent(QMouseEvent* event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent* event) override { event->accept(); }
    void mouseDoubleClickEvent(QMouseEvent* event) override
    {
        event->accept();
        if (event->button() == Qt::LeftButton && m_action)
            m_action();
    }

private:
    std::function<void()> m_action;
};

} // namespace

ProjectionOverlayTextPlacement projectionOverlayTextPlacement(QSizeF size,
                                                              const OverlayStyleSettings& settings)
{
    const QRectF r = projectionAspectFitRect(size, kVideoRatio);
    const auto anchored = [](double value, double low, double high) {
        if (!(value > low)) // at or below the picture's edge, or not a number
            value = low;
        if (value > high)
            value = high;
        return value;
    };
    ProjectionOverlayTextPlacement placement;
    placement.anchor = QPointF(
        anchored(r.x() + r.width() * settings.horizontalPosition / 100.0, r.x(), r.right() - 1),
        anchored(r.y() + r.height() * settings.verticalPosition / 100.0, r.y(), r.bottom() - 1));
    placement.layoutScale = std::clamp(r.width() / 1920.0, 0.25, 6.0);
    placement.availableWidth = std::max(0.0, r.right() - placement.anchor.x());
    placement.availableHeight = std::max(0.0, r.bottom() - placement.anchor.y());
    return placement;
}

// --- Click zones ---------------------------------------------------------------------------------

VideoGestureOverlay::VideoGestureOverlay(std::function<void()> onRewind,
                                         std::function<void()> onPlayPause,
                                         std::function<void()> onAdvance, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("videoGestureOverlay"));
    setAttribute(Qt::WA_NoSystemBackground);
    m_zones[0] = new DoubleClickZone(std::move(onRewind), this);
    m_zones[1] = new VideoTapPlayPauseOverlay(std::move(onPlayPause), this);
    m_zones[2] = new DoubleClickZone(std::move(onAdvance), this);
    m_zones[0]->setObjectName(QStringLiteral("videoGestureRewindZone"));
    m_zones[1]->setObjectName(QStringLiteral("videoGesturePlayPauseZone"));
    m_zones[2]->setObjectName(QStringLiteral("videoGestureAdvanceZone"));
}

void VideoGestureOverlay::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Thirds of the whole width, bars included; the last takes what rounding leaves.
    const int w = width();
    const int first = w / 3;
    const int second = (2 * w) / 3;
    m_zones[0]->setGeometry(0, 0, first, height());
    m_zones[1]->setGeometry(first, 0, second - first, height());
    m_zones[2]->setGeometry(second, 0, w - second, height());
}

// --- Freeze frame --------------------------------------------------------------------------------

FreezeFrameOverlay::FreezeFrameOverlay(QWidget* parent)
    : QWidget(parent), m_fade(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("freezeFrameOverlay"));
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_TranslucentBackground);
    m_fade->setEasingCurve(QEasingCurve::InOutQuad);
    connect(m_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_opacity = value.toDouble();
        update();
    });
    connect(m_fade, &QVariantAnimation::finished, this, [this] {
        if (m_freezeFrame)
            return;
        m_shown.reset();
        m_picture = QImage();
        m_objects.clear();
        hide();
    });
    hide();
}

void FreezeFrameOverlay::setFreezeFrame(const std::optional<FreezeFrameEvent>& freezeFrame)
{
    const bool had = m_freezeFrame.has_value();
    if (freezeFrame && m_freezeFrame && freezeFrame->id == m_freezeFrame->id
        && freezeFrame->capturedImageData == m_freezeFrame->capturedImageData
        && freezeFrame->objects.size() == m_freezeFrame->objects.size())
        return;
    m_freezeFrame = freezeFrame;
    if (!freezeFrame) {
        if (had) {
            // The frame stays on screen while it fades; clicks reach what lies beneath.
            setAttribute(Qt::WA_TransparentForMouseEvents, true);
            fadeTo(0.0, fadeOutMs);
        }
        return;
    }
    m_shown = freezeFrame;
    // Decoded and normalised once per frame, not on each paint.
    m_picture = decodeFreezeFramePicture(freezeFrame->capturedImageData);
    m_objects = normalizedFreezeFrameObjects(freezeFrame->objects, freezeFrame->canvasSize.width,
                                             freezeFrame->canvasSize.height);
    setAttribute(Qt::WA_TransparentForMouseEvents, false);
    show();
    if (!had)
        fadeTo(1.0, fadeInMs);
    update();
}

void FreezeFrameOverlay::fadeTo(double target, int durationMs)
{
    m_fade->stop();
    m_fade->setStartValue(m_opacity);
    m_fade->setEndValue(target);
    m_fade->setDuration(durationMs);
    m_fade->start();
}

void FreezeFrameOverlay::paintEvent(QPaintEvent*)
{
    if (!m_shown || m_opacity <= 0)
        return;
    QPainter painter(this);
    painter.setOpacity(m_opacity);
    painter.fillRect(rect(), QColor::fromRgbF(0, 0, 0, 0.9f));
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!m_picture.isNull())
        painter.drawImage(projectionAspectFitRect(QRectF(rect()),
                                                  double(m_picture.width()) / m_picture.height()),
                          m_picture);
    const QSizeF canvas(m_shown->canvasSize.width, m_shown->canvasSize.height);
    paintFreezeFrameCanvasOverlay(painter, QRectF(rect()), m_objects, canvas);
}

// --- Texts ---------------------------------------------------------------------------------------

ProjectionOverlayTextLayer::ProjectionOverlayTextLayer(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("projectionOverlayTexts"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_TranslucentBackground);
}

void ProjectionOverlayTextLayer::setTexts(const std::optional<ProjectionOverlayDisplayMetadata>& metadata,
                                          const OverlayStyleSettings& settings, bool showReplayBadge)
{
    if (metadata == m_metadata && settings == m_settings && showReplayBadge == m_showReplayBadge)
        return;
    m_metadata = metadata;
    m_settings = settings;
    m_showReplayBadge = showReplayBadge;
    update();
}

void ProjectionOverlayTextLayer::paintEvent(QPaintEvent*)
{
    if (!m_metadata && !m_showReplayBadge)
        return;
    const ProjectionOverlayTextPlacement at = projectionOverlayTextPlacement(QSizeF(size()), m_settings);
    QPainter painter(this);
    painter.setClipRect(rect());
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    if (m_metadata) {
        MarkingOverlayTextBlock block;
        block.settings = m_settings;
        block.categoryName = m_metadata->categoryName;
        block.descriptorNames = m_metadata->descriptorNames;
        block.note = m_metadata->note;
        block.availableWidth = at.availableWidth;
        block.availableHeight = at.availableHeight;
        block.layoutScale = at.layoutScale;
        paintOverlayMetadataWithReplay(painter, at.anchor, block, m_showReplayBadge);
    } else {
        paintReplayBadgeView(painter, at.anchor, m_settings, at.layoutScale);
    }
}

// --- Video view ----------------------------------------------------------------------------------

VideoPlayerView::VideoPlayerView(Actions actions, UiBinding<ProjectionStrokes> drawingStrokes,
                                 QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("projectionVideoView"));
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    setAutoFillBackground(true);
    m_surface = new PlayerSurface(this);
    m_gestures = new VideoGestureOverlay(std::move(actions.onRewind), std::move(actions.onPlayPause),
                                         std::move(actions.onAdvance), this);
    m_drawing = new ProjectionDrawingOverlay(kVideoRatio, this);
    m_drawing->onStartDrawing = std::move(actions.onStartDrawing);
    m_drawing->onCurrentStrokeChanged = std::move(actions.onCurrentStrokeChanged);
    m_drawing->setDrawingStrokes(std::move(drawingStrokes));
    m_texts = new ProjectionOverlayTextLayer(this);
    m_freeze = new FreezeFrameOverlay(this);
    m_placeholder = new QWidget(this);
    m_placeholder->setObjectName(QStringLiteral("projectionVideoPlaceholder"));
    auto* lines = new QVBoxLayout(m_placeholder);
    QColor dimmed(Qt::white);
    dimmed.setAlphaF(0.7f);
    for (const auto& [key, style, colour] :
         {std::tuple{"production.vista.previa", UiTextStyle::title, QColor(Qt::white)},
          std::tuple{"production.selecciona.un.clip.para.previsualizar", UiTextStyle::caption, dimmed}}) {
        QLabel* label = makeStyledLabel(localizedAppString(QString::fromLatin1(key)), uiFont(style),
                                        colour, false, m_placeholder);
        label->setAlignment(Qt::AlignHCenter);
        lines->addWidget(label, 0, Qt::AlignHCenter);
    }
    refreshLayers();
}

QRectF VideoPlayerView::pictureRect() const
{
    return projectionAspectFitRect(QSizeF(size()), kVideoRatio);
}

void VideoPlayerView::setPlayer(MediaPlayer* player)
{
    m_surface->setPlayer(player);
    if (m_hasPlayer == (player != nullptr))
        return;
    m_hasPlayer = player != nullptr;
    refreshLayers();
}

void VideoPlayerView::setActiveFreezeFrame(const std::optional<FreezeFrameEvent>& freezeFrame)
{
    m_freeze->setFreezeFrame(m_hasPlayer ? freezeFrame : std::nullopt);
}

void VideoPlayerView::setOverlay(const std::optional<ProjectionOverlayDisplayMetadata>& metadata,
                                 const OverlayStyleSettings& settings, bool showReplayBadge)
{
    m_texts->setTexts(metadata, settings, showReplayBadge);
}

void VideoPlayerView::setDrawModeActive(bool active)
{
    if (m_drawMode == active)
        return;
    m_drawMode = active;
    refreshLayers();
}

void VideoPlayerView::drawingStrokesChanged()
{
    m_drawing->drawingStrokesChanged();
}

void VideoPlayerView::refreshLayers()
{
    // Exactly one of the click zones and the drawing layer, and nothing without a player.
    m_surface->setVisible(m_hasPlayer);
    m_gestures->setVisible(m_hasPlayer && !m_drawMode);
    m_drawing->setVisible(m_hasPlayer && m_drawMode);
    m_texts->setVisible(m_hasPlayer);
    m_placeholder->setVisible(!m_hasPlayer);
    if (!m_hasPlayer)
        m_freeze->setFreezeFrame(std::nullopt);
    m_freeze->raise();
}

void VideoPlayerView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_surface->setGeometry(pictureRect().toRect());
    for (QWidget* layer : {static_cast<QWidget*>(m_gestures), static_cast<QWidget*>(m_drawing),
                           static_cast<QWidget*>(m_texts), static_cast<QWidget*>(m_freeze)})
        layer->setGeometry(rect());
    m_placeholder->adjustSize();
    m_placeholder->move(0, 0);
}

// --- The screen's video --------------------------------------------------------------------------

ProjectionVideoSurface::ProjectionVideoSurface(ProjectionViewController& controller, QWidget* parent)
    : VideoPlayerView(
          Actions{[&controller] { controller.pauseForDrawing(); },
                  [&controller] { controller.skipSeconds(-5); },
                  [&controller] { controller.togglePlayPause(); },
                  [&controller] { controller.skipSeconds(5); },
                  [&controller](const ProjectionStroke& stroke) {
                      controller.outputModel().setCurrentDrawingStroke(stroke);
                  }},
          {[&controller] { return controller.drawingStrokes(); },
           [&controller](ProjectionStrokes strokes) { controller.setDrawingStrokes(strokes); }},
          parent),
      m_controller(controller)
{
    connect(&controller, &ProjectionViewController::changed, this, &ProjectionVideoSurface::refresh);
    refresh();
}

void ProjectionVideoSurface::refresh()
{
    const ProjectionViewController& c = m_controller;
    AppStatePlayer* player = c.shownPlayer();
    setPlayer(player ? player->mediaPlayer() : nullptr);
    setDrawModeActive(c.isDrawModeActive());
    drawingStrokesChanged();
    setActiveFreezeFrame(c.activeFreezeFrame());
    const std::optional<ProductionItem> item = c.currentVisibleItem();
    setOverlay(item ? std::optional(c.overlayMetadata(*item)) : std::nullopt,
               c.store().overlayStyleSettings(), c.shouldShowReplayBadge());
}

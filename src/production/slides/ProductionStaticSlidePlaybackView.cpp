#include "production/slides/ProductionStaticSlidePlaybackView.h"

#include "export/SlideImageLoading.h"
#include "export/SlideRenderers.h"
#include "model/ProductionItemSlides.h"
#include "platform/Localization.h"
#include "production/slides/ProductionTitleCardCanvasView.h"

#include <QPainter>

#include <algorithm>

namespace {

constexpr qint64 kMaxStartIndex = 999;

} // namespace

ProductionStaticSlidePlaybackView::ProductionStaticSlidePlaybackView(
    PersistenceManager& store, SlideDiagramPlaybackFactory playbackFactory, QWidget* parent)
    : QWidget(parent), m_store(store),
      m_playbackFactory(playbackFactory ? std::move(playbackFactory)
                                        : slideDiagramPlaybackFactory()),
      m_canvas(new ProductionTitleCardCanvasView(this))
{
    setObjectName(QStringLiteral("staticSlidePlayback"));
    m_canvas->hide();
    m_canvas->setEditing(false);
}

ProductionStaticSlidePlaybackView::~ProductionStaticSlidePlaybackView()
{
    if (m_playback) {
        m_playback->disconnect(this);
        m_playback->stop();
    }
}

void ProductionStaticSlidePlaybackView::setItem(const ProductionItem& item)
{
    const bool idChanged = !m_hasItem || item.id != m_item.id;
    m_item = item;
    m_hasItem = true;
    refreshKind();
    if (idChanged && isVisible())
        handleItemIdChanged();
    else if (idChanged)
        m_animationFinished = false;
    update();
}

void ProductionStaticSlidePlaybackView::setShowHeader(bool showHeader)
{
    m_showHeader = showHeader;
    update();
}

void ProductionStaticSlidePlaybackView::setSlideLayout(Layout layout)
{
    m_layout = layout;
    m_canvas->setSlideLayout(layout);
    update();
}

void ProductionStaticSlidePlaybackView::setPlaying(bool isPlaying)
{
    if (m_isPlaying == isPlaying)
        return;
    m_isPlaying = isPlaying;
    if (isVisible())
        handlePlayingChanged();
}

void ProductionStaticSlidePlaybackView::storeDidChange()
{
    m_resolved.reset();
    update();
}

void ProductionStaticSlidePlaybackView::refreshKind()
{
    const bool isCard = m_item.kind == ProductionItemKind::titleCard;
    if (isCard) {
        m_canvas->setConfig(resolvedTitleCardConfig(m_item));
        m_canvas->setGeometry(rect());
    }
    m_canvas->setVisible(isCard);
    if (m_item.kind == ProductionItemKind::staticImage)
        loadStillImage();
}

void ProductionStaticSlidePlaybackView::loadStillImage()
{
    const QString path = m_item.staticImageURL && m_item.staticImageURL->isLocalFile()
                             ? m_item.staticImageURL->toLocalFile()
                             : QString();
    if (path == m_stillImagePath && (m_stillImage || m_stillImageLoading))
        return;
    m_stillImagePath = path;
    m_stillImage.reset();
    m_stillImageLoading = false;
    if (path.isEmpty())
        return;
    SlideImageCache& cache = SlideImageCache::shared();
    if (const auto cached = cache.cachedImage(path)) {
        m_stillImage = *cached;
        return;
    }
    m_stillImageLoading = true;
    cache.requestImage(path, this, [this, path](const std::optional<QImage>& image) {
        if (path != m_stillImagePath)
            return;
        m_stillImageLoading = false;
        m_stillImage = image;
        update();
        emit stillImageChanged();
    });
}

const std::optional<DiagramSlideContent>& ProductionStaticSlidePlaybackView::diagramContent()
{
    const bool current = m_resolved && m_resolved->itemId == m_item.id &&
                         m_resolved->playbookId == m_item.diagramPlaybookId &&
                         m_resolved->playId == m_item.diagramPlayId;
    if (!current) {
        m_resolved = ResolvedContent{m_item.id, m_item.diagramPlaybookId, m_item.diagramPlayId,
                                     loadDiagramSlideContent(m_item, m_store)};
    }
    return m_resolved->content;
}

int ProductionStaticSlidePlaybackView::diagramStepCount()
{
    const auto& content = diagramContent();
    return content ? int(content->second.steps.size()) : 0;
}

SlideDiagramPlayback::StepIndex ProductionStaticSlidePlaybackView::stepIndexBinding()
{
    return {[this] { return m_diagramStepIndex; },
            [this](int value) {
                m_diagramStepIndex = value;
                update();
            }};
}

void ProductionStaticSlidePlaybackView::ensureController()
{
    if (m_playback)
        return;
    m_playback = m_playbackFactory();
    connect(m_playback.get(), &SlideDiagramPlayback::isPlayingChanged, this,
            &ProductionStaticSlidePlaybackView::handleControllerPlayingChanged);
    connect(m_playback.get(), &SlideDiagramPlayback::isTransitioningChanged, this,
            qOverload<>(&QWidget::update));
    connect(m_playback.get(), &SlideDiagramPlayback::transitionProgressChanged, this,
            qOverload<>(&QWidget::update));
}

void ProductionStaticSlidePlaybackView::stopController()
{
    if (!m_playback)
        return;
    // A stop of the view's own is no end of the animation.
    m_viewIsStopping = true;
    m_playback->stop();
    m_viewIsStopping = false;
}

void ProductionStaticSlidePlaybackView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    handleAppear();
}

void ProductionStaticSlidePlaybackView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    stopController();
}

void ProductionStaticSlidePlaybackView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_canvas->setGeometry(rect());
}

void ProductionStaticSlidePlaybackView::handleAppear()
{
    ensureController();
    stopController();
    m_diagramStepIndex =
        int(std::clamp<qint64>(m_item.diagramStepIndex.value_or(0), 0, kMaxStartIndex));
    if (m_item.isAnimatedDiagram() && m_isPlaying)
        startDiagramAnimationIfNeeded();
    else
        stopController();
    update();
}

void ProductionStaticSlidePlaybackView::handleItemIdChanged()
{
    m_animationFinished = false;
    handleAppear();
}

void ProductionStaticSlidePlaybackView::handlePlayingChanged()
{
    if (m_item.isAnimatedDiagram() && m_isPlaying)
        startDiagramAnimationIfNeeded();
    else
        stopController();
}

void ProductionStaticSlidePlaybackView::startDiagramAnimationIfNeeded()
{
    if (!m_item.isAnimatedDiagram() || !m_isPlaying)
        return;
    const int steps = diagramStepCount();
    if (steps < 2)
        return;
    ensureController();
    m_animationFinished = false;
    m_playback->setLoopPlayback(false);
    m_playback->setPlaybackSpeed(m_item.diagramPlaybackSpeed.value_or(kDiagramSlideNormalSpeed));
    m_diagramStepIndex = 0;
    m_playback->setIsPlaying(true);
    if (!m_playback->isTransitioning())
        m_playback->playNextTransition(steps, stepIndexBinding());
    update();
}

void ProductionStaticSlidePlaybackView::handleControllerPlayingChanged(bool isPlaying)
{
    update();
    if (isPlaying || m_viewIsStopping || m_animationFinished || !m_item.isAnimatedDiagram() ||
        m_playback->isTransitioning())
        return;
    // Only an animation that reached its last step by itself has finished.
    const int steps = diagramStepCount();
    if (steps < 2 || m_diagramStepIndex < steps - 1)
        return;
    m_animationFinished = true;
    if (onDiagramPlaybackFinished)
        onDiagramPlaybackFinished();
}

PlayStep ProductionStaticSlidePlaybackView::shownDiagramStep()
{
    const Play& play = diagramContent()->second;
    const qsizetype steps = play.steps.size();
    if (m_item.diagramMode == ProductionDiagramMode::animation && steps >= 2) {
        const bool inRange = m_diagramStepIndex >= 0 && m_diagramStepIndex < steps;
        return play.steps.at(inRange ? m_diagramStepIndex : 0);
    }
    return diagramSlideStillStep(play, m_item.diagramStepIndex);
}

void ProductionStaticSlidePlaybackView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRectF bounds(rect());
    switch (m_item.kind) {
    case ProductionItemKind::titleCard:
        return; // the canvas draws it
    case ProductionItemKind::clip:
        paintBlackSlide(painter, bounds);
        return;
    case ProductionItemKind::staticImage: {
        if (m_stillImageLoading) {
            paintBlackSlide(painter, bounds);
            return;
        }
        const QString placeholder =
            m_item.staticImageFilename.value_or(
                localizedAppString(QStringLiteral("production.imagen.no.disponible")));
        paintStaticImageSlide(painter, bounds, m_layout, m_stillImage ? &*m_stillImage : nullptr,
                              placeholder);
        return;
    }
    case ProductionItemKind::diagram:
        break;
    }
    if (!diagramContent()) {
        paintDiagramSlideFailure(painter, bounds, m_layout);
        return;
    }
    const auto& [document, play] = *diagramContent();
    DiagramSlideDrawing drawing;
    drawing.document = &document;
    drawing.playName = play.name;
    drawing.step = shownDiagramStep();
    drawing.showHeader = m_showHeader;
    if (m_item.diagramMode == ProductionDiagramMode::animation && play.steps.size() >= 2 &&
        m_playback)
        drawing.animationFrame = m_playback->currentAnimationFrame(play.steps, m_diagramStepIndex);
    paintDiagramSlide(painter, bounds, m_layout, drawing);
}

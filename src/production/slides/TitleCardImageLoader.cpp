#include "production/slides/TitleCardImageLoader.h"

void TitleCardImageLoader::load(const ProductionTitleCardConfig& config,
                                const QList<ProductionTitleCardLayer>& layers)
{
    ++m_generation;
    m_plan = TitleCardImagePlan::of(config, layers);
    m_images.clear();
    m_pending.clear();
    for (const TitleCardImagePlan::Source& source : m_plan.layerSources)
        m_pending.insert(source.layerId);
    for (const TitleCardImagePlan::Source& source : m_plan.layerSources)
        request(source, false);
    if (m_plan.layerSources.isEmpty() && m_plan.cardFallback) {
        m_pending.insert(m_plan.cardFallback->layerId);
        request(*m_plan.cardFallback, true);
    }
    emit imagesChanged();
}

void TitleCardImageLoader::request(const TitleCardImagePlan::Source& source, bool isFallback)
{
    SlideImageCache& cache = SlideImageCache::shared();
    if (const auto cached = cache.cachedImage(source.path)) {
        arrived(source.layerId, *cached, isFallback);
        return;
    }
    const quint64 generation = m_generation;
    const QUuid layerId = source.layerId;
    cache.requestImage(source.path, this,
                       [this, generation, layerId, isFallback](const std::optional<QImage>& image) {
                           if (generation != m_generation)
                               return;
                           arrived(layerId, image, isFallback);
                           emit imagesChanged();
                       });
}

void TitleCardImageLoader::arrived(const QUuid& layerId, const std::optional<QImage>& image,
                                   bool isFallback)
{
    m_pending.remove(layerId);
    if (image)
        m_images.insert(layerId, *image);
    // The card's own picture stands in only when no layer's picture could be read.
    if (!isFallback && m_pending.isEmpty() && m_images.isEmpty() && m_plan.cardFallback) {
        m_pending.insert(m_plan.cardFallback->layerId);
        request(*m_plan.cardFallback, true);
    }
}

#include "export/SlideImageLoading.h"

#include "platform/MainThreadHandOff.h"
#include "platform/VideoBookmark.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QImageReader>
#include <QMutexLocker>
#include <QPointer>

#include <algorithm>

namespace {

// About a dozen screen-sized photos.
constexpr qint64 kCacheCostLimit = 320LL * 1024 * 1024;

bool isExistingRegularFile(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() && info.isFile();
}

} // namespace

std::optional<QString> resolveTitleCardImageURL(const std::optional<QUrl>& url,
                                                const std::optional<QByteArray>& bookmarkData)
{
    if (bookmarkData && !bookmarkData->isEmpty()) {
        if (const auto resolved = VideoBookmark::resolve(*bookmarkData);
            resolved && isExistingRegularFile(resolved->path))
            return resolved->path;
    }
    if (url && url->isLocalFile()) {
        const QString path = url->toLocalFile();
        if (isExistingRegularFile(path))
            return path;
    }
    return std::nullopt;
}

std::optional<QImage> decodeSlideImage(const QString& path, int maxPixelSide)
{
    // Only regular files: a pipe or a device named by a foreign document would never end.
    if (path.isEmpty() || !isExistingRegularFile(path))
        return std::nullopt;
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QSize stored = reader.size();
    if (stored.isValid() && maxPixelSide > 0 &&
        std::max(stored.width(), stored.height()) > maxPixelSide)
        reader.setScaledSize(stored.scaled(maxPixelSide, maxPixelSide, Qt::KeepAspectRatio));
    QImage image = reader.read();
    if (image.isNull())
        return std::nullopt;
    return image;
}

TitleCardImagePlan TitleCardImagePlan::of(const ProductionTitleCardConfig& config,
                                          const QList<ProductionTitleCardLayer>& layers)
{
    TitleCardImagePlan plan;
    std::optional<QUuid> firstImported;
    for (const ProductionTitleCardLayer& layer : layers) {
        if (layer.kind != ProductionTitleCardLayerKind::importedImage)
            continue;
        if (!firstImported)
            firstImported = layer.id;
        if (const auto path = resolveTitleCardImageURL(layer.imageURL, layer.imageBookmarkData))
            plan.layerSources.append({layer.id, *path});
        else
            plan.layersWithoutFile.append(layer.id);
    }
    if (firstImported) {
        if (const auto path = resolveTitleCardImageURL(config.importedImageURL,
                                                       config.importedImageBookmarkData))
            plan.cardFallback = Source{*firstImported, *path};
    }
    return plan;
}

QHash<QUuid, QImage> loadTitleCardImages(const TitleCardImagePlan& plan,
                                         const SlideImageDecoder& decode)
{
    const SlideImageDecoder decoder =
        decode ? decode : [](const QString& path) { return SlideImageCache::shared().image(path); };
    QHash<QUuid, QImage> images;
    for (const TitleCardImagePlan::Source& source : plan.layerSources) {
        if (const auto image = decoder(source.path))
            images.insert(source.layerId, *image);
    }
    if (images.isEmpty() && plan.cardFallback) {
        if (const auto image = decoder(plan.cardFallback->path))
            images.insert(plan.cardFallback->layerId, *image);
    }
    return images;
}

SlideImageCache& SlideImageCache::shared()
{
    static SlideImageCache cache;
    return cache;
}

QString SlideImageCache::keyOf(const QString& path, int maxPixelSide)
{
    const QFileInfo info(path);
    return QStringLiteral("%1|%2|%3|%4")
        .arg(info.absoluteFilePath())
        .arg(info.size())
        .arg(info.lastModified().toMSecsSinceEpoch())
        .arg(maxPixelSide);
}

std::optional<std::optional<QImage>> SlideImageCache::cachedImage(const QString& path,
                                                                  int maxPixelSide)
{
    const QString key = keyOf(path, maxPixelSide);
    QMutexLocker locker(&m_lock);
    const auto found = m_entries.find(key);
    if (found == m_entries.end())
        return std::nullopt;
    found->lastUse = ++m_useCounter;
    return found->image;
}

std::optional<QImage> SlideImageCache::image(const QString& path, int maxPixelSide)
{
    if (const auto cached = cachedImage(path, maxPixelSide))
        return *cached;
    const QString key = keyOf(path, maxPixelSide);
    const std::optional<QImage> decoded = decodeSlideImage(path, maxPixelSide);
    store(key, decoded);
    return decoded;
}

void SlideImageCache::requestImage(const QString& path, QObject* context,
                                   std::function<void(const std::optional<QImage>&)> done,
                                   int maxPixelSide)
{
    QPointer<QObject> receiver(context);
    handOffToThreadPool([this, path, maxPixelSide, receiver, done] {
        const std::optional<QImage> decoded = image(path, maxPixelSide);
        // The application object outlives every receiver; the receiver is checked on the main
        // thread, where it is deleted.
        handOffToMainThread([receiver, done, decoded] {
            if (receiver)
                done(decoded);
        });
    });
}

void SlideImageCache::store(const QString& key, const std::optional<QImage>& image)
{
    QMutexLocker locker(&m_lock);
    Entry entry;
    entry.image = image;
    entry.cost = image ? image->sizeInBytes() : 0;
    entry.lastUse = ++m_useCounter;
    if (const auto old = m_entries.find(key); old != m_entries.end())
        m_totalCost -= old->cost;
    m_entries.insert(key, entry);
    m_totalCost += entry.cost;
    while (m_totalCost > kCacheCostLimit && m_entries.size() > 1) {
        auto oldest = m_entries.begin();
        for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
            if (it->lastUse < oldest->lastUse)
                oldest = it;
        }
        m_totalCost -= oldest->cost;
        m_entries.erase(oldest);
    }
}

void SlideImageCache::clear()
{
    QMutexLocker locker(&m_lock);
    m_entries.clear();
    m_totalCost = 0;
}

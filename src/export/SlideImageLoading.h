#pragma once

#include "model/ProductionTitleCardConfig.h"

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QUuid>

#include <functional>
#include <optional>

// Pictures of slides (title-card layers and still images) come from files the user picked, or
// from production files made elsewhere: they are only ever decoded, never followed for anything
// else. Large photos are decoded at a bounded size: slides are shown at most at the size of a
// screen, and a 20-megapixel photo decoded whole would stall whoever waits for it.

// The longest side a slide picture is decoded at.
constexpr int kSlideImageMaxPixelSide = 2560;

// The file of a title-card image: the bookmark's file when it resolves to one that exists (a
// stale bookmark is used as it is), else the URL's file when it exists; none otherwise. A
// bookmark made on another machine does not resolve and falls back to the URL.
std::optional<QString> resolveTitleCardImageURL(const std::optional<QUrl>& url,
                                                const std::optional<QByteArray>& bookmarkData);

// The picture of a regular file, oriented as its metadata says and scaled down to fit
// maxPixelSide; none when the file is missing, not a regular file or not a readable image (HEIC
// included: no decoder here). Any thread.
std::optional<QImage> decodeSlideImage(const QString& path, int maxPixelSide);

// Where the pictures of a card's imported-image layers come from: each layer's own file, and,
// when none of those gives a picture, the card's own imported image for its first imported-image
// layer. Files are resolved here (main thread); decoding may happen anywhere.
struct TitleCardImagePlan {
    struct Source {
        QUuid layerId;
        QString path;
    };
    QList<Source> layerSources;
    std::optional<Source> cardFallback;
    // Imported-image layers that have no file at all.
    QList<QUuid> layersWithoutFile;

    static TitleCardImagePlan of(const ProductionTitleCardConfig& config,
                                 const QList<ProductionTitleCardLayer>& layers);
    bool isEmpty() const { return layerSources.isEmpty() && !cardFallback; }
};

// The plan's pictures by layer id, decoded through `decode` (the shared cache by default).
using SlideImageDecoder = std::function<std::optional<QImage>(const QString& path)>;
QHash<QUuid, QImage> loadTitleCardImages(const TitleCardImagePlan& plan,
                                         const SlideImageDecoder& decode);

// Decoded slide pictures by file (path, size and modification time) and size bound, shared by
// every view so that a picture is decoded once while it stays on screen and a replaced file is
// read again. Pictures that do not decode are remembered too, so a broken file is tried once.
// Thread-safe; the asynchronous form decodes on the global thread pool and answers on the main
// thread while the context object lives.
class SlideImageCache {
public:
    static SlideImageCache& shared();

    std::optional<QImage> image(const QString& path, int maxPixelSide = kSlideImageMaxPixelSide);
    // The decoded picture when it is cached now; nothing is decoded.
    std::optional<std::optional<QImage>> cachedImage(const QString& path,
                                                     int maxPixelSide = kSlideImageMaxPixelSide);
    void requestImage(const QString& path, QObject* context,
                      std::function<void(const std::optional<QImage>&)> done,
                      int maxPixelSide = kSlideImageMaxPixelSide);

    void clear();

private:
    struct Entry {
        std::optional<QImage> image;
        qint64 cost = 0;
        quint64 lastUse = 0;
    };
    static QString keyOf(const QString& path, int maxPixelSide);
    void store(const QString& key, const std::optional<QImage>& image);

    QMutex m_lock;
    QHash<QString, Entry> m_entries;
    qint64 m_totalCost = 0;
    quint64 m_useCounter = 0;
};

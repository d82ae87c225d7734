#pragma once

#include "export/SlideImageLoading.h"

#include <QHash>
#include <QImage>
#include <QObject>
#include <QSet>
#include <QUuid>

// The pictures of a card's imported-image layers for a view on screen, read through the shared
// cache: pictures already decoded arrive at once, the others from the thread pool, so that a
// card of large photos opens without waiting for them. Main thread only.
class TitleCardImageLoader : public QObject {
    Q_OBJECT
public:
    explicit TitleCardImageLoader(QObject* parent = nullptr) : QObject(parent) {}

    // Starts over with the card's pictures; pictures of an earlier load that arrive later are
    // dropped.
    void load(const ProductionTitleCardConfig& config,
              const QList<ProductionTitleCardLayer>& layers);

    const QHash<QUuid, QImage>& images() const { return m_images; }
    // Layers whose pictures are on their way.
    const QSet<QUuid>& pending() const { return m_pending; }
    bool isLoading() const { return !m_pending.isEmpty(); }

signals:
    // After each picture that arrives (or fails) and after a load that finished at once.
    void imagesChanged();

private:
    void request(const TitleCardImagePlan::Source& source, bool isFallback);
    void arrived(const QUuid& layerId, const std::optional<QImage>& image, bool isFallback);

    TitleCardImagePlan m_plan;
    QHash<QUuid, QImage> m_images;
    QSet<QUuid> m_pending;
    quint64 m_generation = 0;
};

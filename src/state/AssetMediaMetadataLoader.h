#pragma once

#include "state/MediaMetadataLoader.h"

#include <QObject>
#include <QPointer>

// Reads duration and frame rate with MediaAsset on the thread pool; the completion runs on the
// main thread.
class AssetMediaMetadataLoader : public MediaMetadataLoader {
public:
    explicit AssetMediaMetadataLoader(QObject* context) : m_context(context) {}
    void load(const QUrl& videoUrl, std::function<void(MediaMetadataResult)> completion) override;

private:
    QPointer<QObject> m_context;
};

#include "storage/AnalysisIndexCache.h"

std::optional<QString> AnalysisIndexCache::url(const QUuid& mediaId) const
{
    std::lock_guard lock(m_mutex);
    const auto found = m_urlByMediaId.constFind(mediaId);
    if (found == m_urlByMediaId.constEnd())
        return std::nullopt;
    return *found;
}

void AnalysisIndexCache::setUrl(const QUuid& mediaId, const QString& path)
{
    std::lock_guard lock(m_mutex);
    m_urlByMediaId.insert(mediaId, path);
}

bool AnalysisIndexCache::hasNoUrls() const
{
    std::lock_guard lock(m_mutex);
    return m_urlByMediaId.isEmpty();
}

std::optional<bool> AnalysisIndexCache::chalkvaneImport(const QUuid& mediaId) const
{
    std::lock_guard lock(m_mutex);
    const auto found = m_chalkvaneImportByMediaId.constFind(mediaId);
    if (found == m_chalkvaneImportByMediaId.constEnd())
        return std::nullopt;
    return *found;
}

void AnalysisIndexCache::setChalkvaneImport(const QUuid& mediaId, bool value)
{
    std::lock_guard lock(m_mutex);
    m_chalkvaneImportByMediaId.insert(mediaId, value);
}

void AnalysisIndexCache::remove(const QUuid& mediaId)
{
    std::lock_guard lock(m_mutex);
    m_urlByMediaId.remove(mediaId);
    m_chalkvaneImportByMediaId.remove(mediaId);
}

void AnalysisIndexCache::replaceAll(QHash<QUuid, QString> urlByMediaId,
                                    QHash<QUuid, bool> chalkvaneByMediaId)
{
    std::lock_guard lock(m_mutex);
    m_urlByMediaId = std::move(urlByMediaId);
    m_chalkvaneImportByMediaId = std::move(chalkvaneByMediaId);
}

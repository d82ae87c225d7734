#pragma once

#include <QHash>
#include <QString>
#include <QUuid>

#include <mutex>
#include <optional>

// Where the analysis of a media id lies and whether it was imported from the sibling drawing
// product. A hint only: entries may outlive their files. Used from the main thread and the disk
// queue, so every read and write takes the lock.
class AnalysisIndexCache {
public:
    std::optional<QString> url(const QUuid& mediaId) const;
    void setUrl(const QUuid& mediaId, const QString& path);
    bool hasNoUrls() const;

    std::optional<bool> chalkvaneImport(const QUuid& mediaId) const;
    void setChalkvaneImport(const QUuid& mediaId, bool value);

    void remove(const QUuid& mediaId);
    void replaceAll(QHash<QUuid, QString> urlByMediaId, QHash<QUuid, bool> chalkvaneByMediaId);

private:
    mutable std::mutex m_mutex;
    QHash<QUuid, QString> m_urlByMediaId;
    QHash<QUuid, bool> m_chalkvaneImportByMediaId;
};

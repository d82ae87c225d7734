#include "state/AppState.h"

#include "model/JsonCoding.h"
#include "platform/UserDefaults.h"
#include "state/AppStateLog.h"
#include "state/AppStateStorage.h"
#include "state/MediaMetadataLoader.h"
#include "storage/StorageFiles.h"

#include <QCollator>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace {

const QString kPreviewMutedKey = QStringLiteral("quillmere.production.pista.isMuted");

// Resolved paths are stored as plain paths; a file URL text reads the same.
QString localPathOf(const QString& stored)
{
    if (stored.startsWith(QLatin1String("file:")))
        return QUrl(stored).toLocalFile();
    return stored;
}

std::optional<QUrl> existingFile(const std::optional<QUrl>& url)
{
    if (!url || !url->isLocalFile() || !QFileInfo(url->toLocalFile()).isFile())
        return std::nullopt;
    return url;
}

QString cleanedPath(const QString& path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

} // namespace

std::optional<QString> AppState::valueForMediaIdKey(const QUuid& mediaId, const MediaIdTextMap& map)
{
    const QString key = uuidText(mediaId);
    if (const auto found = map.constFind(key); found != map.constEnd())
        return *found;
    if (const auto found = map.constFind(key.toLower()); found != map.constEnd())
        return *found;
    return std::nullopt;
}

std::optional<QUrl> AppState::productionVideoURLForMedia(const QUuid& mediaId) const
{
    if (const auto path = valueForMediaIdKey(mediaId, m_productionMediaResolvedPaths);
        path && !path->isEmpty()) {
        if (auto url = existingFile(QUrl::fromLocalFile(localPathOf(*path))))
            return url;
    }
    for (const Media& media : m_mediaItems) {
        if (media.id != mediaId)
            continue;
        if (auto url = existingFile(media.videoPath))
            return url;
        break;
    }
    if (const auto analysis = analysisSnapshotForMediaId(mediaId)) {
        if (auto url = existingFile(analysis->videoURL))
            return url;
        if (auto url = existingFile(analysis->media.videoPath))
            return url;
    }
    return std::nullopt;
}

MediaList AppState::productionMediaItems() const
{
    MediaList items = m_mediaItems;
    QSet<QUuid> known;
    for (const Media& media : items)
        known.insert(media.id);
    const auto addMedia = [&](const QUuid& mediaId) {
        if (known.contains(mediaId))
            return;
        known.insert(mediaId);
        const auto entry = m_analysisStore.constFind(mediaId);
        const Media* media = entry != m_analysisStore.constEnd() ? &entry->media : nullptr;
        if (!media && m_currentMedia && m_currentMedia->id == mediaId)
            media = &*m_currentMedia;
        // Like the list itself, no entry for a video without a name.
        if (media && !media->videoFilename.trimmed().isEmpty())
            items.append(*media);
    };
    if (m_activeProductionMediaId)
        addMedia(*m_activeProductionMediaId);
    for (const Mark& mark : m_marks)
        addMedia(mark.mediaId);
    return items;
}

namespace {

// The file name recorded for the media's video, extension and all: the store's media, then the
// production's file-name map, the store's analysis snapshot and the analysis found on disk.
std::optional<QString> recordedVideoFilename(const AppState& store, AppStateStorage& storage,
                                             const QUuid& mediaId)
{
    for (const Media& media : store.mediaItems()) {
        if (media.id == mediaId)
            return media.videoFilename;
    }
    if (auto name = AppState::valueForMediaIdKey(mediaId, store.productionMediaIdToFilename()))
        return name;
    if (const auto analysis = store.analysisSnapshotForMediaId(mediaId))
        return analysis->media.videoFilename;
    if (const auto found = storage.findAnalysisForVideo(mediaId))
        return found->media.videoFilename;
    return std::nullopt;
}

} // namespace

QString AppState::videoDisplayNameForMedia(const QUuid& mediaId)
{
    if (const auto name = recordedVideoFilename(*this, *m_storage, mediaId))
        return deletingPathExtension(*name);
    return QStringLiteral("—");
}

QList<MissingProductionVideo> AppState::missingVideosNow()
{
    QList<MissingProductionVideo> missing;
    QSet<QUuid> checkedMedia;
    QSet<QString> checkedFiles;
    const auto checkMedia = [&](const QUuid& mediaId) {
        if (checkedMedia.contains(mediaId))
            return;
        checkedMedia.insert(mediaId);
        if (productionVideoURLForMedia(mediaId))
            return;
        QString name =
            valueForMediaIdKey(mediaId, m_productionMediaIdToFilename).value_or(QString());
        if (name.isEmpty())
            name = mediaForId(mediaId).value_or(Media{}).videoFilename;
        // The file to look for, with its extension.
        if (name.isEmpty())
            name = recordedVideoFilename(*this, *m_storage, mediaId).value_or(QStringLiteral("—"));
        missing.append({mediaId, name});
    };
    if (m_activeProductionMediaId)
        checkMedia(*m_activeProductionMediaId);
    for (const ProductionList& list : std::as_const(m_manualLists)) {
        for (const ProductionItem& item : list.items) {
            if (item.externalVideoURL) {
                const QString path = cleanedPath(item.externalVideoURL->toLocalFile());
                if (checkedFiles.contains(path))
                    continue;
                checkedFiles.insert(path);
                if (!QFileInfo(path).isFile()) {
                    const QString name = item.externalVideoFilename.value_or(QString()).trimmed();
                    missing.append({item.id, name.isEmpty() ? QFileInfo(path).fileName() : name});
                }
                continue;
            }
            if (item.kind != ProductionItemKind::clip || !item.markId)
                continue;
            if (const std::optional<Mark> mark = markWithId(*item.markId))
                checkMedia(mark->mediaId);
        }
    }
    return missing;
}

QList<MissingProductionVideo>
AppState::missingProductionVideos(const std::optional<QUuid>& focusId,
                                  const std::optional<QString>& focusFileName)
{
    QList<MissingProductionVideo> missing = missingVideosNow();
    if (focusId) {
        bool listed =
            std::any_of(missing.cbegin(), missing.cend(), [&](const MissingProductionVideo& entry) {
                return entry.first == *focusId;
            });
        // An item of an outside file already listed under another item of that file.
        if (!listed) {
            if (const auto item = m_listEditor->manualProductionItem(*focusId);
                item && item->externalVideoURL) {
                const QString path = cleanedPath(item->externalVideoURL->toLocalFile());
                for (const MissingProductionVideo& entry : std::as_const(missing)) {
                    const auto other = m_listEditor->manualProductionItem(entry.first);
                    if (other && other->externalVideoURL &&
                        cleanedPath(other->externalVideoURL->toLocalFile()) == path)
                        listed = true;
                }
            }
        }
        if (!listed) {
            QString name = focusFileName.value_or(QString()).trimmed();
            if (name.isEmpty())
                name = recordedVideoFilename(*this, *m_storage, *focusId)
                           .value_or(QStringLiteral("—"));
            missing.append({*focusId, name});
        }
    }
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    collator.setNumericMode(true);
    std::stable_sort(missing.begin(), missing.end(),
                     [&](const MissingProductionVideo& a, const MissingProductionVideo& b) {
                         return collator.compare(a.second, b.second) < 0;
                     });
    return missing;
}

QList<MissingProductionVideo>
AppState::refreshProductionVideoResolution(const std::optional<QUuid>& focusId,
                                           const std::optional<QString>& focusFileName)
{
    MediaIdTextMap paths = m_productionMediaResolvedPaths;
    MediaIdTextMap names = m_productionMediaIdToFilename;
    QSet<QUuid> mediaIds;
    if (m_activeProductionMediaId)
        mediaIds.insert(*m_activeProductionMediaId);
    for (const QUuid& markId : referencedMarkIds(m_manualLists)) {
        if (const std::optional<Mark> mark = markWithId(markId))
            mediaIds.insert(mark->mediaId);
    }
    for (const QUuid& mediaId : std::as_const(mediaIds)) {
        const std::optional<QUrl> url = productionVideoURLForMedia(mediaId);
        if (!url)
            continue;
        const QString key = uuidText(mediaId);
        paths.remove(key.toLower());
        paths.insert(key, url->toLocalFile());
        if (!valueForMediaIdKey(mediaId, names))
            names.insert(key, QFileInfo(url->toLocalFile()).fileName());
    }
    setProductionMediaResolvedPaths(paths);
    setProductionMediaIdToFilename(names);
    setProductionVideoResolutionRevision(m_productionVideoResolutionRevision + 1);
    return missingProductionVideos(focusId, focusFileName);
}

void AppState::relinkMissingVideos(const QList<std::pair<QUuid, QString>>& replacements)
{
    if (replacements.isEmpty())
        return;
    MediaIdTextMap paths = m_productionMediaResolvedPaths;
    bool anything = false;
    for (const auto& [id, rawPath] : replacements) {
        const QFileInfo file(rawPath);
        if (rawPath.isEmpty() || !file.isFile()) {
            appStateLog(QStringLiteral("⚠️ relinkMissingVideos: no existe el archivo ") +
                        rawPath);
            continue;
        }
        const QUrl url = QUrl::fromLocalFile(file.absoluteFilePath());
        const std::optional<ProductionItem> item = m_listEditor->manualProductionItem(id);
        if (item && item->externalVideoURL) {
            // Every clip of the missing file follows, whichever of them was named.
            const QString oldPath = cleanedPath(item->externalVideoURL->toLocalFile());
            for (ProductionList& list : m_manualLists) {
                for (ProductionItem& other : list.items) {
                    if (!other.externalVideoURL ||
                        cleanedPath(other.externalVideoURL->toLocalFile()) != oldPath)
                        continue;
                    other.externalVideoURL = url;
                    other.externalVideoFilename = file.fileName();
                }
            }
            anything = true;
            continue;
        }
        const QString key = uuidText(id);
        paths.remove(key.toLower());
        paths.insert(key, file.absoluteFilePath());
        anything = true;
        if (m_currentMedia && m_currentMedia->id == id) {
            Media media = *m_currentMedia;
            media.videoPath = url;
            setCurrentMedia(media);
            saveCurrentAnalysis(false);
            continue;
        }
        std::optional<AnalysisSnapshot> analysis = hydratedAnalysisSnapshot(id);
        if (!analysis || isUnreadableAnalysis(id))
            continue;
        analysis->media.videoPath = url;
        analysis->videoURL = url;
        m_analysisStore.insert(id, *analysis);
        writeAnalysisNow(*analysis);
    }
    if (!anything)
        return;
    setProductionMediaResolvedPaths(paths);
    rebuildMediaItems();
    refreshProductionLists();
    persistCurrentProductionSnapshot();
    setProductionVideoResolutionRevision(m_productionVideoResolutionRevision + 1);
}

bool AppState::playerPlaysProductionVideo(const QUuid& mediaId) const
{
    if (!m_player || !m_player->currentItemUrl().isLocalFile())
        return false;
    const std::optional<QUrl> url = productionVideoURLForMedia(mediaId);
    return url &&
           cleanedPath(m_player->currentItemUrl().toLocalFile()) == cleanedPath(url->toLocalFile());
}

qint64 AppState::recordedVideoDurationMs(const QUuid& mediaId) const
{
    if (m_currentMedia && m_currentMedia->id == mediaId && m_currentMedia->durationMs > 0)
        return m_currentMedia->durationMs;
    if (const auto entry = m_analysisStore.constFind(mediaId);
        entry != m_analysisStore.constEnd() && entry->media.durationMs > 0)
        return entry->media.durationMs;
    for (const Media& media : m_mediaItems) {
        if (media.id == mediaId && media.durationMs > 0)
            return media.durationMs;
    }
    return 0;
}

void AppState::makeProductionPreviewPlayer(const QUuid& mediaId)
{
    const std::optional<QUrl> url = productionVideoURLForMedia(mediaId);
    if (!url || playerPlaysProductionVideo(mediaId))
        return;
    if (m_player)
        m_player->pause();
    releaseSecurityScopedVideoAccess();
    m_retainedSecurityScopedVideoURL = *url;
    std::shared_ptr<AppStatePlayer> player;
    if (m_services.playerFactory)
        player = m_services.playerFactory->makePlayer(*url);
    if (player) {
        const bool muted =
            m_defaults->contains(kPreviewMutedKey) ? m_defaults->boolValue(kPreviewMutedKey) : true;
        player->setMuted(muted);
    }
    setPlayer(player);
}

void AppState::appendExternalClips(qsizetype manualListIndex,
                                   const QList<std::pair<QUrl, QString>>& files)
{
    if (manualListIndex < 0 || manualListIndex >= m_manualLists.size() || files.isEmpty())
        return;
    // The list is followed by its id: it may move before the files are read.
    const QUuid listId = m_manualLists[manualListIndex].id;
    QList<ProductionItem> items;
    for (const auto& [url, name] : files) {
        if (!url.isLocalFile())
            continue;
        ProductionItem item;
        item.id = QUuid::createUuid();
        item.kind = ProductionItemKind::clip;
        item.externalVideoURL = url;
        item.externalVideoFilename = name.trimmed().isEmpty() ? url.fileName() : name;
        item.showTitle = true;
        items.append(item);
    }
    if (items.isEmpty())
        return;
    QPointer<AppState> self(this);
    QMetaObject::invokeMethod(
        this,
        [self, listId, items] {
            if (self)
                self->readExternalClipDurations(listId, items, 0);
        },
        Qt::QueuedConnection);
}

void AppState::readExternalClipDurations(const QUuid& listId, QList<ProductionItem> items,
                                         qsizetype index)
{
    // One file at a time; each known length becomes the clip's out point.
    MediaMetadataLoader* loader = m_services.metadataLoader;
    if (!loader || index >= items.size()) {
        appendExternalClipItems(listId, items);
        return;
    }
    const QUrl url = *items[index].externalVideoURL;
    QPointer<AppState> self(this);
    loader->load(url, [self, listId, items, index](MediaMetadataResult result) mutable {
        if (!self)
            return;
        ProductionItem& item = items[index];
        if (result.metadata && result.metadata->durationSeconds &&
            std::isfinite(*result.metadata->durationSeconds) &&
            *result.metadata->durationSeconds > 0) {
            item.overrideInMs = 0;
            item.overrideOutMs = qint64(std::llround(*result.metadata->durationSeconds * 1000));
        }
        self->readExternalClipDurations(listId, std::move(items), index + 1);
    });
}

void AppState::appendExternalClipItems(const QUuid& listId, const QList<ProductionItem>& items)
{
    const qsizetype index = manualListIndex(listId);
    if (index < 0) {
        appStateLog(QStringLiteral("⚠️ No se encontró la lista con ID: ") + uuidText(listId));
        return;
    }
    ProductionList list = m_manualLists[index];
    qint64 position = 0;
    for (const ProductionItem& item : list.items)
        position = std::max(position, item.position + 1);
    for (ProductionItem item : items) {
        item.position = position++;
        list.items.append(item);
    }
    replaceProductionList(list);
}

#include "state/ProductionListVideoKeys.h"

#include "platform/LocalizedFormat.h"
#include "storage/StorageFiles.h"

#include <QHash>

QString videoKey(const QString& fileName)
{
    return deletingPathExtension(fileName).toLower();
}

QSet<QString> productionListVideoKeys(const ProductionList& list, const QList<Mark>& marks,
                                      const QMap<QString, QString>& mediaIdToFilename,
                                      const QList<Media>& mediaItems)
{
    // A damaged document may repeat an id: the first record of an id is used.
    QHash<QUuid, QUuid> mediaIdByMarkId;
    mediaIdByMarkId.reserve(marks.size());
    for (const Mark& mark : marks) {
        if (!mediaIdByMarkId.contains(mark.id))
            mediaIdByMarkId.insert(mark.id, mark.mediaId);
    }
    QHash<QUuid, QString> fileNameByMediaId;
    for (const Media& media : mediaItems) {
        if (!fileNameByMediaId.contains(media.id))
            fileNameByMediaId.insert(media.id, media.videoFilename);
    }

    QSet<QString> keys;
    for (const ProductionItem& item : list.items) {
        if (item.externalVideoFilename) {
            const QString external = item.externalVideoFilename->trimmed();
            if (!external.isEmpty()) {
                keys.insert(videoKey(external));
                continue;
            }
        }
        if (!item.markId)
            continue;
        const auto mediaId = mediaIdByMarkId.constFind(*item.markId);
        if (mediaId == mediaIdByMarkId.constEnd())
            continue;
        const QString idText = mediaId->toString(QUuid::WithoutBraces).toUpper();
        std::optional<QString> fileName;
        if (const auto found = mediaIdToFilename.constFind(idText);
            found != mediaIdToFilename.constEnd())
            fileName = *found;
        else if (const auto lower = mediaIdToFilename.constFind(idText.toLower());
                 lower != mediaIdToFilename.constEnd())
            fileName = *lower;
        else if (const auto media = fileNameByMediaId.constFind(*mediaId);
                 media != fileNameByMediaId.constEnd())
            fileName = *media;
        if (fileName && !fileName->isEmpty())
            keys.insert(videoKey(*fileName));
    }
    return keys;
}

QString videoKeysLabel(const QSet<QString>& keys)
{
    if (keys.isEmpty())
        return {};
    if (keys.size() == 1)
        return deletingPathExtension(*keys.constBegin()).toLower();
    return localizedAppFormat("production.n.videos.fmt", {qint64(keys.size())});
}

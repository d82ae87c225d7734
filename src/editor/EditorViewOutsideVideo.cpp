#include "editor/EditorView.h"

#include "model/MediaHash.h"
#include "platform/media/MediaAsset.h"

#include <QDateTime>
#include <QFileInfo>
#include <QPointer>

#include <cmath>

std::optional<EditorView::OutsideVideo>
EditorView::outsideVideoFromProbe(const QString& path, bool hasPicture, double durationSeconds,
                                  double nominalFrameRate, qint64 sizeBytes)
{
    if (!hasPicture)
        return std::nullopt;
    // A duration the file cannot give, or one no video has, is the error exit.
    if (!std::isfinite(durationSeconds) || durationSeconds < 0 ||
        durationSeconds * 1000.0 >= double(kEditorTimeLimitMs))
        return std::nullopt;
    OutsideVideo video;
    Media& media = video.media;
    media.id = QUuid::createUuid();
    media.videoFilename = QFileInfo(path).fileName();
    media.videoPath = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
    media.fps = std::isfinite(nominalFrameRate) && nominalFrameRate > 0 ? nominalFrameRate : 30.0;
    media.durationMs = qint64(std::trunc(durationSeconds * 1000.0));
    media.hash = mediaHashText(media.videoFilename, std::max<qint64>(sizeBytes, 0));
    media.createdAt = Date::fromDateTime(QDateTime::currentDateTimeUtc());
    EditorClip& clip = video.clip;
    clip.id = QUuid::createUuid();
    clip.mediaId = media.id;
    clip.tInMs = 0;
    clip.tOutMs = media.durationMs;
    clip.speed = 1.0;
    return video;
}

void EditorView::importOutsideVideo(const QString& path)
{
    const QFileInfo info(path);
    // Only a regular file: a pipe or a device would keep the probe waiting.
    if (!info.isFile()) {
        emit outsideImportFinished(false);
        return;
    }
    QPointer<EditorView> self(this);
    MediaAsset::loadAsync(info.absoluteFilePath(), this, [self, path](const MediaAsset& asset) {
        if (!self)
            return;
        const bool hasPicture = asset.isValid() && !asset.videoCodec().isEmpty() &&
                                asset.naturalSize().isValid() && !asset.naturalSize().isEmpty();
        std::optional<OutsideVideo> video =
            outsideVideoFromProbe(path, hasPicture, asset.durationSeconds(),
                                  asset.nominalFrameRate(), QFileInfo(path).size());
        if (!video) {
            emit self->outsideImportFinished(false);
            return;
        }
        EditorView& view = *self;
        const bool wasPlaying = view.m_isPlaying;
        // The end is read now, so edits made during the probe are taken into account.
        video->clip.positionMs = view.videoTimelineEndMs();
        view.m_importedMediaItems.append(video->media);
        EditorProjectSnapshot edited = view.m_currentProject;
        edited.outsideMedia = view.m_importedMediaItems;
        appendToFirstVideoTrack(edited, video->clip);
        view.commit(edited);
        view.m_selectedEditorClip = video->clip;
        emit view.selectionChanged();
        view.selectClipForPreview(video->clip);
        // The player of the new file starts at the clip's start, playing only if the preview
        // was: an import is no command to play.
        view.landNewPlayer(video->clip.positionMs, double(video->clip.tInMs) / 1000, wasPlaying);
        emit view.outsideImportFinished(true);
    });
}

#include "editor/EditorVideoFile.h"

#include "export/ExportAudioRenderer.h"
#include "platform/media/MediaAsset.h"

#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

bool editorVideoFileIsThere(const QString& path)
{
    const QFileInfo info(path);
    return info.isFile() && info.isReadable();
}

std::optional<QString> editorVideoFileOf(const Media& media)
{
    if (!media.videoPath || !media.videoPath->isLocalFile())
        return std::nullopt;
    const QString path = media.videoPath->toLocalFile();
    if (!editorVideoFileIsThere(path))
        return std::nullopt;
    return path;
}

std::optional<EditorVideoFileState> editorVideoFileState(const QString& path)
{
    if (!editorVideoFileIsThere(path))
        return std::nullopt;
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return std::nullopt;
    EditorVideoFileState state;
    state.device = quint64(status.st_dev);
    state.inode = quint64(status.st_ino);
    state.sizeBytes = qint64(status.st_size);
    state.modifiedNs = qint64(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
    return state;
}

EditorVideoFileRead editorReadVideoFile(const QString& path)
{
    EditorVideoFileRead read;
    if (!editorVideoFileIsThere(path))
        return read;
    const MediaAsset asset = MediaAsset::load(path);
    if (asset.isValid() && asset.naturalSize().isValid() && !asset.naturalSize().isEmpty()) {
        read.picture = true;
        read.sound = asset.hasAudio();
        read.nominalFrameRate = asset.nominalFrameRate();
        read.baseFrameRate = asset.baseFrameRate();
        read.durationSeconds = asset.durationSeconds();
        read.videoEndSeconds = asset.videoEndSeconds();
        read.uprightSize = asset.naturalSize();
    } else if (const std::optional<double> sound =
                   ExportAudioRenderer::soundDurationSeconds(path)) {
        read.sound = true;
        read.durationSeconds = *sound;
    }
    return read;
}

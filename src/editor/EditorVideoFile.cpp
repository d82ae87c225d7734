#include "editor/EditorVideoFile.h"

#include <QFileInfo>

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

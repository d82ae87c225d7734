#include "storage/PlaybookRuntimeCache.h"

#include <QFile>

#include <sys/stat.h>

QDateTime PlaybookFileStamp::modificationDate() const
{
    return QDateTime::fromMSecsSinceEpoch(modifiedSeconds * 1000 + modifiedNanoseconds / 1000000);
}

std::optional<PlaybookFileStamp> playbookFileStamp(const QString& path)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    PlaybookFileStamp stamp;
    stamp.device = quint64(info.st_dev);
    stamp.inode = quint64(info.st_ino);
    stamp.size = qint64(info.st_size);
    stamp.modifiedSeconds = qint64(info.st_mtim.tv_sec);
    stamp.modifiedNanoseconds = qint64(info.st_mtim.tv_nsec);
    stamp.changedSeconds = qint64(info.st_ctim.tv_sec);
    stamp.changedNanoseconds = qint64(info.st_ctim.tv_nsec);
    return stamp;
}

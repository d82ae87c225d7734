#include "marking/MarkingButtonPanelFiles.h"

#include "model/JsonCoding.h"
#include "platform/ErrorDescriptions.h"
#include "storage/StorageFiles.h"

#include <QDateTime>
#include <QFileInfo>
#include <QHash>
#include <QSet>

namespace {

struct CachedPanel {
    QDateTime modified;
    qint64 size = -1;
    std::optional<QList<ButtonDefinition>> buttons;
    QString error;
};

QHash<QString, CachedPanel>& cache()
{
    static QHash<QString, CachedPanel> panels;
    return panels;
}

QSet<QString>& reportedFailures()
{
    static QSet<QString> paths;
    return paths;
}

CachedPanel decode(const QString& path, const QFileInfo& info)
{
    CachedPanel entry{info.lastModified(), info.size(), std::nullopt, QString()};
    StorageError readError;
    const std::optional<QByteArray> bytes = readWholeFile(path, &readError);
    if (!bytes) {
        entry.error = readError.description;
        return entry;
    }
    try {
        entry.buttons = ButtonLayoutSnapshot::fromJson(parseJsonDocument(*bytes)).buttons;
    } catch (const std::exception& exception) {
        entry.error = localizedErrorDescription(exception);
    }
    return entry;
}

} // namespace

MarkingButtonPanelFiles::Read MarkingButtonPanelFiles::readButtons(const QString& path)
{
    Read read;
    const QFileInfo info(path);
    if (!info.exists()) {
        cache().remove(path);
        read.missing = true;
        return read;
    }
    auto cached = cache().find(path);
    if (cached == cache().end() || cached->modified != info.lastModified() ||
        cached->size != info.size())
        cached = cache().insert(path, decode(path, info));
    read.buttons = cached->buttons;
    read.error = cached->error;
    if (!read.buttons && !reportedFailures().contains(path)) {
        reportedFailures().insert(path);
        read.firstFailure = true;
    }
    return read;
}

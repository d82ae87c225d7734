#include "buttonpanel/ButtonLayoutFileSummaries.h"

#include "model/ButtonLayoutSnapshot.h"
#include "model/JsonCoding.h"
#include "platform/ErrorDescriptions.h"
#include "storage/StorageFiles.h"

#include <QFile>

#include <sys/stat.h>

ButtonLayoutFileSummaries& ButtonLayoutFileSummaries::shared()
{
    static ButtonLayoutFileSummaries summaries;
    return summaries;
}

std::optional<ButtonLayoutFileSummaries::Stamp>
ButtonLayoutFileSummaries::stampOf(const QString& path)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return std::nullopt;
    return Stamp{quint64(info.st_dev), quint64(info.st_ino), qint64(info.st_size),
                 qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec};
}

ButtonLayoutFileSummaries::Summary ButtonLayoutFileSummaries::summary(const QString& path)
{
    const std::optional<Stamp> stamp = stampOf(path);
    if (stamp) {
        const auto cached = m_entries.constFind(path);
        if (cached != m_entries.constEnd() && cached->stamp == *stamp)
            return cached->summary;
    }
    ++m_decodeCount;
    Summary result;
    StorageError error;
    const auto bytes = readWholeFile(path, &error);
    result.error = error.description;
    if (bytes) {
        try {
            result.buttonCount =
                ButtonLayoutSnapshot::fromJson(parseJsonDocument(*bytes)).buttons.size();
        } catch (const DecodingError& decodingError) {
            result.error = localizedErrorDescription(decodingError);
        }
    }
    if (stamp)
        m_entries.insert(path, Entry{*stamp, result});
    else
        m_entries.remove(path);
    return result;
}

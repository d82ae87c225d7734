#include "platform/VideoBookmark.h"

#include "model/JsonCoding.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <nlohmann/json.hpp>

#include <sys/stat.h>

namespace {
const char* const kFormatKey = "quillmereVideoBookmark";
constexpr int kFormatVersion = 1;

struct FileIdentity {
    quint64 device = 0;
    quint64 inode = 0;
};

std::optional<FileIdentity> identityOf(const QString& path, struct stat* info)
{
    if (::stat(QFile::encodeName(path).constData(), info) != 0 || !S_ISREG(info->st_mode))
        return std::nullopt;
    return FileIdentity{quint64(info->st_dev), quint64(info->st_ino)};
}
} // namespace

std::optional<QByteArray> VideoBookmark::create(const QString& filePath)
{
    if (filePath.isEmpty())
        return std::nullopt;
    const QString path = QDir::cleanPath(QFileInfo(filePath).absoluteFilePath());
    struct stat info {};
    const auto identity = identityOf(path, &info);
    if (!identity)
        return std::nullopt;
    nlohmann::json record;
    record[kFormatKey] = kFormatVersion;
    record["path"] = path.toStdString();
    record["device"] = identity->device;
    record["inode"] = identity->inode;
    record["size"] = qint64(info.st_size);
    record["modifiedNs"] = qint64(info.st_mtim.tv_sec) * 1000000000LL + info.st_mtim.tv_nsec;
    return QByteArray::fromStdString(record.dump());
}

std::optional<VideoBookmark::Resolution> VideoBookmark::resolve(const QByteArray& bookmark)
{
    // The bytes come from a document on disk: every field's type is checked before it is read,
    // so a damaged record only fails to resolve.
    const std::optional<Json> parsed = parseJsonDocumentIfValid(bookmark);
    if (!parsed || !parsed->is_object())
        return std::nullopt;
    const Json& record = *parsed;
    const auto formatIt = record.find(kFormatKey);
    if (formatIt == record.end() || !formatIt->is_number_integer() ||
        formatIt->get<qint64>() != kFormatVersion)
        return std::nullopt;
    const auto pathIt = record.find("path");
    const auto deviceIt = record.find("device");
    const auto inodeIt = record.find("inode");
    if (pathIt == record.end() || !pathIt->is_string() || deviceIt == record.end() ||
        !deviceIt->is_number_unsigned() || inodeIt == record.end() ||
        !inodeIt->is_number_unsigned())
        return std::nullopt;
    const QString path = QString::fromStdString(pathIt->get<std::string>());
    if (!QDir::isAbsolutePath(path))
        return std::nullopt;
    struct stat info {};
    const auto identity = identityOf(path, &info);
    const bool sameFile = identity && identity->device == deviceIt->get<quint64>() &&
                          identity->inode == inodeIt->get<quint64>();
    return Resolution{path, !sameFile};
}

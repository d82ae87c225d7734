#include "ui/FileSelectionListing.h"

#include "platform/Localization.h"
#include "platform/LocalizedFormat.h"
#include "storage/StorageFiles.h"
#include "ui/UiText.h"

#include <QDir>
#include <QFileInfo>
#include <QTimer>

#include <algorithm>

namespace {

QString withoutLegacySuffix(const QString& name)
{
    for (const QString& suffix : {QStringLiteral("_actions"), QStringLiteral("_players")}) {
        if (name.endsWith(suffix))
            return name.left(name.size() - suffix.size());
    }
    return name;
}

} // namespace

QString fileSelectionDisplayName(FileSelectionType type, const QString& path,
                                 const ProductionDisplayNameReader& productionName)
{
    const QString stem = stemOfPath(path);
    if (type == FileSelectionType::analysis)
        return stem;
    if (productionName) {
        if (const auto name = productionName(path))
            return *name;
    }
    return withoutLegacySuffix(stem);
}

QString FileSelectionListing::displayName(const QString& path) const
{
    const auto found = displayNames.constFind(path);
    return found != displayNames.constEnd() ? *found : stemOfPath(path);
}

QStringList FileSelectionListing::filteredFiles(const QString& searchText) const
{
    const QString query = searchText.trimmed().toLower();
    if (query.isEmpty())
        return files;
    QStringList result;
    for (const QString& file : files) {
        if (displayName(file).toLower().contains(query))
            result.append(file);
    }
    return result;
}

QStringList FileSelectionListing::existingNames(const std::optional<QString>& leftOut) const
{
    QStringList names;
    names.reserve(files.size());
    for (const QString& file : files) {
        if (!leftOut || file != *leftOut)
            names.append(displayName(file));
    }
    return names;
}

std::optional<QString> FileSelectionListing::fileNamed(const QString& name) const
{
    for (const QString& file : files) {
        if (displayName(file) == name)
            return file;
    }
    return std::nullopt;
}

std::optional<FileSelectionListing>
listFileSelectionFolder(const QString& folder, FileSelectionType type,
                        const ProductionDisplayNameReader& productionName,
                        const std::function<bool()>& cancelled)
{
    const QStringList extensions = fileSelectionExtensions(type);
    const QFileInfoList entries = QDir(folder).entryInfoList(
        QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks | QDir::NoDotAndDotDot,
        QDir::Unsorted);
    struct Entry {
        QString path;
        QDateTime modified;
    };
    QList<Entry> kept;
    kept.reserve(entries.size());
    for (const QFileInfo& info : entries) {
        const QString path = info.absoluteFilePath();
        // A pipe or a device named like a document is no document.
        if (!extensions.contains(pathExtension(path)) || !isRegularFile(path) ||
            isUnreadableCopyName(info.fileName()))
            continue;
        kept.append({path, info.lastModified()});
    }
    // Newest first; a file without a readable date counts as the distant past.
    std::stable_sort(kept.begin(), kept.end(), [](const Entry& a, const Entry& b) {
        if (a.modified.isValid() != b.modified.isValid())
            return a.modified.isValid();
        return a.modified > b.modified;
    });
    FileSelectionListing listing;
    listing.files.reserve(kept.size());
    listing.displayNames.reserve(kept.size());
    for (const Entry& entry : kept) {
        if (cancelled && cancelled())
            return std::nullopt;
        listing.files.append(entry.path);
        listing.displayNames.insert(entry.path,
                                    fileSelectionDisplayName(type, entry.path, productionName));
        if (entry.modified.isValid())
            listing.modificationDates.insert(entry.path, entry.modified);
    }
    if (cancelled && cancelled())
        return std::nullopt;
    return listing;
}

QString fileSelectionSubtitle(const QString& path, const std::optional<QDateTime>& modified)
{
    const QString extension = pathExtension(path).toUpper();
    if (!modified || !modified->isValid())
        return extension;
    return localizedAppFormat(QStringLiteral("app.file.modified"),
                              {extension, localizedDateTime(*modified)});
}

FileSelectionLoader::FileSelectionLoader(FileSelectionType type, QString folder,
                                         ProductionDisplayNameReader productionName,
                                         QObject* parent)
    : QObject(parent), m_type(type), m_folder(std::move(folder)),
      m_productionName(std::move(productionName))
{
}

void FileSelectionLoader::load()
{
    const quint64 generation = ++m_generation;
    m_loading = true;
    // After the current update of the views: the sheet shows its loading state first.
    QTimer::singleShot(0, this, [this, generation] {
        if (generation != m_generation)
            return;
        auto listing = listFileSelectionFolder(m_folder, m_type, m_productionName,
                                               [&] { return generation != m_generation; });
        if (!listing || generation != m_generation)
            return;
        m_loading = false;
        emit published(*listing);
    });
}

void FileSelectionLoader::cancel()
{
    ++m_generation;
    m_loading = false;
}

#include "storage/PersistenceManager.h"

#include "storage/ProductionFileNames.h"
#include "storage/StorageFiles.h"

#include <QDir>

namespace {
const QString kActions = QStringLiteral("_actions");
const QString kPlayers = QStringLiteral("_players");
} // namespace

QString removingLegacySuffix(const QString& text)
{
    for (const QString& suffix : {kActions, kPlayers}) {
        if (text.endsWith(suffix))
            return text.left(text.size() - suffix.size());
    }
    return text;
}

bool hasLegacySuffix(const QString& text)
{
    return text.endsWith(kActions) || text.endsWith(kPlayers);
}

bool isLegacyNamedPath(const QString& path)
{
    return hasLegacySuffix(stemOfPath(path));
}

bool isProductionPath(const QString& path)
{
    return pathExtension(path).toLower() == QStringLiteral("pr");
}

QString productionBaseName(const QString& name)
{
    return removingLegacySuffix(PersistenceManager::sanitizedFileName(deletingPathExtension(name)));
}

QStringList productionCandidateFileNames(const QString& stem)
{
    return {stem + QStringLiteral(".pr"), stem + kActions + QStringLiteral(".pr"),
            stem + kPlayers + QStringLiteral(".pr")};
}

QString PersistenceManager::productionFileURL(const QString& name) const
{
    QString base = productionBaseName(name);
    if (base.isEmpty())
        base = QStringLiteral("Produccion");
    return QDir(productionFolder()).filePath(base + QStringLiteral(".pr"));
}

std::optional<QString> PersistenceManager::lookupProductionFileURL(const QString& name) const
{
    const QString base = productionBaseName(name);
    if (base.isEmpty())
        return std::nullopt;
    for (const QString& fileName : productionCandidateFileNames(base)) {
        const QString path = QDir(productionFolder()).filePath(fileName);
        if (isRegularFile(path))
            return path;
    }
    return std::nullopt;
}

QString PersistenceManager::existingProductionFileURL(const QString& name,
                                                      const std::optional<QString>& current) const
{
    const QString canonical = productionFileURL(name);
    if (isRegularFile(canonical))
        return canonical;
    if (!current || !isProductionPath(*current) || isLegacyNamedPath(*current))
        return canonical;
    return *current;
}

std::optional<QString> PersistenceManager::productionFileURLForMedia(const QUuid& mediaId)
{
    struct Candidate {
        QString path;
        int canonicalBoost = 0;
        qint64 size = 0;
        Date opened;
        Date modified;
        auto rank() const { return std::tie(canonicalBoost, size, opened, modified); }
    };
    const Date distantPast{-63113904000.0};
    std::optional<Candidate> best;
    for (const QString& path : listFolderWithExtension(productionFolder(), "pr", false)) {
        const auto summary = readProductionSummary(path, false);
        if (!summary || summary->mediaId != mediaId)
            continue;
        Candidate candidate;
        candidate.path = path;
        candidate.canonicalBoost = isLegacyNamedPath(path) ? 0 : 1;
        candidate.size = fileSize(path);
        candidate.opened = summary->lastOpenedAt.value_or(distantPast);
        if (const auto modified = fileModificationDate(path))
            candidate.modified = Date::fromDateTime(*modified);
        else
            candidate.modified = summary->contentModificationDate.value_or(distantPast);
        if (!best || candidate.rank() > best->rank())
            best = candidate;
    }
    if (!best)
        return std::nullopt;
    return best->path;
}

QString PersistenceManager::defaultProductionName(const QDateTime& now)
{
    // Fixed digits and calendar, whatever the user's locale.
    return QStringLiteral("Produccion_") + now.toString(QStringLiteral("yyyy-MM-dd_HHmmss"));
}

QString PersistenceManager::productionSaveURL(const std::optional<QUuid>& mediaId,
                                              const std::optional<QString>& baseName,
                                              const std::optional<QString>& customName,
                                              const std::optional<QString>& current)
{
    const QDir folder(productionFolder());
    const bool currentIsProduction = current && isProductionPath(*current);
    if (mediaId) {
        if (baseName && !baseName->trimmed().isEmpty())
            return existingProductionFileURL(*baseName, current);
        if (currentIsProduction && !isLegacyNamedPath(*current))
            return *current;
        if (const auto chosen = productionFileURLForMedia(*mediaId)) {
            if (!isLegacyNamedPath(*chosen))
                return *chosen;
            return folder.filePath(removingLegacySuffix(stemOfPath(*chosen)) +
                                   QStringLiteral(".pr"));
        }
        if (currentIsProduction)
            return productionFileURL(stemOfPath(*current));
    } else if (currentIsProduction) {
        return *current;
    }
    const auto customFile = [&] {
        return folder.filePath(sanitizedFileName(deletingPathExtension(*customName)) +
                               QStringLiteral(".pr"));
    };
    if (baseName) {
        if (const auto found = lookupProductionFileURL(*baseName))
            return *found;
        if (customName)
            return customFile();
        return productionFileURL(*baseName);
    }
    if (customName)
        return customFile();
    // Two unnamed productions made in the same second must not share a file.
    const QString stem = defaultProductionName(QDateTime::currentDateTime());
    return firstFreeNumberedPath(productionFolder(), stem, QStringLiteral("pr"),
                                 [](const QString& path) { return !entryExists(path); });
}

QSet<QString> PersistenceManager::productionFileStems() const
{
    QSet<QString> stems;
    for (const QString& path : listFolderWithExtension(productionFolder(), "pr", true))
        stems.insert(stemOfPath(path).normalized(QString::NormalizationForm_C));
    return stems;
}

bool PersistenceManager::productionNameMatchesMedia(const Media& media, const QSet<QString>& stems)
{
    const QString key = sanitizedFileName(deletingPathExtension(media.videoFilename))
                            .normalized(QString::NormalizationForm_C);
    return stems.contains(key) || stems.contains(key + kActions) || stems.contains(key + kPlayers);
}

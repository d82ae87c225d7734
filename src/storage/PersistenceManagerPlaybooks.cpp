#include "storage/PersistenceManager.h"

#include "model/JsonCoding.h"
#include "platform/UserDefaults.h"
#include "storage/StorageDebugLog.h"
#include "storage/StorageFiles.h"

#include <QCollator>
#include <QDir>

#include <algorithm>

namespace {
const QString kLoadFailedTitle = QStringLiteral("No se pudo cargar el playbook");
const QString kSaveFailedTitle = QStringLiteral("No se pudo guardar el playbook");
const QString kOrphanMigrationKey =
    QStringLiteral("quillmere.playbooks.orphanMigrationToLibrary.v1");

Date now()
{
    return Date::fromDateTime(QDateTime::currentDateTimeUtc());
}

// The top-level "name" of a playbook file, without decoding the document.
std::optional<QString> topLevelName(const QByteArray& bytes)
{
    const std::optional<Json> parsed = parseJsonDocumentIfValid(bytes);
    if (!parsed || !parsed->is_object())
        return std::nullopt;
    const Json& json = *parsed;
    const auto name = json.find("name");
    if (name == json.end() || !name->is_string())
        return std::nullopt;
    return QString::fromStdString(name->get<std::string>());
}
} // namespace

QString PersistenceManager::playbookFolder() const
{
    return internalFolder(QStringLiteral("Playbooks"));
}

std::optional<PlaybookDocument> PersistenceManager::readPlaybookFile(const QString& path)
{
    StorageError error;
    const auto bytes = readWholeFile(path, &error);
    if (!bytes) {
        reportUnreadableOnce(kLoadFailedTitle, path, error.description);
        return std::nullopt;
    }
    try {
        return PlaybookDocument::decodeFile(*bytes);
    } catch (const DecodingError& decodingError) {
        reportUnreadableOnce(kLoadFailedTitle, path, QString::fromUtf8(decodingError.what()));
        return std::nullopt;
    }
}

QList<PlaybookSummary> PersistenceManager::loadAllPlaybooks()
{
    auto& cache = m_playbookRuntimeCache;
    if (cache.summaries)
        return *cache.summaries;
    QList<PlaybookSummary> summaries;
    for (const QString& path :
         listFolderWithExtension(playbookFolder(), kPlaybookFileExtension, true)) {
        const auto document = readPlaybookFile(path);
        if (!document)
            continue;
        cache.documentsById.insert(document->id, *document);
        const auto modified = fileModificationDate(path);
        const Date modifiedAt = modified ? Date::fromDateTime(*modified) : document->updatedAt;
        summaries.append(
            PlaybookSummary::fromDocument(*document, modifiedAt, QUrl::fromLocalFile(path)));
    }
    std::stable_sort(summaries.begin(), summaries.end(),
                     [](const auto& a, const auto& b) { return a.updatedAt > b.updatedAt; });
    cache.summaries = summaries;
    return summaries;
}

QList<PlaybookSummary> PersistenceManager::userPlaybookSummaries()
{
    QList<PlaybookSummary> summaries = loadAllPlaybooks();
    summaries.removeIf(
        [](const PlaybookSummary& summary) { return summary.name == kLibraryPlaybookName; });
    return summaries;
}

std::optional<PlaybookDocument> PersistenceManager::loadPlaybookDocument(const QUuid& playbookId)
{
    auto& documents = m_playbookRuntimeCache.documentsById;
    if (const auto cached = documents.constFind(playbookId); cached != documents.constEnd())
        return *cached;
    const QString path =
        QDir(playbookFolder()).filePath(uuidText(playbookId) + u'.' + kPlaybookFileExtension);
    const auto document = readPlaybookFile(path);
    if (document) {
        documents.insert(document->id, *document);
        documents.insert(playbookId, *document);
    }
    return document;
}

std::optional<std::pair<PlaybookDocument, Play>>
PersistenceManager::findPlaybookContainingPlay(const QUuid& playId)
{
    for (const QString& path :
         listFolderWithExtension(playbookFolder(), kPlaybookFileExtension, true)) {
        const auto document = readPlaybookFile(path);
        if (!document)
            continue;
        m_playbookRuntimeCache.documentsById.insert(document->id, *document);
        if (const Play* play = document->play(playId))
            return std::make_pair(*document, *play);
    }
    return std::nullopt;
}

std::optional<std::pair<PlaybookDocument, Play>>
PersistenceManager::loadPlay(const QUuid& playbookId, const QUuid& playId)
{
    if (const auto document = loadPlaybookDocument(playbookId)) {
        if (const Play* play = document->play(playId))
            return std::make_pair(*document, *play);
    }
    return findPlaybookContainingPlay(playId);
}

bool PersistenceManager::writePlaybookFile(const PlaybookDocument& document)
{
    ensureDirectoryExists(playbookFolder());
    PlaybookDocument copy = document;
    copy.updatedAt = now();
    if (copy.name == kLibraryPlaybookName) {
        // The name is reserved for the library in use.
        const auto library = loadLibraryPlaybookFile();
        if (library && library->id != copy.id) {
            QStringList taken;
            for (const auto& summary : loadAllPlaybooks())
                taken.append(summary.name);
            int number = 2;
            while (taken.contains(kLibraryPlaybookName + QStringLiteral(" (%1)").arg(number)))
                ++number;
            copy.name = kLibraryPlaybookName + QStringLiteral(" (%1)").arg(number);
        }
    }
    const QString path = QDir(playbookFolder()).filePath(copy.fileName());
    if (fileExists(path)) {
        // A file that does not read as a playbook is replaced only once a copy of it lies
        // beside it.
        StorageError readError;
        const auto existing = readWholeFile(path, &readError);
        QString problem = readError.description;
        try {
            if (existing)
                PlaybookDocument::decodeFile(*existing);
        } catch (const DecodingError& error) {
            problem = QString::fromUtf8(error.what());
        }
        if (!problem.isEmpty() && !setAsideUnreadableFile(path, problem))
            return false;
    }
    QByteArray bytes;
    try {
        bytes = copy.encodeFile();
    } catch (const EncodingError& error) {
        reportFailure(kSaveFailedTitle, lastPathComponent(path), QString::fromUtf8(error.what()));
        return false;
    }
    StorageError error;
    if (!writeFileAtomically(path, bytes, &error)) {
        reportFailure(kSaveFailedTitle, lastPathComponent(path), error.description);
        return false;
    }
    m_playbookRuntimeCache.documentsById.insert(copy.id, copy);
    m_playbookRuntimeCache.summaries.reset();
    m_playbookRuntimeCache.diagramItemPlayNameCache.clear();
    storageDebugLog(QStringLiteral("✅ Playbook guardado: %1 (%2 jugadas)")
                        .arg(lastPathComponent(path))
                        .arg(copy.plays.size()));
    return true;
}

bool PersistenceManager::savePlaybook(const PlaybookDocument& document)
{
    return writePlaybookFile(document);
}

void PersistenceManager::deletePlaybook(const QUuid& playbookId)
{
    QFile::remove(
        QDir(playbookFolder()).filePath(uuidText(playbookId) + u'.' + kPlaybookFileExtension));
    m_playbookRuntimeCache.documentsById.remove(playbookId);
    m_playbookRuntimeCache.summaries.reset();
    m_playbookRuntimeCache.diagramItemPlayNameCache.clear();
}

std::optional<PlaybookDocument> PersistenceManager::loadLibraryPlaybookFile()
{
    for (const QString& path :
         listFolderWithExtension(playbookFolder(), kPlaybookFileExtension, true)) {
        const auto bytes = readWholeFile(path);
        if (!bytes || topLevelName(*bytes) != kLibraryPlaybookName)
            continue;
        try {
            return PlaybookDocument::decodeFile(*bytes);
        } catch (const DecodingError& error) {
            // Passed over, so that a readable library is found and no new one is made each time.
            reportUnreadableOnce(kLoadFailedTitle, path, QString::fromUtf8(error.what()));
        }
    }
    return std::nullopt;
}

PlaybookDocument PersistenceManager::defaultPlaybookLibrary()
{
    if (auto library = loadLibraryPlaybookFile())
        return *library;
    const PlaybookDocument library = PlaybookDocument::create(kLibraryPlaybookName, now());
    savePlaybook(library);
    return library;
}

QList<PlayLibraryEntry> PersistenceManager::playLibraryEntries()
{
    const PlaybookDocument library = defaultPlaybookLibrary();
    QList<PlayLibraryEntry> entries;
    for (const Play& play : library.plays)
        entries.append(PlayLibraryEntry::fromPlay(library.id, play));
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(entries.begin(), entries.end(), [&](const auto& a, const auto& b) {
        if (a.updatedAt != b.updatedAt)
            return a.updatedAt > b.updatedAt;
        return collator.compare(a.playName, b.playName) < 0;
    });
    return entries;
}

void PersistenceManager::writePlaybookDocument(const PlaybookDocument& document,
                                               const QString& path)
{
    PlaybookDocument copy = document;
    copy.updatedAt = now();
    const QByteArray bytes = copy.encodeFile();
    StorageError error;
    if (!writeFileAtomically(path, bytes, &error))
        throw StorageWriteError(error.description.toStdString());
}

bool PersistenceManager::migrateOrphanPlaysToLibraryIfNeeded()
{
    if (m_defaults.boolValue(kOrphanMigrationKey))
        return false;
    const bool moved = migrateOrphanPlaysToLibrary();
    m_defaults.setBool(kOrphanMigrationKey, true);
    return moved;
}

bool PersistenceManager::migrateOrphanPlaysToLibrary()
{
    PlaybookDocument library = defaultPlaybookLibrary();
    QList<PlaybookDocument> emptiedSources;
    for (const QString& path :
         listFolderWithExtension(playbookFolder(), kPlaybookFileExtension, true)) {
        StorageError error;
        const auto bytes = readWholeFile(path, &error);
        if (!bytes) {
            reportUnreadableOnce(kLoadFailedTitle, path, error.description);
            continue;
        }
        PlaybookDocument source;
        try {
            source = PlaybookDocument::decodeFile(*bytes);
        } catch (const DecodingError& decodingError) {
            reportUnreadableOnce(kLoadFailedTitle, path, QString::fromUtf8(decodingError.what()));
            continue;
        }
        m_playbookRuntimeCache.documentsById.insert(source.id, source);
        if (source.id == library.id || source.plays.isEmpty())
            continue;
        for (const Play& play : source.plays) {
            if (library.play(play.id))
                continue;
            library.plays.append(play);
            library.updatedAt = now();
            storageDebugLog(QStringLiteral("📦 Migrada jugada «%1» → Biblioteca (desde %2)")
                                .arg(play.name, source.name));
        }
        source.plays.clear();
        source.updatedAt = now();
        emptiedSources.append(source);
    }
    if (emptiedSources.isEmpty())
        return false;
    library.updatedAt = now();
    // The plays are in the library on disk before any source gives them up.
    if (!writePlaybookFile(library))
        return true;
    for (const auto& source : emptiedSources)
        writePlaybookFile(source);
    storageDebugLog(QStringLiteral("✅ Migración a Biblioteca completada (%1 jugadas)")
                        .arg(library.plays.size()));
    return true;
}

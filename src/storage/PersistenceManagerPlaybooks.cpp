#include "storage/PersistenceManager.h"

#include "model/JsonCoding.h"
#include "platform/ErrorDescriptions.h"
#include "platform/MainThreadHandOff.h"
#include "platform/UserDefaults.h"
#include "storage/OutsideTemporaries.h"
#include "storage/StorageDebugLog.h"
#include "storage/StorageFiles.h"

#include <QCollator>
#include <QDir>

#include <algorithm>

namespace {
const QString kPlaybookLoadFailedTitle = QStringLiteral("diagram.no.se.pudo.cargar.el.playbook");
const QString kPlaybookSaveFailedTitle = QStringLiteral("diagram.no.se.pudo.guardar.el.playbook");
const QString kOrphanMigrationKey =
    QStringLiteral("quillmere.playbooks.orphanMigrationToLibrary.v1");

Date now()
{
    return Date::fromDateTime(QDateTime::currentDateTimeUtc());
}

// Whether the top-level "name" of these bytes can be the library's: its text, or an escape that
// could spell it, appears somewhere in them.
bool mayNameTheLibrary(const QByteArray& bytes)
{
    return bytes.contains(kLibraryPlaybookName.toUtf8()) || bytes.contains('\\');
}

// One read of a file: its bytes parsed once for both its top-level name and its document. With
// `decode` false only the library's file is decoded; of the others it is only known that they
// are not the library.
PlaybookFileRecord readPlaybookRecord(const QString& path, bool decode)
{
    PlaybookFileRecord record;
    // Taken before the read: a change made while reading gives another stamp next time.
    record.stamp = playbookFileStamp(path);
    StorageError error;
    const auto bytes = readWholeFile(path, &error);
    record.decoded = true;
    if (!bytes) {
        record.problem = error.description;
        return record;
    }
    if (!decode && !mayNameTheLibrary(*bytes)) {
        record.decoded = false;
        return record;
    }
    try {
        const Json json = parseJsonDocument(*bytes);
        if (json.is_object()) {
            const auto name = json.find("name");
            if (name != json.end() && name->is_string())
                record.topLevelName = QString::fromStdString(name->get_ref<const std::string&>());
        }
        if (!decode && record.topLevelName != kLibraryPlaybookName) {
            record.decoded = false;
            return record;
        }
        record.document = PlaybookDocument::fromJson(json);
    } catch (const DecodingError& decodingError) {
        record.problem = localizedErrorDescription(decodingError);
    }
    return record;
}

PlaybookFileRecord recordOfWrittenDocument(const PlaybookDocument& document)
{
    PlaybookFileRecord record;
    record.decoded = true;
    record.document = document;
    record.topLevelName = document.name;
    return record;
}
} // namespace

PersistenceManager::~PersistenceManager()
{
    // The start's reads use the store to their end.
    if (m_startupReads.valid())
        m_startupReads.wait();
    // What is still queued is written while everything it uses is here.
    m_playbookSaveQueue.reset();
}

QString PersistenceManager::playbookFolder() const
{
    return internalFolder(QStringLiteral("Playbooks"));
}

QStringList PersistenceManager::playbookFileNames()
{
    QStringList names;
    for (const QString& path :
         listFolderWithExtension(playbookFolder(), kPlaybookFileExtension, true))
        names.append(lastPathComponent(path));
    // A file whose first write is still queued is listed as if it were there.
    for (auto it = m_playbookRuntimeCache.files.cbegin(); it != m_playbookRuntimeCache.files.cend();
         ++it) {
        if (it->pendingWrite && !names.contains(it.key()))
            names.append(it.key());
    }
    return names;
}

PlaybookFileRecord PersistenceManager::playbookFileRecord(const QString& fileName, bool decode)
{
    auto& files = m_playbookRuntimeCache.files;
    const QString path = QDir(playbookFolder()).filePath(fileName);
    if (const auto known = files.constFind(fileName); known != files.constEnd()) {
        const bool current =
            known->pendingWrite || (known->stamp && playbookFileStamp(path) == known->stamp);
        if (current && (known->decoded || !decode))
            return *known;
    }
    PlaybookFileRecord record = readPlaybookRecord(path, decode);
    if (record.stamp)
        files.insert(fileName, record);
    else
        files.remove(fileName);
    return record;
}

std::optional<PlaybookDocument> PersistenceManager::readPlaybookFile(const QString& fileName)
{
    const PlaybookFileRecord record = playbookFileRecord(fileName);
    if (!record.document)
        reportUnreadableOnce(kPlaybookLoadFailedTitle, QDir(playbookFolder()).filePath(fileName),
                             record.problem);
    return record.document;
}

QList<PlaybookSummary> PersistenceManager::loadAllPlaybooks()
{
    absorbFinishedPlaybookWrites();
    auto& cache = m_playbookRuntimeCache;
    if (cache.summaries)
        return *cache.summaries;
    QList<PlaybookSummary> summaries;
    const QDir folder(playbookFolder());
    for (const QString& fileName : playbookFileNames()) {
        const PlaybookFileRecord record = playbookFileRecord(fileName);
        const auto& document = record.document;
        if (!document) {
            reportUnreadableOnce(kPlaybookLoadFailedTitle, folder.filePath(fileName),
                                 record.problem);
            continue;
        }
        cache.documentsById.insert(document->id, *document);
        // A file still being written carries the date its document was stamped with.
        const Date modifiedAt = record.stamp ? Date::fromDateTime(record.stamp->modificationDate())
                                             : document->updatedAt;
        summaries.append(PlaybookSummary::fromDocument(
            *document, modifiedAt, QUrl::fromLocalFile(folder.filePath(fileName))));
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
    absorbFinishedPlaybookWrites();
    auto& documents = m_playbookRuntimeCache.documentsById;
    if (const auto cached = documents.constFind(playbookId); cached != documents.constEnd())
        return *cached;
    const auto document = readPlaybookFile(uuidText(playbookId) + u'.' + kPlaybookFileExtension);
    if (document) {
        documents.insert(document->id, *document);
        documents.insert(playbookId, *document);
    }
    return document;
}

std::optional<std::pair<PlaybookDocument, Play>>
PersistenceManager::findPlaybookContainingPlay(const QUuid& playId)
{
    absorbFinishedPlaybookWrites();
    for (const QString& fileName : playbookFileNames()) {
        const auto document = readPlaybookFile(fileName);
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

PlaybookDocument PersistenceManager::documentToSave(const PlaybookDocument& document)
{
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
    return copy;
}

void PersistenceManager::forgetPlaybookListings()
{
    m_playbookRuntimeCache.summaries.reset();
    m_playbookRuntimeCache.diagramItemPlayNameCache.clear();
}

bool PersistenceManager::writePlaybookFile(const PlaybookDocument& document)
{
    // Queued writes land first, so that this one is the last.
    waitForPlaybookWrites();
    ensureDirectoryExists(playbookFolder());
    const PlaybookDocument copy = documentToSave(document);
    const QString fileName = copy.fileName();
    const QString path = QDir(playbookFolder()).filePath(fileName);
    if (fileExists(path)) {
        // A file that does not read as a playbook is replaced only once a copy of it lies
        // beside it. A file the store read or wrote itself and that has not changed since is
        // known without reading it again.
        const PlaybookFileRecord existing = playbookFileRecord(fileName);
        if (!existing.document && !setAsideUnreadableFile(path, existing.problem))
            return false;
    }
    QByteArray bytes;
    try {
        bytes = copy.encodeFile();
    } catch (const EncodingError& error) {
        reportFailure(kPlaybookSaveFailedTitle, fileName, localizedErrorDescription(error));
        return false;
    }
    StorageError error;
    if (!writeFileAtomically(path, bytes, &error)) {
        reportFailure(kPlaybookSaveFailedTitle, fileName, error.description);
        return false;
    }
    PlaybookFileRecord record = recordOfWrittenDocument(copy);
    record.stamp = playbookFileStamp(path);
    m_playbookRuntimeCache.files.insert(fileName, record);
    m_playbookRuntimeCache.documentsById.insert(copy.id, copy);
    forgetPlaybookListings();
    storageDebugLog(QStringLiteral("✅ Playbook guardado: %1 (%2 jugadas)")
                        .arg(fileName)
                        .arg(copy.plays.size()));
    return true;
}

bool PersistenceManager::savePlaybook(const PlaybookDocument& document)
{
    return writePlaybookFile(document);
}

void PersistenceManager::enqueuePlaybookSave(const PlaybookDocument& document)
{
    absorbFinishedPlaybookWrites();
    ensureDirectoryExists(playbookFolder());
    const PlaybookDocument copy = documentToSave(document);
    const QString fileName = copy.fileName();
    auto& files = m_playbookRuntimeCache.files;
    // The file as the store knows it, unless a queued write will have replaced it by then.
    std::optional<PlaybookFileStamp> known;
    if (const auto record = files.constFind(fileName);
        record != files.constEnd() && !record->pendingWrite && record->document)
        known = record->stamp;
    const quint64 generation = ++m_playbookWriteGeneration;
    PlaybookFileRecord record = recordOfWrittenDocument(copy);
    record.pendingWrite = generation;
    files.insert(fileName, record);
    m_playbookRuntimeCache.documentsById.insert(copy.id, copy);
    forgetPlaybookListings();

    if (!m_playbookSaveQueue) {
        // The guard is read on the main thread, where the store goes.
        const QPointer<QObject> guard(m_mainThreadContext.get());
        m_playbookSaveQueue = std::make_unique<PlaybookDiskSaveQueue>([this, guard] {
            handOffToMainThread([this, guard] {
                if (guard)
                    absorbFinishedPlaybookWrites();
            });
        });
    }
    const QString path = QDir(playbookFolder()).filePath(fileName);
    m_playbookSaveQueue->submit(
        fileName, generation,
        [this, copy, path, known](const std::optional<PlaybookFileStamp>& lastWritten) {
            return writeQueuedPlaybookFile(copy, path, known ? known : lastWritten);
        });
}

PlaybookDiskSaveQueue::Outcome
PersistenceManager::writeQueuedPlaybookFile(const PlaybookDocument& copy, const QString& path,
                                            const std::optional<PlaybookFileStamp>& known) const
{
    const QString fileName = lastPathComponent(path);
    if (fileExists(path)) {
        const auto stamp = playbookFileStamp(path);
        if (!stamp || stamp != known) {
            // Not the file the store last read or wrote: the same guard as a direct write.
            StorageError readError;
            const auto existing = readWholeFile(path, &readError);
            QString problem = readError.description;
            try {
                if (existing)
                    PlaybookDocument::decodeFile(*existing);
            } catch (const DecodingError& error) {
                problem = localizedErrorDescription(error);
            }
            if (!problem.isEmpty() && !setAsideUnreadableFile(path, problem))
                return {};
        }
    }
    QByteArray bytes;
    try {
        bytes = copy.encodeFile();
    } catch (const EncodingError& error) {
        reportFailure(kPlaybookSaveFailedTitle, fileName, localizedErrorDescription(error));
        return {};
    }
    StorageError error;
    if (!writeFileAtomically(path, bytes, &error)) {
        reportFailure(kPlaybookSaveFailedTitle, fileName, error.description);
        return {};
    }
    storageDebugLog(QStringLiteral("✅ Playbook guardado: %1 (%2 jugadas)")
                        .arg(fileName)
                        .arg(copy.plays.size()));
    return {true, playbookFileStamp(path)};
}

void PersistenceManager::absorbFinishedPlaybookWrites()
{
    if (!m_playbookSaveQueue)
        return;
    auto& cache = m_playbookRuntimeCache;
    for (const auto& finished : m_playbookSaveQueue->takeFinished()) {
        const auto record = cache.files.find(finished.fileName);
        // A later write of the file is still queued: it decides.
        if (record == cache.files.end() || record->pendingWrite != finished.generation)
            continue;
        if (finished.outcome.written && finished.outcome.stamp) {
            record->pendingWrite.reset();
            record->stamp = finished.outcome.stamp;
        } else {
            // The file on disk is not this document: the next read takes what is there.
            if (record->document)
                cache.documentsById.remove(record->document->id);
            cache.files.erase(record);
        }
        forgetPlaybookListings();
    }
}

void PersistenceManager::waitForPlaybookWrites()
{
    if (!m_playbookSaveQueue)
        return;
    m_playbookSaveQueue->waitUntilIdle();
    absorbFinishedPlaybookWrites();
}

void PersistenceManager::deletePlaybook(const QUuid& playbookId)
{
    // A queued write would bring the file back.
    waitForPlaybookWrites();
    const QString fileName = uuidText(playbookId) + u'.' + kPlaybookFileExtension;
    QFile::remove(QDir(playbookFolder()).filePath(fileName));
    m_playbookRuntimeCache.files.remove(fileName);
    m_playbookRuntimeCache.documentsById.remove(playbookId);
    forgetPlaybookListings();
}

std::optional<PlaybookDocument> PersistenceManager::loadLibraryPlaybookFile()
{
    absorbFinishedPlaybookWrites();
    for (const QString& fileName : playbookFileNames()) {
        const PlaybookFileRecord record = playbookFileRecord(fileName, false);
        if (record.topLevelName != kLibraryPlaybookName)
            continue;
        if (record.document)
            return record.document;
        // Passed over, so that a readable library is found and no new one is made each time.
        reportUnreadableOnce(kPlaybookLoadFailedTitle, QDir(playbookFolder()).filePath(fileName),
                             record.problem);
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

std::optional<QByteArray> PersistenceManager::knownPlaybookFileBytes(const QUuid& playbookId)
{
    waitForPlaybookWrites();
    const QString fileName = uuidText(playbookId) + u'.' + kPlaybookFileExtension;
    const auto known = m_playbookRuntimeCache.files.constFind(fileName);
    if (known == m_playbookRuntimeCache.files.constEnd() || !known->document || !known->stamp
        || known->pendingWrite)
        return std::nullopt;
    const QString path = QDir(playbookFolder()).filePath(fileName);
    const std::optional<PlaybookFileStamp> stamp = known->stamp;
    if (playbookFileStamp(path) != stamp)
        return std::nullopt;
    auto bytes = readWholeFile(path);
    // Changed while it was read: not the known file any more.
    if (!bytes || playbookFileStamp(path) != stamp)
        return std::nullopt;
    return bytes;
}

QList<PlayLibraryEntry> PersistenceManager::playLibraryEntries()
{
    const PlaybookDocument library = defaultPlaybookLibrary();
    QList<PlayLibraryEntry> entries;
    entries.reserve(library.plays.size());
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
    for (const QString& fileName : playbookFileNames()) {
        const auto read = readPlaybookFile(fileName);
        if (!read)
            continue;
        PlaybookDocument source = *read;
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

#include "ui/FileSelectionOperations.h"

#include "model/DecodingError.h"
#include "model/JsonCoding.h"
#include "platform/ErrorDescriptions.h"
#include "platform/Localization.h"
#include "storage/PersistenceManager.h"
#include "storage/StorageFiles.h"
#include "ui/FileSelectionDocumentStore.h"

#include <QFileInfo>
#include <QHash>

namespace {
const QString kUnreadableTitle = QStringLiteral("app.no.se.pudo.leer.el.archivo");
} // namespace

FileSelectionOperations::FileSelectionOperations(FileSelectionType type, PersistenceManager& store,
                                                 FileSelectionDocumentStore& documents,
                                                 std::function<QDateTime()> now)
    : m_type(type), m_store(store), m_documents(documents), m_now(std::move(now))
{
    if (!m_now)
        m_now = [] { return QDateTime::currentDateTimeUtc(); };
}

QString FileSelectionOperations::cleanCopyName(const QString& name)
{
    return PersistenceManager::sanitizedFileName(deletingPathExtension(name));
}

void FileSelectionOperations::reportUnreadable(const QString& path, const QString& description)
{
    m_store.reportFailure(kUnreadableTitle, lastPathComponent(path), description);
}

std::optional<QByteArray> FileSelectionOperations::readListedFile(const QString& path)
{
    StorageError error;
    auto bytes = readWholeFile(path, &error);
    if (!bytes)
        reportUnreadable(path, error.description);
    return bytes;
}

std::optional<ProductionSnapshot> FileSelectionOperations::decodeProduction(const QString& path,
                                                                            const QByteArray& bytes)
{
    try {
        return ProductionSnapshot::fromJson(parseJsonDocument(bytes));
    } catch (const DecodingError& error) {
        reportUnreadable(path, localizedErrorDescription(error));
        return std::nullopt;
    }
}

std::optional<AnalysisSnapshot> FileSelectionOperations::decodeAnalysis(const QString& path,
                                                                        const QByteArray& bytes)
{
    try {
        return m_store.decodeAnalysisPayload(bytes, lastPathComponent(path)).snapshot;
    } catch (const DecodingError& error) {
        reportUnreadable(path, localizedErrorDescription(error));
        return std::nullopt;
    }
}

void FileSelectionOperations::performRename(const QString& path, const QString& newName,
                                            const QString& displayName)
{
    const auto bytes = readListedFile(path);
    if (!bytes)
        return;
    if (m_type == FileSelectionType::production) {
        const auto production = decodeProduction(path, *bytes);
        if (!production)
            return;
        if (production->mediaId)
            m_documents.renameProduction(*production->mediaId, newName);
        else
            m_documents.renameStandaloneProduction(production->customName.value_or(displayName),
                                                   newName);
        return;
    }
    if (const auto analysis = decodeAnalysis(path, *bytes))
        m_documents.renameAnalysis(analysis->media.id, newName);
}

void FileSelectionOperations::performDuplicate(const QString& path, const QString& name)
{
    const QString cleanName = cleanCopyName(name);
    const auto bytes = readListedFile(path);
    if (!bytes)
        return;
    if (m_type == FileSelectionType::production)
        duplicateProduction(path, *bytes, cleanName);
    else
        duplicateAnalysis(path, *bytes, cleanName);
}

void FileSelectionOperations::duplicateProduction(const QString& path, const QByteArray& bytes,
                                                  const QString& cleanName)
{
    std::optional<ProductionSnapshot> copy = decodeProduction(path, bytes);
    if (!copy)
        return;
    copy->customName = cleanName;
    copy->mediaId.reset();
    // A clean name can lead to another document's file: the copy takes the first free one.
    QString target = m_store.productionSaveURL(std::nullopt, std::nullopt, cleanName, std::nullopt);
    if (entryExists(target)) {
        target = firstFreeNumberedPath(
            QFileInfo(target).absolutePath(), stemOfPath(target), QStringLiteral("pr"),
            [](const QString& candidate) { return !entryExists(candidate); });
        if (target.isEmpty()) {
            m_store.reportFailure(QStringLiteral("app.no.se.pudo.guardar.la.produccion"), cleanName,
                                  localizedAppString("app.no.hay.nombre.de.archivo.libre"));
            return;
        }
        // An independent production is found by its name: the copy is known by its file's, or
        // renaming or opening it by name would reach the document that holds the clean name.
        copy->customName = stemOfPath(target);
    }
    // Backup, atomic write, recent list and the "did persist" notice; failures are reported.
    m_store.writeProduction(*copy, std::nullopt, std::nullopt, target);
}

AnalysisSnapshot FileSelectionOperations::analysisCopy(const AnalysisSnapshot& source,
                                                       const QString& cleanName,
                                                       const QDateTime& now)
{
    const QUuid copyId = QUuid::createUuid();
    AnalysisSnapshot copy = source;
    copy.id = copyId;
    copy.media.id = copyId;
    copy.media.videoFilename = cleanName;
    copy.media.createdAt = Date::fromDateTime(now);
    copy.media.lastOpenedAt.reset();
    QHash<QUuid, QUuid> newMarkIds;
    newMarkIds.reserve(copy.marks.size());
    for (Mark& mark : copy.marks) {
        const QUuid fresh = QUuid::createUuid();
        newMarkIds.insert(mark.id, fresh);
        mark.id = fresh;
        mark.mediaId = copyId;
    }
    // The copy's lists cut the copy's marks, not the source's.
    for (ProductionList& list : copy.manualLists) {
        for (ProductionItem& item : list.items) {
            if (item.markId && newMarkIds.contains(*item.markId))
                item.markId = newMarkIds.value(*item.markId);
        }
    }
    copy.chalkvaneImport.reset();
    copy.dynamicButtonPalette.reset();
    return copy;
}

void FileSelectionOperations::duplicateAnalysis(const QString& path, const QByteArray& bytes,
                                                const QString& cleanName)
{
    const auto source = decodeAnalysis(path, bytes);
    if (!source)
        return;
    const AnalysisSnapshot copy = analysisCopy(*source, cleanName, m_now());
    m_documents.upsertAnalysisSnapshot(copy);
    // Another video's analysis file of that name is kept: the save takes the next free name.
    m_store.saveAnalysis(copy, copy.xmlFileType);
}

void FileSelectionOperations::performDelete(const QString& path)
{
    if (m_type == FileSelectionType::production) {
        m_documents.deleteProductionAtURL(path);
        return;
    }
    const auto bytes = readListedFile(path);
    if (!bytes)
        return;
    const auto analysis = decodeAnalysis(path, *bytes);
    if (!analysis)
        return;
    m_documents.deleteAnalysis(analysis->media.id);
    // The listed file goes too, also when it is not one of the media's ".ay" files.
    if (fileExists(path) && !isDirectory(path)) {
        StorageError error;
        if (!removeFile(path, &error))
            m_store.reportFailure(QStringLiteral("app.no.se.pudo.eliminar.el.analisis"),
                                  lastPathComponent(path), error.description);
    }
}

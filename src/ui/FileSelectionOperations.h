#pragma once

#include "model/AnalysisSnapshot.h"
#include "model/ProductionSnapshot.h"
#include "ui/FileSelectionTypes.h"

#include <QByteArray>
#include <QDateTime>

#include <functional>
#include <optional>

class FileSelectionDocumentStore;
class PersistenceManager;

// The rename, duplicate and delete operations of the file picker on one listed file. They run
// to completion on the main thread; a file that cannot be read or decoded is reported and
// changes nothing.
class FileSelectionOperations {
public:
    FileSelectionOperations(FileSelectionType type, PersistenceManager& store,
                            FileSelectionDocumentStore& documents,
                            std::function<QDateTime()> now = {});

    // `displayName`: the file's name in the list (an independent production without a stored
    // name is known by it).
    void performRename(const QString& path, const QString& newName, const QString& displayName);
    // Copies the document under the clean form of `name`; the copy never takes another
    // document's file.
    void performDuplicate(const QString& path, const QString& name);
    void performDelete(const QString& path);

    // The name a copy is saved under: no extension, no forbidden characters, "untitled" when
    // nothing is left.
    static QString cleanCopyName(const QString& name);

    // The copy of an analysis: a new media id, the same video, fresh marks, and lists that point
    // at the copy's marks.
    static AnalysisSnapshot analysisCopy(const AnalysisSnapshot& source, const QString& cleanName,
                                         const QDateTime& now);

private:
    std::optional<QByteArray> readListedFile(const QString& path);
    std::optional<ProductionSnapshot> decodeProduction(const QString& path,
                                                       const QByteArray& bytes);
    std::optional<AnalysisSnapshot> decodeAnalysis(const QString& path, const QByteArray& bytes);
    void reportUnreadable(const QString& path, const QString& description);
    void duplicateProduction(const QString& path, const QByteArray& bytes,
                             const QString& cleanName);
    void duplicateAnalysis(const QString& path, const QByteArray& bytes, const QString& cleanName);

    FileSelectionType m_type;
    PersistenceManager& m_store;
    FileSelectionDocumentStore& m_documents;
    std::function<QDateTime()> m_now;
};

#pragma once

#include "ui/FileSelectionDocumentStore.h"

#include <optional>

class AppState;
class PersistenceManager;

// The picker's document operations over the store and the on-disk store as they are today.
// Renames write the new file first and remove an old file only when it holds the same
// production and is not the file just written; a name taken by another document gets the first
// free " (2)". An analysis or production that cannot be found or read is reported.
class AppStateFileSelectionDocuments : public FileSelectionDocumentStore {
public:
    AppStateFileSelectionDocuments(AppState& state, PersistenceManager& store);

    void renameAnalysis(const QUuid& mediaId, const QString& newName) override;
    void renameProduction(const QUuid& mediaId, const QString& newName) override;
    void renameStandaloneProduction(const QString& currentName, const QString& newName) override;
    void upsertAnalysisSnapshot(const AnalysisSnapshot& snapshot) override;
    void deleteAnalysis(const QUuid& mediaId) override;
    bool deleteProductionAtURL(const QString& path) override;

private:
    void reportNotFound(const QString& context);
    // Removes the files of `oldName` (and `loadedPath`) that hold the same production as the
    // one just written to `writtenPath`.
    void removeOldProductionFiles(const QString& oldName, const QString& loadedPath,
                                  const QString& writtenPath, const std::optional<QUuid>& mediaId);

    AppState& m_state;
    PersistenceManager& m_store;
};

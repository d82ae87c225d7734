#pragma once

#include "ui/FileSelectionDocumentStore.h"

class AppState;

// The picker's document operations are the store's own.
class AppStateFileSelectionDocuments : public FileSelectionDocumentStore {
public:
    explicit AppStateFileSelectionDocuments(AppState& state);

    void renameAnalysis(const QUuid& mediaId, const QString& newName) override;
    void renameProduction(const QUuid& mediaId, const QString& newName) override;
    void renameStandaloneProduction(const QString& currentName, const QString& newName) override;
    void upsertAnalysisSnapshot(const AnalysisSnapshot& snapshot) override;
    void deleteAnalysis(const QUuid& mediaId) override;
    bool deleteProductionAtURL(const QString& path) override;

private:
    AppState& m_state;
};

#include "ui/AppStateFileSelectionDocuments.h"

#include "state/AppState.h"

#include <QUrl>

AppStateFileSelectionDocuments::AppStateFileSelectionDocuments(AppState& state) : m_state(state) {}

void AppStateFileSelectionDocuments::renameAnalysis(const QUuid& mediaId, const QString& newName)
{
    m_state.renameAnalysis(mediaId, newName);
}

void AppStateFileSelectionDocuments::renameProduction(const QUuid& mediaId, const QString& newName)
{
    m_state.renameProduction(mediaId, newName);
}

void AppStateFileSelectionDocuments::renameStandaloneProduction(const QString& currentName,
                                                                const QString& newName)
{
    m_state.renameStandaloneProduction(currentName, newName);
}

void AppStateFileSelectionDocuments::upsertAnalysisSnapshot(const AnalysisSnapshot& snapshot)
{
    m_state.upsertAnalysisSnapshot(snapshot);
}

void AppStateFileSelectionDocuments::deleteAnalysis(const QUuid& mediaId)
{
    m_state.deleteAnalysis(mediaId);
}

bool AppStateFileSelectionDocuments::deleteProductionAtURL(const QString& path)
{
    return m_state.deleteProduction(QUrl::fromLocalFile(path));
}

#include "state/AppState.h"

void AppState::curateMark(const QUuid& markId, const QUuid& categoryId,
                          const QList<QUuid>& descriptorIds)
{
    // The same retagging as a taxonomy edit: indexes rebuilt, side effects 0b11011 coalesced.
    updateMarkTaxonomy(markId, categoryId, descriptorIds);
}

void AppState::unlinkPlayFromMark(const QUuid& markId)
{
    for (qsizetype i = 0; i < m_marks.size(); ++i) {
        if (m_marks[i].id != markId)
            continue;
        Mark mark = m_marks[i];
        // Nothing to remove: spare the lists, the production and the analysis a rewrite.
        if (!mark.linkedPlayId && !mark.linkedPlaybookId)
            return;
        mark.linkedPlayId.reset();
        mark.linkedPlaybookId.reset();
        replaceMarkAtIndex(i, mark); // rebuilds the mark indexes
        rebuildAutoLists();
        persistCurrentProductionSnapshot();
        if (m_currentMedia)
            saveCurrentAnalysis(false);
        return;
    }
}

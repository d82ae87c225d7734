#include "state/AppState.h"

void AppState::linkPlayToMark(const QUuid& markId, const QUuid& playbookId, const QUuid& playId)
{
    for (qsizetype i = 0; i < m_marks.size(); ++i) {
        if (m_marks[i].id != markId)
            continue;
        Mark mark = m_marks[i];
        mark.linkedPlaybookId = playbookId;
        mark.linkedPlayId = playId;
        replaceMarkAtIndex(i, mark); // rebuilds the mark indexes
        rebuildAutoLists();
        persistCurrentProductionSnapshot();
        if (m_currentMedia)
            saveCurrentAnalysis(false);
        return;
    }
}

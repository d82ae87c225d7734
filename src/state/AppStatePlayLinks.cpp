#include "state/AppState.h"
#include "state/PlayLinkCoverage.h"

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

QList<PlayLink> playLinksSkippingCoveredMarks(const QList<PlayLink>& links, const AppState& store)
{
    QSet<QUuid> covered;
    for (const PlayLink& link : links) {
        if (link.kind != PlayLinkKind::productionItem)
            continue;
        const std::optional<ProductionItem> item =
            store.listEditor().manualProductionItem(link.targetId);
        if (item && item->markId)
            covered.insert(*item->markId);
    }
    if (covered.isEmpty())
        return links;
    QList<PlayLink> kept;
    kept.reserve(links.size());
    for (const PlayLink& link : links) {
        if (link.kind == PlayLinkKind::mark && covered.contains(link.targetId))
            continue;
        kept.append(link);
    }
    return kept;
}

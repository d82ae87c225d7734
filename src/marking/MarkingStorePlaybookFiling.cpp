#include "marking/MarkingStorePlaybookFiling.h"

#include "buttonpanel/SystemPlayLibrary.h"

std::optional<QUuid> MarkingStorePlaybookFiling::existingPlaybookId(const QUuid& playbookId)
{
    return ::existingPlaybookId(m_store, playbookId);
}

QString MarkingStorePlaybookFiling::playGroupName(const QUuid& playId, const QString& fallback)
{
    return ::playGroupName(m_store, playId, fallback);
}

bool MarkingStorePlaybookFiling::addSystemPlayToPlaybook(const QUuid& playbookId,
                                                         const QUuid& playId, const QString& group)
{
    return addPlayToRivalPlaybook(m_store, playbookId, playId, group);
}

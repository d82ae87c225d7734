#pragma once

#include "marking/MarkingPlaybookFiling.h"

class PersistenceManager;

// The playbook filing of the marking session over the store's playbooks: rival playbooks only,
// one outline reference per playbook.
class MarkingStorePlaybookFiling final : public MarkingPlaybookFiling {
public:
    explicit MarkingStorePlaybookFiling(PersistenceManager& store) : m_store(store) {}

    std::optional<QUuid> existingPlaybookId(const QUuid& playbookId) override;
    QString playGroupName(const QUuid& playId, const QString& fallback) override;
    bool addSystemPlayToPlaybook(const QUuid& playbookId, const QUuid& playId,
                                 const QString& group) override;

private:
    PersistenceManager& m_store;
};

#pragma once

#include <QString>
#include <QUuid>

#include <optional>

// Filing a system tagged from the picker into the playbook the pickers used last.
class MarkingPlaybookFiling {
public:
    virtual ~MarkingPlaybookFiling() = default;

    // The id when a playbook with it exists.
    virtual std::optional<QUuid> existingPlaybookId(const QUuid& playbookId) = 0;
    // The group the play is filed under, or the fallback when the play is not found.
    virtual QString playGroupName(const QUuid& playId, const QString& fallback) = 0;
    // Files the play in the playbook under the group ("General" when empty), never in the
    // library playbook; true when the playbook changed and was saved.
    virtual bool addSystemPlayToPlaybook(const QUuid& playbookId, const QUuid& playId,
                                         const QString& group) = 0;
};

#pragma once

#include "ui/ModalTextEntrySheet.h"

#include <functional>

// Gives a saved item a new name. An unchanged name closes the sheet as a cancel; a new name is
// handed over trimmed after the sheet has closed; cancelling calls onCancel, then closes.
class RenameModal : public ModalTextEntrySheet {
    Q_OBJECT
public:
    RenameModal(const QString& currentName, const QStringList& existingNames,
                std::function<void(const QString&)> onConfirm, std::function<void()> onCancel,
                QWidget* parent = nullptr);

    QString newName() const { return text(); }
    bool canSave() const;
    bool canSubmit() const override { return canSave(); }
    void save();
    void submit() override { save(); }
    void cancel() override;

protected:
    std::optional<QString> liveWarning() const override;

private:
    QString m_currentName;
    QStringList m_existingNames;
    std::function<void(const QString&)> m_onConfirm;
    std::function<void()> m_onCancel;
};

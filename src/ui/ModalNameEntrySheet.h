#pragma once

#include "ui/ModalTextEntrySheet.h"

#include <functional>

// Asks for one name that is neither empty nor taken. Accepting closes the sheet first and then
// hands the trimmed name to onConfirm; cancelling calls onCancel first and then closes.
class ModalNameEntrySheet : public ModalTextEntrySheet {
    Q_OBJECT
public:
    ModalNameEntrySheet(const QString& title, const std::optional<QString>& subtitle,
                        const QString& placeholder, const QString& confirmTitle,
                        const QStringList& existingNames, const QString& initialName,
                        std::function<void(const QString&)> onConfirm,
                        std::function<void()> onCancel, QWidget* parent = nullptr);

    QString name() const { return text(); }
    bool canConfirm() const;
    bool canSubmit() const override { return canConfirm(); }
    void submit() override;
    void cancel() override;

protected:
    std::optional<QString> liveWarning() const override;

private:
    QStringList m_existingNames;
    std::function<void(const QString&)> m_onConfirm;
    std::function<void()> m_onCancel;
};

#pragma once

#include "ui/ModalNameEntrySheet.h"

#include <functional>
#include <optional>

// The name sheet of the layout library: besides an empty or listed name, it refuses what the
// library refuses for the file the name would be written to, with the library's message, and
// stays open.
class LayoutNameEntrySheet : public ModalNameEntrySheet {
    Q_OBJECT
public:
    using Refusal = std::function<std::optional<QString>(const QString& trimmedName)>;

    LayoutNameEntrySheet(const QString& title, const std::optional<QString>& subtitle,
                         const QString& placeholder, const QString& confirmTitle,
                         const QStringList& existingNames, const QString& initialName,
                         Refusal refusal, std::function<void(const QString&)> onConfirm,
                         std::function<void()> onCancel, QWidget* parent = nullptr);

    bool canSubmit() const override;
    void submit() override;

protected:
    std::optional<QString> liveWarning() const override;

private:
    std::optional<QString> refusal() const;

    Refusal m_refusal;
};

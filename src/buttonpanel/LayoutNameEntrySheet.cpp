#include "buttonpanel/LayoutNameEntrySheet.h"

LayoutNameEntrySheet::LayoutNameEntrySheet(const QString& title,
                                           const std::optional<QString>& subtitle,
                                           const QString& placeholder, const QString& confirmTitle,
                                           const QStringList& existingNames,
                                           const QString& initialName, Refusal refusal,
                                           std::function<void(const QString&)> onConfirm,
                                           std::function<void()> onCancel, QWidget* parent)
    : ModalNameEntrySheet(title, subtitle, placeholder, confirmTitle, existingNames, initialName,
                          std::move(onConfirm), std::move(onCancel), parent),
      m_refusal(std::move(refusal))
{
    setObjectName(QStringLiteral("layoutNameEntrySheet"));
    // The base class drew its state before the refusal was known.
    setErrorMessage(std::nullopt);
}

std::optional<QString> LayoutNameEntrySheet::refusal() const
{
    const QString trimmed = trimmedEntryName(name());
    if (trimmed.isEmpty() || !m_refusal)
        return std::nullopt;
    return m_refusal(trimmed);
}

bool LayoutNameEntrySheet::canSubmit() const
{
    return canConfirm() && !refusal();
}

std::optional<QString> LayoutNameEntrySheet::liveWarning() const
{
    if (const auto warning = ModalNameEntrySheet::liveWarning())
        return warning;
    return refusal();
}

void LayoutNameEntrySheet::submit()
{
    if (canConfirm()) {
        if (const auto why = refusal()) {
            setErrorMessage(why);
            return;
        }
    }
    ModalNameEntrySheet::submit();
}

#include "ui/ModalNameEntrySheet.h"

namespace {
const QString kEmptyName = QStringLiteral("app.el.nombre.no.puede.estar.vacio");
const QString kTakenName = QStringLiteral("app.ya.existe.un.elemento.con.ese.nombre");
} // namespace

ModalNameEntrySheet::ModalNameEntrySheet(
    const QString& title, const std::optional<QString>& subtitle, const QString& placeholder,
    const QString& confirmTitle, const QStringList& existingNames, const QString& initialName,
    std::function<void(const QString&)> onConfirm, std::function<void()> onCancel, QWidget* parent)
    : ModalTextEntrySheet(parent), m_existingNames(existingNames),
      m_onConfirm(std::move(onConfirm)), m_onCancel(std::move(onCancel))
{
    setObjectName(QStringLiteral("modalNameEntrySheet"));
    build({title, subtitle, placeholder, confirmTitle, initialName});
    setErrorMessage(std::nullopt);
}

bool ModalNameEntrySheet::canConfirm() const
{
    const QString trimmed = trimmedEntryName(name());
    return !trimmed.isEmpty() && !entryNameIsTaken(trimmed, m_existingNames);
}

std::optional<QString> ModalNameEntrySheet::liveWarning() const
{
    const QString trimmed = trimmedEntryName(name());
    if (!trimmed.isEmpty() && entryNameIsTaken(trimmed, m_existingNames))
        return kTakenName;
    return std::nullopt;
}

void ModalNameEntrySheet::submit()
{
    const QString trimmed = trimmedEntryName(name());
    if (trimmed.isEmpty()) {
        setErrorMessage(kEmptyName);
        return;
    }
    if (entryNameIsTaken(trimmed, m_existingNames)) {
        setErrorMessage(kTakenName);
        return;
    }
    const auto onConfirm = m_onConfirm;
    dismiss();
    if (onConfirm)
        onConfirm(trimmed);
}

void ModalNameEntrySheet::cancel()
{
    const auto onCancel = m_onCancel;
    if (onCancel)
        onCancel();
    dismiss();
}

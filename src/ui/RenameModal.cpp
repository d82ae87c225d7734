#include "ui/RenameModal.h"

namespace {
const QString kRenameTakenName = QStringLiteral("production.ya.existe.un.elemento.con.ese.nombre");
} // namespace

RenameModal::RenameModal(const QString& currentName, const QStringList& existingNames,
                         std::function<void(const QString&)> onConfirm,
                         std::function<void()> onCancel, QWidget* parent)
    : ModalTextEntrySheet(parent), m_currentName(currentName), m_existingNames(existingNames),
      m_onConfirm(std::move(onConfirm)), m_onCancel(std::move(onCancel))
{
    setObjectName(QStringLiteral("renameModal"));
    build({QStringLiteral("production.editar.nombre"),
           QStringLiteral("production.el.nuevo.nombre.aparecera.en.la.lista.de.recient"),
           QStringLiteral("app.nombre"), QStringLiteral("app.guardar"), currentName});
    setErrorMessage(std::nullopt);
}

bool RenameModal::canSave() const
{
    const QString trimmed = trimmedEntryName(newName());
    if (trimmed.isEmpty())
        return false;
    return trimmed == m_currentName || !m_existingNames.contains(trimmed);
}

std::optional<QString> RenameModal::liveWarning() const
{
    const QString trimmed = trimmedEntryName(newName());
    if (!newName().isEmpty() && trimmed != m_currentName && m_existingNames.contains(trimmed))
        return kRenameTakenName;
    return std::nullopt;
}

void RenameModal::save()
{
    const QString trimmed = trimmedEntryName(newName());
    if (trimmed.isEmpty()) {
        setErrorMessage(QStringLiteral("app.el.nombre.no.puede.estar.vacio"));
        return;
    }
    if (trimmed == m_currentName) {
        const auto onCancel = m_onCancel;
        dismiss();
        if (onCancel)
            onCancel();
        return;
    }
    if (m_existingNames.contains(trimmed)) {
        setErrorMessage(kRenameTakenName);
        return;
    }
    const auto onConfirm = m_onConfirm;
    dismiss();
    if (onConfirm)
        onConfirm(trimmed);
}

void RenameModal::cancel()
{
    const auto onCancel = m_onCancel;
    if (onCancel)
        onCancel();
    dismiss();
}

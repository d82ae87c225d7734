#include "production/sheets/ProductionNameModal.h"

ProductionNameModal::ProductionNameModal(const QStringList& existingNames,
                                         std::function<void(const QString&)> onConfirm,
                                         std::function<void()> onCancel, QWidget* parent)
    : ModalTextEntrySheet(parent), m_existingNames(existingNames),
      m_onConfirm(std::move(onConfirm)), m_onCancel(std::move(onCancel))
{
    setObjectName(QStringLiteral("productionNameModal"));
    build({QStringLiteral("production.nombre.de.la.produccion"),
           QStringLiteral("production.elige.un.nombre.para.identificar.esta.produccion"),
           QStringLiteral("production.mi.produccion"), QStringLiteral("diagram.crear"),
           QString(),
           {}});
    setErrorMessage(std::nullopt);
}

bool ProductionNameModal::canCreate() const
{
    const QString trimmed = trimmedEntryName(text());
    return !trimmed.isEmpty() && !entryNameIsTaken(trimmed, m_existingNames);
}

std::optional<QString> ProductionNameModal::liveWarning() const
{
    // Typed blanks count as typing: they warn only when a saved name is the empty text.
    if (!text().isEmpty() && entryNameIsTaken(trimmedEntryName(text()), m_existingNames))
        return QStringLiteral("production.ya.existe.una.produccion.con.ese.nombre");
    return std::nullopt;
}

void ProductionNameModal::submit()
{
    if (!canCreate())
        return;
    const QString trimmed = trimmedEntryName(text());
    const auto onConfirm = m_onConfirm;
    dismiss();
    if (onConfirm)
        onConfirm(trimmed);
}

void ProductionNameModal::cancel()
{
    const auto onCancel = m_onCancel;
    if (onCancel)
        onCancel();
    dismiss();
}

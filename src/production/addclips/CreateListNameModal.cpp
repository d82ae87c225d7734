#include "production/addclips/CreateListNameModal.h"

CreateListNameModal::CreateListNameModal(
    const QStringList& existingNames, std::function<void(const QString&, bool)> onConfirm,
    std::function<void()> onCancel, QWidget* parent)
    : ModalTextEntrySheet(parent), m_existingNames(existingNames),
      m_onConfirm(std::move(onConfirm)), m_onCancel(std::move(onCancel))
{
    setObjectName(QStringLiteral("createListNameModal"));
    build({QStringLiteral("production.crear.lista"),
           QStringLiteral("production.pon.un.nombre.y.sigue.a.la.timeline.para.elegir."),
           QStringLiteral("production.nombre.de.la.lista"),
           QStringLiteral("production.crear.y.anadir"),
           QString(),
           {{QStringLiteral("production.crear.vacia"), [this] { confirm(false); }}}});
    setErrorMessage(std::nullopt);
}

bool CreateListNameModal::canConfirm() const
{
    const QString trimmed = trimmedEntryName(text());
    return !trimmed.isEmpty() && !entryNameIsTaken(trimmed, m_existingNames);
}

std::optional<QString> CreateListNameModal::liveWarning() const
{
    const QString trimmed = trimmedEntryName(text());
    if (!trimmed.isEmpty() && entryNameIsTaken(trimmed, m_existingNames))
        return QStringLiteral("production.ya.existe.una.lista.con.ese.nombre");
    return std::nullopt;
}

void CreateListNameModal::confirm(bool continueToTimeline)
{
    if (!canConfirm())
        return;
    const QString trimmed = trimmedEntryName(text());
    const auto onConfirm = m_onConfirm;
    if (onConfirm)
        onConfirm(trimmed, continueToTimeline);
    dismiss();
}

void CreateListNameModal::cancel()
{
    const auto onCancel = m_onCancel;
    if (onCancel)
        onCancel();
    dismiss();
}

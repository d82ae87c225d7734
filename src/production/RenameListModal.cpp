#include "production/RenameListModal.h"

#include "platform/Localization.h"
#include "ui/ModalSheetFrame.h"

#include <QLineEdit>
#include <QPushButton>

RenameListModal::RenameListModal(const QString& currentName,
                                 std::function<void(const QString&)> onConfirm,
                                 std::function<void()> onCancel, QWidget* parent)
    : ModalSheet(parent), m_onConfirm(std::move(onConfirm)), m_onCancel(std::move(onCancel))
{
    setObjectName(QStringLiteral("renameListModal"));
    setWindowTitle(localizedAppString(QStringLiteral("production.renombrar.lista")));
    auto* body = new ModalSheetLayout(400, std::nullopt, this);
    body->addContent(
        new ModalHeader(QStringLiteral("production.renombrar.lista"), std::nullopt, body));
    m_field = new QLineEdit(currentName, body);
    m_field->setObjectName(QStringLiteral("listNameField"));
    m_field->setPlaceholderText(localizedAppString(QStringLiteral("production.nombre.de.la.lista")));
    m_field->setAccessibleName(m_field->placeholderText());
    body->addContent(m_field);
    ModalFooterConfig footer;
    footer.onCancel = [this] { cancel(); };
    footer.primaryTitle = QStringLiteral("production.renombrar");
    footer.onPrimary = [this] { confirm(); };
    auto* row = new ModalFooter(footer, body);
    m_rename = row->primaryButton();
    body->addContent(row);
    setSheetLayout(body);
    const auto follow = [this, row] { row->setPrimaryDisabled(!canConfirm()); };
    connect(m_field, &QLineEdit::textChanged, this, follow);
    connect(m_field, &QLineEdit::returnPressed, this, [this] {
        if (canConfirm())
            confirm();
    });
    follow();
    focusAfterShowing(m_field);
}

bool RenameListModal::canConfirm() const
{
    return !m_field->text().trimmed().isEmpty();
}

void RenameListModal::confirm()
{
    if (!canConfirm())
        return;
    const auto onConfirm = m_onConfirm;
    const QString name = m_field->text();
    if (onConfirm)
        onConfirm(name);
}

void RenameListModal::cancel()
{
    const auto onCancel = m_onCancel;
    if (onCancel)
        onCancel();
}

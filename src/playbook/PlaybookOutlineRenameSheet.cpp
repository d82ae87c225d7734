#include "playbook/PlaybookOutlineRenameSheet.h"

#include "platform/Localization.h"
#include "ui/ModalSheetFrame.h"

#include <QLineEdit>

RenameOutlineItemSheet::RenameOutlineItemSheet(const QString& title, const QString& initialName,
                                               std::function<void(const QString&)> onConfirm,
                                               QWidget* parent)
    : ModalSheet(parent), m_onConfirm(std::move(onConfirm))
{
    setObjectName(QStringLiteral("renameOutlineItemSheet"));
    setWindowTitle(localizedAppString(title));
    auto* layout = new ModalSheetLayout(400, std::nullopt);
    layout->addContent(new ModalHeader(title, std::nullopt, layout));
    m_name = new QLineEdit(initialName, layout);
    m_name->setObjectName(QStringLiteral("renameOutlineItemName"));
    m_name->setPlaceholderText(localizedAppString(QStringLiteral("diagram.nombre")));
    m_name->setAccessibleName(m_name->placeholderText());
    layout->addContent(m_name);
    ModalFooterConfig footer;
    footer.onCancel = [this] { cancel(); };
    footer.primaryTitle = QStringLiteral("app.guardar");
    footer.onPrimary = [this] { confirm(); };
    m_footer = new ModalFooter(std::move(footer), layout);
    layout->addContent(m_footer);
    setSheetLayout(layout);
    const auto refresh = [this] { m_footer->setPrimaryDisabled(!canConfirm()); };
    connect(m_name, &QLineEdit::textChanged, this, refresh);
    refresh();
    focusAfterShowing(m_name);
}

bool RenameOutlineItemSheet::canConfirm() const
{
    return !m_name->text().trimmed().isEmpty();
}

void RenameOutlineItemSheet::confirm()
{
    if (!canConfirm())
        return;
    if (m_onConfirm)
        m_onConfirm(m_name->text());
    dismiss();
}

void RenameOutlineItemSheet::cancel()
{
    dismiss();
}

#include "playbook/NewOrganizePlaybookSheet.h"

#include "platform/Localization.h"
#include "ui/ModalSheetFrame.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPointer>

NewOrganizePlaybookSheet::NewOrganizePlaybookSheet(
    std::function<void(QString, PlaybookCategory)> onCreate, std::function<void()> onCancel,
    QWidget* parent)
    : ModalSheet(parent), m_onCreate(std::move(onCreate)), m_onCancel(std::move(onCancel))
{
    setObjectName(QStringLiteral("newOrganizePlaybookSheet"));
    const QString title = QStringLiteral("diagram.nuevo.playbook");
    setWindowTitle(localizedAppString(title));
    auto* layout = new ModalSheetLayout(400, std::nullopt);
    layout->addContent(new ModalHeader(
        title, QStringLiteral("diagram.agrupa.jugadas.de.la.biblioteca.para.organizar.y"), layout));

    m_name = new QLineEdit(layout);
    m_name->setObjectName(QStringLiteral("newOrganizePlaybookName"));
    m_name->setPlaceholderText(localizedAppString(QStringLiteral("diagram.nombre")));
    m_name->setAccessibleName(m_name->placeholderText());
    layout->addContent(m_name);

    auto* pickerRow = new QWidget(layout);
    auto* form = new QFormLayout(pickerRow);
    form->setContentsMargins(0, 0, 0, 0);
    m_category = new QComboBox(pickerRow);
    m_category->setObjectName(QStringLiteral("newOrganizePlaybookCategory"));
    for (PlaybookCategory value : allPlaybookCategories())
        m_category->addItem(localizedAppString(titleKey(value)), int(value));
    m_category->setCurrentIndex(m_category->findData(int(PlaybookCategory::ownTeam)));
    const QString pickerLabel = localizedAppString(QStringLiteral("diagram.tipo"));
    m_category->setAccessibleName(pickerLabel);
    form->addRow(pickerLabel, m_category);
    layout->addContent(pickerRow);

    ModalFooterConfig footer;
    footer.cancelTitle = QStringLiteral("app.cancelar");
    footer.onCancel = [this] { cancel(); };
    footer.primaryTitle = QStringLiteral("diagram.crear");
    footer.onPrimary = [this] { create(); };
    m_footer = new ModalFooter(std::move(footer), layout);
    layout->addContent(m_footer);
    setSheetLayout(layout);

    const auto refresh = [this] { m_footer->setPrimaryDisabled(!canCreate()); };
    connect(m_name, &QLineEdit::textChanged, this, refresh);
    refresh();
    focusAfterShowing(m_name);
}

PlaybookCategory NewOrganizePlaybookSheet::category() const
{
    return PlaybookCategory(m_category->currentData().toInt());
}

bool NewOrganizePlaybookSheet::canCreate() const
{
    return !m_name->text().trimmed().isEmpty();
}

void NewOrganizePlaybookSheet::create()
{
    const QString trimmed = m_name->text().trimmed();
    if (trimmed.isEmpty())
        return;
    // The host may close and release the sheet while it creates.
    const QPointer<NewOrganizePlaybookSheet> self(this);
    if (const auto onCreate = m_onCreate)
        onCreate(trimmed, category());
    if (self)
        dismiss();
}

void NewOrganizePlaybookSheet::cancel()
{
    const auto onCancel = m_onCancel;
    dismiss();
    if (onCancel)
        onCancel();
}

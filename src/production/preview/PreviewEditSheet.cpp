#include "production/preview/PreviewEditSheet.h"

#include "platform/Localization.h"
#include "production/preview/DazudadurePreviewController.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

PreviewEditSheet::PreviewEditSheet(DazudadurePreviewController& controller, QWidget* parent)
    : QDialog(parent), m_controller(controller)
{
    setObjectName(QStringLiteral("previewEditSheet"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::WindowModal);
    const bool bulk = controller.isBulkEdit();
    setWindowTitle(localizedAppString(bulk ? QStringLiteral("production.editar.clips")
                                           : QStringLiteral("production.editar.clip")));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    m_name = new QLineEdit(controller.editCategoryName(), this);
    m_name->setObjectName(QStringLiteral("previewEditName"));
    form->addRow(localizedAppString(QStringLiteral("production.categoria")), m_name);
    m_note = new QPlainTextEdit(controller.editNote(), this);
    m_note->setObjectName(QStringLiteral("previewEditNote"));
    m_note->setVisible(!bulk); // several clips share a name, never one note
    if (!bulk)
        form->addRow(localizedAppString(QStringLiteral("production.notas")), m_note);
    layout->addLayout(form);

    if (!bulk) {
        auto* navigation = new QHBoxLayout;
        auto* previous = new QPushButton(QStringLiteral("‹"), this);
        previous->setObjectName(QStringLiteral("previewEditPrevious"));
        previous->setEnabled(controller.canNavigateEditPrevious());
        previous->setAutoDefault(false);
        auto* next = new QPushButton(QStringLiteral("›"), this);
        next->setObjectName(QStringLiteral("previewEditNext"));
        next->setEnabled(controller.canNavigateEditNext());
        next->setAutoDefault(false);
        auto* index = new QLabel(controller.editIndexLabel().value_or(QString()), this);
        index->setObjectName(QStringLiteral("previewEditIndex"));
        auto* detailed = new QPushButton(
            localizedAppString(QStringLiteral("production.edicion.detallada.activa")), this);
        detailed->setObjectName(QStringLiteral("previewEditDetailed"));
        detailed->setAutoDefault(false);
        detailed->setCheckable(true);
        detailed->setChecked(controller.hasDetailedEditForSheet());
        connect(previous, &QPushButton::clicked, this, [this] { step(-1); });
        connect(next, &QPushButton::clicked, this, [this] { step(+1); });
        connect(detailed, &QPushButton::clicked, this, [this] {
            const QString name = m_name->text();
            const QString note = m_note->toPlainText();
            finishWith([this, name, note] { m_controller.openDetailedEditFromEditSheet(name, note); });
        });
        navigation->addWidget(previous);
        navigation->addWidget(index);
        navigation->addWidget(next);
        navigation->addStretch();
        navigation->addWidget(detailed);
        layout->addLayout(navigation);
    }

    auto* buttons = new QDialogButtonBox(this);
    auto* save = buttons->addButton(localizedAppString(QStringLiteral("app.guardar")),
                                    QDialogButtonBox::AcceptRole);
    save->setObjectName(QStringLiteral("previewEditSave"));
    save->setDefault(true);
    auto* cancel = buttons->addButton(localizedAppString(QStringLiteral("app.cancelar")),
                                      QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("previewEditCancel"));
    connect(save, &QPushButton::clicked, this, &PreviewEditSheet::save);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    layout->addWidget(buttons);
    connect(this, &QDialog::finished, this, [this] {
        if (!m_handled) {
            m_handled = true;
            m_controller.cancelItemEdit();
        }
    });
    resize(420, bulk ? 140 : 260);
}

void PreviewEditSheet::finishWith(std::function<void()> action)
{
    m_handled = true;
    accept();
    action();
}

void PreviewEditSheet::save()
{
    const QString name = m_name->text();
    const QString note = m_note->toPlainText();
    finishWith([this, name, note] { m_controller.confirmItemEdit(name, note); });
}

void PreviewEditSheet::step(int offset)
{
    // The preview saves this clip and opens a fresh sheet on the next one.
    if (offset < 0 ? !m_controller.canNavigateEditPrevious() : !m_controller.canNavigateEditNext())
        return;
    const QString name = m_name->text();
    const QString note = m_note->toPlainText();
    DazudadurePreviewController& controller = m_controller;
    m_handled = true;
    accept();
    controller.navigateItemEdit(offset, name, note);
}

void PreviewEditSheet::keyPressEvent(QKeyEvent* event)
{
    // Return in the note adds a line; elsewhere it saves.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && m_note->hasFocus())
        return;
    QDialog::keyPressEvent(event);
}

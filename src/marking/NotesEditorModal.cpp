#include "marking/NotesEditorModal.h"

#include "platform/Localization.h"
#include "ui/ModalSheetFrame.h"
#include "ui/UiStyle.h"
#include "ui/UiWidgets.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

NotesEditorModal::NotesEditorModal(Binding note, std::function<void()> onSave,
                                   std::function<void()> onCancel, QWidget* parent)
    : ModalSheet(parent), m_note(std::move(note)), m_onSave(std::move(onSave)),
      m_onCancel(std::move(onCancel))
{
    setObjectName(QStringLiteral("notesEditorModal"));
    auto* body = new ModalSheetLayout(400, std::nullopt, this);
    body->addContent(makeStyledLabel(localizedAppString(QStringLiteral("marking.editar.nota")),
                                     uiFont(UiTextStyle::headline),
                                     uiColor(UiColor::primary, palette()), false, body));
    m_field = new QLineEdit(body);
    m_field->setObjectName(QStringLiteral("noteField"));
    m_field->setPlaceholderText(localizedAppString(QStringLiteral("marking.nota.placeholder")));
    m_field->setAccessibleName(localizedAppString(QStringLiteral("marking.nota")));
    m_field->setFont(uiFont(UiTextStyle::body));
    connect(m_field, &QLineEdit::returnPressed, this, &NotesEditorModal::save);
    body->addContent(m_field);

    auto* buttons = new QWidget(body);
    auto* row = new QHBoxLayout(buttons);
    row->setContentsMargins(0, 0, 0, 0);
    m_cancel = new QPushButton(localizedAppString(QStringLiteral("marking.cancelar")), buttons);
    m_cancel->setObjectName(QStringLiteral("noteCancel"));
    applyButtonLook(m_cancel, UiButtonLook::bordered);
    m_save = new QPushButton(localizedAppString(QStringLiteral("marking.guardar")), buttons);
    m_save->setObjectName(QStringLiteral("noteSave"));
    applyButtonLook(m_save, UiButtonLook::prominent);
    connect(m_cancel, &QPushButton::clicked, this, &NotesEditorModal::cancel);
    connect(m_save, &QPushButton::clicked, this, &NotesEditorModal::save);
    row->addWidget(m_cancel);
    row->addStretch(1);
    row->addWidget(m_save);
    body->addContent(buttons);
    setSheetLayout(body);
    focusAfterShowing(m_field);
}

void NotesEditorModal::showEvent(QShowEvent* event)
{
    // Every showing starts again from the bound note.
    if (!event->spontaneous())
        m_field->setText(m_note.get ? m_note.get() : QString());
    ModalSheet::showEvent(event);
}

void NotesEditorModal::save()
{
    if (m_note.set)
        m_note.set(m_field->text());
    if (m_onSave)
        m_onSave();
}

void NotesEditorModal::cancel()
{
    if (m_onCancel)
        m_onCancel();
}

void NotesEditorModal::keyPressEvent(QKeyEvent* event)
{
    const bool command = event->modifiers() == Qt::ControlModifier;
    if (command && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        save();
        return;
    }
    if (command && event->key() == Qt::Key_Escape) {
        cancel();
        return;
    }
    ModalSheet::keyPressEvent(event);
}

#include "app/Prompter.h"

#include <QMessageBox>
#include <QPushButton>

MessageBoxPrompter::MessageBoxPrompter(std::function<QWidget*()> parentWindow)
    : m_parentWindow(std::move(parentWindow))
{
}

int MessageBoxPrompter::ask(const PromptRequest& request)
{
    QMessageBox box(m_parentWindow ? m_parentWindow() : nullptr);
    box.setObjectName(QStringLiteral("promptAlert"));
    box.setIcon(request.style == PromptRequest::Style::warning ? QMessageBox::Warning
                                                               : QMessageBox::Information);
    box.setWindowTitle(QStringLiteral("Quillmere"));
    box.setText(request.messageText);
    box.setInformativeText(request.informativeText);
    QList<QPushButton*> buttons;
    for (int i = 0; i < request.buttons.size(); ++i) {
        const bool isCancel = request.cancelButton == i;
        QPushButton* button = box.addButton(request.buttons[i], isCancel ? QMessageBox::RejectRole
                                                                         : QMessageBox::AcceptRole);
        buttons.append(button);
        if (isCancel)
            box.setEscapeButton(button);
    }
    if (!buttons.isEmpty())
        box.setDefaultButton(buttons.first());
    box.exec();
    return int(buttons.indexOf(qobject_cast<QPushButton*>(box.clickedButton())));
}

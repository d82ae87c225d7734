#pragma once

#include "model/PlaybookDocument.h"
#include "ui/ModalSheet.h"

#include <functional>

class ModalFooter;
class QComboBox;
class QLineEdit;

// Asks for the name and the type of a new playbook. Creating hands the name trimmed of blanks
// and line breaks, with the chosen type, to onCreate and then closes the sheet; it is offered
// only while that name holds a character. The host settles a reserved name and writes the
// file. Cancelling closes the sheet and then tells onCancel. Each presentation is a new sheet,
// so it always starts from an empty name and the own-team type.
class NewOrganizePlaybookSheet final : public ModalSheet {
    Q_OBJECT
public:
    NewOrganizePlaybookSheet(std::function<void(QString, PlaybookCategory)> onCreate,
                             std::function<void()> onCancel, QWidget* parent = nullptr);

    QLineEdit* nameField() const { return m_name; }
    QComboBox* categoryPicker() const { return m_category; }
    ModalFooter* footer() const { return m_footer; }
    PlaybookCategory category() const;
    bool canCreate() const;
    void create();
    void cancel();

protected:
    void cancelFromKeyboard() override { cancel(); }

private:
    std::function<void(QString, PlaybookCategory)> m_onCreate;
    std::function<void()> m_onCancel;
    QLineEdit* m_name = nullptr;
    QComboBox* m_category = nullptr;
    ModalFooter* m_footer = nullptr;
};

#pragma once

#include "ui/ModalSheet.h"

#include <functional>

class QLineEdit;
class QPushButton;

// Gives a production list a new name. The name is handed over exactly as typed; Rename and
// Return need a name that is not blank. The presenter closes the sheet.
class RenameListModal : public ModalSheet {
    Q_OBJECT
public:
    RenameListModal(const QString& currentName, std::function<void(const QString&)> onConfirm,
                    std::function<void()> onCancel, QWidget* parent = nullptr);

    QLineEdit* nameField() const { return m_field; }
    QPushButton* renameButton() const { return m_rename; }
    bool canConfirm() const;
    void confirm();
    void cancel();

protected:
    void cancelFromKeyboard() override { cancel(); }

private:
    std::function<void(const QString&)> m_onConfirm;
    std::function<void()> m_onCancel;
    QLineEdit* m_field = nullptr;
    QPushButton* m_rename = nullptr;
};

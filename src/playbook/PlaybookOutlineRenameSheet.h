#pragma once

#include "ui/ModalSheet.h"

#include <functional>

class ModalFooter;
class QLineEdit;

// Renames a block or a section of a playbook outline: one name field, handed to onConfirm as
// typed (the receiver trims it and ignores a blank one); the sheet then closes itself. Saving
// is enabled while the trimmed name holds a character.
class RenameOutlineItemSheet final : public ModalSheet {
    Q_OBJECT
public:
    RenameOutlineItemSheet(const QString& title, const QString& initialName,
                           std::function<void(const QString&)> onConfirm,
                           QWidget* parent = nullptr);

    QLineEdit* nameField() const { return m_name; }
    bool canConfirm() const;
    void confirm();
    void cancel();

private:
    std::function<void(const QString&)> m_onConfirm;
    QLineEdit* m_name = nullptr;
    ModalFooter* m_footer = nullptr;
};

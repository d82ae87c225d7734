#pragma once

#include "ui/ModalSheet.h"

#include <QString>

#include <functional>

class ModalFooter;
class QComboBox;
class QLineEdit;

// Name, number and position of a roster player. Confirming hands the three texts trimmed and
// closes; the primary button waits until none of them is blank.
class PlayerFormSheet : public ModalSheet {
    Q_OBJECT
public:
    using Confirm =
        std::function<void(const QString& name, const QString& number, const QString& position)>;

    PlayerFormSheet(const QString& title, const QString& confirmTitle, const QString& initialName,
                    const QString& initialNumber, const QString& initialPosition,
                    std::function<void()> onCancel, Confirm onConfirm, QWidget* parent = nullptr);

    QString name() const;
    QString number() const;
    QString position() const;
    bool isComplete() const;
    void confirm();
    void cancel();

    QLineEdit* nameField() const { return m_name; }
    QLineEdit* numberField() const { return m_number; }
    QComboBox* positionPicker() const { return m_position; }
    ModalFooter* footer() const { return m_footer; }

protected:
    void cancelFromKeyboard() override { cancel(); }

private:
    void refresh();

    std::function<void()> m_onCancel;
    Confirm m_onConfirm;
    QLineEdit* m_name = nullptr;
    QLineEdit* m_number = nullptr;
    QComboBox* m_position = nullptr;
    // An initial position that is none of the six: handed back unless another is chosen.
    QString m_unlistedPosition;
    ModalFooter* m_footer = nullptr;
};

// One name field; confirming hands the trimmed text and closes.
class RenameTextSheet : public ModalSheet {
    Q_OBJECT
public:
    RenameTextSheet(const QString& title, const QString& initialName, const QString& confirmTitle,
                    std::function<void()> onCancel, std::function<void(const QString&)> onConfirm,
                    QWidget* parent = nullptr);

    QString name() const;
    void confirm();
    void cancel();

    QLineEdit* nameField() const { return m_name; }
    ModalFooter* footer() const { return m_footer; }

protected:
    void cancelFromKeyboard() override { cancel(); }

private:
    std::function<void()> m_onCancel;
    std::function<void(const QString&)> m_onConfirm;
    QLineEdit* m_name = nullptr;
    ModalFooter* m_footer = nullptr;
};

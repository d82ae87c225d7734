#pragma once

#include "ui/ModalSheet.h"
#include "ui/ModalSheetFrame.h"

#include <QColor>

#include <functional>
#include <optional>

class QLabel;

// Asks to confirm one action (in practice a deletion): a symbol, a title and a message that
// wraps. Confirming closes the sheet first and then calls onConfirm; cancelling calls onCancel
// first and then closes.
class ModalConfirmSheet : public ModalSheet {
    Q_OBJECT
public:
    ModalConfirmSheet(const QString& title, const QString& message, const QString& systemImage,
                      const QColor& iconColor, const QString& confirmTitle,
                      std::optional<ModalButtonRole> confirmRole, std::function<void()> onConfirm,
                      std::function<void()> onCancel, QWidget* parent = nullptr);

    void confirm();
    void cancel();

    ModalFooter* footer() const { return m_footer; }
    QLabel* titleLabel() const { return m_title; }
    QLabel* messageLabel() const { return m_message; }

protected:
    void cancelFromKeyboard() override { cancel(); }

private:
    std::function<void()> m_onConfirm;
    std::function<void()> m_onCancel;
    ModalFooter* m_footer = nullptr;
    QLabel* m_title = nullptr;
    QLabel* m_message = nullptr;
};

#pragma once

#include "ui/ModalSheet.h"

#include <functional>

// The sheet of a part still to come: its title, a line saying it comes in a later version, and
// one button that closes it (as Escape does), then runs `onClose`.
class ModalStandInSheet : public ModalSheet {
    Q_OBJECT
public:
    ModalStandInSheet(const QString& title, std::function<void()> onClose, QWidget* parent);

protected:
    void cancelFromKeyboard() override;

private:
    std::function<void()> m_onClose;
};

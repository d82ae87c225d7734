#include "ui/ModalSheet.h"

#include "ui/ModalSheetFrame.h"
#include "ui/UiTimings.h"

#include <QApplication>
#include <QVBoxLayout>

ModalSheet::ModalSheet(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QApplication::applicationName());
    setModal(true);
    setWindowModality(Qt::WindowModal);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    m_focusTimer.setSingleShot(true);
    connect(&m_focusTimer, &QTimer::timeout, this, [this] {
        if (m_focusTarget && isVisible())
            m_focusTarget->setFocus(Qt::OtherFocusReason);
    });
}

void ModalSheet::setSheetLayout(ModalSheetLayout* sheetLayout)
{
    m_layout = sheetLayout;
    layout()->addWidget(sheetLayout);
}

void ModalSheet::present()
{
    open();
}

void ModalSheet::dismiss()
{
    m_focusTimer.stop();
    done(QDialog::Rejected);
}

void ModalSheet::reject()
{
    cancelFromKeyboard();
}

void ModalSheet::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (m_focusTarget)
        m_focusTimer.start(uiTimings().sheetFocusDelayMs);
}

#include "ui/ModalSheet.h"

#include "ui/ModalSheetFrame.h"
#include "ui/UiTimings.h"

#include <QApplication>
#include <QLabel>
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

void ModalSheet::hideEvent(QHideEvent* event)
{
    if (m_followed)
        m_followed->removeEventFilter(this);
    m_followed = nullptr;
    QDialog::hideEvent(event);
}

bool ModalSheet::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_followed && event->type() == QEvent::Move && isVisible()) {
        const QPoint now = m_followed->pos();
        move(pos() + (now - m_followedAt));
        m_followedAt = now;
    }
    return QDialog::eventFilter(watched, event);
}

void ModalSheet::takeTitleFromHeader()
{
    if (windowTitle() != QApplication::applicationName())
        return;
    if (const auto* header = findChild<ModalHeader*>()) {
        if (header->titleLabel() && !header->titleLabel()->text().isEmpty())
            setWindowTitle(header->titleLabel()->text());
    }
}

void ModalSheet::reject()
{
    cancelFromKeyboard();
}

void ModalSheet::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    takeTitleFromHeader();
    // The parent window may still be moving to its place (a window just shown, then placed by
    // the window manager): the sheet moves with it and so stays centred on it.
    QWidget* parentWindow = parentWidget() ? parentWidget()->window() : nullptr;
    if (parentWindow && parentWindow != m_followed) {
        if (m_followed)
            m_followed->removeEventFilter(this);
        m_followed = parentWindow;
        m_followed->installEventFilter(this);
    }
    if (m_followed)
        m_followedAt = m_followed->pos();
    if (m_focusTarget)
        m_focusTimer.start(uiTimings().sheetFocusDelayMs);
}

#include "ui/ModalSheet.h"

#include "ui/ModalSheetFrame.h"
#include "ui/UiTimings.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Moves a sheet with its parent window while the sheet is shown, as a sheet attached to its
// window moves.
class SheetParentFollower final : public QObject {
public:
    explicit SheetParentFollower(QDialog& sheet) : QObject(&sheet), m_sheet(sheet)
    {
        m_sheet.installEventFilter(this);
        follow();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &m_sheet && event->type() == QEvent::Show)
            follow();
        else if (watched == &m_sheet && event->type() == QEvent::Hide && m_parent)
            m_parent->removeEventFilter(this);
        else if (watched == m_parent && event->type() == QEvent::Move && m_sheet.isVisible()) {
            const QPoint now = m_parent->pos();
            m_sheet.move(m_sheet.pos() + (now - m_parentAt));
            m_parentAt = now;
        }
        return false;
    }

private:
    void follow()
    {
        if (m_parent)
            m_parent->removeEventFilter(this);
        m_parent = m_sheet.parentWidget() ? m_sheet.parentWidget()->window() : nullptr;
        if (!m_parent)
            return;
        m_parent->installEventFilter(this);
        m_parentAt = m_parent->pos();
    }

    QDialog& m_sheet;
    QPointer<QWidget> m_parent;
    QPoint m_parentAt;
};

// The title of the sheet's header, when it has one and no title of its own was set.
void takeTitleFromHeader(QDialog& sheet)
{
    if (sheet.windowTitle() != QApplication::applicationName())
        return;
    if (const auto* header = sheet.findChild<ModalHeader*>()) {
        if (header->titleLabel() && !header->titleLabel()->text().isEmpty())
            sheet.setWindowTitle(header->titleLabel()->text());
    }
}

} // namespace

ModalSheet::ModalSheet(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QApplication::applicationName());
    // A sheet belongs to its window and has no title bar of its own: a window manager's frame
    // gives it buttons to minimise and maximise, and no hint takes them away under openbox.
    // The title stays, as the window's name for assistive tools.
    setWindowFlag(Qt::FramelessWindowHint, true);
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

void ModalSheet::moveEvent(QMoveEvent* event)
{
    QDialog::moveEvent(event);
    // The dialog centred the sheet on its window, but a window manager now and then places it
    // itself (in the screen's corner): a sheet has no frame to be moved by, so wherever it is
    // not over its window it is put back. Twice at most for a showing, against a manager that
    // insists.
    const QWidget* window = parentWidget() ? parentWidget()->window() : nullptr;
    if (!isVisible() || !window || m_placementsMended >= 2 ||
        window->frameGeometry().contains(geometry().center()))
        return;
    ++m_placementsMended;
    QTimer::singleShot(0, this, [this] { centreOnWindow(); });
}

void ModalSheet::centreOnWindow()
{
    const QWidget* window = parentWidget() ? parentWidget()->window() : nullptr;
    if (!isVisible() || !window)
        return;
    // The sheet's own rectangle, not its frameGeometry(): it has no frame, and the frame Qt read
    // while the manager was still wrapping the window (1 x 1) is kept until the sheet next moves.
    QRect placed(QPoint(), size());
    placed.moveCenter(window->frameGeometry().center());
    if (const QScreen* screen = window->screen()) {
        const QRect available = screen->availableGeometry();
        const int right = available.left() + available.width() - placed.width();
        const int bottom = available.top() + available.height() - placed.height();
        placed.moveLeft(
            std::clamp(placed.left(), available.left(), std::max(available.left(), right)));
        placed.moveTop(
            std::clamp(placed.top(), available.top(), std::max(available.top(), bottom)));
    }
    move(placed.topLeft());
    // Not a place chosen by hand: the next showing centres it again.
    setAttribute(Qt::WA_Moved, false);
}

void ModalSheet::paintEvent(QPaintEvent* event)
{
    QDialog::paintEvent(event);
    // Without a frame, an edge tells the sheet from the window under it.
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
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
    m_placementsMended = 0;
    takeTitleFromHeader(*this);
    // The parent window may still be moving to its place (a window just shown, then placed by
    // the window manager): the sheet moves with it and so stays centred on it.
    if (!property("qmFollowsParentWindow").toBool()) {
        setProperty("qmFollowsParentWindow", true);
        new SheetParentFollower(*this);
    }
    if (m_focusTarget)
        m_focusTimer.start(uiTimings().sheetFocusDelayMs);
}

#include "ui/ModalSheet.h"

#include "ui/ModalSheetFrame.h"
#include "ui/SheetTypeAhead.h"
#include "ui/UiTimings.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QMainWindow>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>

namespace {

// Keeps a shown sheet over its window's content as the window, or its content, moves or changes
// size: a sheet attached to its window goes with it.
class SheetWindowWatcher final : public QObject {
public:
    explicit SheetWindowWatcher(ModalSheet& sheet) : QObject(&sheet), m_sheet(sheet)
    {
        m_sheet.installEventFilter(this);
        watch();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &m_sheet) {
            if (event->type() == QEvent::Show)
                watch();
            else if (event->type() == QEvent::Hide)
                unwatch();
            return false;
        }
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
            if (m_sheet.isVisible())
                m_sheet.keepOverWindow();
            break;
        default:
            break;
        }
        return false;
    }

private:
    void watch()
    {
        unwatch();
        m_window = m_sheet.parentWidget() ? m_sheet.parentWidget()->window() : nullptr;
        if (!m_window)
            return;
        m_window->installEventFilter(this);
        if (auto* main = qobject_cast<QMainWindow*>(m_window.data()))
            m_content = main->centralWidget();
        if (m_content)
            m_content->installEventFilter(this);
    }

    void unwatch()
    {
        if (m_window)
            m_window->removeEventFilter(this);
        if (m_content)
            m_content->removeEventFilter(this);
        m_window = nullptr;
        m_content = nullptr;
    }

    ModalSheet& m_sheet;
    QPointer<QWidget> m_window;
    QPointer<QWidget> m_content;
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
        m_fieldFocused = true;
        releaseTypedKeysWhenReady();
    });
}

QRect sheetPlaceOverContent(const QSize& sheet, const QRect& content, const QRect& available)
{
    const int left = content.left() + (content.width() - sheet.width()) / 2;
    const int top = content.top() + std::max(0, (content.height() - sheet.height()) / 2);
    // Kept on the part of the content that the screen shows, from its top left where too big.
    QRect area = content.intersected(available);
    if (area.isEmpty())
        area = content;
    const int right = area.left() + area.width() - sheet.width();
    const int bottom = area.top() + area.height() - sheet.height();
    return QRect(QPoint(std::clamp(left, area.left(), std::max(area.left(), right)),
                        std::clamp(top, area.top(), std::max(area.top(), bottom))),
                 sheet);
}

QRect sheetWindowContent(const QWidget& window)
{
    const QWidget* content = &window;
    if (const auto* main = qobject_cast<const QMainWindow*>(&window); main && main->centralWidget())
        content = main->centralWidget();
    // Mapped through the window's own record of its place, the one its manager last told.
    return QRect(content->mapToGlobal(QPoint(0, 0)), content->size());
}

std::optional<QRect> ModalSheet::placeOverWindow() const
{
    const QWidget* window = parentWidget() ? parentWidget()->window() : nullptr;
    if (!window)
        return std::nullopt;
    const QScreen* screen = window->screen();
    const QRect content = sheetWindowContent(*window);
    // The sheet's own size, not its frameGeometry(): it has no frame, and the frame Qt read while
    // the manager was still wrapping the window (1 x 1) is kept until the sheet next moves.
    return sheetPlaceOverContent(size(), content, screen ? screen->availableGeometry() : content);
}

void ModalSheet::keepOverWindow()
{
    m_placementsMended = 0;
    if (!isVisible())
        return;
    const std::optional<QRect> place = placeOverWindow();
    if (!place)
        return;
    if (pos() != place->topLeft())
        move(place->topLeft());
    // Qt keeps two records of the sheet's place that a window manager can set apart: the
    // widget's (the place asked for) and its window's (the place the manager last told, and the
    // one a change of size sends back to the server). A move to where the widget already is
    // sends nothing, so the window is told too.
    if (QWindow* handle = windowHandle(); handle && handle->position() != place->topLeft())
        handle->setPosition(place->topLeft());
}

void ModalSheet::moveEvent(QMoveEvent* event)
{
    QDialog::moveEvent(event);
    mendPlaceLater();
}

void ModalSheet::mendPlaceLater()
{
    // A sheet has no frame to be moved by: wherever it went that is not its place, the window
    // manager put it (in the screen's corner, now and then), or Qt took a place the manager
    // told while it was still framing the sheet; it is put back. A few times at most until the
    // sheet or its window next moves or changes size, against a manager that insists.
    if (!isVisible() || m_placementsMended >= 3)
        return;
    const std::optional<QRect> place = placeOverWindow();
    const QPoint recorded = windowHandle() ? windowHandle()->position() : pos();
    if (!place || (pos() == place->topLeft() && recorded == place->topLeft()))
        return;
    const int mended = m_placementsMended + 1;
    QTimer::singleShot(0, this, [this, mended] {
        keepOverWindow();
        m_placementsMended = mended;
    });
}

void ModalSheet::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // The new size goes to the server with the window's record of its place, which may be the
    // screen's corner where the manager had put the sheet for a moment: the place goes with it.
    keepOverWindow();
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
    // Placed before the window is mapped, and as a place asked for: the manager then maps it
    // there instead of choosing a place of its own (over the window's title bar, or the screen's
    // corner while it was still framing the window).
    keepOverWindow();
    // The window's record of its place changes without the widget's when the manager tells a
    // place the widget already has, or a stale one.
    if (QWindow* handle = windowHandle(); handle && handle != m_watchedWindow) {
        m_watchedWindow = handle;
        connect(handle, &QWindow::xChanged, this, &ModalSheet::mendPlaceLater);
        connect(handle, &QWindow::yChanged, this, &ModalSheet::mendPlaceLater);
    }
    takeTitleFromHeader(*this);
    // The parent window may still be moving to its place (a window just shown, then placed by
    // the window manager): the sheet moves with it and so stays over it.
    if (!property("qmFollowsParentWindow").toBool()) {
        setProperty("qmFollowsParentWindow", true);
        new SheetWindowWatcher(*this);
    }
    // What a coach types from now on goes into the sheet, though the window system may give
    // the sheet the keyboard only later.
    holdTypedKeys(this);
    m_fieldFocused = !m_focusTarget;
    if (m_focusTarget)
        m_focusTimer.start(uiTimings().sheetFocusDelayMs);
    releaseTypedKeysWhenReady();
}

void ModalSheet::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::ActivationChange)
        releaseTypedKeysWhenReady();
}

void ModalSheet::releaseTypedKeysWhenReady()
{
    if (isVisible() && isActiveWindow() && m_fieldFocused)
        releaseTypedKeys(this);
}

#include "marking/MarkingWorkspaceWindow.h"

#include "ui/StoredWindowFrame.h"
#include "ui/WindowDecorations.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QVBoxLayout>
#include <QWindow>

#include <cmath>
#include <utility>

namespace {

Qt::WindowFlags flagsFor(MarkingWorkspaceWindow::Level level)
{
    Qt::WindowFlags flags =
        level == MarkingWorkspaceWindow::Level::floating ? Qt::Tool : Qt::Window;
    return flags | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint;
}

} // namespace

MarkingWorkspaceWindow::MarkingWorkspaceWindow(Level level, QWidget* owner)
    : QWidget(owner, flagsFor(level)), m_level(level)
{
    setObjectName(QStringLiteral("markingWorkspaceWindow"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    setAutoFillBackground(true);
}

MarkingWorkspaceWindow::~MarkingWorkspaceWindow() = default;

void MarkingWorkspaceWindow::setContent(QWidget* content)
{
    if (m_content) {
        m_layout->removeWidget(m_content);
        delete m_content.data();
    }
    m_content = content;
    if (!content) {
        // An empty pane until a feature provides the content.
        content = new QWidget(this);
        content->setObjectName(QStringLiteral("markingEmptyPane"));
        m_content = content;
    }
    content->setParent(this);
    m_layout->addWidget(content);
    content->setUpdatesEnabled(!m_contentHeld);
    content->show();
}

void MarkingWorkspaceWindow::holdContent()
{
    m_contentHeld = true;
    if (m_content)
        m_content->setUpdatesEnabled(false);
}

void MarkingWorkspaceWindow::revealContent()
{
    if (!std::exchange(m_contentHeld, false) || !m_content)
        return;
    m_content->setUpdatesEnabled(true);
    if (isMapped())
        m_content->repaint();
}

QRectF MarkingWorkspaceWindow::frame() const
{
    // Until the window manager has framed it, the window's frame is the one asked for: its own
    // geometry lacks the title bar yet, mapped or not.
    if (m_frameBeforeDecorations)
        return *m_frameBeforeDecorations;
    return StoredWindowFrame::frameOf(this);
}

bool MarkingWorkspaceWindow::isMapped() const
{
    return windowHandle() && windowHandle()->isExposed();
}

void MarkingWorkspaceWindow::setFrame(const QRectF& frame)
{
    applySizeLimits();
    // The frame asked for last is the one to settle on: the resize and move events this sends
    // (size first, then place) must not bring back a frame asked for before the window manager
    // framed the window.
    m_frameBeforeDecorations = frame;
    {
        const QScopedValueRollback<bool> setting(m_settingFrame, true);
        StoredWindowFrame::setFrame(this, frame);
    }
    // Sized by another window's decorations until it has its own: checked again once it has.
    if (windowHasOwnDecorations(this))
        m_frameBeforeDecorations.reset();
}

void MarkingWorkspaceWindow::settleFrameOnceDecorated()
{
    if (!m_frameBeforeDecorations || m_settingFrame)
        return;
    if (!windowHasOwnDecorations(this)) {
        // Shown without decorations (no window manager): its geometry is its frame.
        if (isMapped())
            m_frameBeforeDecorations.reset();
        return;
    }
    const QRectF wanted = *std::exchange(m_frameBeforeDecorations, std::nullopt);
    applySizeLimits();
    const QRectF actual = frame();
    if (std::abs(actual.width() - wanted.width()) >= 1 ||
        std::abs(actual.height() - wanted.height()) >= 1 ||
        std::abs(actual.x() - wanted.x()) >= 1 || std::abs(actual.y() - wanted.y()) >= 1)
        StoredWindowFrame::setFrame(this, wanted);
}

void MarkingWorkspaceWindow::setFrameMinimumSize(const QSizeF& size)
{
    m_frameMinimum = size;
    applySizeLimits();
}

void MarkingWorkspaceWindow::setFrameMaximumSize(const QSizeF& size)
{
    m_frameMaximum = size;
    applySizeLimits();
}

void MarkingWorkspaceWindow::applySizeLimits()
{
    const QMargins margins = windowDecorationsOf(this);
    const QSize decorations(margins.left() + margins.right(), margins.top() + margins.bottom());
    if (!m_frameMinimum.isEmpty())
        setMinimumSize(std::max(0, int(std::ceil(m_frameMinimum.width())) - decorations.width()),
                       std::max(0, int(std::ceil(m_frameMinimum.height())) - decorations.height()));
    if (!m_frameMaximum.isEmpty())
        setMaximumSize(std::max(1, int(m_frameMaximum.width()) - decorations.width()),
                       std::max(1, int(m_frameMaximum.height()) - decorations.height()));
}

void MarkingWorkspaceWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The window is framed by the time it is mapped, which need not move or resize it: its frame
    // settles then.
    if (QWindow* handle = windowHandle(); handle && handle != m_observedHandle) {
        if (m_observedHandle)
            m_observedHandle->removeEventFilter(this);
        m_observedHandle = handle;
        handle->installEventFilter(this);
    }
    applySizeLimits();
    settleFrameOnceDecorated();
}

bool MarkingWorkspaceWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_observedHandle && event->type() == QEvent::Expose && isMapped()) {
        applySizeLimits();
        settleFrameOnceDecorated();
        renewRecordedFrame();
    }
    return QWidget::eventFilter(watched, event);
}

void MarkingWorkspaceWindow::renewRecordedFrame()
{
    // The widget renews its record of the frame when its window reports a move: a record taken
    // while the window manager framed the window is renewed so, and what reads the widget's frame
    // (a sheet centred over it) reads the frame on screen.
    QWindow* handle = windowHandle();
    if (!handle || !windowHasOwnDecorations(this))
        return;
    const QRect recorded = frameGeometry();
    const QRect inner = geometry();
    const QMargins recordedMargins(inner.left() - recorded.left(), inner.top() - recorded.top(),
                                   recorded.right() - inner.right(),
                                   recorded.bottom() - inner.bottom());
    if (recordedMargins == handle->frameMargins())
        return;
    QMoveEvent move(handle->position(), handle->position());
    QCoreApplication::sendEvent(handle, &move);
}

void MarkingWorkspaceWindow::makeKeyAndOrderFront()
{
    makeWindowKeyAndFront(this);
}

void MarkingWorkspaceWindow::orderFront()
{
    orderWindowFront(this);
}

void MarkingWorkspaceWindow::setBlackBackground()
{
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
}

void MarkingWorkspaceWindow::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    if (!event->isAccepted())
        return;
    if (m_delegate)
        m_delegate->windowWillClose(this);
}

void MarkingWorkspaceWindow::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    settleFrameOnceDecorated();
    if (m_delegate && isVisible())
        m_delegate->windowDidMove(this);
}

void MarkingWorkspaceWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    settleFrameOnceDecorated();
    if (m_delegate && isVisible())
        m_delegate->windowDidResize(this);
}

bool MarkingWorkspaceWindow::event(QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress && !isActiveWindow()) {
        const auto* press = static_cast<QMouseEvent*>(event);
        if (press->button() == Qt::LeftButton || press->button() == Qt::RightButton)
            makeKeyAndOrderFront();
    }
    return QWidget::event(event);
}

void makeWindowKeyAndFront(QWidget* window)
{
    if (!window)
        return;
    window->setAttribute(Qt::WA_ShowWithoutActivating, false);
    if (!window->isVisible())
        window->show();
    window->raise();
    window->activateWindow();
}

void orderWindowFront(QWidget* window)
{
    if (!window)
        return;
    if (!window->isVisible()) {
        window->setAttribute(Qt::WA_ShowWithoutActivating, true);
        window->show();
    }
    window->raise();
}

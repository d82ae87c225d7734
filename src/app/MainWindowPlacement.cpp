#include "app/MainWindowPlacement.h"

#include "platform/UserDefaults.h"
#include "ui/StoredWindowFrame.h"
#include "ui/WindowDecorations.h"

#include <QEvent>
#include <QScreen>
#include <QWidget>

#include <algorithm>

const QString MainWindowPlacement::maximizedKey = QStringLiteral("quillmere.mainWindow.maximized");

QSize MainWindowPlacement::defaultClientSize(const QRect& available, const QMargins& decorations)
{
    if (available.isEmpty())
        return defaultSize;
    return QSize(std::min(defaultSize.width(),
                          available.width() - decorations.left() - decorations.right()),
                 std::min(defaultSize.height(),
                          available.height() - decorations.top() - decorations.bottom()));
}

MainWindowPlacement* MainWindowPlacement::placeForStart(QWidget& window, UserDefaults* defaults)
{
    return new MainWindowPlacement(window, defaults);
}

MainWindowPlacement::MainWindowPlacement(QWidget& window, UserDefaults* defaults)
    : QObject(&window), m_window(window), m_defaults(defaults)
{
    // The decorations are known only once the window manager has framed a window; the frame is
    // brought inside the screen then, if they made it stick out.
    const QScreen* screen = StoredWindowFrame::screenOf(&window);
    m_startSize = defaultClientSize(screen ? screen->availableGeometry() : QRect(),
                                    windowDecorationsOf(&window));
    window.resize(m_startSize);
    if (m_defaults && m_defaults->boolValue(maximizedKey))
        window.setWindowState(window.windowState() | Qt::WindowMaximized);
    m_settling.setSingleShot(true);
    m_settling.setInterval(settleMs);
    window.installEventFilter(this);
}

bool MainWindowPlacement::eventFilter(QObject* watched, QEvent* event)
{
    // The marking workspace lays the window out, and takes it out of the maximized state while
    // it does: neither is the user's.
    if (watched == &m_window && !StoredWindowFrame::isLaidOutByWorkspace(&m_window)) {
        switch (event->type()) {
        case QEvent::WindowStateChange:
            rememberWhetherMaximized();
            keepWithinScreenOnceFramed();
            break;
        case QEvent::Move:
        case QEvent::Resize:
            keepWithinScreenWhileSettling();
            keepWithinScreenOnceFramed();
            break;
        case QEvent::Show:
            keepWithinScreenOnceFramed();
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

bool MainWindowPlacement::isUnzoomed() const
{
    return m_window.isVisible() &&
           !(m_window.windowState() &
             (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized)) &&
           windowHasOwnDecorations(&m_window);
}

void MainWindowPlacement::keepWithinScreenOnceFramed()
{
    // A maximized or full-screen window is the window manager's to place; its frame of before
    // is checked once the window manager has given it back (the size it opens at), framed.
    if (m_checkedFrame || !isUnzoomed() || m_window.size() != m_startSize)
        return;
    m_checkedFrame = true;
    m_settling.start();
    bringFrameInside();
}

void MainWindowPlacement::keepWithinScreenWhileSettling()
{
    if (!m_settling.isActive())
        return;
    m_settling.start(); // not still yet
    if (isUnzoomed() && m_settlingCorrections < maximumSettlingCorrections)
        bringFrameInside();
}

void MainWindowPlacement::bringFrameInside()
{
    const QScreen* screen = StoredWindowFrame::screenOf(&m_window);
    if (!screen)
        return;
    const QRectF frame = StoredWindowFrame::frameOf(&m_window);
    const QRectF visible = StoredWindowFrame::visibleFrame(screen);
    const QRectF inside = StoredWindowFrame::clampInto(frame, visible);
    if (inside == frame)
        return;
    ++m_settlingCorrections;
    StoredWindowFrame::setFrame(&m_window, inside);
}

void MainWindowPlacement::rememberWhetherMaximized()
{
    // A minimized window comes back to its state of before: that one is kept.
    const Qt::WindowStates states = m_window.windowState();
    if (!m_defaults || states.testFlag(Qt::WindowMinimized))
        return;
    const bool maximized = states.testFlag(Qt::WindowMaximized);
    if (m_defaults->boolValue(maximizedKey) != maximized)
        m_defaults->setBool(maximizedKey, maximized);
}

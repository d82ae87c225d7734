#include "court/CourtPistaKeyboardMonitorView.h"

#include "ui/KeyEventInfo.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWindow>

CourtPistaKeyboardMonitorView::CourtPistaKeyboardMonitorView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("courtPistaKeyboardMonitor"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setFixedSize(0, 0);
    installMonitor();
}

CourtPistaKeyboardMonitorView::~CourtPistaKeyboardMonitorView()
{
    removeMonitor();
}

void CourtPistaKeyboardMonitorView::installMonitor()
{
    removeMonitor();
    QWidget* current = window();
    if (current == this)
        return; // not in a window
    m_window = current;
    qApp->installEventFilter(this);
    m_installed = true;
}

void CourtPistaKeyboardMonitorView::removeMonitor()
{
    if (m_installed)
        qApp->removeEventFilter(this);
    m_installed = false;
    m_window = nullptr;
}

bool CourtPistaKeyboardMonitorView::event(QEvent* event)
{
    const bool handled = QWidget::event(event);
    // Entering, leaving or changing windows: the monitor follows.
    if (event->type() == QEvent::ParentChange ||
        (event->type() == QEvent::Show && window() != m_window))
        installMonitor();
    return handled;
}

bool CourtPistaKeyboardMonitorView::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    // Each press reaches the window system's window first and only then its widgets; looking
    // at that one delivery sees every press of the window exactly once.
    auto* target = qobject_cast<QWindow*>(watched);
    if (!target || !m_window || m_window != window() || target != m_window->windowHandle())
        return false;
    if (!m_handler)
        return false;
    return m_handler(*static_cast<QKeyEvent*>(event), m_window);
}

bool CourtPistaKeyboardMonitorView::isInCourtShotChartWindow(const QWidget* eventWindow,
                                                             const QWidget* courtShotChartWindow)
{
    return eventWindow && courtShotChartWindow && eventWindow == courtShotChartWindow;
}

bool CourtPistaKeyboardMonitorView::isTextInputFirstResponder(const QWidget* eventWindow)
{
    if (!eventWindow)
        return false;
    const QWidget* focus = eventWindow->focusWidget();
    return focus && isTextInputFocused(focus);
}

bool CourtPistaKeyboardMonitorView::isFrameStepKey(const QKeyEvent& event)
{
    const KeyEventInfo info = keyEventInfo(event);
    const QString characters = info.charactersIgnoringModifiers.toLower();
    return characters == QStringLiteral("n") || characters == QStringLiteral("m") ||
           isKey(info, PlatformKeyCode::n) || isKey(info, PlatformKeyCode::m);
}

CourtPistaKeyboardMonitorView*
CourtPistaKeyboardShortcutsHook::attach(QWidget* host,
                                        CourtPistaKeyboardMonitorView::Handler handler)
{
    auto* monitor = new CourtPistaKeyboardMonitorView(host);
    monitor->setHandler(std::move(handler));
    return monitor;
}

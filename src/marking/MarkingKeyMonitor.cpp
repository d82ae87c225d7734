#include "marking/MarkingKeyMonitor.h"

#include "marking/MarkingWorkspaceSession.h"
#include "state/AppState.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <QWindow>

namespace {

QWidget* widgetOfWindow(const QWindow* window)
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->windowHandle() == window)
            return widget;
    }
    return nullptr;
}

} // namespace

MarkingKeyMonitor::MarkingKeyMonitor(MarkingWorkspaceSession* session, MarkingViewModel* viewModel,
                                     AppState* store, QObject* parent)
    : QObject(parent), m_session(session), m_viewModel(viewModel), m_store(store)
{
    qApp->installEventFilter(this);
}

MarkingKeyMonitor::~MarkingKeyMonitor()
{
    qApp->removeEventFilter(this);
}

bool MarkingKeyMonitor::isSamePressFurtherAlong(const QObject* watched, const QEvent* event) const
{
    if (event != m_lastEvent || !m_lastReceiver || !watched->isWidgetType())
        return false;
    if (m_lastReceiverWasWindow)
        return true;
    const auto* last = qobject_cast<const QWidget*>(m_lastReceiver.data());
    return last && last->parentWidget() == watched;
}

bool MarkingKeyMonitor::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    if (!m_session || !m_viewModel || !m_store)
        return false;
    if (isSamePressFurtherAlong(watched, event)) {
        m_lastReceiver = watched;
        m_lastReceiverWasWindow = false;
        return false;
    }
    QWidget* target = nullptr;
    if (watched->isWidgetType()) {
        target = static_cast<QWidget*>(watched);
    } else if (watched->isWindowType()) {
        QWidget* window = widgetOfWindow(static_cast<QWindow*>(watched));
        if (!window)
            return false;
        target = QApplication::focusWidget() && QApplication::focusWidget()->window() == window
                     ? QApplication::focusWidget()
                     : window;
    } else {
        return false;
    }
    m_lastEvent = event;
    m_lastReceiver = watched;
    m_lastReceiverWasWindow = watched->isWindowType();
    // A window-modal dialog handles its own keys.
    if (target->window()->windowModality() != Qt::NonModal)
        return false;
    const MarkingKeyPress press =
        MarkingKeyPress::fromEvent(*static_cast<QKeyEvent*>(event), target);
    if (!m_session->handleKeyEvent(press, *m_viewModel, *m_store))
        return false;
    event->accept();
    return true;
}

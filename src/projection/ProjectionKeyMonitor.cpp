#include "projection/ProjectionKeyMonitor.h"

#include "platform/NotificationCenter.h"
#include "projection/ProjectionTypes.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

ProjectionKeyMonitor::ProjectionKeyMonitor(NotificationCenter& notifications,
                                           std::function<bool(const QWidget*)> ownWindows,
                                           QObject* parent)
    : QObject(parent), m_notifications(notifications), m_ownWindows(std::move(ownWindows))
{
}

ProjectionKeyMonitor::~ProjectionKeyMonitor()
{
    removeProjectionKeyMonitor();
}

void ProjectionKeyMonitor::installProjectionKeyMonitor()
{
    if (m_installed || !qApp)
        return;
    qApp->installEventFilter(this);
    m_installed = true;
}

void ProjectionKeyMonitor::removeProjectionKeyMonitor()
{
    if (!m_installed)
        return;
    if (qApp)
        qApp->removeEventFilter(this);
    m_installed = false;
}

bool ProjectionKeyMonitor::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyRelease)
        m_lastEvent = nullptr;
    if (event->type() != QEvent::KeyPress)
        return false;
    auto* target = qobject_cast<QWidget*>(watched);
    if (!target)
        return false;
    // A press not taken travels from its widget up to the window: judge it once, where it starts.
    if (event == m_lastEvent && m_lastReceiver && target->isAncestorOf(m_lastReceiver))
        return false;
    m_lastEvent = event;
    m_lastReceiver = target;
    // Only the screen's window and the output window: keys typed elsewhere are not the
    // projection's.
    if (!m_ownWindows || !m_ownWindows(target->window()))
        return false;
    return handleProjectionKeyDown(keyEventInfo(*static_cast<QKeyEvent*>(event)),
                                   isTextInputFocused(target));
}

bool ProjectionKeyMonitor::handleProjectionKeyDown(const KeyEventInfo& info, bool textInputFocused)
{
    using namespace ProjectionNotification;
    if (textInputFocused)
        return false;
    if (!info.command && !info.option && !info.control) {
        const QString& typed = info.charactersIgnoringModifiers;
        if (typed == QStringLiteral("?") || typed == QStringLiteral("¿")
            || (info.keyCode == 27 && info.shift)) {
            post(shortcutsHelpKey);
            return true;
        }
    }
    if (!info.keyCode)
        return false;
    switch (PlatformKeyCode(*info.keyCode)) {
    case PlatformKeyCode::h:
        if (info.isARepeat)
            return false;
        post(nextClipKey);
        return true;
    case PlatformKeyCode::downArrow:
        post(nextClipKey);
        return true;
    case PlatformKeyCode::g:
        if (info.isARepeat)
            return false;
        post(previousClipKey);
        return true;
    case PlatformKeyCode::upArrow:
        post(previousClipKey);
        return true;
    case PlatformKeyCode::k:
    case PlatformKeyCode::space:
        post(playPauseKey);
        return true;
    case PlatformKeyCode::l:
        if (!info.isARepeat)
            post(speedForwardKey);
        return true;
    case PlatformKeyCode::j:
        if (!info.isARepeat)
            post(speedReverseKey);
        return true;
    case PlatformKeyCode::n:
        postProjectionFrameStep(false);
        return true;
    case PlatformKeyCode::m:
        postProjectionFrameStep(true);
        return true;
    default:
        return false;
    }
}

void ProjectionKeyMonitor::postProjectionFrameStep(bool forward)
{
    post(ProjectionNotification::frameStepKey, {{ProjectionNotification::forwardKey, forward}});
}

void ProjectionKeyMonitor::post(const QString& name, const QVariantMap& userInfo)
{
    QPointer<NotificationCenter> center(&m_notifications);
    QTimer::singleShot(0, &m_notifications, [center, name, userInfo] {
        if (center)
            center->post(name, userInfo);
    });
}

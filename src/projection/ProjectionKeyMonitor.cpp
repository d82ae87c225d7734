#include "projection/ProjectionKeyMonitor.h"

#include "platform/NotificationCenter.h"
#include "projection/ProjectionTypes.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

ProjectionKeyMonitor::ProjectionKeyMonitor(NotificationCenter& notifications,
                                           std::function<bool(const QWidget*)> ownWindows,
                                           QObject* parent)
    : QObject(parent), m_center(&notifications), m_ownWindows(std::move(ownWindows))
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

namespace {

// A command posted ahead of the queued video work (frames to render, player events): the press
// is answered on the next turn of the event loop, not after everything queued before it.
class PostedCommand : public QEvent {
public:
    static QEvent::Type eventType()
    {
        static const auto type = QEvent::Type(QEvent::registerEventType());
        return type;
    }
    PostedCommand(QString name, QVariantMap userInfo)
        : QEvent(eventType()), name(std::move(name)), userInfo(std::move(userInfo))
    {
    }
    const QString name;
    const QVariantMap userInfo;
};

} // namespace

bool ProjectionKeyMonitor::event(QEvent* event)
{
    if (event->type() != PostedCommand::eventType())
        return QObject::event(event);
    const auto* command = static_cast<PostedCommand*>(event);
    if (m_center)
        m_center->post(command->name, command->userInfo);
    return true;
}

void ProjectionKeyMonitor::post(const QString& name, const QVariantMap& userInfo)
{
    QCoreApplication::postEvent(this, new PostedCommand(name, userInfo), Qt::HighEventPriority);
}

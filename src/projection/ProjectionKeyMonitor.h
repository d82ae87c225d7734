#pragma once

#include "ui/KeyEventInfo.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>

class NotificationCenter;
class QWidget;

// The projection's key commands while its screen exists: an application event filter that turns
// the transport keys typed in the screen's window or the output window into the projection
// notifications. Each command is posted on a later turn of the event loop, after the key handler
// has returned, ahead of the work queued before it. Keys pass while a text field has focus. Main
// thread only.
class ProjectionKeyMonitor : public QObject {
    Q_OBJECT
public:
    // `ownWindows` says whether a key typed in a window belongs to the projection.
    ProjectionKeyMonitor(NotificationCenter& notifications,
                         std::function<bool(const QWidget* window)> ownWindows,
                         QObject* parent = nullptr);
    ~ProjectionKeyMonitor() override;

    void installProjectionKeyMonitor();
    void removeProjectionKeyMonitor();
    bool isInstalled() const { return m_installed; }

    // Whether the press is taken (swallowed); what it posts follows later.
    bool handleProjectionKeyDown(const KeyEventInfo& info, bool textInputFocused);
    void postProjectionFrameStep(bool forward);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;

private:
    void post(const QString& name, const QVariantMap& userInfo = {});

    QPointer<NotificationCenter> m_center;
    std::function<bool(const QWidget*)> m_ownWindows;
    bool m_installed = false;
    const QEvent* m_lastEvent = nullptr;
    QPointer<QWidget> m_lastReceiver;
};

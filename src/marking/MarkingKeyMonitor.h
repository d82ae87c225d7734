#pragma once

#include <QObject>
#include <QPointer>

class AppState;
class MarkingViewModel;
class MarkingWorkspaceSession;
class QEvent;

// The marking workspace's key-down monitor: an application event filter that hands every key
// press to the session before its window sees it, and swallows the ones the session handled.
// It lives from installKeyMonitor to removeKeyMonitor and is removed with its session; keys of
// window-modal dialogs are theirs.
class MarkingKeyMonitor final : public QObject {
    Q_OBJECT
public:
    MarkingKeyMonitor(MarkingWorkspaceSession* session, MarkingViewModel* viewModel,
                      AppState* store, QObject* parent = nullptr);
    ~MarkingKeyMonitor() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Qt offers one key press to the window, then to the focus widget and its parents: the
    // monitor decides once, at the first of them.
    bool isSamePressFurtherAlong(const QObject* watched, const QEvent* event) const;

    QPointer<MarkingWorkspaceSession> m_session;
    QPointer<MarkingViewModel> m_viewModel;
    QPointer<AppState> m_store;
    const QEvent* m_lastEvent = nullptr;
    QPointer<QObject> m_lastReceiver;
    bool m_lastReceiverWasWindow = false;
};

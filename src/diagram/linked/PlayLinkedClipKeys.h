#pragma once

#include "ui/KeyEventInfo.h"

#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>

class PlayLinkedClipPlaybackSession;
struct PlayLinkedClip;
class QWidget;

// The key commands of the linked-clip columns: J, K, L speeds and play/pause, N, M frame steps;
// the production clip column also takes Space as K, the linked clips column adds H and G (next
// and previous clip) and a Space that starts the first playable clip. Keys with Ctrl, Alt or Meta
// and keys typed into a text field are never taken. True when the key was used.
bool handleLinkedClipsColumnKey(const KeyEventInfo& key, bool textInputFocused,
                                PlayLinkedClipPlaybackSession& playback,
                                const QList<PlayLinkedClip>& resolvedClips);
bool handleProductionClipColumnKey(const KeyEventInfo& key, bool textInputFocused,
                                   PlayLinkedClipPlaybackSession& playback);

// A column's key-down monitor: an application event filter, present while installed, that hands
// each key press meant for the column's own window to the handler and swallows the ones it used.
// Presses in other windows and in window-modal dialogs pass untouched.
class PlayLinkedClipKeyMonitor final : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<bool(const KeyEventInfo& key, bool textInputFocused)>;

    PlayLinkedClipKeyMonitor(QWidget* column, Handler handler);
    ~PlayLinkedClipKeyMonitor() override;

    void install();
    void remove();
    bool isInstalled() const { return m_installed; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> m_column;
    Handler m_handler;
    bool m_installed = false;
    const QEvent* m_lastEvent = nullptr;
    QPointer<QWidget> m_lastReceiver;
};

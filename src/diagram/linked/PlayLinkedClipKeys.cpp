#include "diagram/linked/PlayLinkedClipKeys.h"

#include "diagram/editor/PlayDiagramEditorKeyMonitor.h"
#include "diagram/linked/PlayLinkedClipPlaybackSession.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace {

using Operation = void (PlayLinkedClipPlaybackSession::*)();

struct KeyCommand {
    QString character;
    PlatformKeyCode code;
    Operation operation;
};

// Characters first, in this order, then the key codes.
const KeyCommand kCommands[] = {
    {QStringLiteral("j"), PlatformKeyCode::j, &PlayLinkedClipPlaybackSession::stepSpeedReverse},
    {QStringLiteral("k"), PlatformKeyCode::k, &PlayLinkedClipPlaybackSession::togglePlayPause},
    {QStringLiteral("l"), PlatformKeyCode::l, &PlayLinkedClipPlaybackSession::stepSpeedForward},
    {QStringLiteral("n"), PlatformKeyCode::n, &PlayLinkedClipPlaybackSession::stepFrameBackward},
    {QStringLiteral("m"), PlatformKeyCode::m, &PlayLinkedClipPlaybackSession::stepFrameForward},
};

bool runMappedKey(const KeyEventInfo& key, PlayLinkedClipPlaybackSession& playback,
                  bool spaceToggles)
{
    const QString characters = key.charactersIgnoringModifiers.toLower();
    for (const KeyCommand& command : kCommands) {
        if (!characters.isEmpty() && characters == command.character) {
            (playback.*command.operation)();
            return true;
        }
    }
    for (const KeyCommand& command : kCommands) {
        if (isKey(key, command.code)) {
            (playback.*command.operation)();
            return true;
        }
    }
    if (spaceToggles && isKey(key, PlatformKeyCode::space)) {
        playback.togglePlayPause();
        return true;
    }
    return false;
}

bool blocked(const KeyEventInfo& key, bool textInputFocused)
{
    return key.command || key.option || key.control || textInputFocused;
}

} // namespace

bool handleProductionClipColumnKey(const KeyEventInfo& key, bool textInputFocused,
                                   PlayLinkedClipPlaybackSession& playback)
{
    if (!playback.activeClip() || blocked(key, textInputFocused))
        return false;
    return runMappedKey(key, playback, true);
}

bool handleLinkedClipsColumnKey(const KeyEventInfo& key, bool textInputFocused,
                                PlayLinkedClipPlaybackSession& playback,
                                const QList<PlayLinkedClip>& resolvedClips)
{
    if (blocked(key, textInputFocused))
        return false;
    if (isKey(key, PlatformKeyCode::h) || isKey(key, PlatformKeyCode::g)) {
        if (resolvedClips.isEmpty())
            return false;
        if (isKey(key, PlatformKeyCode::h))
            playback.nextClip();
        else
            playback.previousClip();
        return true;
    }
    if (isKey(key, PlatformKeyCode::space)) {
        if (resolvedClips.isEmpty())
            return false;
        if (playback.activeClip()) {
            playback.togglePlayPause();
            return true;
        }
        for (int i = 0; i < resolvedClips.size(); ++i) {
            if (resolvedClips.at(i).isPlayable()) {
                playback.playClip(i, true);
                return true;
            }
        }
        return false;
    }
    if (!playback.activeClip())
        return false;
    return runMappedKey(key, playback, false);
}

// --- Monitor -------------------------------------------------------------------------------

PlayLinkedClipKeyMonitor::PlayLinkedClipKeyMonitor(QWidget* column, Handler handler)
    : QObject(column), m_column(column), m_handler(std::move(handler))
{
}

PlayLinkedClipKeyMonitor::~PlayLinkedClipKeyMonitor()
{
    remove();
}

void PlayLinkedClipKeyMonitor::install()
{
    if (m_installed || !qApp)
        return;
    qApp->installEventFilter(this);
    m_installed = true;
    // The filter installed last sees a key first: a diagram editor of the same window keeps
    // that place, and the column takes only what the editor lets through.
    if (!m_column)
        return;
    for (QObject* object : m_column->window()->findChildren<QObject*>()) {
        auto* editorKeys = dynamic_cast<PlayDiagramEditorKeyMonitor*>(object);
        if (editorKeys && editorKeys->isInstalled())
            qApp->installEventFilter(editorKeys);
    }
}

void PlayLinkedClipKeyMonitor::remove()
{
    if (!m_installed)
        return;
    if (qApp)
        qApp->removeEventFilter(this);
    m_installed = false;
}

bool PlayLinkedClipKeyMonitor::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyRelease)
        m_lastEvent = nullptr;
    if (event->type() != QEvent::KeyPress || !m_column || !m_handler)
        return false;
    auto* target = qobject_cast<QWidget*>(watched);
    if (!target)
        return false;
    // A press not taken travels from its widget up to the window: decide once, where it starts.
    if (event == m_lastEvent && m_lastReceiver && target != m_lastReceiver &&
        target->isAncestorOf(m_lastReceiver))
        return false;
    m_lastEvent = event;
    m_lastReceiver = target;
    // Only presses of the column's own window, which may itself be a sheet: a dialog over that
    // window is a window of its own.
    if (!m_column->isVisible() || target->window() != m_column->window())
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (!m_handler(keyEventInfo(*key), isTextInputFocused(target)))
        return false;
    event->accept();
    return true;
}

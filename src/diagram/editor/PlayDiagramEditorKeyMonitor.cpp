#include "diagram/editor/PlayDiagramEditorKeyMonitor.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

PlayDiagramEditorKeyMonitor::PlayDiagramEditorKeyMonitor(PlayDiagramEditorState& state,
                                                         QWidget* editor)
    : QObject(editor), m_state(state), m_editor(editor)
{
    editor->installEventFilter(this);
    if (editor->isVisible())
        install();
}

PlayDiagramEditorKeyMonitor::~PlayDiagramEditorKeyMonitor()
{
    remove();
}

void PlayDiagramEditorKeyMonitor::install()
{
    if (m_installed || !qApp)
        return;
    qApp->installEventFilter(this);
    m_installed = true;
}

void PlayDiagramEditorKeyMonitor::remove()
{
    if (!m_installed)
        return;
    if (qApp)
        qApp->removeEventFilter(this);
    m_installed = false;
}

bool PlayDiagramEditorKeyMonitor::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_editor && event->type() == QEvent::Show)
        install();
    else if (watched == m_editor && event->type() == QEvent::Hide)
        remove();
    // A release ends the press: the next press is a new event even at the same address.
    if (event->type() == QEvent::KeyRelease)
        m_lastEvent = nullptr;
    if (event->type() != QEvent::KeyPress || !m_editor)
        return false;
    auto* target = qobject_cast<QWidget*>(watched);
    if (!target)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    // A press not taken travels from its widget up to the window: take it once, where it starts.
    if (event == m_lastEvent && key->key() == m_lastKey && m_lastReceiver
        && target->isAncestorOf(m_lastReceiver))
        return false;
    m_lastEvent = event;
    m_lastKey = key->key();
    m_lastReceiver = target;
    const bool ownWindow = m_editor->isVisible() && target->window() == m_editor->window();
    if (!m_state.handleKeyDown(keyEventInfo(*key), ownWindow, isTextInputFocused(target)))
        return false;
    if (onHandled)
        onHandled();
    return true;
}

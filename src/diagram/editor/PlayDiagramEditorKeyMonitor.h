#pragma once

#include "diagram/editor/PlayDiagramEditorState.h"

#include <QObject>
#include <QPointer>

#include <functional>

class QWidget;

// The editor's keyboard shortcuts: an application event filter, installed while the editor
// widget is on screen, that hands every key press of the editor's own window to the state's
// handleKeyDown and swallows what it takes. Presses in other windows pass untouched.
class PlayDiagramEditorKeyMonitor : public QObject {
public:
    PlayDiagramEditorKeyMonitor(PlayDiagramEditorState& state, QWidget* editor);
    ~PlayDiagramEditorKeyMonitor() override;

    bool isInstalled() const { return m_installed; }
    void install();
    void remove();

    // Runs after a key the editor took (the owner repaints).
    std::function<void()> onHandled;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    PlayDiagramEditorState& m_state;
    QPointer<QWidget> m_editor;
    bool m_installed = false;
    const QEvent* m_lastEvent = nullptr;
    int m_lastKey = 0;
    QPointer<QWidget> m_lastReceiver;
};

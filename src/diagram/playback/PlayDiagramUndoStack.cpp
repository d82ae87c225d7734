#include "diagram/playback/PlayDiagramUndoStack.h"

PlayDiagramUndoStack::PlayDiagramUndoStack(QObject* parent) : QObject(parent) {}

void PlayDiagramUndoStack::publishFlags()
{
    const bool canUndo = !m_undoSnapshots.isEmpty();
    const bool canRedo = !m_redoSnapshots.isEmpty();
    if (canUndo != m_canUndo) {
        m_canUndo = canUndo;
        emit canUndoChanged(canUndo);
    }
    if (canRedo != m_canRedo) {
        m_canRedo = canRedo;
        emit canRedoChanged(canRedo);
    }
}

void PlayDiagramUndoStack::record(const Play& current)
{
    if (m_undoSnapshots.size() >= limit)
        m_undoSnapshots.removeFirst();
    m_undoSnapshots.append(current);
    m_redoSnapshots.clear();
    publishFlags();
}

std::optional<Play> PlayDiagramUndoStack::takeSnapshot(QList<Play>& from, QList<Play>& to,
                                                       const Play& current)
{
    if (from.isEmpty())
        return std::nullopt;
    Play snapshot = from.takeLast();
    if (snapshot.id != current.id) {
        from.clear();
        to.clear();
        publishFlags();
        return std::nullopt;
    }
    to.append(current);
    publishFlags();
    return snapshot;
}

std::optional<Play> PlayDiagramUndoStack::undo(const Play& current)
{
    return takeSnapshot(m_undoSnapshots, m_redoSnapshots, current);
}

std::optional<Play> PlayDiagramUndoStack::redo(const Play& current)
{
    return takeSnapshot(m_redoSnapshots, m_undoSnapshots, current);
}

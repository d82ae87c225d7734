#pragma once

#include "model/Play.h"

#include <QList>
#include <QObject>

#include <optional>

// Undo and redo of a play-diagram editor: whole copies of the play taken before each change,
// at most 50. History never crosses from one play to another: a copy of another play found by
// undo or redo empties both lists. Main thread only.
class PlayDiagramUndoStack : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool canUndo READ canUndo NOTIFY canUndoChanged)
    Q_PROPERTY(bool canRedo READ canRedo NOTIFY canRedoChanged)

public:
    static constexpr qsizetype limit = 50;

    explicit PlayDiagramUndoStack(QObject* parent = nullptr);

    bool canUndo() const { return m_canUndo; }
    bool canRedo() const { return m_canRedo; }

    // Called with the play just before a change.
    void record(const Play& current);
    // The play to show instead of `current`, or none.
    std::optional<Play> undo(const Play& current);
    std::optional<Play> redo(const Play& current);

    qsizetype undoCount() const { return m_undoSnapshots.size(); }
    qsizetype redoCount() const { return m_redoSnapshots.size(); }

signals:
    void canUndoChanged(bool value);
    void canRedoChanged(bool value);

private:
    void publishFlags();
    std::optional<Play> takeSnapshot(QList<Play>& from, QList<Play>& to, const Play& current);

    bool m_canUndo = false;
    bool m_canRedo = false;
    QList<Play> m_undoSnapshots; // oldest first
    QList<Play> m_redoSnapshots;
};

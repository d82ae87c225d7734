#pragma once

#include <QHashFunctions>
#include <QUuid>

#include <functional>

// The kind of step element a selection names; the index (0...7) takes part in hashing.
enum class PlayDiagramSelectionKind {
    player,
    movement,
    pass,
    screen,
    dribble,
    handoff,
    zone,
    text
};

// One element of the step being edited, by kind and id; never stored. Code that uses a
// selection looks the element up in the current step.
struct PlayDiagramSelection {
    PlayDiagramSelectionKind kind = PlayDiagramSelectionKind::player;
    QUuid id;

    static PlayDiagramSelection player(const QUuid& id)
    {
        return {PlayDiagramSelectionKind::player, id};
    }
    static PlayDiagramSelection movement(const QUuid& id)
    {
        return {PlayDiagramSelectionKind::movement, id};
    }
    static PlayDiagramSelection pass(const QUuid& id)
    {
        return {PlayDiagramSelectionKind::pass, id};
    }
    static PlayDiagramSelection screen(const QUuid& id)
    {
        return {PlayDiagramSelectionKind::screen, id};
    }
    static PlayDiagramSelection dribble(const QUuid& id)
    {
        return {PlayDiagramSelectionKind::dribble, id};
    }
    static PlayDiagramSelection handoff(const QUuid& id)
    {
        return {PlayDiagramSelectionKind::handoff, id};
    }
    static PlayDiagramSelection zone(const QUuid& id)
    {
        return {PlayDiagramSelectionKind::zone, id};
    }
    static PlayDiagramSelection text(const QUuid& id)
    {
        return {PlayDiagramSelectionKind::text, id};
    }

    // Movements, passes, screens and dribbles: the selections that show stroke handles.
    bool isStroke() const
    {
        return kind == PlayDiagramSelectionKind::movement ||
               kind == PlayDiagramSelectionKind::pass || kind == PlayDiagramSelectionKind::screen ||
               kind == PlayDiagramSelectionKind::dribble;
    }

    bool operator==(const PlayDiagramSelection&) const = default;
};

inline size_t qHash(const PlayDiagramSelection& selection, size_t seed = 0)
{
    return qHashMulti(seed, int(selection.kind), selection.id);
}

template <> struct std::hash<PlayDiagramSelection> {
    size_t operator()(const PlayDiagramSelection& selection) const { return qHash(selection); }
};

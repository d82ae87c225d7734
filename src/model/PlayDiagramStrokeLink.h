#pragma once

#include "model/Json.h"

#include <QHashFunctions>
#include <QUuid>

#include <functional>

// The kind of directed stroke a link names; the index (0, 1, 2) takes part in hashing.
enum class PlayDiagramStrokeLinkKind { movement, screen, dribble };

// The movement, screen or dribble of the same step that a stroke continues. A plain value: it
// is never updated when strokes change, and a link whose stroke is gone reads as no link.
// JSON: {"movement": {"_0": "<UUID>"}} (or "screen", "dribble").
struct PlayDiagramStrokeLink {
    PlayDiagramStrokeLinkKind kind = PlayDiagramStrokeLinkKind::movement;
    QUuid id;

    static PlayDiagramStrokeLink movement(const QUuid& id)
    {
        return {PlayDiagramStrokeLinkKind::movement, id};
    }
    static PlayDiagramStrokeLink screen(const QUuid& id)
    {
        return {PlayDiagramStrokeLinkKind::screen, id};
    }
    static PlayDiagramStrokeLink dribble(const QUuid& id)
    {
        return {PlayDiagramStrokeLinkKind::dribble, id};
    }

    static PlayDiagramStrokeLink fromJson(const Json& json);
    Json toJson() const;

    bool operator==(const PlayDiagramStrokeLink&) const = default;
};

size_t qHash(const PlayDiagramStrokeLink& link, size_t seed = 0);

template <> struct std::hash<PlayDiagramStrokeLink> {
    size_t operator()(const PlayDiagramStrokeLink& link) const { return qHash(link); }
};

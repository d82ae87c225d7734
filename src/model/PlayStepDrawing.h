#pragma once

#include "model/PlayStep.h"

// Turning a stroke drawn on the editor's court into a stroke of the step. Points are normalised
// court coordinates.

// Radius of a player's token in court units, the clearance kept around it by a drawn end.
inline constexpr double kDrawnStrokePlayerRadius = 39.0 / 550.0;

struct PlayDrawnStrokeShape {
    PlayPathStyle pathStyle = PlayPathStyle::straight;
    std::optional<QPointF> mid;
};

// Straight, or curved through the sample farthest from the chord (the earliest of equal ones)
// when it lies 0.022 or more off it; chords of 0.002 or less are straight.
PlayDrawnStrokeShape drawnStrokeShape(QPointF start, QPointF end, const QList<QPointF>& samples);

// Keeps a drawn end out of the tokens of the step's players (the skipped one excepted): an end
// inside a token moves to the token's rim facing the start, or onto the start when the start lies
// inside the token too.
QPointF drawnStrokeEndClearance(const PlayStep& step, QPointF end, QPointF start,
                                const std::optional<QUuid>& skippedPlayerId);

// The drawn stroke with owner, start and end settled: an ownerless stroke takes the nearest player
// within 0.08 of its start; an unchained stroke of a player starts at the player's centre.
PlayMovement finishDrawnStroke(const PlayStep& step, PlayMovement stroke, bool continuing);
PlayDribble finishDrawnStroke(const PlayStep& step, PlayDribble stroke, bool continuing);
PlayScreen finishDrawnStroke(const PlayStep& step, PlayScreen stroke, bool continuing);

// Inserts a drawn movement or dribble: after the chain anchor, after the pick-and-roll screen, or
// after a screen whose path passes within 0.05 of its start; otherwise it replaces its owner's
// route (movements and dribbles with what follows them).
void insertDrawnMovement(PlayStep& step, const PlayMovement& draft,
                         const std::optional<PlayDiagramStrokeLink>& chainAnchor,
                         const std::optional<PlayDiagramStrokeLink>& pickAndRollAnchor);
void insertDrawnDribble(PlayStep& step, const PlayDribble& draft,
                        const std::optional<PlayDiagramStrokeLink>& chainAnchor,
                        const std::optional<PlayDiagramStrokeLink>& pickAndRollAnchor);
// A screen continues only its chain anchor; unchained it replaces every stroke of its owner.
void insertDrawnScreen(PlayStep& step, const PlayScreen& draft,
                       const std::optional<PlayDiagramStrokeLink>& chainAnchor);

// The zone's vertex at the index moves to the point (clamped to the court); nothing for a missing
// zone or an index out of range.
void setZoneVertex(PlayStep& step, const QUuid& zoneId, int index, QPointF point);
// The stroke's start is anchored to the player, who keeps no other stroke of that kind.
void anchorStrokeToPlayer(PlayStep& step, const PlayDiagramSelection& selection,
                          const QUuid& playerId);

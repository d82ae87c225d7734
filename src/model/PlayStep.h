#pragma once

#include "model/Json.h"
#include "model/PlayDiagramCourtCanvasMetrics.h"
#include "model/PlayDiagramDirectedStroke.h"
#include "model/PlayDiagramMoveSnapshot.h"
#include "model/PlayDiagramSelection.h"
#include "model/PlayDiagramStrokeKind.h"
#include "model/PlayDiagramStrokeLink.h"
#include "model/PlayPass.h"
#include "model/PlayPlayer.h"
#include "model/PlayTextAnnotation.h"
#include "model/PlayZone.h"

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSet>
#include <QSizeF>
#include <QString>
#include <QUuid>

#include <functional>
#include <optional>

// An ordered pair of players for a hand-off: the giver, then the receiver.
struct PlayHandoffPair {
    QUuid fromPlayerId;
    QUuid toPlayerId;
    bool operator==(const PlayHandoffPair&) const = default;
};

struct PlayPassEndpoints {
    QPointF from;
    QPointF to;
};

// A screen whose drawn path passes near a point, and the nearest point of that path.
struct PlayScreenPathHit {
    PlayDiagramStrokeLink link;
    QPointF point;
};

// A movement or dribble end that a new stroke can continue from, and where it lies on the canvas.
struct PlayChainableStrokeEnd {
    PlayDiagramStrokeLink link;
    QPointF endPoint; // canvas points
};

// The stroke a selection names (movement, screen or dribble), and back.
std::optional<PlayDiagramStrokeLink> strokeLinkOfSelection(const PlayDiagramSelection& selection);
PlayDiagramSelection selectionOfStrokeLink(const PlayDiagramStrokeLink& link);

// One frame of a play: where the players stand and what they do from there. Positions are
// normalised court coordinates (y down). The queries scan the lists afresh on every call and
// never fail; a link to a missing stroke or an id of a missing player simply finds nothing.
struct PlayStep {
    QUuid id;
    QList<PlayPlayer> players;
    QList<PlayMovement> movements;
    QList<PlayPass> passes;
    QList<PlayScreen> screens;
    QList<PlayDribble> dribbles;
    QList<PlayHandoff> handoffs;
    QList<PlayZone> zones;
    QList<PlayTextAnnotation> texts;
    std::optional<PlayStepCaption> caption;
    std::optional<QString> title;

    static PlayStep fromJson(const Json& json);
    Json toJson() const;

    // A step with a new id and nothing on it.
    static PlayStep makeEmpty();

    bool operator==(const PlayStep&) const = default;

    // --- Editing the step as a whole -----------------------------------------------------------

    // Copies the other step's players with new ids and clears every other element and the
    // caption; id and title stay.
    void resetToPlayers(const PlayStep& other);
    // At most one ball holder (the last flagged one) unless several are allowed.
    void normalizeBallPossession(bool allowsMultiple);
    // The next step: players at their end points, the ball with the holder at the end, pushed
    // apart where they overlap; a new id and nothing else.
    PlayStep continuationStep() const;

    // --- Lookups -------------------------------------------------------------------------------

    const PlayPlayer* player(const QUuid& id) const;
    // The first stroke of the link's own kind with its id; nothing for a missing stroke.
    const PlayDiagramDirectedStroke* linkedStroke(const PlayDiagramStrokeLink& link) const;
    std::optional<QPointF> linkedStrokeEndPoint(const PlayDiagramStrokeLink& link) const;
    std::optional<QUuid> playerIdOfStroke(const PlayDiagramStrokeLink& link) const;

    // Where a stroke is drawn from: the end of the stroke it continues, else its player's
    // position, else its stored start.
    QPointF resolvedStrokeStart(const PlayDiagramDirectedStroke& stroke) const;
    QPointF resolvedMovementStart(const PlayMovement& movement) const;
    QPointF resolvedDribbleStart(const PlayDribble& dribble) const;
    QPointF resolvedScreenStart(const PlayScreen& screen) const;

    // The trimmed own title, or the numbered title: `lookUp` turns numberedTitleKey into its
    // localised format, which takes the index + 1 ("%d", "%lld" or "%1").
    QString displayTitle(qsizetype index,
                         const std::function<QString(const QString&)>& lookUp) const;
    std::optional<QString> ownTitle() const; // trimmed; absent when blank
    static QString numberedTitleKey() { return QStringLiteral("diagram.cuadro.n.fmt"); }

    // --- Stroke chains -------------------------------------------------------------------------

    std::optional<PlayDiagramStrokeLink> chainAnchor(const QUuid& playerId) const;
    std::optional<PlayDiagramStrokeLink> continuation(const PlayDiagramStrokeLink& link) const;
    bool hasContinuation(const PlayDiagramStrokeLink& link) const;
    // The player's strokes in walking order. A walk that would come back to a stroke already
    // in the chain (looping links in bad data) ends before it.
    QList<PlayDiagramStrokeLink> strokeChain(const QUuid& playerId) const;
    // 33 points from the resolved start to the stored end; empty for a missing stroke.
    QList<QPointF> pathPoints(const PlayDiagramStrokeLink& link) const;
    QList<QPointF> chainPathPoints(const QUuid& playerId) const;
    std::optional<QPointF> farthestStrokeEnd(const PlayPlayer& player) const;
    // Where the player stands after the step; absent only when the step has no such player.
    std::optional<QPointF> playerEndPoint(const QUuid& playerId) const;

    // --- Chain editing -------------------------------------------------------------------------

    void removeContinuation(const PlayDiagramStrokeLink& link);
    void appendChainedScreen(PlayScreen screen, const PlayDiagramStrokeLink& link);
    void appendChainedMovement(PlayMovement movement, const PlayDiagramStrokeLink& link,
                               const std::optional<QPointF>& start = std::nullopt);
    void appendChainedDribble(PlayDribble dribble, const PlayDiagramStrokeLink& link,
                              const std::optional<QPointF>& start = std::nullopt);
    // Removes the player's movements and dribbles (and screens when asked) and every stroke
    // chained after them, whoever draws it.
    void removePlayerStrokes(const QUuid& playerId, bool includingScreens);
    std::optional<PlayScreenPathHit> nearestScreenPath(QPointF point, double maxDistance) const;
    std::optional<QUuid>
    playerWithStrokeEndNear(QPointF point, double maxDistance,
                            const std::optional<QUuid>& excludedPlayerId = std::nullopt) const;

    // --- Ball ----------------------------------------------------------------------------------

    PlayPassEndpoints resolvedPassEndpoints(const PlayPass& pass) const;
    QPointF resolvedPassEnd(const PlayPass& pass) const;
    std::optional<QUuid> ballHolderAtEnd() const;
    std::optional<QPointF> midpointBetweenPlayers(const QUuid& firstId,
                                                  const QUuid& secondId) const;
    // The two players nearest the point (within 0.16, and within 0.24 of each other), the
    // ball holder first.
    std::optional<PlayHandoffPair> handoffPlayers(QPointF point) const;
    // The pair the hand-off tool offers for a pointer position.
    std::optional<PlayHandoffPair> suggestedHandoff(QPointF point) const;

    // --- Elements by selection (editor canvas) -------------------------------------------------
    // An element is the first of its kind with the id; a removal removes all of them.

    QSet<PlayDiagramSelection> allElementSelections() const;
    void setElementColor(const QString& colorHex, const PlayDiagramSelection& selection);
    // One change of a corner drag of a text box; the pointer in court units. With the box as it
    // was when the drag began, the font follows the box's diagonal (10 to 64).
    void resizeTextAnnotation(const QUuid& textId, PlayTextResizeCorner corner,
                              const std::optional<PlayTextAnnotation>& baseline, double x,
                              double y);
    // A player takes his strokes (and every stroke chained after them), his passes and his
    // hand-offs with him; any other element goes alone.
    void removeElement(const PlayDiagramSelection& selection);
    // The nearest movement or dribble end within 24 points that nothing continues yet.
    std::optional<PlayChainableStrokeEnd> chainableStrokeEnd(QPointF canvasPoint,
                                                             QSizeF canvasSize) const;

    // --- Stroke ends (handle drags; pointer in court units, stored unclamped) ------------------

    std::optional<QUuid> strokeStartPlayerId(const PlayDiagramSelection& selection) const;
    std::optional<QUuid> passTargetPlayerId(const PlayDiagramSelection& selection) const;
    void anchorStrokeStart(const PlayDiagramSelection& selection, const QUuid& playerId);
    void detachStrokeStart(const PlayDiagramSelection& selection);
    // Snaps to the nearest player within 0.07 (never a pass's own receiver).
    void moveStrokeStart(const PlayDiagramSelection& selection, double x, double y);
    // Keeps a stroke end on the rim of another player's token; a pass end takes the nearest
    // player within 0.08 as receiver.
    void moveStrokeEnd(const PlayDiagramSelection& selection, double x, double y);
    void moveStrokeMidpoint(const PlayDiagramSelection& selection, double x, double y);
    void setScreenBarAngle(const QUuid& screenId, double x, double y);
    void setPassTarget(const QUuid& passId, const QUuid& playerId);

    // --- Canvas hit testing and marquee --------------------------------------------------------

    // The topmost element under a canvas point: texts, hand-offs, players, zones, stroke
    // handles, then the nearest stroke body.
    std::optional<PlayDiagramSelection> hitTest(QPointF canvasPoint, QSizeF canvasSize) const;
    std::optional<PlayDiagramSelection>
    hitTestStrokeHandles(QPointF canvasPoint, const PlayDiagramCourtSquare& square) const;
    QSet<PlayDiagramSelection> marqueeSelection(const QRectF& rect, QSizeF canvasSize) const;

    // --- Moving a selection --------------------------------------------------------------------

    PlayDiagramMoveSnapshot makeMoveSnapshot(const QSet<PlayDiagramSelection>& selection) const;
    // Every captured element at its captured place plus `delta`, each coordinate clamped to
    // 0...1; moved players keep clear of the players that stay.
    void applyMoveSnapshot(const PlayDiagramMoveSnapshot& snapshot, QPointF delta);

    // --- Stroke kind conversion ----------------------------------------------------------------

    // The stroke rebuilt as another kind, keeping its id; none (and no change) for a selection
    // that is not a stroke of the step.
    std::optional<PlayDiagramSelection> convertStroke(const PlayDiagramSelection& selection,
                                                      PlayDiagramStrokeKind kind);
    std::optional<PlayDiagramStrokePayload>
    strokePayload(const PlayDiagramSelection& selection) const;
    PlayDiagramSelection insertStroke(const PlayDiagramStrokePayload& payload,
                                      PlayDiagramStrokeKind kind);
    // The nearest player within 0.06 (earlier on ties); none when it is the excluded one.
    std::optional<QUuid> nearestPlayerId(QPointF point,
                                         const std::optional<QUuid>& excluding) const;
};

#pragma once

#include "model/PlayDiagramCourtCanvasMetrics.h"
#include "model/PlayStep.h"

#include <QColor>
#include <QLineF>
#include <QList>
#include <QPainterPath>

#include <optional>

class QPainter;

// Movements, screens, dribbles, passes and hand-offs of the court canvas: their shapes in
// points of the court square, and the rules that keep them off the player tokens.

using PlayDiagramStrokeMetrics = PlayDiagramCourtLineStyle::StrokeMetrics;

// What one stroke draws: `line` is stroked, `head` filled, `bar` stroked with the bar style.
struct PlayDiagramStrokeDrawing {
    QPainterPath line;
    QPainterPath head;
    QPainterPath bar;
};

// The corner (angled) or control point (curved) in normalised units, from the given start and
// the stroke's own end; none for a straight stroke.
std::optional<QPointF> playDiagramStrokeBendPoint(const PlayDiagramDirectedStroke& stroke,
                                                  QPointF startNorm);

// Head width max(lineWidth, 1) and the pull-back 0.95 x 68/11 x head width.
double playDiagramHeadWidth(const PlayDiagramStrokeMetrics& metrics);
double playDiagramHeadPullBack(const PlayDiagramStrokeMetrics& metrics);

// start and end are points of the court square; startNorm is the start in normalised units.
PlayDiagramStrokeDrawing playDiagramMovementDrawing(const PlayMovement& movement,
                                                    const PlayDiagramStrokeMetrics& metrics,
                                                    bool showsEndMarker, QPointF start, QPointF end,
                                                    QPointF startNorm,
                                                    const PlayDiagramCourtSquare& square);
PlayDiagramStrokeDrawing playDiagramScreenDrawing(const PlayScreen& screen,
                                                  const PlayDiagramStrokeMetrics& metrics,
                                                  bool showsEndMarker, QPointF start, QPointF end,
                                                  QPointF startNorm,
                                                  const PlayDiagramCourtSquare& square);
PlayDiagramStrokeDrawing playDiagramDribbleDrawing(const PlayDribble& dribble,
                                                   const PlayDiagramStrokeMetrics& metrics,
                                                   bool showsEndMarker, QPointF start, QPointF end,
                                                   QPointF startNorm,
                                                   const PlayDiagramCourtSquare& square);
PlayDiagramStrokeDrawing playDiagramPassDrawing(QPointF start, QPointF end,
                                                const PlayDiagramStrokeMetrics& metrics);

// The three bars of a hand-off symbol (main bar, then the two cross bars) and their width.
struct PlayDiagramHandoffSymbol {
    QList<QLineF> bars;
    double width = 0.0;
};
PlayDiagramHandoffSymbol playDiagramHandoffSymbol(const PlayHandoff& handoff, const PlayStep& step,
                                                  bool isSelected,
                                                  const PlayDiagramCourtSquare& square,
                                                  double compactScale);

// Strokes the line (round caps and joins), fills the head and strokes the bar (round caps,
// miter joins) in `color`. Passes use the dashed pass style.
void paintPlayDiagramStroke(QPainter& painter, const PlayDiagramStrokeDrawing& drawing,
                            const QColor& color, const PlayDiagramStrokeMetrics& metrics);
void paintPlayDiagramPass(QPainter& painter, const PlayDiagramStrokeDrawing& drawing,
                          const QColor& color, const PlayDiagramStrokeMetrics& metrics);
void paintPlayDiagramHandoff(QPainter& painter, const PlayDiagramHandoffSymbol& symbol,
                             const QColor& color);

// Token sizing of the canvas: the label size of players without their own, and compactScale.
struct PlayDiagramTokenSizing {
    double side = 0.0;
    double lineWidth = 0.0;
    double defaultFontSize = 15.0;
    double compactScale = 1.0;

    // (0.75 x lineWidth + token radius) / side, for the player's label and label size.
    double clearance(const PlayPlayer& player) const;
};

// The start moved towards the end by min(clearance, 0.85 x length) when `playerId` names a
// player of the step; unchanged otherwise.
QPointF playDiagramStrokeStartClearOfToken(const PlayStep& step,
                                           const std::optional<QUuid>& playerId, QPointF start,
                                           QPointF end, const PlayDiagramTokenSizing& sizing);

// Where a pass is drawn, normalised: its resolved ends kept off the giver's and receiver's
// tokens (the end moves at most 0.45 of the pass, so the ends never cross).
PlayPassEndpoints playDiagramPassDrawEndpoints(const PlayStep& step, const PlayPass& pass,
                                               const PlayDiagramTokenSizing& sizing);

// A screen always shows its bar; another stroke shows its head unless it is the pending chain
// start or another stroke of the step continues it.
bool playDiagramStrokeShowsEndMarker(const PlayStep& step, const PlayDiagramStrokeLink& link,
                                     const std::optional<PlayDiagramStrokeLink>& pendingChainFrom);

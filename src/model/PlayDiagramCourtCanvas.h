#pragma once

#include "model/BasketballCourtPicture.h"
#include "model/PlayDiagramCourtCanvasFrame.h"
#include "model/PlayDiagramCourtCanvasMetrics.h"
#include "model/PlayDiagramCourtCanvasStrokes.h"
#include "model/PlayDiagramSelection.h"
#include "model/PlayDiagramTypography.h"
#include "model/PlaybookDocument.h"

#include <QImage>
#include <QSet>
#include <QSizeF>
#include <QString>
#include <QUuid>

#include <functional>
#include <optional>

class QPainter;

// Draws one step of a play on a basketball half court. Every diagram surface (editor, filmstrip,
// projection, PDF pages, video frames, slides, thumbnails) builds one from its inputs and draws
// it into any paint device; the value keeps nothing between draws and takes no input.
// Lengths are points of the paint device's coordinates: one point per pixel of a QImage.
struct PlayDiagramCourtCanvas {
    PlayStep step;
    PlayDiagramCourtStyle courtStyle = PlayDiagramCourtStyle::classic;
    bool showAllPlayerCircles = false;
    QString defaultPlayerColorHex = QStringLiteral("#000000");
    QString defaultLineColorHex = QStringLiteral("#000000");
    PlayDiagramTypographySettings typography{15.0, PlayDiagramFontWeight::bold,
                                             PlayDiagramFontDesign::rounded};
    double compactScale = 1.0;      // thumbnails shrink tokens, labels and strokes
    double strokeExportScale = 1.0; // exports widen strokes
    bool showHandles = false;
    PlayDiagramBallStyle ballStyle = PlayDiagramBallStyle::orange;
    QSet<PlayDiagramSelection> selectedElements;
    std::optional<PlayMovement> movementPreview;
    std::optional<PlayScreen> screenPreview;
    std::optional<PlayDribble> dribblePreview;
    std::optional<PlayPass> passPreview;
    std::optional<PlayHandoff> handoffPreview;
    std::optional<PlayZone> zonePreview;
    std::optional<PlayDiagramStrokeLink> pendingChainFrom;
    std::optional<PlayDiagramAnimationFrame> animationFrame;
    std::optional<QUuid> hiddenTextId;
    // The text a player label shows. Hosts pass the localisation lookup for labels that are
    // localisation keys; without it labels are shown as typed.
    std::function<QString(const QString&)> localizedLabel;

    // The frame's strokeSourceStep while an animation frame is given, else `step`.
    const PlayStep& effectiveStep() const;
    // The frame's players while an animation frame is given, else the step's.
    const QList<PlayPlayer>& effectivePlayers() const;
    // The only selected element when it is a movement, pass, screen or dribble.
    std::optional<PlayDiagramSelection> singleSelectedStroke() const;

    static BasketballCourtPictureSpec courtPicture(PlayDiagramCourtStyle style);

    // Court picture and step, in the court square centred in `space` (from the painter's origin).
    void paint(QPainter& painter, QSizeF space) const;
    // A new transparent image of `size` pixels with the canvas drawn on it.
    QImage render(QSize size) const;

    // The step over the court picture, layer by layer, in the given court square.
    void drawStep(QPainter& painter, QSizeF space, const PlayDiagramCourtSquare& square) const;

    // Operations the drawers share, on the effective step.
    PlayPassEndpoints passDrawEndpoints(const PlayPass& pass, double side, double lineWidth) const;
    QPointF strokeStartClearOfToken(const std::optional<QUuid>& playerId, QPointF start,
                                    QPointF end, double side, double lineWidth) const;
    bool strokeShowsEndMarker(const PlayDiagramStrokeLink& link) const;

private:
    PlayDiagramTokenSizing tokenSizing(double side, double lineWidth) const;
    bool isSelected(const PlayDiagramSelection& selection) const;
    QString shownLabel(const QString& label) const;

    void drawZone(QPainter& painter, const PlayZone& zone, bool outlined,
                  const PlayDiagramCourtSquare& square) const;
    void drawPasses(QPainter& painter, const PlayDiagramStrokeMetrics& metrics,
                    const PlayDiagramCourtSquare& square) const;
    void drawPassStroke(QPainter& painter, const PlayPass& pass, const QColor& color,
                        const PlayDiagramStrokeMetrics& metrics,
                        const PlayDiagramCourtSquare& square) const;
    void drawDirectedStrokes(QPainter& painter, const PlayDiagramStrokeMetrics& metrics,
                             const PlayDiagramCourtSquare& square) const;
    void drawStrokePreviews(QPainter& painter, const PlayDiagramStrokeMetrics& metrics,
                            const PlayDiagramCourtSquare& square) const;
    void drawPlayers(QPainter& painter, const PlayDiagramCourtSquare& square) const;
    void drawHandoffs(QPainter& painter, const PlayDiagramCourtSquare& square) const;
    void drawTextBoxes(QPainter& painter, const PlayDiagramCourtSquare& square) const;
    void drawFloatingBall(QPainter& painter, const PlayDiagramCourtSquare& square) const;
    void drawHandles(QPainter& painter, const PlayDiagramCourtSquare& square) const;
};

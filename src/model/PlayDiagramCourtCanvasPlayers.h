#pragma once

#include "model/PlayDiagramTypography.h"

#include <QColor>
#include <QPainterPath>
#include <QPointF>
#include <QString>

class QPainter;

// Player tokens and ball rings of the court canvas, in points of the court square.

struct PlayDiagramPlayerToken {
    QString label;     // the stored label; sizes the token
    QString shownText; // what the token shows (a localisation key already looked up)
    bool hasBall = false;
    bool isSelected = false;
    bool showCircle = false;
    QColor color;
    PlayDiagramFontWeight fontWeight = PlayDiagramFontWeight::bold;
    PlayDiagramFontDesign fontDesign = PlayDiagramFontDesign::rounded;
    QPointF center;
    double fontSize = 15.0; // label size before scaling
    double side = 0.0;
    double compactScale = 1.0;
};

// The ring that marks the ball: black 3.5 wide for print, the standard orange 4 wide else,
// both times max(0.35, compactScale). Stroked only.
void paintPlayDiagramBallRing(QPainter& painter, const QPainterPath& circle, bool printMonochrome,
                              double compactScale);

// The circle of a token of radius r around center.
QPainterPath playDiagramTokenCircle(QPointF center, double radius);

// Ring or disc, label, and the selection frame of a selected player.
void paintPlayDiagramPlayerToken(QPainter& painter, const PlayDiagramPlayerToken& token,
                                 bool printMonochromeBall);

// Dashed accent square of side 2 x 0.52 x labelFontSize centred on the token.
void paintPlayDiagramPlayerSelectionFrame(QPainter& painter, QPointF center, double labelFontSize);

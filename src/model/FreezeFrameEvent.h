#pragma once

#include "model/CGRectCodable.h"
#include "model/Json.h"
#include "model/PlayDiagramTypography.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

// Objects drawn over a frozen video frame, and a freeze frame tied to a mark.

enum class FreezeFrameObjectType { arrow, circle, rectangle, line, text, screen, dribble };

QString storedText(FreezeFrameObjectType value);
std::optional<FreezeFrameObjectType> freezeFrameObjectTypeFromText(const QString& text);

// Line kinds: position is the start point and size the displacement to the end point (either
// component may be negative); they take a path style. Box kinds: position is the centre and size
// the box.
bool usesLineGeometry(FreezeFrameObjectType type);

// Coordinates are canvas fractions with the origin at the top-left. Objects of older files still
// hold canvas points; the record keeps whatever it is given (see FreezeFrameNormalization.h).
struct FreezeFrameObject {
    QUuid id;
    FreezeFrameObjectType type = FreezeFrameObjectType::arrow;
    CGPointCodable position;
    CGSizeCodable size;
    QString colorHex;
    std::optional<double> rotation; // degrees; absent draws as 0
    std::optional<QString> text;
    std::optional<double> fontSize; // fraction of the canvas height
    std::optional<bool> textHasBackground;
    std::optional<QString> fontName;
    std::optional<QString> textBackgroundColorHex;
    std::optional<double>
        strokeWidth; // fraction of the smaller canvas side; absent draws as 0.0035
    std::optional<QString> fillColorHex;
    std::optional<double> opacity; // absent draws as 1
    std::optional<double> textBackgroundOpacity;
    std::optional<PlayPathStyle> pathStyle;
    std::optional<double> midNormX;
    std::optional<double> midNormY;

    static FreezeFrameObject fromJson(const Json& json);
    Json toJson() const;
};

struct FreezeFrameEvent {
    QUuid id;
    QUuid markId;
    qint64 timestampMs = 0;
    qint64 durationMs = 0;
    std::optional<QByteArray> capturedImageData; // encoded image (PNG as captured)
    std::optional<QByteArray> drawingData;       // carried unchanged, never read here
    QList<FreezeFrameObject> objects;            // drawing order
    CGSizeCodable canvasSize;                    // points

    static FreezeFrameEvent fromJson(const Json& json);
    Json toJson() const;
};

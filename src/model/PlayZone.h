#pragma once

#include "model/Json.h"

#include <QList>
#include <QPainterPath>
#include <QString>
#include <QUuid>

#include <optional>

// Shape of a shaded zone. Stored as its case name; menus show localizedAppString(titleKey()).
enum class PlayZoneKind { rectangle, circle, oval, trapezoid };

QList<PlayZoneKind> allPlayZoneKinds();
QString storedText(PlayZoneKind kind);
QString titleKey(PlayZoneKind kind);
std::optional<PlayZoneKind> playZoneKindFromText(const QString& text);

struct PlayZoneVertex {
    double normX = 0.0;
    double normY = 0.0;

    static PlayZoneVertex fromJson(const Json& json);
    Json toJson() const;

    bool operator==(const PlayZoneVertex&) const = default;
};

struct PlayZoneBounds {
    double minX = 0.0;
    double minY = 0.0;
    double maxX = 0.0;
    double maxY = 0.0;

    bool operator==(const PlayZoneBounds&) const = default;
};

// A shaded zone of a step. Rectangles and trapezoids are outlined through their four vertices;
// circles and ovals fill the bounding box of the vertices.
struct PlayZone {
    QUuid id;
    PlayZoneKind kind = PlayZoneKind::rectangle;
    QList<PlayZoneVertex> vertices;
    std::optional<QString> colorHex;
    double opacity = 0.28;

    static constexpr double defaultOpacity = 0.28;

    // Reading fits the vertices to four (cornerVertices); writing keeps them as held.
    static PlayZone fromJson(const Json& json);
    Json toJson() const;

    // Exactly four vertices: the first four, or the list padded with its last vertex, or four
    // at the court's centre when there is none.
    static QList<PlayZoneVertex> cornerVertices(const QList<PlayZoneVertex>& vertices);

    // (0, 0, 1, 1) for a zone without vertices.
    PlayZoneBounds normalizedBounds() const;

    // The outline in drawing coordinates: (x, y) maps to (offX + x × side, offY + y × side).
    // A rectangle or trapezoid without exactly four vertices gives an empty path.
    QPainterPath path(double side, double offX, double offY) const;

    bool operator==(const PlayZone&) const = default;
};

// Even-odd test; fewer than three vertices contain nothing.
bool polygonContainsPoint(const QList<PlayZoneVertex>& vertices, double x, double y);

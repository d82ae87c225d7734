#include "model/PlayZone.h"

#include "model/JsonCoding.h"

#include <algorithm>

namespace {

constexpr EnumText<PlayZoneKind> kZoneKinds[] = {
    {PlayZoneKind::rectangle, "rectangle"},
    {PlayZoneKind::circle, "circle"},
    {PlayZoneKind::oval, "oval"},
    {PlayZoneKind::trapezoid, "trapezoid"},
};
constexpr const char* kTitleKeys[] = {"diagram.rectangulo", "diagram.circulo", "diagram.ovalo",
                                      "diagram.trapecio"};

constexpr double kMinimumExtent = 0.01;

} // namespace

QList<PlayZoneKind> allPlayZoneKinds()
{
    return {PlayZoneKind::rectangle, PlayZoneKind::circle, PlayZoneKind::oval,
            PlayZoneKind::trapezoid};
}

QString storedText(PlayZoneKind kind)
{
    return QString::fromLatin1(enumText<PlayZoneKind>(kind, kZoneKinds));
}

QString titleKey(PlayZoneKind kind)
{
    return QString::fromLatin1(kTitleKeys[int(kind)]);
}

std::optional<PlayZoneKind> playZoneKindFromText(const QString& text)
{
    return enumFromText<PlayZoneKind>(text, kZoneKinds);
}

PlayZoneVertex PlayZoneVertex::fromJson(const Json& json)
{
    JsonReader reader(json);
    return {reader.requiredDouble("normX"), reader.requiredDouble("normY")};
}

Json PlayZoneVertex::toJson() const
{
    Json json = Json::object();
    json["normX"] = jsonFromDouble(normX);
    json["normY"] = jsonFromDouble(normY);
    return json;
}

PlayZone PlayZone::fromJson(const Json& json)
{
    JsonReader reader(json);
    PlayZone zone;
    zone.id = reader.requiredUuid("id");
    zone.kind = reader.requiredEnum<PlayZoneKind>("kind", kZoneKinds, "PlayZoneKind");
    zone.vertices = cornerVertices(reader.requiredList<PlayZoneVertex>("vertices"));
    zone.colorHex = reader.optionalString("colorHex");
    zone.opacity = reader.doubleOr("opacity", defaultOpacity);
    return zone;
}

Json PlayZone::toJson() const
{
    Json json = Json::object();
    json["id"] = jsonFromUuid(id);
    json["kind"] = enumText<PlayZoneKind>(kind, kZoneKinds);
    json["vertices"] = jsonArrayOfRecords(vertices);
    putOptional(json, "colorHex", colorHex);
    json["opacity"] = jsonFromDouble(opacity);
    return json;
}

QList<PlayZoneVertex> PlayZone::cornerVertices(const QList<PlayZoneVertex>& vertices)
{
    if (vertices.isEmpty())
        return QList<PlayZoneVertex>(4, PlayZoneVertex{0.5, 0.5});
    QList<PlayZoneVertex> corners = vertices.mid(0, 4);
    while (corners.size() < 4)
        corners.append(corners.last());
    return corners;
}

PlayZoneBounds PlayZone::normalizedBounds() const
{
    if (vertices.isEmpty())
        return {0.0, 0.0, 1.0, 1.0};
    PlayZoneBounds bounds{vertices.first().normX, vertices.first().normY, vertices.first().normX,
                          vertices.first().normY};
    for (const auto& vertex : vertices) {
        bounds.minX = std::min(bounds.minX, vertex.normX);
        bounds.maxX = std::max(bounds.maxX, vertex.normX);
        bounds.minY = std::min(bounds.minY, vertex.normY);
        bounds.maxY = std::max(bounds.maxY, vertex.normY);
    }
    return bounds;
}

QPainterPath PlayZone::path(double side, double offX, double offY) const
{
    const PlayZoneBounds b = normalizedBounds();
    QPainterPath path;
    switch (kind) {
    case PlayZoneKind::circle: {
        const double cx = (b.minX + b.maxX) / 2;
        const double cy = (b.minY + b.maxY) / 2;
        double r = std::min((b.maxX - b.minX) / 2, (b.maxY - b.minY) / 2);
        if (r <= kMinimumExtent)
            r = kMinimumExtent;
        const double radius = r * side;
        path.addEllipse(QPointF(offX + cx * side, offY + cy * side), radius, radius);
        break;
    }
    case PlayZoneKind::oval: {
        double w = b.maxX - b.minX;
        double h = b.maxY - b.minY;
        if (w <= kMinimumExtent)
            w = kMinimumExtent;
        if (h <= kMinimumExtent)
            h = kMinimumExtent;
        path.addEllipse(QRectF(offX + b.minX * side, offY + b.minY * side, w * side, h * side));
        break;
    }
    case PlayZoneKind::rectangle:
    case PlayZoneKind::trapezoid:
        if (vertices.size() != 4)
            break;
        path.moveTo(offX + vertices[0].normX * side, offY + vertices[0].normY * side);
        for (int i = 1; i < 4; ++i)
            path.lineTo(offX + vertices[i].normX * side, offY + vertices[i].normY * side);
        path.closeSubpath();
        break;
    }
    return path;
}

bool polygonContainsPoint(const QList<PlayZoneVertex>& vertices, double x, double y)
{
    if (vertices.size() < 3)
        return false;
    bool inside = false;
    qsizetype j = vertices.size() - 1;
    for (qsizetype i = 0; i < vertices.size(); ++i) {
        const PlayZoneVertex& vi = vertices[i];
        const PlayZoneVertex& vj = vertices[j];
        if ((y < vi.normY) != (y < vj.normY)) {
            const double crossing =
                vi.normX + (y - vi.normY) * (vj.normX - vi.normX) / (vj.normY - vi.normY);
            if (x < crossing)
                inside = !inside;
        }
        j = i;
    }
    return inside;
}

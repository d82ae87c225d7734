#include "ModelTestSupport.h"
#include "PlayStepTestFixtures.h"

#include <gtest/gtest.h>

namespace {

template <class T> bool fails(const std::string& text)
{
    try {
        T::fromJson(Json::parse(text));
    } catch (const DecodingError&) {
        return true;
    }
    return false;
}

PlayZone zoneOf(PlayZoneKind kind, QList<PlayZoneVertex> vertices)
{
    PlayZone zone;
    zone.id = testId(1);
    zone.kind = kind;
    zone.vertices = vertices;
    return zone;
}

} // namespace

TEST(PlayZone, VerticesAreFittedToFour)
{
    const PlayZoneVertex a{0.1, 0.2}, b{0.3, 0.4}, c{0.5, 0.6}, d{0.7, 0.8}, e{0.9, 0.9};
    struct Row {
        QList<PlayZoneVertex> given;
        QList<PlayZoneVertex> expected;
    };
    const PlayZoneVertex centre{0.5, 0.5};
    const Row rows[] = {
        {{}, {centre, centre, centre, centre}},
        {{a}, {a, a, a, a}},
        {{a, b}, {a, b, b, b}},
        {{a, b, c}, {a, b, c, c}},
        {{a, b, c, d}, {a, b, c, d}},
        {{a, b, c, d, e, a}, {a, b, c, d}},
    };
    for (const auto& row : rows)
        EXPECT_EQ(PlayZone::cornerVertices(row.given), row.expected) << row.given.size();
}

TEST(PlayZone, JsonDefaultsAndFailures)
{
    const auto zone = PlayZone::fromJson(Json::parse(
        "{\"id\":\"" + kId +
        "\",\"kind\":\"oval\",\"vertices\":[{\"normX\":0.1,\"normY\":0.2},{\"normX\":0.3,"
        "\"normY\":0.4}],\"extra\":true}"));
    EXPECT_EQ(zone.vertices.size(), 4);
    EXPECT_EQ(zone.opacity, 0.28);
    EXPECT_FALSE(zone.colorHex);
    const Json written = zone.toJson();
    EXPECT_EQ(written.at("vertices").size(), 4u);
    EXPECT_FALSE(written.contains("colorHex"));
    EXPECT_FALSE(written.contains("extra"));
    EXPECT_EQ(PlayZone::fromJson(written), zone);

    const auto empty = PlayZone::fromJson(
        Json::parse("{\"id\":\"" + kId + "\",\"kind\":\"circle\",\"vertices\":[]}"));
    EXPECT_EQ(empty.normalizedBounds(), (PlayZoneBounds{0.5, 0.5, 0.5, 0.5}));

    const std::string bad[] = {
        "{\"id\":\"" + kId + "\",\"kind\":\"hexagon\",\"vertices\":[]}",
        "{\"id\":\"" + kId + "\",\"kind\":\"oval\"}",
        "{\"id\":\"" + kId + "\",\"kind\":\"oval\",\"vertices\":[{\"normX\":1}]}",
        "{\"id\":\"" + kId + "\",\"kind\":\"oval\",\"vertices\":[],\"opacity\":\"0.5\"}",
        "{\"kind\":\"oval\",\"vertices\":[]}",
    };
    for (const auto& text : bad)
        EXPECT_TRUE(fails<PlayZone>(text)) << text;
}

TEST(PlayZone, PathsByKind)
{
    const QList<PlayZoneVertex> wide = {{0.2, 0.4}, {0.6, 0.4}, {0.6, 0.6}, {0.2, 0.6}};
    // A circle fits the smaller half-extent, centred on the bounds.
    const QRectF circle = zoneOf(PlayZoneKind::circle, wide).path(100, 10, 20).boundingRect();
    EXPECT_NEAR(circle.width(), 20, 1e-9);
    EXPECT_NEAR(circle.height(), 20, 1e-9);
    EXPECT_NEAR(circle.center().x(), 50, 1e-9);
    EXPECT_NEAR(circle.center().y(), 70, 1e-9);

    const QRectF oval = zoneOf(PlayZoneKind::oval, wide).path(100, 10, 20).boundingRect();
    EXPECT_NEAR(oval.left(), 30, 1e-9);
    EXPECT_NEAR(oval.width(), 40, 1e-9);

    // Degenerate zones keep a minimum extent of 0.01.
    const QList<PlayZoneVertex> point(4, PlayZoneVertex{0.5, 0.5});
    EXPECT_NEAR(zoneOf(PlayZoneKind::circle, point).path(100, 0, 0).boundingRect().width(), 2,
                1e-9);
    const QRectF dot = zoneOf(PlayZoneKind::oval, point).path(100, 0, 0).boundingRect();
    EXPECT_NEAR(dot.left(), 50, 1e-9);
    EXPECT_NEAR(dot.width(), 1, 1e-9);

    const QPainterPath rectangle = zoneOf(PlayZoneKind::rectangle, wide).path(100, 0, 0);
    EXPECT_EQ(rectangle.boundingRect(), QRectF(20, 40, 40, 20));
    // Held in memory with other than four vertices: nothing is drawn.
    EXPECT_TRUE(zoneOf(PlayZoneKind::trapezoid, wide.mid(0, 3)).path(100, 0, 0).isEmpty());
    EXPECT_EQ(zoneOf(PlayZoneKind::trapezoid, {}).normalizedBounds(), (PlayZoneBounds{0, 0, 1, 1}));
}

TEST(PlayZone, PolygonContainsPoint)
{
    const QList<PlayZoneVertex> trapezoid = {{0.3, 0.2}, {0.7, 0.2}, {0.9, 0.8}, {0.1, 0.8}};
    const QList<PlayZoneVertex> square = {{0.2, 0.2}, {0.6, 0.2}, {0.6, 0.6}, {0.2, 0.6}};
    struct Row {
        const QList<PlayZoneVertex>& polygon;
        double x, y;
        bool inside;
    };
    const Row rows[] = {
        {trapezoid, 0.5, 0.5, true},   {trapezoid, 0.15, 0.5, false},
        {trapezoid, 0.85, 0.3, false}, {square, 0.2, 0.4, true}, // left edge
        {square, 0.4, 0.2, true},                                // top edge
        {square, 0.6, 0.4, false},                               // right edge
        {square, 0.4, 0.6, false},                               // bottom edge
    };
    for (const auto& row : rows)
        EXPECT_EQ(polygonContainsPoint(row.polygon, row.x, row.y), row.inside)
            << row.x << ", " << row.y;
    EXPECT_FALSE(polygonContainsPoint(square.mid(0, 2), 0.4, 0.4));
}

TEST(PlayZone, KindsAndTitles)
{
    EXPECT_EQ(allPlayZoneKinds().size(), 4);
    EXPECT_EQ(titleKey(PlayZoneKind::oval), "diagram.ovalo");
    EXPECT_EQ(storedText(PlayZoneKind::trapezoid), "trapezoid");
    EXPECT_EQ(playZoneKindFromText("circle"), PlayZoneKind::circle);
    EXPECT_FALSE(playZoneKindFromText("Circle"));
}

TEST(PlayTextAnnotation, DefaultsAndFailures)
{
    const auto box = PlayTextAnnotation::fromJson(
        Json::parse("{\"id\":\"" + kId + "\",\"normX\":0.1,\"normY\":0.2}"));
    PlayTextAnnotation expected;
    expected.id = QUuid(QString::fromStdString(kId));
    expected.normX = 0.1;
    expected.normY = 0.2;
    EXPECT_EQ(box, expected);
    EXPECT_EQ(box.text, "Texto");
    const Json written = box.toJson();
    EXPECT_EQ(written.size(), 12u); // all but the absent colour
    EXPECT_EQ(written.at("fontWeight"), "bold");
    EXPECT_EQ(written.at("alignment"), "leading");

    const std::string bad[] = {
        "{\"id\":\"" + kId + "\",\"normX\":0.1,\"normY\":0.2,\"fontWeight\":\"heavy\"}",
        "{\"id\":\"" + kId + "\",\"normX\":0.1,\"normY\":0.2,\"alignment\":\"justified\"}",
        "{\"id\":\"" + kId + "\",\"normX\":0.1,\"normY\":0.2,\"isItalic\":1}",
        "{\"id\":\"" + kId + "\",\"normX\":0.1}",
    };
    for (const auto& text : bad)
        EXPECT_TRUE(fails<PlayTextAnnotation>(text)) << text;
    EXPECT_FALSE(fails<PlayTextAnnotation>("{\"id\":\"" + kId +
                                           "\",\"normX\":0.1,\"normY\":0.2,\"fontWeight\":null}"));
}

TEST(PlayStepCaption, DefaultsAndRoundTrip)
{
    const auto caption = PlayStepCaption::fromJson(Json::parse("{}"));
    EXPECT_EQ(caption, PlayStepCaption{});
    EXPECT_EQ(caption.fontSize, 14);
    EXPECT_EQ(caption.fontWeight, PlayDiagramFontWeight::regular);
    EXPECT_EQ(caption.toJson().size(), 7u);

    PlayStepCaption styled;
    styled.text = QStringLiteral("Bloqueo directo");
    styled.colorHex = QStringLiteral("#112233");
    styled.alignment = PlayDiagramTextAlignment::center;
    styled.isUnderline = true;
    EXPECT_EQ(PlayStepCaption::fromJson(styled.toJson()), styled);
    EXPECT_TRUE(fails<PlayStepCaption>("{\"fontDesign\":\"script\"}"));
    EXPECT_TRUE(fails<PlayStepCaption>("[]"));
}

TEST(PlayDiagramTextStyle, BoldAndResizeCorners)
{
    PlayDiagramTextStyle style;
    style.fontWeight = PlayDiagramFontWeight::regular;
    EXPECT_FALSE(style.isBold());
    style.fontWeight = PlayDiagramFontWeight::semibold;
    EXPECT_TRUE(style.isBold());
    style.fontWeight = PlayDiagramFontWeight::bold;
    EXPECT_TRUE(style.isBold());

    EXPECT_EQ(playTextResizeCornerFromInt(3), PlayTextResizeCorner::bottomRight);
    EXPECT_FALSE(playTextResizeCornerFromInt(4));
    EXPECT_FALSE(playTextResizeCornerFromInt(-1));
    EXPECT_EQ(allPlayTextResizeCorners().size(), 4);
    EXPECT_EQ(storedText(PlayDiagramTextAlignment::trailing), "trailing");
}

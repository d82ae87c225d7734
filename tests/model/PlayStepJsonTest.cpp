#include "ModelTestSupport.h"
#include "PlayStepTestFixtures.h"

#include <gtest/gtest.h>

namespace {

const std::string kOther = "7C9E6679-7425-40DE-944B-E07FC1F90AE7";

template <class T> std::optional<DecodingError> decodingFailure(const std::string& text)
{
    try {
        T::fromJson(json(text));
    } catch (const DecodingError& error) {
        return error;
    }
    return std::nullopt;
}

std::string idOnly(const std::string& rest = "")
{
    return "{\"id\":\"" + kId + "\"" + rest + "}";
}

} // namespace

TEST(PlayDiagramStrokeLink, ReadsAndWritesTheOneKeyForm)
{
    const auto link =
        PlayDiagramStrokeLink::fromJson(json("{\"movement\":{\"_0\":\"" + kOther + "\"}}"));
    EXPECT_EQ(link, PlayDiagramStrokeLink::movement(QUuid(QString::fromStdString(kOther))));
    // Lower-case digits are read, upper case written.
    const auto lower = PlayDiagramStrokeLink::fromJson(
        json("{\"dribble\":{\"_0\":\"7c9e6679-7425-40de-944b-e07fc1f90ae7\",\"x\":1},"
             "\"note\":2}"));
    EXPECT_EQ(lower.kind, PlayDiagramStrokeLinkKind::dribble);
    EXPECT_EQ(lower.toJson().dump(), "{\"dribble\":{\"_0\":\"" + kOther + "\"}}");
}

TEST(PlayDiagramStrokeLink, RejectsMalformedForms)
{
    using Kind = DecodingError::Kind;
    struct Row {
        std::string text;
        Kind kind;
        QString path;
    };
    const std::string inner = "{\"_0\":\"" + kId + "\"}";
    const Row rows[] = {
        {"{\"movement\":" + inner + ",\"screen\":" + inner + "}", Kind::typeMismatch, ""},
        {"{}", Kind::typeMismatch, ""},
        {"{\"Movement\":" + inner + "}", Kind::typeMismatch, ""},
        {"[]", Kind::typeMismatch, ""},
        {"{\"screen\":3}", Kind::typeMismatch, "screen"},
        {"{\"screen\":{}}", Kind::keyNotFound, "screen._0"},
        {"{\"screen\":{\"_0\":null}}", Kind::valueNotFound, "screen._0"},
        {"{\"screen\":{\"_0\":\"nope\"}}", Kind::dataCorrupted, "screen._0"},
    };
    for (const auto& row : rows) {
        const auto error = decodingFailure<PlayDiagramStrokeLink>(row.text);
        ASSERT_TRUE(error) << row.text;
        EXPECT_EQ(error->kind(), row.kind) << row.text;
        EXPECT_EQ(error->codingPath(), row.path) << row.text;
    }
    EXPECT_EQ(decodingFailure<PlayDiagramStrokeLink>("{}")->debugDescription(),
              "Invalid number of keys found, expected one.");
}

TEST(PlayDiagramStrokeLink, KindTakesPartInEqualityAndHash)
{
    const QUuid id = testId(5);
    QSet<PlayDiagramStrokeLink> links{PlayDiagramStrokeLink::movement(id),
                                      PlayDiagramStrokeLink::dribble(id)};
    EXPECT_EQ(links.size(), 2);
    links.insert(PlayDiagramStrokeLink::movement(id));
    EXPECT_EQ(links.size(), 2);
    EXPECT_NE(PlayDiagramStrokeLink::movement(id), PlayDiagramStrokeLink::dribble(id));
    EXPECT_NE(qHash(PlayDiagramStrokeLink::movement(id)),
              qHash(PlayDiagramStrokeLink::dribble(id)));
}

TEST(PlayStepJson, MinimalStepTakesDefaultsAndWritesEveryList)
{
    const auto step = PlayStep::fromJson(json(idOnly(",\"players\":[],\"movements\":[]")));
    EXPECT_TRUE(step.passes.isEmpty() && step.screens.isEmpty() && step.dribbles.isEmpty() &&
                step.handoffs.isEmpty() && step.zones.isEmpty() && step.texts.isEmpty());
    EXPECT_FALSE(step.caption);
    EXPECT_FALSE(step.title);
    const Json written = step.toJson();
    for (const char* key :
         {"players", "movements", "passes", "screens", "dribbles", "handoffs", "zones", "texts"})
        EXPECT_EQ(written.at(key), Json::array()) << key;
    EXPECT_FALSE(written.contains("caption"));
    EXPECT_FALSE(written.contains("title"));

    const auto withNull = PlayStep::fromJson(
        json(idOnly(",\"players\":[],\"movements\":[],\"passes\":null,\"unknown\":1")));
    EXPECT_TRUE(withNull.passes.isEmpty());
    EXPECT_FALSE(withNull.toJson().contains("unknown"));
}

TEST(PlayStepJson, RequiredKeysAndWrongTypesFail)
{
    const char* const rows[] = {
        "{\"players\":[],\"movements\":[]}",
        "{\"id\":\"ID\",\"movements\":[]}",
        "{\"id\":\"ID\",\"players\":[]}",
        "{\"id\":\"ID\",\"players\":[],\"movements\":[],\"passes\":{}}",
        "{\"id\":\"ID\",\"players\":[],\"movements\":[],\"title\":3}",
        "{\"id\":\"ID\",\"players\":[],\"movements\":[],\"zones\":[{\"id\":\"ID\","
        "\"kind\":\"hexagon\",\"vertices\":[]}]}",
    };
    for (const char* row : rows) {
        std::string text = row;
        for (size_t at; (at = text.find("ID\"")) != std::string::npos;)
            text.replace(at, 2, kId);
        EXPECT_TRUE(decodingFailure<PlayStep>(text)) << text;
    }
}

TEST(PlayStepJson, PlayerDefaultsAndOverrides)
{
    const auto plain =
        PlayPlayer::fromJson(json(idOnly(",\"label\":\"1\",\"normX\":0.25,\"normY\":0.5")));
    EXPECT_FALSE(plain.hasBall);
    const Json written = plain.toJson();
    EXPECT_EQ(written.at("hasBall"), false);
    for (const char* key : {"colorHex", "fontSize", "fontWeight", "fontDesign"})
        EXPECT_FALSE(written.contains(key)) << key;

    const auto styled = PlayPlayer::fromJson(
        json(idOnly(",\"label\":\"B\",\"normX\":0,\"normY\":0,\"hasBall\":true,\"colorHex\":"
                    "\"#FF0000\",\"fontSize\":12,\"fontWeight\":\"semibold\",\"fontDesign\":"
                    "\"serif\"")));
    EXPECT_EQ(styled.fontWeight, PlayDiagramFontWeight::semibold);
    EXPECT_EQ(PlayPlayer::fromJson(styled.toJson()), styled);

    EXPECT_TRUE(decodingFailure<PlayPlayer>(
        idOnly(",\"label\":\"1\",\"normX\":0,\"normY\":0,\"fontWeight\":\"heavy\"")));
    EXPECT_TRUE(decodingFailure<PlayPlayer>(idOnly(",\"normX\":0,\"normY\":0")));
}

TEST(PlayStepJson, StrokeDefaultsAndFailures)
{
    const auto movement = PlayMovement::fromJson(json(idOnly(",\"toNormX\":0.4,\"toNormY\":0.6")));
    EXPECT_EQ(movement.storedStart(), QPointF(0, 0));
    EXPECT_EQ(movement.pathStyle, PlayPathStyle::straight);
    const Json written = movement.toJson();
    EXPECT_EQ(written.at("fromNormX"), 0.0);
    EXPECT_EQ(written.at("pathStyle"), "straight");
    for (const char* key : {"playerId", "continuesFrom", "midNormX", "midNormY", "colorHex"})
        EXPECT_FALSE(written.contains(key)) << key;

    const auto half = PlayDribble::fromJson(
        json(idOnly(",\"toNormX\":0.4,\"toNormY\":0.6,\"midNormX\":0.2,\"pathStyle\":\"curved\"")));
    EXPECT_TRUE(half.midNormX && !half.midNormY);
    EXPECT_FALSE(half.middlePoint());

    const auto screen = PlayScreen::fromJson(
        json(idOnly(",\"toNormX\":0.4,\"toNormY\":0.6,\"barAngle\":-1.25,\"playerId\":\"" + kOther +
                    "\",\"continuesFrom\":{\"screen\":{\"_0\":\"" + kOther + "\"}}")));
    EXPECT_EQ(screen.barAngle, -1.25);
    EXPECT_EQ(PlayScreen::fromJson(screen.toJson()), screen);
    EXPECT_FALSE(PlayScreen::fromJson(json(idOnly(",\"toNormX\":0,\"toNormY\":0")))
                     .toJson()
                     .contains("barAngle"));

    const std::string bad[] = {
        idOnly(",\"toNormX\":0.4"),
        idOnly(",\"toNormY\":0.4"),
        idOnly(",\"toNormX\":0,\"toNormY\":0,\"pathStyle\":\"wavy\""),
        idOnly(",\"toNormX\":0,\"toNormY\":0,\"fromNormX\":\"0\""),
        idOnly(",\"toNormX\":0,\"toNormY\":0,\"continuesFrom\":{}"),
    };
    for (const auto& text : bad)
        EXPECT_TRUE(decodingFailure<PlayMovement>(text)) << text;
}

TEST(PlayStepJson, PassForms)
{
    const std::string ids = ",\"fromPlayerId\":\"" + kId + "\",\"toPlayerId\":\"" + kOther + "\"";
    const auto earlier = PlayPass::fromJson(json(idOnly(ids + ",\"colorHex\":\"#FF0000\"")));
    EXPECT_EQ(earlier.storedStart(), QPointF(0, 0));
    EXPECT_EQ(earlier.storedEnd(), QPointF(0, 0));
    EXPECT_TRUE(earlier.fromPlayerId && earlier.toPlayerId);
    EXPECT_FALSE(earlier.colorHex);
    const Json written = earlier.toJson();
    EXPECT_EQ(written.at("fromNormX"), 0.0);
    EXPECT_TRUE(written.contains("toNormY"));

    const auto current = PlayPass::fromJson(
        json(idOnly(",\"fromNormX\":0.1,\"fromNormY\":0.2,\"toNormX\":0.3,\"toNormY\":0.4")));
    EXPECT_FALSE(current.fromPlayerId);
    EXPECT_EQ(PlayPass::fromJson(current.toJson()), current);

    const std::string bad[] = {
        idOnly(",\"fromNormX\":0.1,\"fromNormY\":0.2,\"toNormX\":0.3" + ids),
        idOnly(",\"fromNormX\":null,\"fromNormY\":0.2,\"toNormX\":0.3,\"toNormY\":0.4"),
        idOnly(",\"fromPlayerId\":\"" + kId + "\""),
        "{\"fromPlayerId\":\"" + kId + "\",\"toPlayerId\":\"" + kId + "\"}",
    };
    for (const auto& text : bad)
        EXPECT_TRUE(decodingFailure<PlayPass>(text)) << text;
}

TEST(PlayStepJson, Handoffs)
{
    const std::string body = ",\"normX\":0.5,\"normY\":0.5,\"toPlayerId\":\"" + kOther + "\"";
    EXPECT_TRUE(decodingFailure<PlayHandoff>(idOnly(body)));
    const auto handoff =
        PlayHandoff::fromJson(json(idOnly(body + ",\"fromPlayerId\":\"" + kId + "\"")));
    EXPECT_FALSE(handoff.colorHex);
    EXPECT_FALSE(handoff.toJson().contains("colorHex"));
    EXPECT_EQ(PlayHandoff::fromJson(handoff.toJson()), handoff);
}

TEST(PlayStepJson, EqualityCountsOrder)
{
    PlayStep step = PlayStep::makeEmpty();
    step.players = {testPlayer(1, 0.1, 0.1), testPlayer(2, 0.2, 0.2)};
    PlayStep swapped = step;
    std::swap(swapped.players[0], swapped.players[1]);
    EXPECT_NE(step, swapped);
    EXPECT_EQ(step, PlayStep(step));
    EXPECT_EQ(PlayStep::fromJson(step.toJson()), step);
}

TEST(PlayStepEdit, ResetToPlayersCopiesWithNewIds)
{
    PlayStep source = PlayStep::makeEmpty();
    source.players = {testPlayer(1, 0.1, 0.2, true), testPlayer(2, 0.3, 0.4)};
    source.players[1].fontSize = 20;
    source.players[1].colorHex = QStringLiteral("#00FF00");

    PlayStep step = PlayStep::makeEmpty();
    step.title = QStringLiteral("Entrada");
    step.players = {testPlayer(9, 0.9, 0.9)};
    step.movements = {testStroke<PlayMovement>(20, 9, {}, {0.5, 0.5})};
    step.passes = {testPass(21, 9, std::nullopt)};
    step.screens = {testStroke<PlayScreen>(22, 9, {}, {0.5, 0.5})};
    step.dribbles = {testStroke<PlayDribble>(23, 9, {}, {0.5, 0.5})};
    step.handoffs = {PlayHandoff{testId(24), 0.5, 0.5, testId(9), testId(9), {}}};
    step.zones = {PlayZone{testId(25)}};
    step.texts = {PlayTextAnnotation{testId(26)}};
    step.caption = PlayStepCaption{};
    const QUuid stepId = step.id;

    step.resetToPlayers(source);
    EXPECT_EQ(step.id, stepId);
    EXPECT_EQ(step.title, QStringLiteral("Entrada"));
    ASSERT_EQ(step.players.size(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_NE(step.players[i].id, source.players[i].id);
        PlayPlayer sameId = step.players[i];
        sameId.id = source.players[i].id;
        EXPECT_EQ(sameId, source.players[i]);
    }
    EXPECT_TRUE(step.movements.isEmpty() && step.passes.isEmpty() && step.screens.isEmpty() &&
                step.dribbles.isEmpty() && step.handoffs.isEmpty() && step.zones.isEmpty() &&
                step.texts.isEmpty());
    EXPECT_FALSE(step.caption);
}

TEST(PlayStepEdit, HandoffPlayersNearAPoint)
{
    struct Row {
        const char* name;
        QList<PlayPlayer> players;
        std::optional<PlayHandoffPair> expected;
        QPointF point = QPointF(0.5, 0.5);
    };
    const Row rows[] = {
        {"exactly 0.16 counts",
         {testPlayer(1, 0.16, 0.5), testPlayer(2, 0.05, 0.5)},
         PlayHandoffPair{testId(2), testId(1)},
         {0, 0.5}},
        {"beyond 0.16 does not",
         {testPlayer(1, 0.1600001, 0.5), testPlayer(2, 0.05, 0.5)},
         std::nullopt,
         {0, 0.5}},
        {"one candidate", {testPlayer(1, 0.5, 0.5)}, std::nullopt},
        {"pair exactly 0.24 apart",
         {testPlayer(1, 0.38, 0.5), testPlayer(2, 0.62, 0.5)},
         PlayHandoffPair{testId(1), testId(2)}},
        {"pair too far apart", {testPlayer(1, 0.37, 0.5), testPlayer(2, 0.62, 0.5)}, std::nullopt},
        {"second has the ball",
         {testPlayer(1, 0.5, 0.52), testPlayer(2, 0.5, 0.45, true)},
         PlayHandoffPair{testId(2), testId(1)}},
        {"both have the ball",
         {testPlayer(1, 0.5, 0.52, true), testPlayer(2, 0.5, 0.45, true)},
         PlayHandoffPair{testId(1), testId(2)}},
        {"equal distances keep list order",
         {testPlayer(3, 0.5, 0.6), testPlayer(1, 0.5, 0.4), testPlayer(2, 0.5, 0.4)},
         PlayHandoffPair{testId(3), testId(1)}},
        {"not-a-number positions are dropped",
         {testPlayer(1, NAN, 0.5), testPlayer(2, 0.5, 0.45)},
         std::nullopt},
    };
    for (const auto& row : rows) {
        PlayStep step = PlayStep::makeEmpty();
        step.players = row.players;
        EXPECT_EQ(step.handoffPlayers(row.point), row.expected) << row.name;
    }
}

#include "model/CourtEnvironmentSessionV11.h"

#include "ModelTestSupport.h"

using Kind = DecodingError::Kind;

namespace {

std::string regionJson(const std::string& extra = {})
{
    return std::string(R"({"id":")") + kIdA +
           R"(","rect":{"originX":-0.2,"originY":0.1,"width":1.5,"height":0.2})" + extra + "}";
}

std::string strokeJson(const char* half = "left")
{
    return std::string(R"({"id":")") + kIdB + R"(","half":")" + half +
           R"(","pointsNorm":[{"x":0.1,"y":0.2},{"x":0.3,"y":0.4}]})";
}

CourtEnvironmentSessionV11 fullSession()
{
    return CourtEnvironmentSessionV11::fromJson(
        json(R"({"leftBuffer":{"centerMs":1000,"halfSpanSeconds":2.5},)"
             R"("rightBuffer":{"centerMs":-5,"halfSpanSeconds":0},"safeRegions":[)" +
             regionJson(R"(,"role":"rightHoop")") + "," + regionJson() + R"(],"paintStrokes":[)" +
             strokeJson("center") +
             R"(],)"
             R"("possession":{"attackingTeam":"away","targetBasket":"right","periodHalfFlips":-1},)"
             R"("lastConfidence":{"rimScore":0.5,"linesScore":0.25,"stableBackgroundScore":1,)"
             R"("signal":"medium","analyzedAt":12.5,"evaluationSummary":"ok"},"extra":[1]})"));
}

} // namespace

TEST(CourtEnvironmentSession, EmptySetUpHasTwoKeys)
{
    const auto empty =
        CourtEnvironmentSessionV11::fromJson(json(R"({"safeRegions":[],"paintStrokes":[]})"));
    EXPECT_EQ(empty, CourtEnvironmentSessionV11{});
    EXPECT_EQ(keysOf(CourtEnvironmentSessionV11{}.toJson()),
              (std::vector<std::string>{"safeRegions", "paintStrokes"}));
}

TEST(CourtEnvironmentSession, FullSetUpRoundTripsUnchanged)
{
    const auto session = fullSession();
    EXPECT_EQ(session.safeRegions[0].role, CourtSafeRegionRole::rightHoop);
    EXPECT_FALSE(session.safeRegions[1].role);
    EXPECT_EQ(session.possession->periodHalfFlips, -1);
    EXPECT_FALSE(session.centerBuffer);
    EXPECT_EQ(throughText(session), session);
    const Json written = session.toJson();
    EXPECT_EQ(keysOf(written),
              (std::vector<std::string>{"leftBuffer", "rightBuffer", "safeRegions", "paintStrokes",
                                        "possession", "lastConfidence"}));
    EXPECT_EQ(keysOf(written["safeRegions"][1]), (std::vector<std::string>{"id", "rect"}));

    auto confidence = *session.lastConfidence;
    confidence.analyzedAt.reset();
    confidence.evaluationSummary.reset();
    EXPECT_EQ(
        keysOf(confidence.toJson()),
        (std::vector<std::string>{"rimScore", "linesScore", "stableBackgroundScore", "signal"}));
}

TEST(CourtEnvironmentSession, BadValuesFailTheWholeSetUp)
{
    struct Row {
        std::string text;
        Kind kind;
        const char* path;
    };
    const std::string lists = R"("safeRegions":[],"paintStrokes":[])";
    const Row rows[] = {
        {R"({"safeRegions":[]})", Kind::keyNotFound, "paintStrokes"},
        {R"({"safeRegions":null,"paintStrokes":[]})", Kind::valueNotFound, "safeRegions"},
        {R"({"safeRegions":[)" + regionJson(R"(,"role":"LeftHoop")") + R"(],"paintStrokes":[]})",
         Kind::dataCorrupted, "safeRegions[0].role"},
        {R"({"safeRegions":[],"paintStrokes":[)" + strokeJson("middle") + "]}", Kind::dataCorrupted,
         "paintStrokes[0].half"},
        {"{" + lists + R"(,"centerBuffer":{"centerMs":1}})", Kind::keyNotFound,
         "centerBuffer.halfSpanSeconds"},
        {"{" + lists +
             R"(,"lastConfidence":{"rimScore":1,"linesScore":1,)"
             R"("stableBackgroundScore":1,"signal":"none"}})",
         Kind::dataCorrupted, "lastConfidence.signal"},
        {"{" + lists +
             R"(,"possession":{"attackingTeam":"Home","targetBasket":"left",)"
             R"("periodHalfFlips":0}})",
         Kind::dataCorrupted, "possession.attackingTeam"},
        {"{" + lists +
             R"(,"possession":{"attackingTeam":"home","targetBasket":"up",)"
             R"("periodHalfFlips":0}})",
         Kind::dataCorrupted, "possession.targetBasket"},
    };
    for (const Row& row : rows) {
        const auto failure = decodeFailure<CourtEnvironmentSessionV11>(json(row.text));
        EXPECT_EQ(failure.kind, row.kind) << row.text;
        EXPECT_EQ(failure.path, QString::fromLatin1(row.path)) << row.text;
    }
}

TEST(CourtEnvironmentSession, EqualityNoticesEveryChange)
{
    const auto session = fullSession();
    auto swapped = session;
    swapped.safeRegions.swapItemsAt(0, 1);
    EXPECT_NE(swapped, session);
    auto moved = session;
    moved.paintStrokes[0].pointsNorm[1].y = 0.41;
    EXPECT_NE(moved, session);
    auto later = session;
    later.lastConfidence->analyzedAt = Date{13};
    EXPECT_NE(later, session);
    auto noSummary = session;
    noSummary.lastConfidence->evaluationSummary.reset();
    EXPECT_NE(noSummary, session);
}

TEST(CourtEnvironmentSession, EnumerationLists)
{
    EXPECT_EQ(allCourtPaintScreenHalves(),
              (QList<CourtPaintScreenHalf>{CourtPaintScreenHalf::left, CourtPaintScreenHalf::center,
                                           CourtPaintScreenHalf::right}));
    EXPECT_EQ(allBasketballCourtRegulations(),
              (QList<BasketballCourtRegulation>{BasketballCourtRegulation::fiba,
                                                BasketballCourtRegulation::nba}));
    EXPECT_EQ(storedText(CourtSafeRegionRole::rightHoop), "rightHoop");
    EXPECT_EQ(basketballCourtRegulationFromText("nba"), BasketballCourtRegulation::nba);
    EXPECT_FALSE(basketballCourtRegulationFromText("NBA"));
    EXPECT_EQ(basketballCourtRegulationFromJson(json("\"fiba\"")), BasketballCourtRegulation::fiba);
    EXPECT_THROW(basketballCourtRegulationFromJson(json("\"FIBA\"")), DecodingError);
    EXPECT_EQ(toJson(BasketballCourtRegulation::nba), "nba");
}

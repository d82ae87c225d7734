#include "ModelTestSupport.h"
#include "PlayStepTestFixtures.h"

#include "model/PlaybookDocument.h"

#include <gtest/gtest.h>

namespace {

const std::string kPlayId = "7C9E6679-7425-40DE-944B-E07FC1F90AE7";

std::string minimalDocument(const std::string& extra = "")
{
    return "{\"id\":\"" + kId +
           "\",\"formatVersion\":1,\"name\":\"Ataque\",\"createdAt\":\"2025-03-01T17:45:12Z\","
           "\"updatedAt\":\"2025-03-02T08:00:00Z\"" +
           extra + "}";
}

template <class T> std::optional<DecodingError> failure(const std::string& text)
{
    try {
        T::fromJson(Json::parse(text));
    } catch (const DecodingError& error) {
        return error;
    }
    return std::nullopt;
}

PlaybookDocument read(const std::string& text)
{
    return PlaybookDocument::fromJson(Json::parse(text));
}

} // namespace

TEST(PlaybookDocument, MinimalFileTakesEveryDefault)
{
    const PlaybookDocument document = read(minimalDocument());
    PlaybookDocument expected = PlaybookDocument::create(
        QStringLiteral("Ataque"), *Date::fromIso8601("2025-03-01T17:45:12Z"));
    expected.id = document.id;
    expected.updatedAt = *Date::fromIso8601("2025-03-02T08:00:00Z");
    EXPECT_EQ(document, expected);
    EXPECT_EQ(document.playerTypography(),
              (PlayDiagramTypographySettings{15, PlayDiagramFontWeight::bold,
                                             PlayDiagramFontDesign::rounded}));

    const Json written = document.toJson();
    EXPECT_EQ(written.size(), 17u);
    EXPECT_FALSE(written.contains("notes"));
    EXPECT_EQ(written.at("category"), "own");
    EXPECT_EQ(written.at("exportOutline"), Json::parse("{\"chapters\":[]}"));
    EXPECT_EQ(written.at("createdAt"), "2025-03-01T17:45:12Z");
}

TEST(PlaybookDocument, FieldValues)
{
    struct Row {
        std::string extra;
        std::function<bool(const PlaybookDocument&)> check;
    };
    const Row rows[] = {
        {",\"category\":\"own\"", [](auto& d) { return d.category == PlaybookCategory::ownTeam; }},
        {",\"category\":null", [](auto& d) { return d.category == PlaybookCategory::ownTeam; }},
        {",\"category\":\"opponent\"",
         [](auto& d) { return d.category == PlaybookCategory::opponent; }},
        {",\"courtStyle\":\"quillmereWood\"",
         [](auto& d) { return d.courtStyle == PlayDiagramCourtStyle::classic; }},
        {",\"courtStyle\":\"\"",
         [](auto& d) { return d.courtStyle == PlayDiagramCourtStyle::classic; }},
        {",\"courtStyle\":\"lineArt\"",
         [](auto& d) { return d.courtStyle == PlayDiagramCourtStyle::lineArt; }},
        {",\"courtRegulation\":\"nba\"",
         [](auto& d) { return d.courtRegulation == BasketballCourtRegulation::nba; }},
        {",\"notes\":null", [](auto& d) { return !d.notes; }},
        {",\"exportOutline\":null", [](auto& d) { return d.exportOutline.chapters.isEmpty(); }},
        {",\"playerFontSize\":12.0", [](auto& d) { return d.playerFontSize == 12; }},
        {",\"playerFontSize\":12", [](auto& d) { return d.playerFontSize == 12; }},
        {",\"formatVersion\":7", [](auto& d) { return d.toJson().at("formatVersion") == 7; }},
        {",\"color\":\"red\"", [](auto& d) { return !d.toJson().contains("color"); }},
        {",\"createdAt\":\"2025-03-01T18:45:12+01:00\"",
         [](auto& d) { return d.toJson().at("createdAt") == "2025-03-01T17:45:12Z"; }},
    };
    for (const auto& row : rows) {
        // Later duplicate keys win in the parser, so the extra replaces the minimal value.
        EXPECT_TRUE(row.check(read(minimalDocument(row.extra)))) << row.extra;
    }
    EXPECT_EQ(read(minimalDocument(",\"courtStyle\":\"dark\"")).toJson().at("courtStyle"),
              "classic");
}

TEST(PlaybookDocument, BadValuesFailTheDocument)
{
    const std::string bad[] = {
        ",\"category\":\"ownTeam\"",
        ",\"courtStyle\":1",
        ",\"courtRegulation\":\"NBA\"",
        ",\"exportOutline\":{}",
        ",\"playerFontWeight\":\"black\"",
        ",\"createdAt\":\"yesterday\"",
        // The writer drops fractions of a second; a file that holds one fails.
        ",\"createdAt\":\"2025-03-01T17:45:12.250Z\"",
        ",\"updatedAt\":\"2025-03-01T17:45:12.0Z\"",
        ",\"plays\":[{\"id\":\"" + kPlayId + "\",\"name\":\"x\",\"updatedAt\":\"2025-03-01T17:45:12.5Z\"}]",
        ",\"plays\":[{\"id\":\"" + kPlayId + "\"}]",
        ",\"plays\":[{\"id\":\"" + kPlayId +
            "\",\"name\":\"x\",\"links\":[{\"kind\":\"clip\",\"targetId\":\"" + kId + "\"}]}]",
        ",\"exportOutline\":{\"chapters\":[{\"id\":\"" + kId +
            "\",\"name\":\"B\",\"references\":[],\"sections\":[{\"id\":\"" + kId +
            "\",\"name\":\"S\"}]}]}",
        ",\"exportOutline\":{\"chapters\":[{\"id\":\"" + kId +
            "\",\"name\":\"B\",\"references\":[{\"id\":\"" + kId + "\"}],\"sections\":[]}]}",
    };
    for (const auto& extra : bad)
        EXPECT_TRUE(failure<PlaybookDocument>(minimalDocument(extra))) << extra;
    for (const char* key : {"id", "formatVersion", "name", "createdAt", "updatedAt"}) {
        Json json = Json::parse(minimalDocument());
        json.erase(key);
        EXPECT_TRUE(failure<PlaybookDocument>(json.dump())) << key;
    }
    const auto error = failure<PlaybookDocument>(minimalDocument(bad[9]));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->codingPath(), "plays[0].name");
}

TEST(PlaybookDocument, FileFormSortsKeysAndRoundTrips)
{
    PlaybookDocument document = read(minimalDocument(",\"notes\":\"n\""));
    Play play =
        Play::fromJson(Json::parse("{\"id\":\"" + kPlayId + "\",\"name\":\"Cuernos\"}"), Date{100});
    play.steps[0].players = {testPlayer(1, 0.5, 0.5, true)};
    play.steps[0].movements = {testStroke<PlayMovement>(2, 1, {}, {0.4, 0.4})};
    play.steps[0].movements[0].continuesFrom = PlayDiagramStrokeLink::dribble(testId(3));
    document.plays = {play};
    const QByteArray bytes = document.encodeFile();
    const QString text = QString::fromUtf8(bytes);
    EXPECT_LT(text.indexOf("\"category\""), text.indexOf("\"courtRegulation\""));
    EXPECT_LT(text.indexOf("\"createdAt\""), text.indexOf("\"defaultLineColorHex\""));
    EXPECT_LT(text.indexOf("\"fromNormX\""),
              text.indexOf("\"id\": \"00000000-0000-0000-0000-000000000002\""));
    EXPECT_TRUE(text.contains("\n  \"exportOutline\""));
    EXPECT_EQ(PlaybookDocument::decodeFile(bytes), document);
    EXPECT_EQ(document.fileName(), QString::fromStdString(kId) + ".qmplaybook");
    EXPECT_THROW(PlaybookDocument::decodeFile("{\"id\""), DecodingError);
}

TEST(PlaybookDocument, EnumerationsAndLabels)
{
    EXPECT_EQ(allPlaybookCategories().size(), 4);
    EXPECT_EQ(titleKey(PlaybookCategory::ownTeam), "diagram.categoria.propio");
    EXPECT_EQ(titleKey(PlaybookCategory::opponent), "diagram.rival");
    EXPECT_EQ(titleKey(PlaybookCategory::exercise), "diagram.categoria.ejercicio");
    EXPECT_EQ(titleKey(PlaybookCategory::other), "diagram.categoria.otro");
    EXPECT_FALSE(playbookCategoryFromText("ownTeam"));
    EXPECT_EQ(allPlayDiagramCourtStyles().size(), 2);
    EXPECT_EQ(allPlayDiagramBallStyles().last(), PlayDiagramBallStyle::printMonochrome);
    EXPECT_EQ(playDiagramBallStyleFromText("printMonochrome"),
              PlayDiagramBallStyle::printMonochrome);
    EXPECT_FALSE(playDiagramBallStyleFromText("black"));
    EXPECT_THROW(playDiagramBallStyleFromJson(Json("Orange")), DecodingError);
}

TEST(PlaybookDocument, SummariesCountPlaysOrReferences)
{
    PlaybookDocument document = PlaybookDocument::create(QStringLiteral("Rival"), Date{1});
    document.plays = {Play{}};
    document.exportOutline.chapters = {
        {testId(1),
         "B",
         std::nullopt,
         {{testId(2), testId(3)}},
         {{testId(4), "S", {{testId(5), testId(6)}, {testId(7), testId(6)}}}}}};
    const QUrl url = QUrl::fromLocalFile("/tmp/x.qmplaybook");
    EXPECT_EQ(PlaybookSummary::fromDocument(document, Date{7}, url).playCount, 3);
    document.name = kLibraryPlaybookName;
    EXPECT_TRUE(document.isLibrary());
    EXPECT_EQ(PlaybookSummary::fromDocument(document, Date{7}, url).playCount, 1);
}

TEST(PlaybookDocument, LibraryNameIsReserved)
{
    EXPECT_EQ(playbookNameOutsideLibrary("Rival", {"Rival"}), "Rival");
    EXPECT_EQ(playbookNameOutsideLibrary("biblioteca", {}), "biblioteca");
    EXPECT_EQ(playbookNameOutsideLibrary("Biblioteca", {"Biblioteca"}), "Biblioteca (2)");
    EXPECT_EQ(playbookNameOutsideLibrary("Biblioteca", {"Biblioteca", "Biblioteca (2)"}),
              "Biblioteca (3)");
}

TEST(Play, MinimalPlayTakesDefaults)
{
    const Play play =
        Play::fromJson(Json::parse("{\"id\":\"" + kPlayId + "\",\"name\":\"Cuernos\"}"), Date{42});
    EXPECT_TRUE(play.season.isEmpty() && play.team.isEmpty() && play.group.isEmpty());
    EXPECT_EQ(play.sortOrder, 0);
    EXPECT_FALSE(play.notes);
    ASSERT_EQ(play.steps.size(), 1);
    EXPECT_FALSE(play.steps[0].id.isNull());
    EXPECT_TRUE(play.steps[0].players.isEmpty());
    EXPECT_EQ(play.createdAt, Date{42});
    EXPECT_EQ(play.updatedAt, Date{42});
    const Json written = play.toJson();
    EXPECT_EQ(written.size(), 11u);
    EXPECT_FALSE(written.contains("notes"));
    EXPECT_EQ(Play::fromJson(written), play);

    EXPECT_TRUE(
        Play::fromJson(Json::parse("{\"id\":\"" + kPlayId + "\",\"name\":\"x\",\"steps\":[]}"))
            .steps.isEmpty());
    EXPECT_EQ(
        Play::fromJson(Json::parse("{\"id\":\"" + kPlayId + "\",\"name\":\"x\",\"steps\":null}"))
            .steps.size(),
        1);
    EXPECT_TRUE(failure<Play>("{\"id\":\"" + kPlayId + "\"}"));
    EXPECT_TRUE(failure<Play>("{\"id\":\"" + kPlayId + "\",\"name\":\"x\",\"sortOrder\":1.5}"));
}

TEST(Play, LinksSortOrderAndLibraryRows)
{
    const auto link = PlayLink::fromJson(
        Json::parse("{\"kind\":\"productionItem\",\"targetId\":\"" + kId + "\"}"));
    EXPECT_EQ(link.kind, PlayLinkKind::productionItem);
    EXPECT_FALSE(link.toJson().contains("note"));
    EXPECT_TRUE(failure<PlayLink>("{\"kind\":\"clip\",\"targetId\":\"" + kId + "\"}"));
    EXPECT_TRUE(failure<PlayLink>("{\"kind\":\"mark\"}"));

    QList<Play> plays(3);
    plays[0].sortOrder = 3;
    plays[0].name = "a";
    plays[1].sortOrder = 1;
    plays[2].sortOrder = 3;
    plays[2].name = "c";
    const auto sorted = playsInSortOrder(plays);
    EXPECT_EQ(sorted[0].sortOrder, 1);
    EXPECT_EQ(sorted[1].name, "a");
    EXPECT_EQ(sorted[2].name, "c");

    Play play;
    play.id = QUuid(QString::fromStdString(kPlayId));
    play.steps = {PlayStep::makeEmpty(), PlayStep::makeEmpty()};
    play.links = {link};
    const auto entry = PlayLibraryEntry::fromPlay(QUuid(QString::fromStdString(kId)), play);
    EXPECT_EQ(entry.stepCount, 2);
    EXPECT_EQ(entry.linkCount, 1);
    EXPECT_EQ(entry.identity(), QString::fromStdString(kId + "-" + kPlayId));
    EXPECT_EQ(entry.identity().size(), 73);
}

TEST(PlaybookExportOutline, RecordsAndSectionReferences)
{
    const auto chapter = PlaybookExportChapter::fromJson(Json::parse(
        "{\"id\":\"" + kId + "\",\"name\":\"B\",\"subtitle\":null,\"references\":[{\"id\":\"" +
        kId + "\",\"playId\":\"" + kPlayId + "\"}],\"sections\":[]}"));
    EXPECT_FALSE(chapter.subtitle);
    EXPECT_FALSE(chapter.toJson().contains("subtitle"));
    PlaybookExportOutline outline{{chapter}};
    const QUuid playId(QString::fromStdString(kPlayId));
    EXPECT_FALSE(outline.sectionsReferencePlay(playId));
    outline.chapters.append({testId(1),
                             "C",
                             QStringLiteral("sub"),
                             {},
                             {{testId(2), "S", {}}, {testId(3), "T", {{testId(4), playId}}}}});
    EXPECT_TRUE(outline.sectionsReferencePlay(playId));
    EXPECT_EQ(PlaybookExportOutline::fromJson(outline.toJson()), outline);
    EXPECT_FALSE(PlaybookExportOutline{}.sectionsReferencePlay(playId));
}

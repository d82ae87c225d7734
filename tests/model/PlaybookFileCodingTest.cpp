// The sorted indented writer must give the very bytes that nlohmann's std::map-backed json
// writes (stored files and the tablet app rely on them): each case is written both ways.

#include "PlayStepTestFixtures.h"

#include "model/PlaybookDocument.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// The reference: a copy into nlohmann's own json, whose objects keep their keys sorted.
nlohmann::json sortedCopy(const Json& value)
{
    switch (value.type()) {
    case Json::value_t::object: {
        nlohmann::json object = nlohmann::json::object();
        for (const auto& [key, element] : value.items())
            object[key] = sortedCopy(element);
        return object;
    }
    case Json::value_t::array: {
        nlohmann::json array = nlohmann::json::array();
        for (const auto& element : value)
            array.push_back(sortedCopy(element));
        return array;
    }
    case Json::value_t::string:
        return value.get<std::string>();
    case Json::value_t::boolean:
        return value.get<bool>();
    case Json::value_t::number_integer:
        return value.get<std::int64_t>();
    case Json::value_t::number_unsigned:
        return value.get<std::uint64_t>();
    case Json::value_t::number_float:
        return value.get<double>();
    default:
        return nullptr;
    }
}

QByteArray referenceBytes(const Json& value)
{
    return QByteArray::fromStdString(sortedCopy(value).dump(2));
}

// Every element kind, every optional present, texts that need escaping.
PlaybookDocument richDocument()
{
    PlaybookDocument document = PlaybookDocument::create(QStringLiteral("Ataque \"zona\" ñ/é"),
                                                         Date{726843912});
    document.updatedAt = Date{726843999};
    document.formatVersion = 7;
    document.category = PlaybookCategory::exercise;
    document.tags = {QStringLiteral("presión"), QStringLiteral("tab\there"), QString()};
    document.notes = QStringLiteral("línea 1\nlínea 2 \\ \u0001 😀");
    document.courtRegulation = BasketballCourtRegulation::nba;
    document.courtStyle = PlayDiagramCourtStyle::lineArt;
    document.showAllPlayerCircles = true;
    document.defaultPlayerColorHex = QStringLiteral("#FF0000");
    document.defaultLineColorHex = QStringLiteral("#00ff00");
    document.playerFontSize = 12.5;
    document.playerFontWeight = PlayDiagramFontWeight::semibold;
    document.playerFontDesign = PlayDiagramFontDesign::monospaced;

    PlayStep step = PlayStep::makeEmpty();
    step.id = testId(1);
    PlayPlayer player = testPlayer(2, 0.1, 1.0 / 3.0, true);
    player.colorHex = QStringLiteral("#123456");
    player.fontSize = 18;
    player.fontWeight = PlayDiagramFontWeight::regular;
    player.fontDesign = PlayDiagramFontDesign::serif;
    step.players = {player, testPlayer(3, 0, -0.0)};
    PlayMovement movement = testStroke<PlayMovement>(4, 2, {0.1, 0.2}, {1e-7, 123456.789});
    movement.pathStyle = PlayPathStyle::curved;
    movement.midNormX = 0.25;
    movement.midNormY = 0.75;
    movement.colorHex = QStringLiteral("#abcdef");
    step.movements = {movement};
    step.dribbles = {testStroke<PlayDribble>(5, 3, {0.5, 0.5}, {0.6, 0.7},
                                             PlayDiagramStrokeLink::movement(testId(4)))};
    PlayScreen screen = testStroke<PlayScreen>(6, std::nullopt, {0.3, 0.3}, {0.4, 0.4},
                                               PlayDiagramStrokeLink::dribble(testId(5)));
    screen.pathStyle = PlayPathStyle::angled;
    screen.barAngle = -1.5707963267948966;
    step.screens = {screen};
    PlayPass pass = testPass(7, 2, 3, {0.1, 0.1}, {0.9, 0.9});
    pass.colorHex = QStringLiteral("#000001");
    step.passes = {pass, testPass(8, std::nullopt, std::nullopt)};
    PlayHandoff handoff;
    handoff.id = testId(9);
    handoff.normX = 0.45;
    handoff.normY = 0.55;
    handoff.fromPlayerId = testId(2);
    handoff.toPlayerId = testId(3);
    handoff.colorHex = QStringLiteral("#fedcba");
    step.handoffs = {handoff};
    PlayZone zone;
    zone.id = testId(10);
    zone.kind = PlayZoneKind::trapezoid;
    zone.vertices = {{0.1, 0.1}, {0.9, 0.1}, {0.8, 0.9}, {0.2, 0.9}};
    zone.colorHex = QStringLiteral("#336699");
    zone.opacity = 0.5;
    step.zones = {zone};
    PlayTextAnnotation text;
    text.id = testId(11);
    text.text = QStringLiteral("¡Corta! \"ya\"");
    text.normX = 0.3;
    text.colorHex = QStringLiteral("#111111");
    text.fontSize = 22;
    text.fontWeight = PlayDiagramFontWeight::regular;
    text.fontDesign = PlayDiagramFontDesign::defaultDesign;
    text.isItalic = true;
    text.isUnderline = true;
    text.alignment = PlayDiagramTextAlignment::trailing;
    step.texts = {text};
    PlayStepCaption caption;
    caption.text = QStringLiteral("Paso 1");
    caption.colorHex = QStringLiteral("#222222");
    caption.alignment = PlayDiagramTextAlignment::center;
    step.caption = caption;
    step.title = QStringLiteral("Inicio");

    Play play;
    play.id = testId(20);
    play.name = QStringLiteral("Cuernos");
    play.season = QStringLiteral("2025-26");
    play.team = QStringLiteral("Senior");
    play.group = QStringLiteral("Sistemas");
    play.sortOrder = -3;
    play.tags = {QStringLiteral("a"), QStringLiteral("b")};
    play.notes = QStringLiteral("nota");
    play.steps = {step, PlayStep::makeEmpty()};
    play.steps[1].id = testId(21);
    play.links = {PlayLink{PlayLinkKind::mark, testId(22), QStringLiteral("clip")},
                  PlayLink{PlayLinkKind::productionItem, testId(23), std::nullopt}};
    play.createdAt = Date{700000000};
    play.updatedAt = Date{700000100};
    document.plays = {play};

    PlaybookExportSection section{testId(30), QStringLiteral("Sección"),
                                  {{testId(31), testId(20)}}};
    document.exportOutline.chapters = {
        PlaybookExportChapter{testId(32), QStringLiteral("Bloque"), QStringLiteral("sub"),
                              {{testId(33), testId(20)}}, {section}},
        PlaybookExportChapter{testId(34), QStringLiteral("Vacío"), std::nullopt, {}, {}}};
    return document;
}

TEST(PlaybookFileCoding, DocumentsAreWrittenAsTheSortedMapWritesThem)
{
    struct Case {
        const char* name;
        PlaybookDocument document;
    };
    const Case cases[] = {
        {"new", PlaybookDocument::create(QStringLiteral("Biblioteca"), Date{0})},
        {"rich", richDocument()},
    };
    for (const Case& c : cases) {
        const QByteArray bytes = c.document.encodeFile();
        EXPECT_EQ(bytes, referenceBytes(c.document.toJson())) << c.name;
        // Read back and written again, the file does not change by one byte.
        const PlaybookDocument read = PlaybookDocument::decodeFile(bytes);
        EXPECT_EQ(read, c.document) << c.name;
        EXPECT_EQ(read.encodeFile(), bytes) << c.name;
    }
}

// A file restamped in place is the file written anew with the new date, its plays' own dates
// untouched; bytes in another form are refused rather than patched.
TEST(PlaybookFileCoding, ARestampedFileIsTheFileWrittenWithTheNewDate)
{
    const Date stamp = *Date::fromIso8601("2031-07-04T09:08:07Z");
    const PlaybookDocument documents[] = {
        PlaybookDocument::create(QStringLiteral("Biblioteca"), Date{0}),
        richDocument(),
    };
    for (const PlaybookDocument& document : documents) {
        PlaybookDocument stamped = document;
        stamped.updatedAt = stamp;
        EXPECT_EQ(PlaybookDocument::restampedFile(document.encodeFile(), stamp),
                  stamped.encodeFile())
            << document.name.toStdString();
    }
    const QByteArray refused[] = {
        QByteArray::fromStdString(richDocument().toJson().dump()),
        QByteArray::fromStdString(richDocument().toJson().dump(4)),
        QByteArrayLiteral("{\n  \"updatedAt\": 12\n}"),
        QByteArrayLiteral("{\n  \"updatedAt\": \"2025"),
        QByteArray(),
    };
    for (const QByteArray& bytes : refused)
        EXPECT_EQ(PlaybookDocument::restampedFile(bytes, stamp), std::nullopt) << bytes.left(40).toStdString();
}

TEST(PlaybookFileCoding, AnyValueIsWrittenAsTheSortedMapWritesIt)
{
    Json deep = Json::array();
    for (int level = 0; level < 40; ++level)
        deep = Json::object({{"z", deep}, {"a", level}});
    Json keys = Json::object();
    for (const char* key : {"b", "a", "B", "", "é", "a\"b", "tab\t", "\x01", "aa", "a b", "~"})
        keys[key] = key;
    Json manyKeys = Json::object();
    for (int i = 99; i >= 0; --i)
        manyKeys[std::to_string(i)] = i;

    struct Case {
        const char* name;
        Json value;
    };
    const Case cases[] = {
        {"empty object", Json::object()},
        {"empty array", Json::array()},
        {"null", Json()},
        {"true", Json(true)},
        {"string", Json("line\nquote\" slash/ back\\ ñ 😀 \x7f")},
        {"numbers",
         Json::array({0, -1, 15.0, 0.1, 1e300, -0.0, 5e-324, 1.0 / 3.0, 123456789012.5,
                      std::numeric_limits<std::int64_t>::min(),
                      std::numeric_limits<std::uint64_t>::max()})},
        {"keys", keys},
        {"many keys", manyKeys},
        {"nested empties", Json::object({{"o", Json::object()}, {"a", Json::array()}})},
        {"arrays of objects",
         Json::array({Json::object({{"y", 1}, {"x", 2}}), Json::array({Json::array()}), "s"})},
        {"deep", deep},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dumpJsonDocument(c.value, JsonOutputStyle::prettySortedKeys),
                  referenceBytes(c.value))
            << c.name;
}

TEST(PlaybookFileCoding, TextThatIsNotUtf8IsRefusedAsBefore)
{
    Json value = Json::object();
    value["k"] = std::string("\xff\xfe");
    EXPECT_THROW(dumpJsonDocument(value, JsonOutputStyle::prettySortedKeys), Json::exception);
    Json key = Json::object();
    key[std::string("\xc3")] = 1;
    EXPECT_THROW(dumpJsonDocument(key, JsonOutputStyle::prettySortedKeys), Json::exception);
}

// A large library decodes its plays in parts; the result and the failure named are those of a
// decoding in list order.
TEST(PlaybookFileCoding, ALargeLibraryDecodesAsInListOrder)
{
    PlaybookDocument library = PlaybookDocument::create(kLibraryPlaybookName, Date{1000});
    for (int i = 0; i < 600; ++i) {
        Play play;
        play.id = testId(1000 + i);
        play.name = QStringLiteral("Sistema %1").arg(i);
        play.sortOrder = i;
        play.steps = {PlayStep::makeEmpty()};
        play.steps[0].players = {testPlayer(5000 + i, 0.5, double(i) / 600)};
        play.createdAt = Date{double(i)};
        play.updatedAt = Date{double(i)};
        library.plays.append(play);
    }
    const Json json = library.toJson();
    EXPECT_EQ(PlaybookDocument::fromJson(json), library);

    struct Case {
        const char* name;
        std::vector<int> damaged;
        std::string path;
    };
    const Case cases[] = {
        {"first play", {0}, "plays[0].name"},
        {"last play", {599}, "plays[599].name"},
        {"two plays far apart", {580, 17}, "plays[17].name"},
        {"two plays next to each other", {301, 300}, "plays[300].name"},
    };
    for (const Case& c : cases) {
        Json damaged = json;
        for (const int index : c.damaged)
            damaged["plays"][std::size_t(index)]["name"] = 7;
        std::optional<DecodingError> error;
        try {
            PlaybookDocument::fromJson(damaged);
        } catch (const DecodingError& thrown) {
            error = thrown;
        }
        ASSERT_TRUE(error) << c.name;
        EXPECT_EQ(error->codingPath().toStdString(), c.path) << c.name;
    }
    Json notAList = json;
    notAList["plays"] = Json::object();
    EXPECT_THROW(PlaybookDocument::fromJson(notAList), DecodingError);
}

// A large library is written in parts on several threads: the bytes are those of the whole
// document written at once, and the first play in list order that cannot be written fails it.
TEST(PlaybookFileCoding, ALargeLibraryIsWrittenAsInListOrder)
{
    PlaybookDocument library = PlaybookDocument::create(kLibraryPlaybookName, Date{1000});
    for (int i = 0; i < 600; ++i) {
        Play play;
        play.id = testId(1000 + i);
        play.name = QStringLiteral("Sistema %1 \"ñ\"").arg(i);
        play.steps = {PlayStep::makeEmpty()};
        play.steps[0].players = {testPlayer(5000 + i, 0.5, double(i) / 600)};
        play.createdAt = Date{double(i)};
        play.updatedAt = Date{double(i)};
        library.plays.append(play);
    }
    EXPECT_EQ(library.encodeFile(), referenceBytes(library.toJson()));

    PlaybookDocument damaged = library;
    damaged.plays[580].steps[0].players[0].normX = std::numeric_limits<double>::quiet_NaN();
    damaged.plays[17].steps[0].players[0].normX = std::numeric_limits<double>::infinity();
    std::string inOrder;
    try {
        damaged.toJson();
    } catch (const EncodingError& error) {
        inOrder = error.what();
    }
    ASSERT_FALSE(inOrder.empty());
    try {
        damaged.encodeFile();
        ADD_FAILURE() << "written";
    } catch (const EncodingError& error) {
        EXPECT_EQ(std::string(error.what()), inOrder);
    }
}

TEST(PlaybookFileCoding, IdsReadAsTheGeneralFormDoes)
{
    const char* texts[] = {
        "3F2504E0-4F89-11D3-9A0C-0305E82C3301",   "3f2504e0-4f89-11d3-9a0c-0305e82c3301",
        "3F2504e0-4f89-11D3-9a0C-0305E82C3301",   "00000000-0000-0000-0000-000000000000",
        "{3F2504E0-4F89-11D3-9A0C-0305E82C3301}", "3F2504E0-4F89-11D3-9A0C-0305E82C330G",
        "3F2504E04-F89-11D3-9A0C-0305E82C3301",   "3F2504E0-4F89-11D3-9A0C-0305E82C33012",
        "3F2504E0-4F89-11D3-9A0C-0305E82C33\u00e9",  "3F2504E0-4F89-11D3-9A0C-0305E82C3\u00e9",
        "3F2504E0+4F89-11D3-9A0C-0305E82C3301",   "",
    };
    for (const char* text : texts) {
        const Json json = Json::parse("\"" + std::string(text) + "\"");
        const auto expected =
            parseUuidString(QString::fromStdString(json.get_ref<const std::string&>()));
        std::optional<QUuid> read;
        try {
            read = uuidFromJson(json);
        } catch (const DecodingError&) {
        }
        EXPECT_EQ(read, expected) << text;
    }
}

TEST(PlaybookFileCoding, DatesReadAndWriteAsTheGeneralFormDoes)
{
    // Texts of the stored shape, read and compared with the general reading of whole seconds.
    const char* texts[] = {
        "2025-03-01T17:45:12Z", "2001-01-01T00:00:00Z", "1970-01-01T00:00:00Z",
        "1969-12-31T23:59:59Z", "1000-01-01T00:00:00Z", "9999-12-31T23:59:59Z",
        "2024-02-29T12:00:00Z", "2023-02-29T12:00:00Z", "2100-02-29T00:00:00Z",
        "0000-01-01T00:00:00Z", "2025-13-01T00:00:00Z", "2025-00-10T00:00:00Z",
        "2025-01-32T00:00:00Z", "2025-01-01T24:00:00Z", "2025-01-01T23:60:00Z",
        "2025-01-01T23:59:60Z", "2025-03-01T17:45:12.250Z", "2025-03-01T18:45:12+01:00",
        "2025-03-01 17:45:12Z", "2025-03-01T17:45:12z", "2025-03-01T17:45:1xZ",
    };
    for (const char* text : texts) {
        const auto expected = Date::fromIso8601WholeSeconds(QString::fromLatin1(text));
        Json object = Json::object();
        object["at"] = text;
        std::optional<Date> read;
        try {
            read = JsonReader(object).requiredIso8601Date("at");
        } catch (const DecodingError&) {
        }
        EXPECT_EQ(read, expected) << text;
    }
    // Dates written, compared with the general writing, fractions and far years included.
    const double unixSeconds[] = {0,          -1,          -0.5,        1709287200.7,
                                  951782400,  4107542400,  -30610224000, -30610224001,
                                  253402300799, 253402300800, 1e12,       -1e12};
    for (const double seconds : unixSeconds) {
        const Date date = Date::fromUnixSeconds(seconds);
        EXPECT_EQ(jsonFromIso8601Date(date).get<std::string>(), date.iso8601().toStdString())
            << seconds;
    }
}

} // namespace

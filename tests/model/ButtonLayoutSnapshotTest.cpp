#include "model/ButtonLayoutSnapshot.h"
#include "model/DynamicButtonPalette.h"

#include "ModelTestSupport.h"

using Kind = DecodingError::Kind;

namespace {

std::string buttonJson(const char* type, const std::string& extra = {})
{
    return std::string(R"({"id":")") + kIdA + R"(","title":"Ataque","type":")" + type +
           R"(","frame":{"originX":10,"originY":20,"width":120,"height":60},)" +
           R"("backgroundColor":"#FF0000","foregroundColor":"#FFFFFF","shape":"capsule")" + extra +
           "}";
}

std::string entryJson(const std::string& extra = {})
{
    return std::string(R"({"playId":")") + kIdA + R"(","playbookId":")" + kIdB +
           R"(","displayName":"Cuernos","colorHex":"#00FF00")" + extra + "}";
}

} // namespace

TEST(ButtonDefinition, FontSizeDefaultsAndClamps)
{
    struct Row {
        const char* fontSize;
        double expected;
    };
    const Row rows[] = {{nullptr, 16}, {"null", 16}, {"4", 8},  {"8", 8},
                        {"96", 96},    {"120", 96},  {"-3", 8}, {"20.5", 20.5}};
    for (const Row& row : rows) {
        const std::string extra =
            row.fontSize ? std::string(",\"fontSize\":") + row.fontSize : std::string();
        const auto button = ButtonDefinition::fromJson(json(buttonJson("master", extra)));
        EXPECT_EQ(button.fontSize, row.expected) << (row.fontSize ? row.fontSize : "absent");
    }
    ButtonDefinition big = ButtonDefinition::fromJson(json(buttonJson("master")));
    big.fontSize = 120;
    EXPECT_EQ(big.toJson()["fontSize"], 120.0);
}

TEST(ButtonDefinition, TypeSettingsAreResetOnReadingAndLeftOutOnWriting)
{
    const std::string all = R"(,"markPreSeconds":-1,"markPostSeconds":2,)"
                            R"("requestsCourtCoordinates":true,"isEnabled":false)";
    struct Row {
        const char* type;
        double pre, post;
        bool court, enabled;
        std::vector<std::string> tail; // keys after "fontSize"
    };
    const Row rows[] = {
        {"category", -1, 2, false, false, {"markPreSeconds", "markPostSeconds"}},
        {"descriptor", 0, 0, true, false, {"requestsCourtCoordinates"}},
        {"master", 0, 0, false, false, {}},
        {"systemPicker", -1, 2, false, false, {"markPreSeconds", "markPostSeconds", "isEnabled"}},
        {"playerPicker", 0, 0, false, false, {"isEnabled"}},
    };
    for (const Row& row : rows) {
        const auto button = ButtonDefinition::fromJson(json(buttonJson(row.type, all)));
        EXPECT_EQ(button.markPreSeconds, row.pre) << row.type;
        EXPECT_EQ(button.markPostSeconds, row.post) << row.type;
        EXPECT_EQ(button.requestsCourtCoordinates, row.court) << row.type;
        EXPECT_EQ(button.isEnabled, row.enabled) << row.type;
        const auto keys = keysOf(button.toJson());
        const auto fontAt = std::find(keys.begin(), keys.end(), "fontSize");
        ASSERT_NE(fontAt, keys.end());
        EXPECT_EQ(std::vector<std::string>(fontAt + 1, keys.end()), row.tail) << row.type;
        // A non-picker stored as disabled reads back enabled after a save.
        EXPECT_EQ(throughText(button).isEnabled, row.enabled || !isPicker(button.type));
    }
    const auto descriptor = ButtonDefinition::fromJson(json(buttonJson("descriptor")));
    EXPECT_FALSE(descriptor.requestsCourtCoordinates);
    EXPECT_TRUE(descriptor.isEnabled);
}

TEST(ButtonDefinition, MasterWithoutShortcutWritesEightKeys)
{
    const auto button = ButtonDefinition::fromJson(json(buttonJson("master")));
    EXPECT_EQ(keysOf(button.toJson()),
              (std::vector<std::string>{"id", "title", "type", "frame", "backgroundColor",
                                        "foregroundColor", "shape", "fontSize"}));
    const auto withShortcut =
        ButtonDefinition::fromJson(json(buttonJson("master", R"(,"shortcut":"m")")));
    EXPECT_EQ(keysOf(withShortcut.toJson())[7], "shortcut");
    EXPECT_TRUE(isMarkCreating(ButtonType::systemPicker));
    EXPECT_FALSE(isMarkCreating(ButtonType::descriptor));
    EXPECT_TRUE(isPicker(ButtonType::playerPicker));
    EXPECT_FALSE(isPicker(ButtonType::category));
    EXPECT_EQ(buttonShapeFromText("roundedRect"), ButtonShape::roundedRect);
    EXPECT_FALSE(buttonTypeFromText("Master"));
}

TEST(ButtonLayoutSnapshot, OneBadButtonFailsThePanel)
{
    Json noShape = json(buttonJson("master"));
    noShape.erase("shape");
    struct Row {
        std::string buttons;
        Kind kind;
        const char* path;
    };
    const Row rows[] = {
        {"[" + buttonJson("master") + "," + noShape.dump() + "]", Kind::keyNotFound,
         "buttons[1].shape"},
        {"[" + buttonJson("tap") + "]", Kind::dataCorrupted, "buttons[0].type"},
        {"[" + buttonJson("master", R"(,"fontSize":"big")") + "]", Kind::typeMismatch,
         "buttons[0].fontSize"},
        {"[" + buttonJson("master", R"(,"shape":"square")") + "]", Kind::dataCorrupted,
         "buttons[0].shape"},
    };
    for (const Row& row : rows) {
        const auto failure = decodeFailure<ButtonLayoutSnapshot>(
            json(R"({"createdAt":0,"buttons":)" + row.buttons + "}"));
        EXPECT_EQ(failure.kind, row.kind) << row.buttons;
        EXPECT_EQ(failure.path, QString::fromLatin1(row.path)) << row.buttons;
    }
    EXPECT_EQ(decodeFailure<ButtonLayoutSnapshot>(json(R"({"buttons":[]})")).path, "createdAt");
}

TEST(ButtonLayoutSnapshot, OptionalFrameAndPalette)
{
    const auto bare = ButtonLayoutSnapshot::fromJson(json(R"({"buttons":[],"createdAt":1.5})"));
    EXPECT_FALSE(bare.masterButtonFrame || bare.dynamicPalette);
    EXPECT_EQ(keysOf(bare.toJson()), (std::vector<std::string>{"buttons", "createdAt"}));

    ButtonLayoutSnapshot full = bare;
    full.masterButtonFrame = CGRectCodable{1, 2, 3, 4};
    full.dynamicPalette = DynamicButtonPalette{};
    full.buttons = {ButtonDefinition::fromJson(json(buttonJson("category")))};
    EXPECT_EQ(keysOf(full.toJson()), (std::vector<std::string>{"buttons", "masterButtonFrame",
                                                               "createdAt", "dynamicPalette"}));
    const auto again = throughText(full);
    EXPECT_EQ(again.masterButtonFrame, full.masterButtonFrame);
    EXPECT_EQ(again.dynamicPalette, full.dynamicPalette);
    EXPECT_EQ(again.buttons[0].frame, full.buttons[0].frame);
}

TEST(DynamicButtonPalette, ListsAreRequiredAndWrittenWhenEmpty)
{
    EXPECT_EQ(keysOf(DynamicButtonPalette{}.toJson()),
              (std::vector<std::string>{"systems", "players", "playerRoster"}));
    EXPECT_EQ(DynamicButtonPalette{}.toJson()["playerRoster"], Json::array());
    const auto failure =
        decodeFailure<DynamicButtonPalette>(json(R"({"systems":[],"players":[]})"));
    EXPECT_EQ(failure.kind, Kind::keyNotFound);
    EXPECT_EQ(failure.path, "playerRoster");

    Json noColor = json(entryJson());
    noColor.erase("colorHex");
    EXPECT_EQ(decodeFailure<DynamicButtonPalette>(
                  json(R"({"systems":[],"players":[)" + noColor.dump() + R"(],"playerRoster":[]})"))
                  .path,
              "players[0].colorHex");
}

TEST(DynamicButtonPalette, EntryIdentityEqualityAndRoundTrip)
{
    const auto plain = DynamicPaletteEntry::fromJson(json(entryJson()));
    EXPECT_EQ(plain.id(), uuid(kIdA));
    const auto withDescriptor = DynamicPaletteEntry::fromJson(json(entryJson(
        std::string(R"(,"rosterPlayerId":")") + kIdC + R"(","playerName":"","descriptorId":")" +
        kIdC + R"(","playerNumber":"7","playerPosition":null)")));
    EXPECT_EQ(withDescriptor.id(), uuid(kIdC));
    EXPECT_FALSE(withDescriptor.playerPosition);
    EXPECT_EQ(
        keysOf(withDescriptor.toJson()),
        (std::vector<std::string>{"playId", "playbookId", "displayName", "colorHex", "descriptorId",
                                  "playerNumber", "playerName", "rosterPlayerId"}));

    DynamicPaletteEntry emptyName = plain;
    emptyName.playerName = QString("");
    EXPECT_NE(emptyName, plain);

    DynamicButtonPalette palette;
    palette.systems = {plain, withDescriptor};
    palette.lastPlaybookId = uuid(kIdB);
    palette.lastGroupFilter = QStringLiteral("U16");
    EXPECT_EQ(throughText(palette), palette);
    EXPECT_EQ(keysOf(palette.toJson()),
              (std::vector<std::string>{"systems", "players", "playerRoster", "lastPlaybookId",
                                        "lastGroupFilter"}));
    DynamicButtonPalette swapped = palette;
    swapped.systems.swapItemsAt(0, 1);
    EXPECT_NE(swapped, palette);
}

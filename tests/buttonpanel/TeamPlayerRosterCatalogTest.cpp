#include "ButtonPanelTestSupport.h"

#include "buttonpanel/ButtonPanelPickerSessionMemory.h"
#include "buttonpanel/PlayerPaletteEntries.h"
#include "buttonpanel/TeamPlayerRosterCatalog.h"
#include "support/NamedPipe.h"
#include "support/ScopedInterfaceLanguage.h"

namespace {

const QString kAll = QStringLiteral("__quillmere_filter_all__");

class RosterCatalogTest : public ButtonPanelFixture {
protected:
    std::unique_ptr<TeamPlayerRosterCatalog> makeCatalog()
    {
        return std::make_unique<TeamPlayerRosterCatalog>(store());
    }

    QString rosterPath() { return store().playbookFolder() + "/team-player-rosters.json"; }

    static QStringList labels(const QList<TeamRosterPlayer>& players)
    {
        QStringList result;
        for (const TeamRosterPlayer& player : players)
            result << playerDisplayLabel(player);
        return result;
    }

    static DynamicPaletteEntry entry(const QString& name, const QString& number,
                                     const std::optional<QString>& position,
                                     bool withDescriptor = true)
    {
        DynamicPaletteEntry e;
        e.playId = QUuid::createUuid();
        e.playbookId = playerEntryPlaybookId();
        e.displayName = playerDisplayLabel(name, number, position.value_or(QString()));
        e.colorHex = "#5856D6";
        if (withDescriptor)
            e.descriptorId = QUuid::createUuid();
        e.playerName = name;
        e.playerNumber = number;
        e.playerPosition = position;
        return e;
    }
};

TEST(PlayerLabels, LeaveOutEmptyPartsAndNeedAName)
{
    struct Row {
        const char* name;
        const char* number;
        const char* position;
        const char* label;
    };
    const Row rows[] = {
        {"Ana Ruiz", "7", "PG", "#7 Ana Ruiz (PG)"},
        {" Ana ", " 7 ", " ", "#7 Ana"},
        {"Ana", "", "C", "Ana (C)"},
        {"", "7", "PG", ""},
        {"  ", "7", "PG", ""},
    };
    for (const Row& row : rows)
        EXPECT_EQ(playerDisplayLabel(row.name, row.number, row.position), row.label) << row.name;
}

TEST(PlayerLabels, PaletteEntryFindsItsDescriptorByIdThenByName)
{
    const Descriptor ana{QUuid::createUuid(), "#7 Ana (PG)", "#111111"};
    const Descriptor eva{QUuid::createUuid(), " eva ", "#222222"};
    DynamicPaletteEntry e;
    e.displayName = "EVA";
    EXPECT_EQ(descriptorForPaletteEntry(e, {ana, eva})->id, eva.id);
    e.descriptorId = ana.id;
    EXPECT_EQ(descriptorForPaletteEntry(e, {ana, eva})->id, ana.id);
    // A vanished id falls back to the name.
    e.descriptorId = QUuid::createUuid();
    EXPECT_EQ(descriptorForPaletteEntry(e, {ana, eva})->id, eva.id);
    e.displayName = "  ";
    EXPECT_FALSE(descriptorForPaletteEntry(e, {ana, eva}));
}

TEST_F(RosterCatalogTest, UpsertMatchesByIdThenByTeamNumberAndNameIgnoringCase)
{
    auto catalog = makeCatalog();
    const auto ana = catalog->upsertPlayer(" Rival ", " Ana ", " 7 ", "pg", "#111111");
    ASSERT_TRUE(ana);
    EXPECT_EQ(ana->team, "Rival");
    EXPECT_EQ(ana->playerPosition, "PG");

    struct Row {
        const char* what;
        QString team, name, number, position;
        std::optional<QUuid> id;
        bool stored;
        bool sameId;
    };
    const Row rows[] = {
        {"same team, number, name in other case", "Rival", "ANA", "7", "SG", {}, true, true},
        {"other number", "Rival", "Ana", "8", "SG", {}, true, false},
        {"other team", "Otro", "Ana", "7", "SG", {}, true, false},
        {"by id, new texts", "Rival", "Ana María", "70", "C", ana->id, true, true},
        {"empty name", "Rival", " ", "7", "PG", {}, false, false},
        {"empty number", "Rival", "Ana", "", "PG", {}, false, false},
        {"empty team", " ", "Ana", "7", "PG", {}, false, false},
        {"unknown position", "Rival", "Ana", "7", "XX", {}, false, false},
    };
    for (const Row& row : rows) {
        const qsizetype before = catalog->players().size();
        const auto result =
            catalog->upsertPlayer(row.team, row.name, row.number, row.position, "#222222", row.id);
        ASSERT_EQ(result.has_value(), row.stored) << row.what;
        if (!row.stored) {
            EXPECT_EQ(catalog->players().size(), before) << row.what;
            continue;
        }
        EXPECT_EQ(result->id == ana->id, row.sameId) << row.what;
        EXPECT_EQ(catalog->playerWithId(result->id), result) << row.what;
    }
    // The player of the all-teams roster is matched from any team.
    const auto shared = catalog->upsertPlayer("Rival", "Luz", "4", "F", "#333333");
    auto players = catalog->players();
    for (auto& p : players)
        if (p.id == shared->id)
            p.team = kAll;
    catalog->setPlayers(players);
    EXPECT_EQ(catalog->upsertPlayer("Rival", "luz", "4", "G", "#333333")->id, shared->id);
}

TEST_F(RosterCatalogTest, EverySaveWritesTheFileAtomicallyAndAReloadReadsItBack)
{
    {
        auto catalog = makeCatalog();
        catalog->upsertPlayer("Rival", "Ana", "7", "PG", "#111111");
        catalog->upsertPlayer("Rival", "Bea", "10", "C", "#222222");
        EXPECT_EQ(catalog->saveCount(), 2);
    }
    auto reloaded = makeCatalog();
    EXPECT_EQ(labels(reloaded->players()), (QStringList{"#7 Ana (PG)", "#10 Bea (C)"}));
    const auto bytes = readWholeFile(rosterPath());
    ASSERT_TRUE(bytes);
    const Json json = parseJsonDocument(*bytes);
    EXPECT_TRUE(json.contains("updatedAt"));
    EXPECT_EQ(json["players"][0]["playerName"], "Ana");
    EXPECT_TRUE(alerts.isEmpty());
}

TEST_F(RosterCatalogTest, TeamListsAreSortedByLabelAndFilteredByQuery)
{
    auto catalog = makeCatalog();
    catalog->upsertPlayer("Rival", "Zoe", "3", "C", "#1");
    catalog->upsertPlayer("Rival", "ana", "1", "PG", "#1");
    catalog->upsertPlayer("Rival", "Álex", "2", "G", "#1");
    catalog->upsertPlayer("Otro", "Bea", "9", "F", "#1");

    EXPECT_EQ(labels(catalog->playersForTeam(" Rival ")),
              (QStringList{"#1 ana (PG)", "#2 Álex (G)", "#3 Zoe (C)"}));
    EXPECT_TRUE(catalog->playersForTeam(" ").isEmpty());
    EXPECT_EQ(catalog->playersForTeam(kAll).size(), 4);
    EXPECT_EQ(labels(catalog->playersForTeamMatching("Rival", " ALEX ")),
              QStringList{"#2 Álex (G)"});
    EXPECT_EQ(catalog->playersForTeamMatching("Rival", "  ").size(), 3);
}

TEST_F(RosterCatalogTest, ImportTakesCompletePlayerEntriesOnceWithOneSave)
{
    auto catalog = makeCatalog();
    catalog->upsertPlayer("Rival", "Ana", "7", "PG", "#1");
    const int savesBefore = catalog->saveCount();
    DynamicPaletteEntry linked = entry("Eva", "5", "sf");
    linked.rosterPlayerId = QUuid::createUuid();
    const QList<DynamicPaletteEntry> entries{
        entry("ANA", "7", "PG"),          // already in the roster
        entry("Bea", "8", "c"),           // new, position upper-cased
        entry("Bea", "8", "C"),           // a repeat within the list
        entry("Cris", "", "G"),           // no number
        entry("Dani", "4", std::nullopt), // no position
        entry("Flor", "6", "F", false),   // no descriptor
        linked,                           // keeps its roster id
    };
    catalog->importPaletteEntries(entries, " Rival ");
    EXPECT_EQ(catalog->saveCount(), savesBefore + 1);
    EXPECT_EQ(labels(catalog->playersForTeam("Rival")),
              (QStringList{"#5 Eva (SF)", "#7 Ana (PG)", "#8 Bea (C)"}));
    EXPECT_TRUE(catalog->playerWithId(*linked.rosterPlayerId));

    // Nothing new, or no team: no save.
    catalog->importPaletteEntries(entries, "Rival");
    catalog->importPaletteEntries(entries, " ");
    EXPECT_EQ(catalog->saveCount(), savesBefore + 1);
}

TEST_F(RosterCatalogTest, ABatchSavesOnceAtItsEnd)
{
    auto catalog = makeCatalog();
    {
        TeamPlayerRosterCatalog::SaveBatch batch(*catalog);
        for (int i = 0; i < 40; ++i)
            catalog->upsertPlayer("Rival", QStringLiteral("Jugador %1").arg(i), QString::number(i),
                                  "F", "#1");
        EXPECT_EQ(catalog->saveCount(), 0);
        EXPECT_FALSE(QFile::exists(rosterPath()));
    }
    EXPECT_EQ(catalog->saveCount(), 1);
    EXPECT_EQ(makeCatalog()->players().size(), 40);
}

TEST_F(RosterCatalogTest, AnUnreadableRosterIsCopiedAsideOnceAndNeverLost)
{
    struct Row {
        const char* what;
        QByteArray bytes;
    };
    const Row rows[] = {
        {"not JSON", "{players: oops"},
        {"a player without a team",
         R"({"players":[{"id":"8A3C2B1E-0000-4000-8000-000000000001","playerName":"A",)"
         R"("playerNumber":"1","playerPosition":"PG","colorHex":"#1"}],"updatedAt":1})"},
        {"no date", R"({"players":[]})"},
    };
    for (const Row& row : rows) {
        QDir(store().playbookFolder()).removeRecursively();
        alerts.clear();
        writeBytes(rosterPath(), row.bytes);
        auto catalog = makeCatalog();
        EXPECT_TRUE(catalog->players().isEmpty()) << row.what;
        ASSERT_EQ(alerts.size(), 1) << row.what;
        const QStringList copies =
            QDir(store().playbookFolder())
                .entryList({"team-player-rosters.unreadable-*"}, QDir::Files);
        ASSERT_EQ(copies.size(), 1) << row.what;
        EXPECT_EQ(readWholeFile(store().playbookFolder() + "/" + copies.first()), row.bytes);

        // The first save replaces the file; nothing more is reported.
        catalog->upsertPlayer("Rival", "Ana", "7", "PG", "#1");
        EXPECT_EQ(alerts.size(), 1) << row.what;
        EXPECT_EQ(makeCatalog()->players().size(), 1) << row.what;
    }
}

// A roster that could neither be read nor copied aside is never replaced: each save is refused
// with an alert that says why in the interface's language.
TEST_F(RosterCatalogTest, ASaveOverAnUnreadableRosterThatStaysInPlaceSaysWhy)
{
    QM_ENFORCE_FILE_PERMISSIONS();
    const QByteArray damaged = "{players: oops";
    writeBytes(rosterPath(), damaged);
    const QString folder = store().playbookFolder();
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    auto catalog = makeCatalog();
    const struct {
        QuillmereLanguagePreference language;
        const char* player;
        const char* reason;
    } rows[] = {
        {QuillmereLanguagePreference::spanish, "Ana", "el archivo ilegible no se pudo apartar"},
        {QuillmereLanguagePreference::english, "Bea",
         "the unreadable file could not be copied aside"},
    };
    for (const auto& row : rows) {
        ScopedInterfaceLanguage language(row.language);
        alerts.clear();
        catalog->upsertPlayer("Rival", row.player, "7", "PG", "#1");
        ASSERT_EQ(alerts.size(), 1) << row.player;
        EXPECT_EQ(alerts.first().title, TeamPlayerRosterCatalog::saveFailureTitle);
        EXPECT_EQ(alerts.first().message,
                  QStringLiteral("team-player-rosters.json: ") + QString::fromUtf8(row.reason));
    }
    QFile::setPermissions(folder,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(readWholeFile(rosterPath()), damaged);
}

TEST_F(RosterCatalogTest, APipeInPlaceOfTheRostersIsNeverWaitedOnNorReplaced)
{
    NamedPipe pipe(rosterPath());
    ASSERT_TRUE(pipe.made());
    auto catalog = makeCatalog();
    EXPECT_TRUE(catalog->players().isEmpty());
    catalog->upsertPlayer("Rival", "Ana", "7", "PG", "#1");
    EXPECT_EQ(catalog->players().size(), 1);
    EXPECT_FALSE(isRegularFile(rosterPath()));
    EXPECT_FALSE(pipe.releasedAReader());
    EXPECT_FALSE(alerts.isEmpty());
}

TEST_F(RosterCatalogTest, AStoredUnknownPositionIsKeptAsStored)
{
    writeBytes(rosterPath(),
               R"({"players":[{"id":"8A3C2B1E-0000-4000-8000-000000000001","team":"Rival",)"
               R"("playerName":"Ana","playerNumber":"7","playerPosition":"Base",)"
               R"("colorHex":"#1"}],"updatedAt":1})");
    auto catalog = makeCatalog();
    ASSERT_EQ(catalog->players().size(), 1);
    EXPECT_EQ(playerDisplayLabel(catalog->players().first()), "#7 Ana (Base)");
    EXPECT_TRUE(alerts.isEmpty());
}

TEST_F(RosterCatalogTest, AFailedWriteIsReportedAndKeepsThePlayersInMemory)
{
    auto catalog = makeCatalog();
    catalog->upsertPlayer("Rival", "Ana", "7", "PG", "#1");
    // A folder where the roster file should be: no write can replace it.
    QFile::remove(rosterPath());
    QDir().mkpath(rosterPath());
    alerts.clear();
    catalog->upsertPlayer("Rival", "Bea", "8", "C", "#1");
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_EQ(alerts.first().title, TeamPlayerRosterCatalog::saveFailureTitle);
    EXPECT_EQ(catalog->players().size(), 2);
}

} // namespace

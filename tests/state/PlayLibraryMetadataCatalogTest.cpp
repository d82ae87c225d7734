#include "state/PlayLibraryMetadataCatalog.h"

#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "storage/PersistenceManager.h"
#include "support/QtPrinting.h"
#include "support/TestEnvironment.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

namespace {

using Kind = PlayLibraryMetadataCatalog::Kind;

class MetadataCatalogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = TestEnvironment::makeTempFolder(QStringLiteral("catalog"));
        defaults = std::make_unique<UserDefaults>(root + "/defaults.ini");
        store = std::make_unique<PersistenceManager>(root + "/data", root + "/internal", *defaults,
                                                     center);
    }

    std::unique_ptr<PlayLibraryMetadataCatalog> makeCatalog()
    {
        return std::make_unique<PlayLibraryMetadataCatalog>(*defaults, *store);
    }

    static Play play(const QString& name, const QString& season, const QString& team,
                     const QString& group)
    {
        Play play;
        play.id = QUuid::createUuid();
        play.name = name;
        play.season = season;
        play.team = team;
        play.group = group;
        return play;
    }

    // A library holding the plays, saved through the store.
    void saveLibrary(const QList<Play>& plays)
    {
        PlaybookDocument library = store->defaultPlaybookLibrary();
        library.plays = plays;
        store->savePlaybook(library);
    }

    QString root;
    NotificationCenter center;
    std::unique_ptr<UserDefaults> defaults;
    std::unique_ptr<PersistenceManager> store;
};

TEST_F(MetadataCatalogTest, NormalisesTrimsDropsLowerCaseDuplicatesAndSortsStably)
{
    struct Row {
        QStringList input;
        QStringList expected;
    };
    const Row rows[] = {
        {{}, {}},
        {{" b ", "A", "", "  "}, {"A", "b"}},
        {{"Senior", "senior", "SENIOR"}, {"Senior"}},
        {{"Junior", "senior", "Senior "}, {"Junior", "senior"}},
        {{"c", "B", "a"}, {"a", "B", "c"}},
    };
    for (const Row& row : rows)
        EXPECT_EQ(PlayLibraryMetadataCatalog::normalizedValues(row.input), row.expected)
            << row.input.join('|').toStdString();
}

TEST_F(MetadataCatalogTest, RegisterValueKeepsTheStoredFormAndSavesOnlyNewValues)
{
    defaults->setStringList(PlayLibraryMetadataCatalog::settingsKey(Kind::season), {"b", "A"});
    auto catalog = makeCatalog();
    // Read as stored, not normalised.
    EXPECT_EQ(catalog->storedSeasons(), (QStringList{"b", "A"}));

    EXPECT_EQ(catalog->registerValue("   ", Kind::season), std::nullopt);
    EXPECT_EQ(catalog->registerValue(" a ", Kind::season), std::optional<QString>("A"));
    EXPECT_EQ(defaults->stringList(PlayLibraryMetadataCatalog::settingsKey(Kind::season)),
              (QStringList{"b", "A"}));

    QSignalSpy spy(catalog.get(), &PlayLibraryMetadataCatalog::storedSeasonsChanged);
    EXPECT_EQ(catalog->registerValue("c", Kind::season), std::optional<QString>("c"));
    EXPECT_EQ(catalog->storedSeasons(), (QStringList{"A", "b", "c"}));
    EXPECT_EQ(defaults->stringList(PlayLibraryMetadataCatalog::settingsKey(Kind::season)),
              (QStringList{"A", "b", "c"}));
    EXPECT_GE(spy.count(), 1);
    // Other kinds are untouched.
    EXPECT_TRUE(catalog->storedTeams().isEmpty());
}

TEST_F(MetadataCatalogTest, AValueThatIsNoListReadsEmpty)
{
    defaults->setValue(PlayLibraryMetadataCatalog::settingsKey(Kind::season), QVariantList{1, "a"});
    defaults->setString(PlayLibraryMetadataCatalog::settingsKey(Kind::team), "Senior");
    auto catalog = makeCatalog();
    EXPECT_TRUE(catalog->storedSeasons().isEmpty());
    EXPECT_TRUE(catalog->storedTeams().isEmpty());
}

TEST_F(MetadataCatalogTest, OptionsMergeStoredValuesFirstWithThoseOfThePlays)
{
    defaults->setStringList(PlayLibraryMetadataCatalog::settingsKey(Kind::team), {"senior"});
    auto catalog = makeCatalog();
    const QList<Play> plays{play("A", "", "Senior ", ""), play("B", "", "", ""),
                            play("C", "", "Junior", "")};
    EXPECT_EQ(catalog->optionsForPlays(Kind::team, plays), (QStringList{"Junior", "senior"}));
    EXPECT_EQ(catalog->optionsForPlays(Kind::season, plays), QStringList{});
    const QList<PlayLibraryEntry> entries{
        PlayLibraryEntry::fromPlay(QUuid::createUuid(), plays[2])};
    EXPECT_EQ(catalog->optionsForEntries(Kind::team, entries), (QStringList{"Junior", "senior"}));
}

TEST_F(MetadataCatalogTest, RenameRewritesLibraryPlaysAndMergesTheList)
{
    saveLibrary({play("1", "", "", "A"), play("2", "", "", "B"), play("3", "", "", "a")});
    defaults->setStringList(PlayLibraryMetadataCatalog::settingsKey(Kind::group), {"A", "B"});
    auto catalog = makeCatalog();

    catalog->renameValue("A", "b", Kind::group);
    EXPECT_EQ(catalog->storedGroups(), QStringList{"b"});
    QStringList groups;
    for (const Play& p : store->defaultPlaybookLibrary().plays)
        groups << p.group;
    EXPECT_EQ(groups, (QStringList{"b", "B", "b"}));

    // A rename that only changes letter case changes nothing at all.
    catalog->renameValue("b", "B", Kind::group);
    EXPECT_EQ(catalog->storedGroups(), QStringList{"b"});
}

TEST_F(MetadataCatalogTest, RenameOfAValueOnlyPlaysUseAddsIt)
{
    saveLibrary({play("1", "", "", "A")});
    auto catalog = makeCatalog();
    catalog->renameValue("A", "B", Kind::group);
    EXPECT_EQ(catalog->storedGroups(), QStringList{"B"});
    EXPECT_EQ(store->defaultPlaybookLibrary().plays.first().group, "B");
}

TEST_F(MetadataCatalogTest, RemoveClearsPlaysAndKeepsTheOrderOfTheRest)
{
    saveLibrary({play("1", "B", "", ""), play("2", "c", "", "")});
    defaults->setStringList(PlayLibraryMetadataCatalog::settingsKey(Kind::season), {"A", "B", "c"});
    auto catalog = makeCatalog();
    catalog->removeValue("b", Kind::season);
    EXPECT_EQ(catalog->storedSeasons(), (QStringList{"A", "c"}));
    const auto plays = store->defaultPlaybookLibrary().plays;
    EXPECT_EQ(plays[0].season, "");
    EXPECT_EQ(plays[1].season, "c");
}

TEST_F(MetadataCatalogTest, ProfileTeamNameFollowsRenamesAndRegisters)
{
    saveLibrary({play("1", "", "club", "")});
    defaults->setStringList(PlayLibraryMetadataCatalog::settingsKey(Kind::team), {"club"});
    auto catalog = makeCatalog();
    catalog->syncProfileTeamName("Club", "Club B");
    EXPECT_EQ(catalog->storedTeams(), QStringList{"Club B"});
    EXPECT_EQ(store->defaultPlaybookLibrary().plays.first().team, "Club B");

    catalog->syncProfileTeamName("", "Otro");
    EXPECT_EQ(catalog->storedTeams(), (QStringList{"Club B", "Otro"}));
}

TEST_F(MetadataCatalogTest, DefaultTeamNameIsTheProfilesThenTheFirstStoredTeam)
{
    auto catalog = makeCatalog();
    EXPECT_EQ(catalog->defaultTeamName(), "");
    catalog->registerValue("Rival", Kind::team);
    catalog->registerValue("Albacete", Kind::team);
    EXPECT_EQ(catalog->defaultTeamName(), "Albacete");
    catalog->profileTeamName = [] { return QStringLiteral(" Propio "); };
    EXPECT_EQ(catalog->defaultTeamName(), "Propio");
}

} // namespace

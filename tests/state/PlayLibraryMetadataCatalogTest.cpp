#include "state/PlayLibraryMetadataCatalog.h"

#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "storage/PersistenceManager.h"
#include "support/QtPrinting.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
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

// Bytes of every playbook file, by file name: what a "nothing written" check compares.
QMap<QString, QByteArray> playbookFiles(PersistenceManager& store)
{
    QMap<QString, QByteArray> files;
    const QDir folder(store.playbookFolder());
    for (const QString& name : folder.entryList(QDir::Files)) {
        QFile file(folder.filePath(name));
        if (file.open(QIODevice::ReadOnly))
            files.insert(name, file.readAll());
    }
    return files;
}

TEST_F(MetadataCatalogTest, BlankCaseOnlyAndOverlongValuesWriteNothing)
{
    saveLibrary({play("1", "2025", "Senior", "A")});
    defaults->setStringList(PlayLibraryMetadataCatalog::settingsKey(Kind::team), {"Senior"});
    auto catalog = makeCatalog();
    const QString overlong(300, u'x');
    const auto before = playbookFiles(*store);
    QSignalSpy teams(catalog.get(), &PlayLibraryMetadataCatalog::storedTeamsChanged);

    EXPECT_EQ(catalog->registerValue(overlong, Kind::team), std::nullopt);
    EXPECT_EQ(catalog->registerValue(" \n\t ", Kind::team), std::nullopt);
    EXPECT_EQ(catalog->registerValue("  senior ", Kind::team), std::optional<QString>("Senior"));
    catalog->renameValue("Senior", "senior", Kind::team);
    catalog->renameValue("Senior", overlong, Kind::team);
    catalog->renameValue("  ", "Junior", Kind::team);
    catalog->removeValue("   ", Kind::team);
    catalog->syncProfileTeamName("Senior", overlong);

    EXPECT_EQ(teams.count(), 0);
    EXPECT_EQ(catalog->storedTeams(), QStringList{"Senior"});
    EXPECT_EQ(defaults->stringList(PlayLibraryMetadataCatalog::settingsKey(Kind::team)),
              QStringList{"Senior"});
    EXPECT_EQ(playbookFiles(*store), before);
}

TEST_F(MetadataCatalogTest, RenameAndRemoveRewriteOnlyTheLibraryInAnyLetterCase)
{
    saveLibrary({play("1", "B", "", ""), play("2", "b", "", ""), play("3", "c", "", "")});
    PlaybookDocument other = PlaybookDocument::create("Ataque", playClockNow());
    other.plays = {play("4", "B", "", "")};
    store->savePlaybook(other);
    defaults->setStringList(PlayLibraryMetadataCatalog::settingsKey(Kind::season), {"A", "B", "c"});
    auto catalog = makeCatalog();

    catalog->removeValue("b", Kind::season);
    EXPECT_EQ(catalog->storedSeasons(), (QStringList{"A", "c"}));
    QStringList seasons;
    for (const Play& p : store->defaultPlaybookLibrary().plays)
        seasons << p.season;
    EXPECT_EQ(seasons, (QStringList{"", "", "c"}));

    catalog->renameValue("C", "D", Kind::season);
    EXPECT_EQ(catalog->storedSeasons(), (QStringList{"A", "D"}));
    EXPECT_EQ(store->defaultPlaybookLibrary().plays[2].season, "D");
    // Another playbook keeps its values.
    EXPECT_EQ(store->loadPlaybookDocument(other.id)->plays.first().season, "B");
}

TEST_F(MetadataCatalogTest, LongListsSortAsTheCollationSays)
{
    QStringList values;
    for (int i = 5000; i > 0; --i)
        values << QStringLiteral("Equipo %1").arg(i, 4, 10, QChar(u'0'));
    values << QStringLiteral("equipo 0001");
    const QStringList sorted = PlayLibraryMetadataCatalog::normalizedValues(values);
    ASSERT_EQ(sorted.size(), 5000);
    EXPECT_EQ(sorted.first(), "Equipo 0001");
    EXPECT_EQ(sorted.last(), "Equipo 5000");
}

} // namespace

#include "StoreTestSupport.h"

#include "storage/JsonTextReaders.h"

namespace {

class PlaybookStore : public StoreFixture {
protected:
    QString playbookFile(const QUuid& id) const
    {
        return internalRoot + "/Playbooks/" + uuidText(id) + ".qmplaybook";
    }
    QStringList playbookFiles() const { return namesIn(internalRoot + "/Playbooks"); }
};

TEST_F(PlaybookStore, TheLibraryIsMadeOnceAndFoundByName)
{
    EXPECT_TRUE(store().loadAllPlaybooks().isEmpty());
    const PlaybookDocument library = store().defaultPlaybookLibrary();
    EXPECT_EQ(library.name, "Biblioteca");
    EXPECT_TRUE(QFile::exists(playbookFile(library.id)));
    EXPECT_EQ(store().defaultPlaybookLibrary().id, library.id);
    EXPECT_EQ(playbookFiles().size(), 1);
    EXPECT_TRUE(alerts.isEmpty());
}

TEST_F(PlaybookStore, AFractionOfASecondFailsAPlaybookFileButNotASummaryDate)
{
    const struct {
        const char* date;
        bool playbookReads;
        bool summaryReads;
    } rows[] = {
        {"2025-03-01T17:45:12Z", true, true},
        {"2025-03-01T18:45:12+01:00", true, true},
        {"2025-03-01T17:45:12.250Z", false, true},
        {"2025-03-01T18:45:12.5+01:00", false, true},
        {"2025-03-01", false, false},
    };
    for (const auto& row : rows) {
        const QUuid id = QUuid::createUuid();
        const QByteArray date(row.date);
        writeFile(playbookFile(id), "{\"id\":\"" + uuidText(id).toLatin1() +
                                        "\",\"formatVersion\":1,\"name\":\"Rival\",\"createdAt\":\"" +
                                        date + "\",\"updatedAt\":\"2025-03-01T17:45:12Z\"}");
        alerts.clear();
        EXPECT_EQ(store().loadPlaybookDocument(id).has_value(), row.playbookReads) << row.date;
        EXPECT_EQ(alerts.size(), row.playbookReads ? 0 : 1) << row.date;
        const QByteArray analysis = "{\"createdAt\":\"" + date + "\"}";
        EXPECT_EQ(readAnalysisFileMetadata(analysis).createdAt.has_value(), row.summaryReads)
            << row.date;
    }
}

TEST_F(PlaybookStore, ABrokenLibraryFileDoesNotSpawnALibraryOnEveryCall)
{
    writeFile(internalRoot + "/Playbooks/0BROKEN.qmplaybook",
              R"({"name":"Biblioteca","id":"not a uuid"})");
    const QUuid first = store().defaultPlaybookLibrary().id;
    for (int call = 0; call < 3; ++call)
        EXPECT_EQ(store().defaultPlaybookLibrary().id, first);
    EXPECT_EQ(playbookFiles().size(), 2);
    EXPECT_EQ(alerts.size(), 1);
    EXPECT_EQ(readFile(internalRoot + "/Playbooks/0BROKEN.qmplaybook"),
              R"({"name":"Biblioteca","id":"not a uuid"})");
}

TEST_F(PlaybookStore, SavesAreSeenByTheCachesAndKeepTheFileName)
{
    PlaybookDocument playbook = PlaybookDocument::create("Ataque", Date{10});
    playbook.plays = {makePlay("A"), makePlay("B")};
    playbook.updatedAt = Date{10};
    store().savePlaybook(playbook);
    EXPECT_EQ(playbook.updatedAt, Date{10}); // the caller's copy keeps its date
    const auto loaded = store().loadPlaybookDocument(playbook.id);
    ASSERT_TRUE(loaded);
    EXPECT_GT(loaded->updatedAt, Date{10});
    playbook.name = "Ataque 2";
    store().savePlaybook(playbook);
    const auto summaries = store().loadAllPlaybooks();
    ASSERT_EQ(summaries.size(), 1);
    EXPECT_EQ(summaries[0].name, "Ataque 2");
    EXPECT_EQ(summaries[0].playCount, 2);
    EXPECT_EQ(playbookFiles(), QStringList{uuidText(playbook.id) + ".qmplaybook"});
    const auto found = store().findPlaybookContainingPlay(playbook.plays[1].id);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->second.name, "B");
    store().deletePlaybook(playbook.id);
    EXPECT_TRUE(store().loadAllPlaybooks().isEmpty());
    EXPECT_FALSE(store().loadPlaybookDocument(playbook.id));
    EXPECT_EQ(alerts.size(), 1);
    EXPECT_EQ(englishTitle(alerts[0]), "Could not load the playbook");
}

TEST_F(PlaybookStore, TheLibraryNameIsReserved)
{
    const PlaybookDocument library = store().defaultPlaybookLibrary();
    store().savePlaybook(PlaybookDocument::create("Biblioteca"));
    QStringList names;
    for (const auto& summary : store().loadAllPlaybooks())
        names.append(summary.name);
    names.sort();
    EXPECT_EQ(names, (QStringList{"Biblioteca", "Biblioteca (2)"}));
    EXPECT_EQ(store().defaultPlaybookLibrary().id, library.id);
    EXPECT_EQ(store().userPlaybookSummaries().size(), 1);
}

TEST_F(PlaybookStore, PlayLibraryRowsNewestFirstThenByName)
{
    PlaybookDocument library = store().defaultPlaybookLibrary();
    library.plays = {makePlay("beta", 5), makePlay("Alfa", 5), makePlay("zeta", 9)};
    store().savePlaybook(library);
    QStringList names;
    for (const auto& entry : store().playLibraryEntries())
        names.append(entry.playName);
    EXPECT_EQ(names, (QStringList{"zeta", "Alfa", "beta"}));
}

TEST_F(PlaybookStore, OrphanPlaysMoveIntoTheLibraryOnce)
{
    PlaybookDocument library = store().defaultPlaybookLibrary();
    const Play shared = makePlay("Compartida");
    library.plays = {shared};
    store().savePlaybook(library);
    PlaybookDocument user = PlaybookDocument::create("Rival");
    user.plays = {makePlay("Nueva"), shared};
    store().savePlaybook(user);
    store().savePlaybook(PlaybookDocument::create("Vacio"));
    writeFile(internalRoot + "/Playbooks/broken.qmplaybook", "{");
    EXPECT_TRUE(store().migrateOrphanPlaysToLibraryIfNeeded());
    EXPECT_EQ(store().defaultPlaybookLibrary().plays.size(), 2);
    EXPECT_TRUE(store().loadPlaybookDocument(user.id)->plays.isEmpty());
    EXPECT_EQ(alerts.size(), 1);
    EXPECT_FALSE(store().migrateOrphanPlaysToLibraryIfNeeded());
    EXPECT_EQ(readFile(internalRoot + "/Playbooks/broken.qmplaybook"), "{");
}

TEST_F(PlaybookStore, WritingToAGivenFileThrowsItsErrors)
{
    const auto playbook = PlaybookDocument::create("Copia");
    store().writePlaybookDocument(playbook, internalRoot + "/copy.qmplaybook");
    EXPECT_EQ(PlaybookDocument::decodeFile(readFile(internalRoot + "/copy.qmplaybook")).id,
              playbook.id);
    EXPECT_THROW(
        store().writePlaybookDocument(playbook, internalRoot + "/missing/dir/x.qmplaybook"),
        StorageWriteError);
}

} // namespace

// The store keeps the playbooks it read or wrote and writes queued saves on a worker thread:
// what it answers must still be what is on disk, or what it is about to write there.

#include "StoreTestSupport.h"

#include "support/FilePermissions.h"

#include <QThread>

#include <fcntl.h>
#include <sys/stat.h>

#include <functional>

namespace {

class PlaybookCache : public StoreFixture {
protected:
    QString folder() const { return internalRoot + "/Playbooks"; }
    QString fileOf(const QUuid& id) const
    {
        return folder() + "/" + uuidText(id) + ".qmplaybook";
    }
    QStringList asideCopies() const
    {
        return namesIn(folder()).filter(".unreadable-");
    }

    PlaybookDocument libraryWith(const QStringList& names)
    {
        PlaybookDocument library = store().defaultPlaybookLibrary();
        library.plays.clear();
        for (const QString& name : names)
            library.plays.append(makePlay(name));
        EXPECT_TRUE(store().savePlaybook(library));
        return *store().loadPlaybookDocument(library.id);
    }

    static QStringList playNames(const std::optional<PlaybookDocument>& document)
    {
        QStringList names;
        if (document)
            for (const Play& play : document->plays)
                names.append(play.name);
        return names;
    }

    // Replaces the bytes of a file in place and gives it back its modification time, as a copy
    // that keeps times does.
    static void rewriteInPlaceKeepingTime(const QString& path, const QByteArray& bytes)
    {
        struct stat before {};
        ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &before), 0);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        file.close();
        const struct timespec times[2] = {before.st_atim, before.st_mtim};
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
    }

    static void replaceByRename(const QString& path, const QByteArray& bytes)
    {
        writeFile(path + ".new", bytes);
        ASSERT_EQ(::rename(QFile::encodeName(path + ".new").constData(),
                           QFile::encodeName(path).constData()),
                  0);
    }
};

// The library's file changed by another program after the store read it.
TEST_F(PlaybookCache, ChangesMadeOutsideTheStoreAreSeen)
{
    struct Case {
        const char* name;
        // Gives the plays the library holds afterwards, or nothing when it has no readable one.
        std::function<std::optional<QStringList>(PlaybookCache&, const QString& path,
                                                 PlaybookDocument library)>
            change;
    };
    const Case cases[] = {
        {"replaced by another file",
         [](PlaybookCache&, const QString& path, PlaybookDocument library) {
             library.plays.append(makePlay("Nueva"));
             replaceByRename(path, library.encodeFile());
             return std::optional<QStringList>(QStringList{"Uno", "Nueva"});
         }},
        {"rewritten in place with its time kept",
         [](PlaybookCache&, const QString& path, PlaybookDocument library) {
             // The same length, so that only the bytes tell the change.
             library.plays[0].name = "Dos";
             rewriteInPlaceKeepingTime(path, library.encodeFile());
             return std::optional<QStringList>(QStringList{"Dos"});
         }},
        {"damaged", [](PlaybookCache&, const QString& path,
                       const PlaybookDocument&) -> std::optional<QStringList> {
             rewriteInPlaceKeepingTime(path, "{\"name\": \"Biblioteca\"}");
             return std::nullopt;
         }},
        {"removed", [](PlaybookCache&, const QString& path,
                       const PlaybookDocument&) -> std::optional<QStringList> {
             QFile::remove(path);
             return std::nullopt;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restartStore();
        QDir(folder()).removeRecursively();
        const PlaybookDocument library = libraryWith({"Uno"});
        const Play first = library.plays[0];
        // Every way of reading has seen the file once.
        ASSERT_EQ(playNames(store().loadLibraryPlaybookFile()), QStringList{"Uno"});
        ASSERT_EQ(store().loadAllPlaybooks().size(), 1);
        ASSERT_TRUE(store().findPlaybookContainingPlay(first.id));

        const auto expected = c.change(*this, fileOf(library.id), library);
        EXPECT_EQ(store().loadLibraryPlaybookFile().has_value(), expected.has_value());
        if (expected) {
            EXPECT_EQ(playNames(store().loadLibraryPlaybookFile()), *expected);
        }
        const auto found = store().findPlaybookContainingPlay(first.id);
        EXPECT_EQ(found.has_value(), expected.has_value());
        if (found) {
            EXPECT_EQ(found->second.name, expected->first());
        }
        // The list is made again after the next write, with what the folder holds then.
        store().savePlaybook(PlaybookDocument::create("Rival"));
        QStringList listed;
        for (const PlaybookSummary& summary : store().loadAllPlaybooks())
            listed.append(summary.name + ":" + QString::number(summary.playCount));
        listed.sort();
        EXPECT_EQ(listed, expected ? QStringList({"Biblioteca:" + QString::number(expected->size()),
                                                  "Rival:0"})
                                   : QStringList{"Rival:0"});
    }
}

TEST_F(PlaybookCache, ListingsAfterAWriteShowTheWrittenFile)
{
    PlaybookDocument playbook = PlaybookDocument::create("Ataque");
    store().savePlaybook(playbook);
    ASSERT_EQ(store().loadAllPlaybooks().size(), 1);
    playbook.name = "Ataque 2";
    playbook.plays = {makePlay("A"), makePlay("B")};
    store().savePlaybook(playbook);
    const auto summaries = store().loadAllPlaybooks();
    ASSERT_EQ(summaries.size(), 1);
    EXPECT_EQ(summaries[0].name, "Ataque 2");
    EXPECT_EQ(summaries[0].playCount, 2);
    EXPECT_EQ(summaries[0].updatedAt,
              Date::fromDateTime(*fileModificationDate(fileOf(playbook.id))));
}

// Before a save replaces a file that does not read as a playbook, a copy of it is set aside,
// also when the store had read the file before another program damaged it.
TEST_F(PlaybookCache, ADamagedFileIsSetAsideBeforeEitherSaveReplacesIt)
{
    struct Case {
        const char* name;
        bool queued;
        bool readBefore;
    };
    const Case cases[] = {
        {"direct save of a file never read", false, false},
        {"direct save of a file read before", false, true},
        {"queued save of a file never read", true, false},
        {"queued save of a file read before", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restartStore();
        QDir(folder()).removeRecursively();
        alerts.clear();
        PlaybookDocument playbook = PlaybookDocument::create("Rival");
        ASSERT_TRUE(store().savePlaybook(playbook));
        if (c.readBefore)
            ASSERT_EQ(store().loadAllPlaybooks().size(), 1);
        else
            restartStore();
        rewriteInPlaceKeepingTime(fileOf(playbook.id), "{\"id\": 1}");
        playbook.name = "Rival nuevo";
        if (c.queued) {
            store().enqueuePlaybookSave(playbook);
            store().waitForPlaybookWrites();
            processEvents();
        } else {
            EXPECT_TRUE(store().savePlaybook(playbook));
        }
        ASSERT_EQ(asideCopies().size(), 1);
        EXPECT_EQ(readFile(folder() + "/" + asideCopies()[0]), "{\"id\": 1}");
        EXPECT_EQ(PlaybookDocument::decodeFile(readFile(fileOf(playbook.id))).name, "Rival nuevo");
        QStringList titles;
        for (const auto& alert : alerts)
            titles.append(englishTitle(alert));
        EXPECT_TRUE(titles.contains("A copy of an unreadable file was set aside")) << titles.join("|").toStdString();
    }
}

// Saves in quick succession, then the store goes away as at quit: every playbook's file holds
// its last document, and until then the store answers with the documents it was given.
TEST_F(PlaybookCache, QueuedSavesAreAnsweredAtOnceAndAllReachTheDisk)
{
    struct Ending {
        const char* name;
        std::function<void()> end;
    };
    const Ending endings[] = {
        {"the store goes", [this] { restartStore(); }},
        {"the store waits", [this] { store().waitForPlaybookWrites(); }},
        {"a direct save follows",
         [this] { EXPECT_TRUE(store().savePlaybook(PlaybookDocument::create("Última"))); }},
    };
    for (const Ending& ending : endings) {
        SCOPED_TRACE(ending.name);
        restartStore();
        QDir(folder()).removeRecursively();
        PlaybookDocument library = store().defaultPlaybookLibrary();
        PlaybookDocument scouting = PlaybookDocument::create("Scouting");
        PlaybookDocument fresh = PlaybookDocument::create("Nueva");
        for (int round = 1; round <= 30; ++round) {
            library.plays.append(makePlay(QStringLiteral("Jugada %1").arg(round)));
            store().enqueuePlaybookSave(library);
            scouting.notes = QStringLiteral("Notas %1").arg(round);
            store().enqueuePlaybookSave(scouting);
            if (round % 10 == 0) {
                fresh.tags.append(QString::number(round));
                store().enqueuePlaybookSave(fresh);
            }
            // The store's answers are the last documents handed over, written or not.
            ASSERT_EQ(store().loadPlaybookDocument(scouting.id)->notes, scouting.notes);
            ASSERT_EQ(store().defaultPlaybookLibrary().plays.size(), round);
        }
        EXPECT_EQ(store().playLibraryEntries().size(), 30);
        QStringList listed;
        for (const PlaybookSummary& summary : store().loadAllPlaybooks())
            listed.append(summary.name);
        listed.sort();
        EXPECT_EQ(listed, QStringList({"Biblioteca", "Nueva", "Scouting"}));
        EXPECT_TRUE(store().findPlaybookContainingPlay(library.plays.last().id));

        ending.end();
        EXPECT_EQ(PlaybookDocument::decodeFile(readFile(fileOf(library.id))).plays, library.plays);
        EXPECT_EQ(PlaybookDocument::decodeFile(readFile(fileOf(scouting.id))).notes,
                  scouting.notes);
        EXPECT_EQ(PlaybookDocument::decodeFile(readFile(fileOf(fresh.id))).tags, fresh.tags);
        EXPECT_TRUE(alerts.isEmpty());
        EXPECT_TRUE(asideCopies().isEmpty());
    }
}

TEST_F(PlaybookCache, AQueuedSaveThatFailsIsReportedOnTheMainThreadAndKeepsTheFile)
{
    QM_ENFORCE_FILE_PERMISSIONS();
    QList<bool> reportedOnMainThread;
    QObject receiver;
    center->observe(PersistenceNotification::didFail, &receiver, [&](const QVariantMap&) {
        reportedOnMainThread.append(QThread::currentThread() == qApp->thread());
    });
    PlaybookDocument playbook = PlaybookDocument::create("Rival");
    playbook.plays = {makePlay("Uno")};
    ASSERT_TRUE(store().savePlaybook(playbook));
    const QByteArray before = readFile(fileOf(playbook.id));

    ASSERT_TRUE(QFile::setPermissions(folder(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    playbook.plays.append(makePlay("Dos"));
    store().enqueuePlaybookSave(playbook);
    EXPECT_EQ(store().loadPlaybookDocument(playbook.id)->plays.size(), 2);
    store().waitForPlaybookWrites();
    processEvents();
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_EQ(englishTitle(alerts[0]), "Could not save the playbook");
    EXPECT_TRUE(alerts[0].message.startsWith(uuidText(playbook.id) + ".qmplaybook: "));
    EXPECT_EQ(reportedOnMainThread, QList<bool>{true});
    EXPECT_EQ(readFile(fileOf(playbook.id)), before);
    // The store answers with the file again, so that the edit is seen as not saved.
    EXPECT_EQ(store().loadPlaybookDocument(playbook.id)->plays.size(), 1);
    EXPECT_EQ(store().loadAllPlaybooks().at(0).playCount, 1);

    ASSERT_TRUE(QFile::setPermissions(
        folder(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    store().enqueuePlaybookSave(playbook);
    store().waitForPlaybookWrites();
    EXPECT_EQ(PlaybookDocument::decodeFile(readFile(fileOf(playbook.id))).plays.size(), 2);
    EXPECT_EQ(alerts.size(), 1);
}

} // namespace

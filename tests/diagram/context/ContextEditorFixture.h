#pragma once

#include "diagram/context/PlayDiagramContextEditorController.h"
#include "model/JsonCoding.h"
#include "state/ProductionListEditor.h"
#include "state/ProductionListsFixture.h"

#include <QDir>
#include <QFile>

#include <memory>

// The context editor over the real store: an open production of a saved analysis (its first
// manual list holds a clip of each mark) and a play library on disk.
class ContextEditorTest : public ProductionListsTest {
protected:
    void SetUp() override
    {
        ProductionListsTest::SetUp();
        openProduction();
        library = store->defaultPlaybookLibrary();
    }

    void TearDown() override
    {
        QFile::setPermissions(store->playbookFolder(), QFileDevice::ReadOwner |
                                                           QFileDevice::WriteOwner |
                                                           QFileDevice::ExeOwner);
        controller.reset();
        ProductionListsTest::TearDown();
    }

    static Play makePlay(const QString& name, qint64 sortOrder = 0, const QString& season = {},
                         const QString& team = {}, const QString& group = {})
    {
        Play play;
        play.id = QUuid::createUuid();
        play.name = name;
        play.season = season;
        play.team = team;
        play.group = group;
        play.sortOrder = sortOrder;
        play.steps = {PlayStep::makeEmpty()};
        play.createdAt = Date{1000.0};
        play.updatedAt = Date{1000.0};
        return play;
    }

    // Adds plays to the library file and returns them as stored.
    QList<Play> addLibraryPlays(const QList<Play>& plays)
    {
        library = store->defaultPlaybookLibrary();
        library.plays.append(plays);
        EXPECT_TRUE(store->savePlaybook(library));
        library = *store->loadPlaybookDocument(library.id);
        return plays;
    }

    PlaybookDocument libraryOnDisk()
    {
        QFile file(QDir(store->playbookFolder()).filePath(library.fileName()));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return PlaybookDocument::decodeFile(file.readAll());
    }

    const Play* playOnDisk(const QUuid& playId)
    {
        diskCopy = libraryOnDisk();
        return diskCopy.play(playId);
    }

    PlayDiagramContextEditorController& open(const PlayDiagramEditorContext& context,
                                             MarkingWorkspaceSession* session = nullptr)
    {
        PlayDiagramContextEditorServices services;
        services.store = state.get();
        services.persistence = store.get();
        services.markingSession = session;
        services.setPresented = [this](bool shown) { presented = shown; };
        services.onDismiss = [this] { ++dismissals; };
        controller = std::make_unique<PlayDiagramContextEditorController>(context, services);
        controller->loadContext();
        return *controller;
    }

    QList<ProductionItem> clips() const { return itemsOf(firstList().id); }
    QUuid listId() const { return firstList().id; }
    std::optional<Mark> markOf(const QUuid& id) const { return state->markWithId(id); }
    std::optional<ProductionItem> item(const QUuid& id) const
    {
        return state->listEditor().manualProductionItem(id);
    }

    PlaybookDocument library;
    PlaybookDocument diskCopy;
    std::unique_ptr<PlayDiagramContextEditorController> controller;
    std::optional<bool> presented;
    int dismissals = 0;
};

#pragma once

#include "FakeDiagramModeHost.h"
#include "diagram/mode/DiagramModeOperations.h"
#include "export/ClipsExportFolderServices.h"
#include "playbook/PlayLibraryNeighbourViews.h"
#include "state/PlayLibraryMetadataCatalog.h"
#include "state/RealAppStateFixture.h"

#include <QDir>
#include <QFile>

#include <deque>
#include <memory>

// Open and save panels that answer what the test queued (nothing: cancelled).
class ScriptedPackagePanels : public DiagramPackagePanels {
public:
    std::optional<QString> chooseFileToOpen(const Request& request) override
    {
        openRequests.append(request);
        return next();
    }
    std::optional<QString> chooseFileToSave(const Request& request) override
    {
        saveRequests.append(request);
        return next();
    }

    std::deque<std::optional<QString>> answers;
    QList<Request> openRequests;
    QList<Request> saveRequests;

private:
    std::optional<QString> next()
    {
        if (answers.empty())
            return std::nullopt;
        auto answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

// An engine whose destination answer the test sets and whose runs the test finishes.
class ScriptedExportEngine : public DiagramExportEngine {
public:
    std::variant<QString, PlayDiagramExportError>
    promptExportDestination(const PlayDiagramExportConfiguration& configuration,
                            const PlaybookDocument&) override
    {
        prompted.append(configuration);
        return destination;
    }
    void startPlayDiagramExport(const PlayDiagramExportConfiguration& configuration,
                                const PlaybookDocument& document,
                                const std::optional<PlaybookDocument>&, AppState&,
                                const QString& path,
                                std::function<void(QString, std::optional<double>)> progressFn,
                                std::function<void(DiagramExportRunResult)> doneFn) override
    {
        started.append({configuration, document.id, path});
        progress = std::move(progressFn);
        finish = std::move(doneFn);
        done = [this](std::optional<PlayDiagramExportError> error) {
            finish(DiagramExportRunResult::of(error));
        };
    }
    void cancelPlayDiagramExport() override { ++cancels; }

    struct Run {
        PlayDiagramExportConfiguration configuration;
        QUuid documentId;
        QString path;
    };
    std::variant<QString, PlayDiagramExportError> destination =
        PlayDiagramExportError::of(PlayDiagramExportError::Kind::exportCancelled);
    QList<PlayDiagramExportConfiguration> prompted;
    QList<Run> started;
    std::function<void(QString, std::optional<double>)> progress;
    std::function<void(DiagramExportRunResult)> finish;
    // finish with the outcome of the error (none: written in full).
    std::function<void(std::optional<PlayDiagramExportError>)> done;
    int cancels = 0;
};

class RecordingRevealer : public ExportFileRevealer {
public:
    void reveal(const QString& path) override { revealed.append(path); }
    QStringList revealed;
};

// The operations over the real store on a temporary data root, a host that behaves as the
// screen controller, the playbook folder's sheets, and scripted panels, engine and revealer.
class DiagramModeOperationsTest : public RealAppStateTest {
protected:
    void SetUp() override
    {
        RealAppStateTest::SetUp();
        makeState();
        catalog = std::make_unique<PlayLibraryMetadataCatalog>(*defaults, *store);
        host = std::make_unique<FakeDiagramModeHost>(*state, *store, *catalog);
        makeOperations();
    }

    void TearDown() override
    {
        ops.reset();
        views.reset();
        host.reset();
        catalog.reset();
        RealAppStateTest::TearDown();
    }

    // New operations, showing the playbook folder's sheets and views as the application does.
    void makeOperations(DiagramExportEngine* engineOverride = nullptr)
    {
        ops.reset();
        views = std::make_unique<PlayLibraryNeighbourViews>(*store);
        DiagramModeOperationsServices services;
        services.store = store.get();
        services.views = views.get();
        services.exportEngine = engineOverride ? engineOverride : &engine;
        services.panels = &panels;
        services.revealer = &revealer;
        ops = std::make_unique<DiagramModeOperations>(*host, services);
        host->onExportMode = [this] { ops->resetExportHeaderFormat(); };
    }

    static Play makePlay(const QString& name, bool drawn = true, const QString& season = {},
                         const QString& team = {}, const QString& group = {})
    {
        Play play;
        play.id = QUuid::createUuid();
        play.name = name;
        play.season = season;
        play.team = team;
        play.group = group;
        PlayStep step = PlayStep::makeEmpty();
        if (drawn) {
            PlayPlayer player;
            player.id = QUuid::createUuid();
            player.label = QStringLiteral("1");
            player.normX = 0.5;
            player.normY = 0.5;
            step.players.append(player);
        }
        play.steps = {step};
        play.createdAt = Date{1000.0};
        play.updatedAt = Date{1000.0};
        return play;
    }

    // Writes the plays into the library file, then runs the screen's start-up.
    QList<Play> seedLibrary(const QList<Play>& plays)
    {
        PlaybookDocument library = store->defaultPlaybookLibrary();
        for (Play play : plays) {
            play.sortOrder = library.plays.size();
            library.plays.append(play);
        }
        EXPECT_TRUE(store->savePlaybook(library));
        host->appear();
        return library.plays;
    }

    PlaybookDocument makeUserPlaybook(const QString& name, const QList<QUuid>& referencedPlays = {},
                                      PlaybookCategory category = PlaybookCategory::ownTeam)
    {
        PlaybookDocument playbook = PlaybookDocument::create(name);
        playbook.category = category;
        if (!referencedPlays.isEmpty()) {
            PlaybookExportChapter chapter{QUuid::createUuid(), QStringLiteral("Ataque"),
                                          std::nullopt, {}, {}};
            PlaybookExportSection section{QUuid::createUuid(), QStringLiteral("Sección 1"), {}};
            for (const QUuid& id : referencedPlays)
                section.references.append({QUuid::createUuid(), id});
            chapter.sections.append(section);
            playbook.exportOutline.chapters.append(chapter);
        }
        EXPECT_TRUE(store->savePlaybook(playbook));
        return playbook;
    }

    QString playbookPath(const QUuid& id) const
    {
        return QDir(store->playbookFolder()).filePath(uuidText(id) + ".qmplaybook");
    }

    // The playbook as its file holds it, read past the store's cache.
    std::optional<PlaybookDocument> onDisk(const QUuid& id) const
    {
        QFile file(playbookPath(id));
        if (!file.open(QIODevice::ReadOnly))
            return std::nullopt;
        return PlaybookDocument::decodeFile(file.readAll());
    }

    PlaybookDocument libraryOnDisk() const { return *onDisk(host->fields().libraryDocument->id); }

    PlayLibraryEntry entryOf(const Play& play) const
    {
        return PlayLibraryEntry::fromPlay(host->fields().libraryDocument->id, play);
    }

    const DiagramModeFields& fields() const { return host->fields(); }

    std::unique_ptr<PlayLibraryMetadataCatalog> catalog;
    std::unique_ptr<FakeDiagramModeHost> host;
    ScriptedPackagePanels panels;
    ScriptedExportEngine engine;
    RecordingRevealer revealer;
    std::unique_ptr<PlayLibraryNeighbourViews> views;
    std::unique_ptr<DiagramModeOperations> ops;
};

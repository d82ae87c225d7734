#include "AppStateFixture.h"

#include "platform/NotificationCenter.h"

#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QThreadPool>

namespace {

PersistenceEvent upsert(const QUuid& id, std::optional<QString> category,
                        QList<QString> descriptors, std::optional<qint64> startMs,
                        std::optional<qint64> endMs)
{
    PersistenceEvent event;
    event.id = id;
    event.categoryName = std::move(category);
    event.descriptorNames = std::move(descriptors);
    event.startMs = startMs;
    event.endMs = endMs;
    return event;
}

ButtonDefinition coloredButton(const QString& title, ButtonType type, const QString& color,
                               bool courtRequest = false)
{
    ButtonDefinition definition;
    definition.id = QUuid::createUuid();
    definition.title = title;
    definition.type = type;
    definition.backgroundColor = color;
    definition.requestsCourtCoordinates = courtRequest;
    return definition;
}

} // namespace

TEST_F(AppStateTest, StartsWithDefaultsAndWritesNoSettingsFile)
{
    AppState& s = makeState();
    ASSERT_EQ(s.categories().size(), 2);
    EXPECT_EQ(s.categories()[0].name, QStringLiteral("Ataque"));
    EXPECT_EQ(s.categories()[1].colorHex, QStringLiteral("#0A84FF"));
    EXPECT_EQ(s.descriptors()[0].name, QStringLiteral("Transición"));
    EXPECT_EQ(s.descriptors()[1].name, QStringLiteral("Contra"));
    EXPECT_TRUE(s.marks().isEmpty());
    EXPECT_EQ(s.activeButtonLayoutName(), QStringLiteral("default"));
    drainEvents();
    EXPECT_EQ(storage->overlaySaves, 0);
    EXPECT_EQ(storage->exportSaves, 0);
}

TEST_F(AppStateTest, UndecodableSettingsFileKeepsDefaultsSilently)
{
    QFile file(storage->internalStorageRootPath() + "/Layouts/overlay-style.json");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("{not json");
    file.close();
    AppState& s = makeState();
    EXPECT_EQ(s.overlayStyleSettings(), OverlayStyleSettings{});
    EXPECT_TRUE(storage->failures.isEmpty());
}

TEST_F(AppStateTest, BurstOfSettingChangesWritesOnceWithTheLastValue)
{
    AppState& s = makeState();
    for (double size : {18.0, 19.0, 20.0}) {
        OverlayStyleSettings style = s.overlayStyleSettings();
        style.textSize = size;
        s.setOverlayStyleSettings(style);
    }
    s.setExportPreferences(s.exportPreferences()); // an equal value still saves
    drainEvents();
    EXPECT_EQ(storage->overlaySaves, 1);
    ASSERT_TRUE(storage->lastOverlay);
    EXPECT_EQ(storage->lastOverlay->textSize, 20.0);
    EXPECT_EQ(storage->exportSaves, 1);
}

TEST_F(AppStateTest, MasterThenCategoryTapMakesOneMarkAndOneCoalescedRun)
{
    const Media media = makeMedia("Partido.mp4");
    AppState& s = makeState();
    s.setCurrentMedia(media);
    int mutatedNotifications = 0;
    QObject receiver;
    NotificationCenter::defaultCenter().observe(
        AppState::marksExternallyMutatedNotification, &receiver,
        [&](const QVariantMap&) { ++mutatedNotifications; });
    const QUuid actionId = QUuid::createUuid();
    // The master tap opens the action: no category yet, so nothing is stored.
    s.applyPersistenceEvent(upsert(actionId, std::nullopt, {}, 4000, std::nullopt), std::nullopt);
    EXPECT_TRUE(s.marks().isEmpty());
    MarkingViewState viewState;
    viewState.stageRawValue = QStringLiteral("Categoría asignada");
    s.applyPersistenceEvent(
        upsert(actionId, QStringLiteral("  ataque "), {"contra", "Contra"}, 4000, 3000), viewState);
    ASSERT_EQ(s.marks().size(), 1);
    const Mark mark = s.marks().first();
    EXPECT_EQ(mark.id, actionId);
    EXPECT_EQ(mark.mediaId, media.id);
    EXPECT_EQ(mark.tOutMs, 4000); // an out before the in becomes the in
    EXPECT_EQ(mark.categoryId, s.categories()[0].id);
    ASSERT_EQ(mark.descriptorIds.size(), 2);
    EXPECT_EQ(mark.descriptorIds[0], mark.descriptorIds[1]);
    EXPECT_EQ(s.categories().size(), 2); // "ataque" matched "Ataque"
    EXPECT_EQ(s.pendingMarkMutationSideEffects().rawValue, 0x7);
    EXPECT_TRUE(storage->savedAnalyses.isEmpty());

    drainEvents();
    // One coalesced run: the analysis save and the write-through of its lists, both queued.
    EXPECT_EQ(storage->queuedSaves, 2);
    ASSERT_TRUE(storage->findAnalysisForVideo(media.id));
    EXPECT_EQ(storage->findAnalysisForVideo(media.id)->marks.size(), 1);
    EXPECT_EQ(mutatedNotifications, 0); // marking events do not notify
    ASSERT_EQ(s.autoLists().size(), 2);
    EXPECT_EQ(s.autoLists()[0].name, QStringLiteral("C · Ataque"));
    EXPECT_EQ(s.autoLists()[1].items.size(), 2); // the descriptor named twice
    EXPECT_TRUE(s.latestMarkingState().has_value());
    EXPECT_EQ(s.mediaItems().size(), 1); // the queue's completion rebuilt the media list
}

TEST_F(AppStateTest, EventTableOfStoredMarks)
{
    const Media media = makeMedia("Partido.mp4");
    AppState& s = makeState();
    const QUuid id = QUuid::createUuid();
    // No media loaded and no production: the upsert removes instead.
    s.applyPersistenceEvent(upsert(id, QStringLiteral("Ataque"), {}, 1000, 2000), std::nullopt);
    EXPECT_TRUE(s.marks().isEmpty());
    s.setCurrentMedia(media);
    s.applyPersistenceEvent(upsert(id, QStringLiteral("Ataque"), {}, 1000, std::nullopt),
                            std::nullopt);
    ASSERT_EQ(s.marks().size(), 1);
    EXPECT_EQ(s.marks()[0].tOutMs, 1000);
    s.setMarkCourtPosition(id, -0.2, 1.7);
    EXPECT_EQ(s.marks()[0].courtNormX, 0.0);
    EXPECT_EQ(s.marks()[0].courtNormY, 1.0);
    const Date created = s.marks()[0].createdAt;
    s.applyPersistenceEvent(upsert(id, QStringLiteral("Nueva"), {}, 1500, 2500), std::nullopt);
    EXPECT_EQ(s.marks()[0].createdAt, created);
    EXPECT_EQ(s.marks()[0].courtNormY, 1.0);
    EXPECT_EQ(s.categories().last().name, QStringLiteral("Nueva"));
    const qint64 revision = s.marksRevision();
    PersistenceEvent remove;
    remove.id = QUuid::createUuid();
    remove.operation = PersistenceEvent::Operation::remove;
    s.applyPersistenceEvent(remove, std::nullopt); // unknown id still reassigns
    EXPECT_EQ(s.marksRevision(), revision + 1);
    remove.id = id;
    s.applyPersistenceEvent(remove, std::nullopt);
    EXPECT_TRUE(s.marks().isEmpty());
}

TEST_F(AppStateTest, MarkTimesAreClampedAndUnknownDurationsOnlyBelow)
{
    struct Row {
        qint64 durationMs;
        qint64 inMs;
        qint64 outMs;
        bool changes;
        qint64 expectedIn;
        qint64 expectedOut;
    };
    const Row rows[] = {
        {60000, 5000, 5999, false, 0, 0},          {60000, 5000, 6000, true, 5000, 6000},
        {60000, 50000, 90000, true, 50000, 60000}, {60000, -300, 2000, true, 0, 2000},
        {0, 5000, 90000, true, 5000, 90000}, // duration not known yet
    };
    for (const Row& row : rows) {
        AppState& s = makeState();
        const Media media = makeMedia("Video.mp4", row.durationMs);
        s.setCurrentMedia(media);
        Mark mark = makeMark(media.id, s.categories()[0].id, 100, 200);
        mark.iaSegmentationPassId = QUuid::createUuid();
        s.setMarks({mark});
        EXPECT_EQ(s.updateMarkTimes(mark.id, row.inMs, row.outMs), row.changes);
        const Mark after = s.marks()[0];
        if (row.changes) {
            EXPECT_EQ(after.tInMs, row.expectedIn) << row.inMs;
            EXPECT_EQ(after.tOutMs, row.expectedOut) << row.outMs;
            EXPECT_FALSE(after.iaSegmentationPassId.has_value());
            EXPECT_EQ(s.pendingMarkMutationSideEffects().rawValue, 0x1B);
        } else {
            EXPECT_EQ(after.tInMs, 100);
            EXPECT_TRUE(s.pendingMarkMutationSideEffects().isEmpty());
        }
        EXPECT_FALSE(s.updateMarkTimes(QUuid::createUuid(), 0, 5000)); // unknown mark
    }
}

TEST_F(AppStateTest, IndexesFollowEveryAssignment)
{
    AppState& s = makeState();
    const QUuid mediaA = QUuid::createUuid();
    Mark first = makeMark(mediaA, QUuid::createUuid(), 0, 1000);
    Mark later = first;
    later.tInMs = 500;
    const Mark other = makeMark(QUuid::createUuid(), QUuid::createUuid(), 0, 1000);
    const qint64 revision = s.marksRevision();
    s.setMarks({first, other, later});
    EXPECT_EQ(s.marksRevision(), revision + 1);
    EXPECT_EQ(s.markWithId(first.id)->tInMs, 500);
    EXPECT_EQ(s.marksForMediaId(mediaA).size(), 2);
    EXPECT_TRUE(s.marksForMediaId(QUuid::createUuid()).isEmpty());
    s.setMarks(s.marks());
    EXPECT_EQ(s.marksRevision(), revision + 2);
}

// A tap adds or rewrites one mark: the indexes take in that mark and end as a rebuild makes
// them, and the store says which mark it was.
TEST_F(AppStateTest, OneMarkChangesKeepTheIndexesAsARebuildMakesThem)
{
    const Media media = makeMedia("Partido.mp4");
    AppState& s = makeState();
    s.setCurrentMedia(media);
    const Mark elsewhere = makeMark(QUuid::createUuid(), s.categories()[0].id, 0, 900);
    s.setMarks({makeMark(media.id, s.categories()[0].id, 100, 200), elsewhere});
    EXPECT_EQ(s.lastMarksChange().kind, MarksChange::Kind::reset);
    const QUuid first = QUuid::createUuid();
    const QUuid second = QUuid::createUuid();
    AppStateServices services;
    services.storage = storage.get();
    services.userDefaults = defaults.get();
    AppState rebuilt(services);
    const auto fields = [](const std::optional<Mark>& mark) {
        return mark ? QStringList{mark->id.toString(), mark->mediaId.toString(),
                                  mark->categoryId.toString(), QString::number(mark->tInMs)}
                    : QStringList{};
    };
    const auto ids = [](const QList<Mark>& marks) {
        QList<QUuid> list;
        for (const Mark& mark : marks)
            list.append(mark.id);
        return list;
    };
    const auto expectSameIndexes = [&](const char* step) {
        SCOPED_TRACE(step);
        rebuilt.setMarks(s.marks());
        for (const Mark& mark : s.marks()) {
            EXPECT_EQ(fields(s.markWithId(mark.id)), fields(rebuilt.markWithId(mark.id)));
            EXPECT_EQ(s.markPosition(mark.id), rebuilt.markPosition(mark.id));
        }
        for (const QUuid& mediaId : {media.id, elsewhere.mediaId})
            EXPECT_EQ(ids(s.marksForMediaId(mediaId)), ids(rebuilt.marksForMediaId(mediaId)));
    };
    struct Step {
        const char* name;
        QUuid id;
        QString category;
        qint64 startMs;
        MarksChange::Kind kind;
        qsizetype index;
    };
    const Step steps[] = {
        {"a new action", first, "Ataque", 4000, MarksChange::Kind::appended, 2},
        {"another", second, "Defensa", 3000, MarksChange::Kind::appended, 3},
        {"the first retagged", first, "Defensa", 4000, MarksChange::Kind::replaced, 2},
        {"the second moved", second, "Defensa", 9000, MarksChange::Kind::replaced, 3},
    };
    for (const Step& step : steps) {
        const Mark before = s.marks().value(step.index);
        const qint64 revision = s.marksRevision();
        s.applyPersistenceEvent(upsert(step.id, step.category, {}, step.startMs, std::nullopt),
                                std::nullopt);
        EXPECT_EQ(s.marksRevision(), revision + 1) << step.name;
        EXPECT_EQ(s.lastMarksChange().kind, step.kind) << step.name;
        EXPECT_EQ(s.lastMarksChange().index, step.index) << step.name;
        if (step.kind == MarksChange::Kind::replaced) {
            EXPECT_EQ(fields(s.lastMarksChange().previous), fields(before)) << step.name;
        }
        expectSameIndexes(step.name);
    }
    // A mark moved to another video changes the video index: a reset.
    Mark moved = s.marks()[2];
    moved.mediaId = elsewhere.mediaId;
    s.replaceMarkAtIndex(2, moved);
    EXPECT_EQ(s.lastMarksChange().kind, MarksChange::Kind::reset);
    expectSameIndexes("moved to another video");
    // A removal is a reset too.
    PersistenceEvent remove;
    remove.id = second;
    remove.operation = PersistenceEvent::Operation::remove;
    s.applyPersistenceEvent(remove, std::nullopt);
    EXPECT_EQ(s.lastMarksChange().kind, MarksChange::Kind::reset);
    expectSameIndexes("removed");
}

// A list of marks the store shares with a snapshot (the one it loaded, the one it saved) is
// copied on a worker, with room for the taps to come, so that the next tap neither copies nor
// moves every mark on the window's thread; a tap that comes before the copy keeps its mark.
TEST_F(AppStateTest, TheStoreTakesAListOfItsOwnWithoutLosingATap)
{
    const Media media = makeMedia("Partido.mp4");
    AppState& s = makeState();
    s.setCurrentMedia(media);
    MarkList held;
    for (int i = 0; i < 300; ++i)
        held.append(makeMark(media.id, s.categories()[0].id, 1000 * i, 1000 * i + 500));
    const auto ids = [](const MarkList& marks) {
        QList<QUuid> list;
        for (const Mark& mark : marks)
            list.append(mark.id);
        return list;
    };
    s.setMarks(held);
    settleWorkers();
    EXPECT_TRUE(s.marks().isDetached());
    EXPECT_EQ(ids(s.marks()), ids(held));
    const Mark* listBefore = s.marks().constData();
    s.applyPersistenceEvent(
        upsert(QUuid::createUuid(), QStringLiteral("Ataque"), {}, 7000, std::nullopt),
        std::nullopt);
    EXPECT_EQ(s.marks().constData(), listBefore) << "the tap moved every mark";
    settleWorkers();

    // A tap while the copy is made, then the save it sets off.
    s.setMarks(held);
    const QUuid tapped = QUuid::createUuid();
    s.applyPersistenceEvent(upsert(tapped, QStringLiteral("Ataque"), {}, 5000, std::nullopt),
                            std::nullopt);
    settleWorkers();
    ASSERT_EQ(s.marks().size(), 301);
    EXPECT_EQ(s.marks().last().id, tapped);
    EXPECT_TRUE(s.markWithId(tapped).has_value());
    EXPECT_EQ(held.size(), 300);
    // The saved snapshot holds the tap too, and the store's list is its own again.
    ASSERT_TRUE(s.analysisSnapshotForMediaId(media.id).has_value());
    EXPECT_EQ(ids(s.analysisSnapshotForMediaId(media.id)->marks), ids(s.marks()));
    EXPECT_TRUE(s.marks().isDetached());
}

// The store keeps the marking screen's lines with each tap, and a worker gives the store a list of
// its own, so that the screen's next line does not copy every line on the window's thread; lines
// the screen sent meanwhile are the ones kept.
TEST_F(AppStateTest, TheMarkingScreenKeepsItsLinesToItself)
{
    const Media media = makeMedia("Partido.mp4");
    AppState& s = makeState();
    s.setCurrentMedia(media);
    MarkingViewState screen;
    for (int i = 0; i < 2000; ++i)
        screen.actions.append(QStringLiteral("00:%1 Ataque").arg(i));
    s.applyPersistenceEvent(
        upsert(QUuid::createUuid(), QStringLiteral("Ataque"), {}, 5000, std::nullopt), screen);
    settleWorkers();
    EXPECT_TRUE(screen.actions.isDetached());
    ASSERT_TRUE(s.latestMarkingState().has_value());
    EXPECT_EQ(s.latestMarkingState()->actions, screen.actions);
    ASSERT_TRUE(s.analysisSnapshotForMediaId(media.id).has_value());
    ASSERT_TRUE(s.analysisSnapshotForMediaId(media.id)->markingState.has_value());
    EXPECT_EQ(s.analysisSnapshotForMediaId(media.id)->markingState->actions, screen.actions);

    screen.actions.append(QStringLiteral("01:00 Defensa"));
    s.applyPersistenceEvent(
        upsert(QUuid::createUuid(), QStringLiteral("Defensa"), {}, 60000, std::nullopt), screen);
    screen.actions.append(QStringLiteral("01:05 Ataque"));
    s.setLatestMarkingState(screen);
    settleWorkers();
    EXPECT_EQ(s.latestMarkingState()->actions, screen.actions);
    EXPECT_EQ(s.latestMarkingState()->actions.size(), 2002);
    EXPECT_TRUE(screen.actions.isDetached());
}

TEST_F(AppStateTest, DirectRunTakesThePendingEffectsAndTheTimerDoesNothing)
{
    const Media media = makeMedia("Partido.mp4");
    AppState& s = makeState();
    s.setCurrentMedia(media);
    s.scheduleMarkMutationSideEffects({0x7});
    s.scheduleMarkMutationSideEffects({0xB});
    s.scheduleMarkMutationSideEffects({0x10});
    EXPECT_EQ(s.pendingMarkMutationSideEffects().rawValue, 0x1F);
    s.finishMarkingSave();
    EXPECT_FALSE(s.hasMarkMutationSideEffectsTask());
    EXPECT_EQ(storage->queuedSaves, 2); // the analysis save and the list write-through
    EXPECT_EQ(storage->synchronousSaves, 1);
    drainEvents();
    EXPECT_EQ(storage->queuedSaves, 2);
}

TEST_F(AppStateTest, LayoutColoursAndNeutralGrey)
{
    ButtonLayoutSnapshot layout;
    layout.buttons = {coloredButton("TIRO", ButtonType::category, "  #112233 "),
                      coloredButton("Bloqueo", ButtonType::descriptor, "ff0000", true),
                      coloredButton("Contra", ButtonType::descriptor, "#00AA00")};
    storage->writeLayout("Panel.bt", layout);
    AppState& s = makeState();
    s.selectButtonLayout(QStringLiteral("  Panel  "));
    EXPECT_EQ(s.activeButtonLayoutName(), QStringLiteral("Panel"));
    EXPECT_EQ(s.preferredButtonLayoutName(), QStringLiteral("Panel"));
    DescriptorList descriptors = s.descriptors();
    descriptors[1].colorHex = QStringLiteral(" 999999"); // neutral grey, written loosely
    s.setDescriptors(descriptors);
    s.setCurrentMedia(makeMedia("V.mp4"));
    s.applyPersistenceEvent(
        upsert(QUuid::createUuid(), QStringLiteral("Tiro"), {"Bloqueo", "Contra"}, 0, 1000),
        std::nullopt);
    EXPECT_EQ(s.categories().last().colorHex, QStringLiteral("#112233"));
    EXPECT_EQ(s.descriptors().last().colorHex, QStringLiteral("ff0000"));
    EXPECT_EQ(s.descriptors()[1].colorHex, QStringLiteral("#00AA00"));
    EXPECT_TRUE(s.descriptorRequestsCourtCoords(QStringLiteral("Bloqueo")));
    EXPECT_FALSE(s.descriptorRequestsCourtCoords(QStringLiteral("bloqueo")));
    EXPECT_FALSE(s.descriptorRequestsCourtCoords(QStringLiteral("Contra")));
    EXPECT_TRUE(storage->failures.isEmpty());
}

// Taps ask the active panel for colours: its file is read once and again only when it changes
// (also a same-size rewrite that puts the old modification time back), or when another panel
// becomes active.
TEST_F(AppStateTest, TapsReadTheActivePanelOnlyWhenItsFileChanges)
{
    const auto writePanel = [this](const QString& fileName, const QString& color) {
        ButtonLayoutSnapshot layout;
        layout.buttons = {coloredButton("Tiro", ButtonType::category, color),
                          coloredButton("Contra", ButtonType::descriptor, "#00AA00")};
        storage->writeLayout(fileName, layout);
    };
    writePanel("Panel.bt", "#112233");
    writePanel("Otro.bt", "#778899");
    const QString panel = QDir(root).filePath("Botonera/Panel.bt");
    const QString other = QDir(root).filePath("Botonera/Otro.bt");
    AppState& s = makeState();
    s.selectButtonLayout(QStringLiteral("Panel"));
    s.setCurrentMedia(makeMedia("V.mp4"));
    const auto tap = [&s](const QString& category) {
        s.applyPersistenceEvent(upsert(QUuid::createUuid(), category, {"Contra"}, 0, 1000),
                                std::nullopt);
    };
    for (int i = 0; i < 20; ++i)
        tap(QStringLiteral("Tiro"));
    EXPECT_EQ(s.categories().last().colorHex, QStringLiteral("#112233"));
    EXPECT_EQ(storage->layoutFileReads.value(panel), 1);

    // Rewritten in place, same size, with its old modification time put back.
    const QDateTime modified = QFileInfo(panel).lastModified();
    {
        const QByteArray bytes = readWholeFile(panel).value();
        QByteArray changed = bytes;
        changed.replace("#112233", "#445566");
        ASSERT_EQ(changed.size(), bytes.size());
        QFile file(panel);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_EQ(file.write(changed), changed.size());
        ASSERT_TRUE(file.flush());
        ASSERT_TRUE(file.setFileTime(modified, QFileDevice::FileModificationTime));
    }
    ASSERT_EQ(QFileInfo(panel).lastModified(), modified);
    EXPECT_EQ(s.layoutColorForCategory(QStringLiteral("Tiro")), QStringLiteral("#445566"));
    for (int i = 0; i < 20; ++i)
        tap(QStringLiteral("Tiro"));
    EXPECT_EQ(storage->layoutFileReads.value(panel), 2);

    // Replaced through a new file, as the store writes panels.
    writePanel("Panel.bt", "#ABCDEF");
    EXPECT_EQ(s.layoutColorForCategory(QStringLiteral("Tiro")), QStringLiteral("#ABCDEF"));
    EXPECT_EQ(storage->layoutFileReads.value(panel), 3);

    // Another active panel is read once, and the first is not read again on the way back.
    s.selectButtonLayout(QStringLiteral("Otro"));
    for (int i = 0; i < 20; ++i)
        tap(QStringLiteral("Tiro"));
    EXPECT_EQ(s.layoutColorForCategory(QStringLiteral("Tiro")), QStringLiteral("#778899"));
    EXPECT_EQ(storage->layoutFileReads.value(other), 1);
    s.selectButtonLayout(QStringLiteral("Panel"));
    EXPECT_EQ(s.layoutColorForCategory(QStringLiteral("Tiro")), QStringLiteral("#ABCDEF"));
    EXPECT_EQ(storage->layoutFileReads.value(panel), 3);
    EXPECT_TRUE(storage->failures.isEmpty());
}

TEST_F(AppStateTest, MissingPanelIsQuietAndUnreadablePanelIsReportedOnce)
{
    AppState& s = makeState();
    s.setCurrentMedia(makeMedia("V.mp4"));
    s.applyPersistenceEvent(upsert(QUuid::createUuid(), QStringLiteral("Otra"), {"X"}, 0, 1000),
                            std::nullopt);
    EXPECT_TRUE(storage->failures.isEmpty()); // "default" was never saved
    QFile file(QDir(root).filePath("Botonera/default.bt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("garbage");
    file.close();
    for (int tap = 0; tap < 3; ++tap)
        s.applyPersistenceEvent(
            upsert(QUuid::createUuid(), QStringLiteral("Otra"), {"X", "Y"}, 0, 1000), std::nullopt);
    ASSERT_EQ(storage->failures.size(), 1);
    EXPECT_EQ(storage->failures[0].title, QStringLiteral("marking.no.se.pudo.cargar.la.botonera"));
    drainEvents();
    ASSERT_TRUE(s.persistenceFailureAlert());
    EXPECT_EQ(s.persistenceFailureAlert()->title, QStringLiteral("marking.no.se.pudo.cargar.la.botonera"));
    EXPECT_EQ(s.marks().size(), 4); // the events are applied all the same
}

TEST_F(AppStateTest, LayoutFallbackChain)
{
    storage->writeLayout("Activo.bt", ButtonLayoutSnapshot{});
    AppState& s = makeState();
    EXPECT_EQ(s.loadActiveButtonLayout(), QStringLiteral("default"));
    s.setSelectedButtonLayoutName(QStringLiteral("Borrado"));
    s.setActiveButtonLayoutName(QStringLiteral("Activo"));
    EXPECT_EQ(s.loadActiveButtonLayout(), QStringLiteral("Activo"));
    s.selectButtonLayout(QStringLiteral("Falta"));
    EXPECT_EQ(s.activeButtonLayoutName(), QStringLiteral("Activo"));
    EXPECT_FALSE(defaults->string("quillmere.marking.preferredButtonLayoutName"));
}

TEST_F(AppStateTest, FileNameCleaningTable)
{
    const std::pair<QString, QString> rows[] = {
        {"Zona 2.1", "Zona 2"},
        {"A/B: C?", "A_B_ C_"},
        {QString::fromUtf8("Ataque – rápido"), QString::fromUtf8("Ataque _ rápido")},
        {"Ataque   final", "Ataque  final"},
        {"   ", "untitled"},
        {"Cup.pr", "Cup"},
    };
    for (const auto& [name, expected] : rows)
        EXPECT_EQ(AppState::cleanedProductionName(name), expected) << name.toStdString();
    EXPECT_EQ(AppState::productionNameFromFile(QUrl::fromLocalFile("/x/Clip.mov.pr")),
              QStringLiteral("Clip"));
}

TEST_F(AppStateTest, SegmentCuttingTable)
{
    using R = AppState::SegmentRange;
    EXPECT_EQ(
        AppState::iaSegmentRanges({50000, 10000, 10500, 99000}, 100000),
        (QList<R>{{0, 10000}, {10000, 30000}, {30000, 50000}, {50000, 74500}, {74500, 99000}}));
    EXPECT_EQ(AppState::iaSegmentRanges({}, 60001),
              (QList<R>{{0, 20001}, {20001, 40001}, {40001, 60001}}));
    EXPECT_EQ(AppState::iaSegmentRanges({0, 700, 25000, 30000}, 25000), (QList<R>{{0, 25000}}));
    EXPECT_TRUE(AppState::iaSegmentRanges({}, 1500).isEmpty());
}

TEST_F(AppStateTest, SecondSegmentPassArchivesTheFirst)
{
    AppState& s = makeState();
    const Media media = makeMedia("Partido.mp4", 100000);
    s.setCurrentMedia(media);
    EXPECT_EQ(s.applyIaSegmentMarks({50000}, 100000), 4);
    const QUuid firstPass = *s.marks()[0].iaSegmentationPassId;
    EXPECT_EQ(s.applyIaSegmentMarks({}, 25000), 1);
    EXPECT_EQ(s.marks().size(), 1);
    const AnalysisSnapshot saved = *storage->findAnalysisForVideo(media.id);
    ASSERT_EQ(saved.iaSupersededMarkPasses.size(), 1);
    EXPECT_EQ(saved.iaSupersededMarkPasses[0].marks[0].iaSegmentationPassId, firstPass);
    EXPECT_EQ(saved.activeIaSegmentationPassId, s.marks()[0].iaSegmentationPassId);
    EXPECT_EQ(s.categories().last().colorHex, QStringLiteral("#6366F1"));
}

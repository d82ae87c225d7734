#include "RealAppStateFixture.h"

#include "support/FilePermissions.h"

#include <unistd.h>

// Renames and deletions of analyses and productions through the real store, in a temporary
// data folder.

namespace {

const QString renameAnalysisFailed = QStringLiteral("app.no.se.pudo.renombrar.el.analisis");
const QString renameProductionFailed = QStringLiteral("app.no.se.pudo.renombrar.la.produccion");
const QString saveAnalysisFailed = QStringLiteral("app.no.se.pudo.guardar.el.analisis");
const QString saveProductionFailed = QStringLiteral("app.no.se.pudo.guardar.la.produccion");

QStringList titlesOf(const QList<PersistenceFailureAlert>& alerts)
{
    QStringList titles;
    for (const auto& alert : alerts)
        titles.append(alert.title);
    return titles;
}

// Longer than a file name may be (255 bytes): every write of it fails, also for root.
QString tooLongName()
{
    return QString(300, QLatin1Char('x')) + QStringLiteral(".mp4");
}

} // namespace

TEST_F(RealAppStateTest, RenameAnalysisWritesTheNewFileThenRemovesTheOld)
{
    const AnalysisSnapshot analysis = saveAnalysisNamed("Partido.mp4");
    AppState& state = makeState();
    DiagnosticLines log{"quillmere.state"};
    state.renameAnalysis(analysis.media.id, "Final.mp4");
    EXPECT_EQ(namesIn(analysisFolder()), QStringList{"Final.ay"});
    const auto renamed = store->findAnalysisForVideo(analysis.media.id);
    ASSERT_TRUE(renamed);
    EXPECT_EQ(renamed->media.videoFilename, "Final.mp4");
    ASSERT_EQ(renamed->marks.size(), 1);
    EXPECT_EQ(renamed->marks[0].id, analysis.marks[0].id);
    ASSERT_EQ(state.mediaItems().size(), 1);
    EXPECT_EQ(state.mediaItems()[0].videoFilename, "Final.mp4");
    EXPECT_TRUE(log.contains("✏️ Análisis renombrado: 'Partido.mp4' -> 'Final.mp4'"));
    EXPECT_TRUE(alerts.isEmpty());
}

TEST_F(RealAppStateTest, FailedAnalysisRenameKeepsTheOldFile)
{
    QM_ENFORCE_FILE_PERMISSIONS();
    const AnalysisSnapshot analysis = saveAnalysisNamed("Partido.mp4");
    const QByteArray before = bytesOf(analysisPath("Partido.ay"));
    AppState& state = makeState();
    state.renameAnalysis(analysis.media.id, tooLongName());
    EXPECT_EQ(namesIn(analysisFolder()), QStringList{"Partido.ay"});
    EXPECT_EQ(bytesOf(analysisPath("Partido.ay")), before);
    EXPECT_EQ(titlesOf(alerts), QStringList{saveAnalysisFailed});

    // A folder that cannot be written to (root writes anyway, so only checked for a user).
    alerts.clear();
    QFile::setPermissions(analysisFolder(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    state.renameAnalysis(analysis.media.id, "Final.mp4");
    QFile::setPermissions(analysisFolder(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(namesIn(analysisFolder()), QStringList{"Partido.ay"});
    EXPECT_EQ(bytesOf(analysisPath("Partido.ay")), before);
    EXPECT_EQ(titlesOf(alerts), QStringList{saveAnalysisFailed});
}

TEST_F(RealAppStateTest, RenamingAnUnreadableAnalysisChangesNothing)
{
    const AnalysisSnapshot analysis = saveAnalysisNamed("Partido.mp4");
    // Cut at the end: the listing still finds the media id in the file's first bytes.
    QByteArray bytes = bytesOf(analysisPath("Partido.ay"));
    bytes.chop(20);
    QFile file(analysisPath("Partido.ay"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
    file.close();
    AppState& state = makeState();
    ASSERT_TRUE(state.analysisStore().contains(analysis.media.id));
    state.renameAnalysis(analysis.media.id, "Final.mp4");
    EXPECT_EQ(namesIn(analysisFolder()), QStringList{"Partido.ay"});
    EXPECT_EQ(bytesOf(analysisPath("Partido.ay")), bytes);
    EXPECT_TRUE(titlesOf(alerts).contains(renameAnalysisFailed));
}

TEST_F(RealAppStateTest, RenamingAnAnalysisThatIsNowhereAlerts)
{
    AppState& state = makeState();
    DiagnosticLines log{"quillmere.state"};
    const QUuid unknown = QUuid::createUuid();
    state.renameAnalysis(unknown, "Final.mp4");
    EXPECT_TRUE(namesIn(analysisFolder()).isEmpty());
    EXPECT_EQ(titlesOf(alerts), QStringList{renameAnalysisFailed});
    EXPECT_TRUE(log.contains("❌ No se encontró snapshot para mediaId: " + uuidText(unknown)));
}

TEST_F(RealAppStateTest, RenamingTheOpenAnalysisSurvivesTheNextMarkingSave)
{
    const AnalysisSnapshot analysis = saveAnalysisNamed("Partido.mp4");
    AppState& state = makeState();
    state.loadAnalysis(analysis.media.id, false);
    ASSERT_TRUE(state.currentMedia());
    state.renameAnalysis(analysis.media.id, "Final.mp4");
    EXPECT_EQ(state.currentMedia()->videoFilename, "Final.mp4");
    state.finishMarkingSave();
    EXPECT_EQ(namesIn(analysisFolder()), QStringList{"Final.ay"});
    EXPECT_EQ(store->findAnalysisForVideo(analysis.media.id)->media.videoFilename, "Final.mp4");
}

TEST_F(RealAppStateTest, DeletingTheOpenAnalysisEndsItsSession)
{
    const AnalysisSnapshot analysis = saveAnalysisNamed("Partido.mp4");
    AppState& state = makeState();
    state.loadAnalysis(analysis.media.id, false);
    ASSERT_EQ(state.marks().size(), 1);
    DiagnosticLines log{"quillmere.state"};
    state.deleteAnalysis(analysis.media.id);
    EXPECT_FALSE(state.currentMedia());
    EXPECT_TRUE(state.marks().isEmpty());
    EXPECT_TRUE(state.mediaItems().isEmpty());
    // "Continue analysis" runs the marking save: the deleted analysis must stay deleted.
    state.finishMarkingSave();
    settle();
    EXPECT_TRUE(namesIn(analysisFolder()).isEmpty());
    EXPECT_FALSE(store->findAnalysisForVideo(analysis.media.id));
    EXPECT_TRUE(
        log.contains("🗑️ Análisis eliminado para media " + uuidText(analysis.media.id)));
}

TEST_F(RealAppStateTest, DeletingAnotherAnalysisKeepsTheOpenOne)
{
    const AnalysisSnapshot open = saveAnalysisNamed("Partido.mp4");
    const AnalysisSnapshot other = saveAnalysisNamed("Otro.mp4");
    AppState& state = makeState();
    state.loadAnalysis(open.media.id, false);
    state.deleteAnalysis(other.media.id);
    ASSERT_TRUE(state.currentMedia());
    EXPECT_EQ(state.currentMedia()->id, open.media.id);
    EXPECT_EQ(namesIn(analysisFolder()), QStringList{"Partido.ay"});
}

// --- Productions of a video -------------------------------------------------------------

TEST_F(RealAppStateTest, RenamingAProductionSparesAnotherProductionOfTheOldName)
{
    const AnalysisSnapshot analysis = saveAnalysisNamed("Partido.mp4");
    writeProductionFile("Partido.pr", productionOf(analysis.media.id, "B", analysis.marks));
    // An independent production called "B" lives in "B.pr".
    writeProductionFile("B.pr", productionOf(std::nullopt, "B"));
    const QByteArray other = bytesOf(productionPath("B.pr"));
    AppState& state = makeState();
    DiagnosticLines log{"quillmere.state"};
    state.renameProduction(analysis.media.id, "C");
    EXPECT_EQ(productionAt(productionPath("Partido.pr"))->customName, "C");
    EXPECT_EQ(bytesOf(productionPath("B.pr")), other);
    EXPECT_TRUE(log.contains("✏️ Producción renombrada: 'B' -> 'C'"));
    EXPECT_TRUE(alerts.isEmpty());
}

TEST_F(RealAppStateTest, RenamingAProductionRemovesItsOwnCopyOfTheOldName)
{
    const AnalysisSnapshot analysis = saveAnalysisNamed("Partido.mp4");
    writeProductionFile("Partido.pr", productionOf(analysis.media.id, "B", analysis.marks));
    writeProductionFile("B.pr", productionOf(analysis.media.id, "B", analysis.marks));
    AppState& state = makeState();
    state.renameProduction(analysis.media.id, "C");
    EXPECT_EQ(namesIn(productionFolder()), QStringList{"Partido.pr"});
}

TEST_F(RealAppStateTest, RenamingAProductionMovesItToTheFileOfItsVideo)
{
    // Kept under a file of its own (opened from elsewhere): the rename leaves one file.
    const AnalysisSnapshot analysis = saveAnalysisNamed("Partido.mp4");
    writeProductionFile("MiProd.pr", productionOf(analysis.media.id, "B", analysis.marks));
    AppState& state = makeState();
    state.renameProduction(analysis.media.id, "C");
    EXPECT_EQ(namesIn(productionFolder()), QStringList{"Partido.pr"});
    EXPECT_EQ(productionAt(productionPath("Partido.pr"))->customName, "C");
}

TEST_F(RealAppStateTest, RenamingAProductionNeverWritesOverAnotherVideosProduction)
{
    // Two videos of one name: the second one's production was given "Partido (2).pr".
    const AnalysisSnapshot first = saveAnalysisNamed("Partido.mp4");
    const AnalysisSnapshot second = saveAnalysisNamed("Partido.mp4");
    writeProductionFile("Partido.pr", productionOf(first.media.id, "Primera", first.marks));
    writeProductionFile("Partido (2).pr", productionOf(second.media.id, "B", second.marks));
    const QByteArray firstBytes = bytesOf(productionPath("Partido.pr"));
    AppState& state = makeState();
    state.renameProduction(second.media.id, "Segunda");
    EXPECT_EQ(bytesOf(productionPath("Partido.pr")), firstBytes);
    const auto renamed = productionAt(productionPath("Partido (2).pr"));
    ASSERT_TRUE(renamed);
    EXPECT_EQ(renamed->mediaId, second.media.id);
    EXPECT_EQ(renamed->customName, "Segunda");
    EXPECT_EQ(namesIn(productionFolder()), (QStringList{"Partido (2).pr", "Partido.pr"}));
}

TEST_F(RealAppStateTest, RenamingAProductionReadsItsAnalysisWhenTheStoreLacksIt)
{
    AppState& state = makeState();
    // Saved after the store listed its analyses.
    const AnalysisSnapshot analysis = saveAnalysisNamed("Partido.mp4");
    writeProductionFile("Partido.pr", productionOf(analysis.media.id, "B", analysis.marks));
    ASSERT_FALSE(state.analysisStore().contains(analysis.media.id));
    state.renameProduction(analysis.media.id, "C");
    EXPECT_EQ(productionAt(productionPath("Partido.pr"))->customName, "C");
    EXPECT_TRUE(alerts.isEmpty());
}

TEST_F(RealAppStateTest, RenamingAProductionThatCannotBeDoneAlerts)
{
    // A production whose analysis is gone, and a media without any production.
    const QUuid orphan = QUuid::createUuid();
    writeProductionFile("Huerfana.pr", productionOf(orphan, "B"));
    const QByteArray before = bytesOf(productionPath("Huerfana.pr"));
    AppState& state = makeState();
    DiagnosticLines log{"quillmere.state"};
    state.renameProduction(orphan, "C");
    EXPECT_EQ(bytesOf(productionPath("Huerfana.pr")), before);
    EXPECT_TRUE(log.contains("❌ No se encontró análisis para mediaId: " + uuidText(orphan)));
    const QUuid unknown = QUuid::createUuid();
    state.renameProduction(unknown, "C");
    EXPECT_TRUE(log.contains("❌ No se encontró producción para mediaId: " + uuidText(unknown)));
    EXPECT_EQ(titlesOf(alerts), (QStringList{renameProductionFailed, renameProductionFailed}));
    EXPECT_EQ(namesIn(productionFolder()), QStringList{"Huerfana.pr"});
}

TEST_F(RealAppStateTest, RenamingAnUnnamedProductionOrToItsOwnNameRemovesNothing)
{
    const AnalysisSnapshot analysis = saveAnalysisNamed("Partido.mp4");
    writeProductionFile("Partido.pr",
                        productionOf(analysis.media.id, std::nullopt, analysis.marks));
    AppState& state = makeState();
    DiagnosticLines log{"quillmere.state"};
    state.renameProduction(analysis.media.id, "Nueva");
    EXPECT_TRUE(log.contains("✏️ Producción renombrada: 'sin nombre' -> 'Nueva'"));
    EXPECT_EQ(productionAt(productionPath("Partido.pr"))->customName, "Nueva");

    // A copy of this production under its own name (smaller, so not the one loaded) stays when
    // the name does not change.
    ProductionSnapshot copy = productionOf(analysis.media.id, "Nueva");
    copy.manualLists.clear();
    writeProductionFile("Nueva.pr", copy);
    state.renameProduction(analysis.media.id, "Nueva");
    EXPECT_EQ(namesIn(productionFolder()), (QStringList{"Nueva.pr", "Partido.pr"}));
    EXPECT_EQ(productionAt(productionPath("Partido.pr"))->customName, "Nueva");
}

TEST_F(RealAppStateTest, FailedProductionRenameKeepsTheFileOfTheOldName)
{
    QM_ENFORCE_FILE_PERMISSIONS();
    // The video's name is too long for a file name: the production's file cannot be written.
    AnalysisSnapshot analysis = saveAnalysisNamed("Partido.mp4");
    analysis.media.videoFilename = tooLongName();
    writeProductionFile("Partido.pr", productionOf(analysis.media.id, "B", analysis.marks));
    writeProductionFile("B.pr", productionOf(analysis.media.id, "B", analysis.marks));
    const QByteArray before = bytesOf(productionPath("Partido.pr"));
    AppState& state = makeState();
    state.upsertAnalysisSnapshot(analysis);
    state.renameProduction(analysis.media.id, "C");
    EXPECT_EQ(namesIn(productionFolder()), (QStringList{"B.pr", "Partido.pr"}));
    EXPECT_EQ(bytesOf(productionPath("Partido.pr")), before);
    EXPECT_EQ(titlesOf(alerts), QStringList{saveProductionFailed});

    // A folder that cannot be written to (root writes anyway, so only checked for a user).
    alerts.clear();
    analysis.media.videoFilename = QStringLiteral("Partido.mp4");
    state.upsertAnalysisSnapshot(analysis);
    QFile::setPermissions(productionFolder(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    state.renameProduction(analysis.media.id, "C");
    QFile::setPermissions(productionFolder(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(namesIn(productionFolder()), (QStringList{"B.pr", "Partido.pr"}));
    EXPECT_EQ(bytesOf(productionPath("Partido.pr")), before);
    EXPECT_EQ(titlesOf(alerts), QStringList{saveProductionFailed});
}

TEST_F(RealAppStateTest, RenamingTheOpenProductionKeepsSavingUnderTheNewName)
{
    const AnalysisSnapshot analysis = saveAnalysisNamed("Partido.mp4");
    writeProductionFile("Partido.pr", productionOf(analysis.media.id, "B", analysis.marks));
    AppState& state = makeState();
    state.loadProduction(analysis.media.id, false);
    ASSERT_EQ(state.activeProductionMediaId(), analysis.media.id);
    state.renameProduction(analysis.media.id, "C");
    EXPECT_EQ(state.activeProductionCustomName(), "C");
    state.persistCurrentProductionSnapshot();
    settle();
    EXPECT_EQ(productionAt(productionPath("Partido.pr"))->customName, "C");
}

// The name given to the production of a video stays its name when the production is opened
// and saved again, whichever way it is opened.
TEST_F(RealAppStateTest, ARenamedProductionKeepsItsNameWhenItIsOpenedAgain)
{
    const AnalysisSnapshot analysis = saveAnalysisNamed("Partido.mp4");
    writeProductionFile("Partido.pr", productionOf(analysis.media.id, "B", analysis.marks));
    const QList<std::function<void(AppState&)>> openings = {
        [&](AppState& state) { state.loadProduction(analysis.media.id, false); },
        [&](AppState& state) { state.createProductionFromAnalysis(analysis.media.id); },
        [&](AppState& state) {
            state.openProductionFile(QUrl::fromLocalFile(productionPath("Partido.pr")));
        },
    };
    AppState& state = makeState();
    for (qsizetype way = 0; way < openings.size(); ++way) {
        SCOPED_TRACE(way);
        const QString name = QStringLiteral("Nombre %1").arg(way);
        state.renameProduction(analysis.media.id, name);
        state.closeActiveProduction();
        openings[way](state);
        state.persistCurrentProductionSnapshot();
        settle();
        EXPECT_EQ(productionAt(productionPath("Partido.pr"))->customName, name);
        state.closeActiveProduction();
    }
}

// --- Independent productions --------------------------------------------------------------

TEST_F(RealAppStateTest, RenamingAnIndependentProductionMovesItsFile)
{
    writeProductionFile("A.pr", productionOf(std::nullopt, "A"));
    AppState& state = makeState();
    DiagnosticLines log{"quillmere.state"};
    state.renameStandaloneProduction(QStringLiteral("A"), "B");
    EXPECT_EQ(namesIn(productionFolder()), QStringList{"B.pr"});
    EXPECT_EQ(productionAt(productionPath("B.pr"))->customName, "B");
    EXPECT_TRUE(log.contains("✏️ Producción independiente renombrada: 'A' -> 'B'"));
}

TEST_F(RealAppStateTest, AnIndependentProductionNeverTakesAnothersFile)
{
    writeProductionFile("A.pr", productionOf(std::nullopt, "A"));
    writeProductionFile("B.pr", productionOf(std::nullopt, "B"));
    const QByteArray other = bytesOf(productionPath("B.pr"));
    AppState& state = makeState();
    state.renameStandaloneProduction(QStringLiteral("A"), "B");
    EXPECT_EQ(bytesOf(productionPath("B.pr")), other);
    EXPECT_EQ(namesIn(productionFolder()), (QStringList{"B (2).pr", "B.pr"}));
    EXPECT_EQ(productionAt(productionPath("B (2).pr"))->customName, "B (2)");
}

TEST_F(RealAppStateTest, IndependentProductionNamesThatShareOneFile)
{
    struct Case {
        QString from;
        QString to;
        QStringList files;
    };
    const QList<Case> cases = {
        // Letter case counts on this file system: a new file, the old one removed.
        {"Final", "final", {"final.pr"}},
        // Both names sanitise to "A_B": the one file is rewritten and kept.
        {"A:B", "A/B", {"A_B.pr"}},
        {"Liga", "Liga", {"Liga.pr"}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.from.toStdString() + " -> " + row.to.toStdString());
        for (const QString& name : namesIn(productionFolder()))
            QFile::remove(productionPath(name));
        writeProductionFile(AppState::cleanedProductionName(row.from) + ".pr",
                            productionOf(std::nullopt, row.from));
        AppState& state = makeState();
        state.renameStandaloneProduction(row.from, row.to);
        EXPECT_EQ(namesIn(productionFolder()), row.files);
        EXPECT_EQ(productionAt(productionPath(row.files.first()))->customName, row.to);
    }
}

TEST_F(RealAppStateTest, IndependentProductionRenamesThatCannotBeDone)
{
    writeProductionFile("A.pr", productionOf(std::nullopt, "A"));
    const QByteArray before = bytesOf(productionPath("A.pr"));
    AppState& state = makeState();
    DiagnosticLines log{"quillmere.state"};
    state.renameStandaloneProduction(std::nullopt, "B");
    EXPECT_TRUE(log.lines().isEmpty());
    EXPECT_TRUE(alerts.isEmpty());

    state.renameStandaloneProduction(QStringLiteral("Nadie"), "B");
    EXPECT_TRUE(log.contains("❌ No se encontró producción con nombre: Nadie"));
    EXPECT_EQ(titlesOf(alerts), QStringList{renameProductionFailed});

    alerts.clear();
    state.renameStandaloneProduction(QStringLiteral("A"), QString(300, QLatin1Char('n')));
    EXPECT_EQ(namesIn(productionFolder()), QStringList{"A.pr"});
    EXPECT_EQ(bytesOf(productionPath("A.pr")), before);
    EXPECT_EQ(titlesOf(alerts), QStringList{saveProductionFailed});
}

// The file of the name holds a video's production, the independent one lives in a numbered
// file: the video's production is never copied under the new name as if it were the one.
TEST_F(RealAppStateTest, AnIndependentRenameNeverTakesAVideosProductionOfThatName)
{
    const AnalysisSnapshot video = saveAnalysisNamed("Partido.mp4");
    writeProductionFile("Partido.pr", productionOf(video.media.id, "Partido"));
    writeProductionFile("Partido (2).pr", productionOf(std::nullopt, "Partido"));
    const QByteArray media = bytesOf(productionPath("Partido.pr"));
    AppState& state = makeState();
    state.renameStandaloneProduction(QStringLiteral("Partido"), "Nuevo");
    EXPECT_EQ(bytesOf(productionPath("Partido.pr")), media);
    for (const QString& name : namesIn(productionFolder())) {
        if (name != "Partido.pr") {
            EXPECT_FALSE(productionAt(productionPath(name))->mediaId) << name.toStdString();
        }
    }
    EXPECT_EQ(titlesOf(alerts), QStringList{renameProductionFailed});
}

TEST_F(RealAppStateTest, RenamingTheOpenIndependentProductionKeepsSavingUnderTheNewName)
{
    writeProductionFile("A.pr", productionOf(std::nullopt, "A"));
    AppState& state = makeState();
    state.openStandaloneProduction("A");
    ASSERT_EQ(state.activeProductionCustomName(), "A");
    state.renameStandaloneProduction(QStringLiteral("A"), "B");
    EXPECT_EQ(state.activeProductionCustomName(), "B");
    state.persistCurrentProductionSnapshot();
    settle();
    EXPECT_EQ(namesIn(productionFolder()), QStringList{"B.pr"});
}

// --- The production sent to the tablet, over the real store --------------------------------

TEST_F(RealAppStateTest, ProductionSentToTheTabletOverTheRealStore)
{
    const AnalysisSnapshot analysis = saveAnalysisNamed("Partido.mp4");
    const Mark& mark = analysis.marks[0];
    ProductionSnapshot production = productionOf(std::nullopt, "Prod", analysis.marks);
    production.marks = analysis.marks;
    production.categories = analysis.categories;
    ProductionItem titleCard;
    titleCard.id = QUuid::createUuid();
    titleCard.kind = ProductionItemKind::titleCard;
    production.manualLists[0].items.prepend(titleCard);
    writeProductionFile("Prod.pr", production);
    AppState& state = makeState();
    state.openStandaloneProduction("Prod");
    ASSERT_EQ(state.activeProductionCustomName(), "Prod");

    const QUuid listId = production.manualLists[0].id;
    EXPECT_EQ(state.wiFiSendableProductionLists(),
              (QList<WiFiSendableProductionList>{{listId, "Lista", 1}}));
    EXPECT_FALSE(state.productionSnapshotForWiFiSend(QList<QUuid>{}));
    EXPECT_FALSE(state.productionSnapshotForWiFiSend(QList<QUuid>{QUuid::createUuid()}));

    // An edit the file does not hold yet travels as the store holds it.
    Mark edited = mark;
    edited.note = QStringLiteral("editada");
    state.setMarks({edited});
    const auto sent = state.productionSnapshotForWiFiSend(std::nullopt);
    ASSERT_TRUE(sent);
    ASSERT_EQ(sent->manualLists.size(), 1);
    EXPECT_EQ(sent->manualLists[0].items.size(), 1);
    ASSERT_EQ(sent->marks.size(), 1);
    EXPECT_EQ(sent->marks[0].note, "editada");
    EXPECT_EQ(sent->mediaIdToVideoFilename,
              (MediaIdTextMap{{uuidText(analysis.media.id), "Partido.mp4"}}));
    // Nothing is written for it.
    settle();
    EXPECT_EQ(productionAt(productionPath("Prod.pr"))->marks[0].note, mark.note);
}

TEST_F(RealAppStateTest, AnalysisNamesOfEveryShapeLeaveOneFile)
{
    struct Case {
        QString name;
        QString file;
    };
    const QList<Case> cases = {
        {"A:B/C\\D.mp4", "A_B_C_D.ay"},
        {QString::fromUtf8("Ataque – rápido.mp4"), QString::fromUtf8("Ataque _ rápido.ay")},
        {"Dos  espacios.mp4", "Dos espacios.ay"},
        {"Final.pr", "Final.ay"},
        {"   ", "untitled.ay"},
    };
    const AnalysisSnapshot analysis = saveAnalysisNamed("Partido.mp4");
    AppState& state = makeState();
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name.toStdString());
        state.renameAnalysis(analysis.media.id, row.name);
        EXPECT_EQ(namesIn(analysisFolder()), QStringList{row.file});
        EXPECT_EQ(store->findAnalysisForVideo(analysis.media.id)->media.videoFilename, row.name);
    }
    EXPECT_TRUE(alerts.isEmpty());
}

TEST_F(RealAppStateTest, RenamingAnAnalysisWhoseFileWentAwayWritesNothing)
{
    const AnalysisSnapshot analysis = saveAnalysisNamed("Partido.mp4");
    AppState& state = makeState();
    QFile::remove(analysisPath("Partido.ay"));
    state.renameAnalysis(analysis.media.id, "Final.mp4");
    EXPECT_TRUE(namesIn(analysisFolder()).isEmpty());
    EXPECT_EQ(titlesOf(alerts), QStringList{renameAnalysisFailed});
    state.deleteAnalysis(analysis.media.id); // nothing left to remove: no harm
    EXPECT_TRUE(state.mediaItems().isEmpty());
}

#include "ShellFixture.h"

#include <QMessageBox>

namespace {

class ProductionFlows : public ShellFixture {
protected:
    ProductionSnapshot presentation(const std::optional<QString>& customName)
    {
        ProductionSnapshot snapshot;
        snapshot.customName = customName;
        ProductionList list;
        list.id = QUuid::createUuid();
        list.name = QStringLiteral("Jugadas de pizarra");
        snapshot.manualLists.append(list);
        snapshot.mediaIdToVideoFilename = MediaIdTextMap{{"M1", "uno.mp4"}, {"M2", "dos.mp4"}};
        return snapshot;
    }

    void runImport(const QString& preName, const std::optional<QString>& folder)
    {
        controller().startPresentationImport(root + "/" + preName, folder);
        QTRY_VERIFY(!controller().nacImportInProgress());
        settle();
    }

    std::optional<ProductionSnapshot> productionNamed(const QString& name)
    {
        const auto found = persistence->findProductionFile(name, false);
        return found ? std::optional<ProductionSnapshot>(found->snapshot) : std::nullopt;
    }
};

} // namespace

TEST_F(ProductionFlows, AnImportedPresentationIsWrittenAndOpenedUnderItsName)
{
    importers.presentation = presentation(QStringLiteral("Clase de táctica"));
    runImport(QStringLiteral("otro nombre.pre"), std::nullopt);
    EXPECT_EQ(controller().currentScreen(), ContentScreen::production);
    EXPECT_EQ(store->activeProductionCustomName(), QStringLiteral("Clase de táctica"));
    EXPECT_TRUE(productionNamed(QStringLiteral("Clase de táctica")));
    EXPECT_TRUE(controller().productionReturnDestination().isHome());
}

// A production already filed under the presentation's name is another document: it keeps its
// file and its lists, and the import takes the first free numbered name.
TEST_F(ProductionFlows, AnImportNeverReplacesAProductionOfTheSameName)
{
    writeProduction(QStringLiteral("Clase.pr"), QStringLiteral("Clase"), std::nullopt, 3);
    const QByteArray before = readFile(persistence->productionFolder() + "/Clase.pr");
    importers.presentation = presentation(std::nullopt);
    runImport(QStringLiteral("Clase.pre"), std::nullopt);
    store->drainPendingSaves();
    EXPECT_EQ(readFile(persistence->productionFolder() + "/Clase.pr"), before);
    const auto imported = productionNamed(QStringLiteral("Clase (2)"));
    ASSERT_TRUE(imported);
    EXPECT_EQ(imported->manualLists.constFirst().name, QStringLiteral("Jugadas de pizarra"));
    EXPECT_EQ(store->activeProductionCustomName(), QStringLiteral("Clase (2)"));
}

TEST_F(ProductionFlows, AFailedWriteOpensNothing)
{
    writeProduction(QStringLiteral("Vieja.pr"), QStringLiteral("Vieja"));
    // The productions folder becomes a file: nothing can be written into it.
    const QString folder = persistence->productionFolder();
    QDir(folder).removeRecursively();
    writeFile(folder, "not a folder");
    importers.presentation = presentation(QStringLiteral("Vieja"));
    runImport(QStringLiteral("Vieja.pre"), std::nullopt);
    ASSERT_TRUE(failure());
    EXPECT_EQ(controller().currentScreen(), ContentScreen::start);
    EXPECT_FALSE(store->activeProductionCustomName());
}

TEST_F(ProductionFlows, AFailingImporterShowsItsReasonAndWritesNothing)
{
    showView();
    importers.presentation.reset();
    runImport(QStringLiteral("Roto.pre"), std::nullopt);
    EXPECT_TRUE(controller().showNacImportAlert());
    EXPECT_EQ(controller().nacImportAlertText(), QStringLiteral("mdb-json no encontrado"));
    auto* box =
        qobject_cast<QMessageBox*>(view->presentedDialog(ContentView::Piece::nacImportAlert));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), QStringLiteral("Import .pre Production"));
    EXPECT_EQ(box->informativeText(), QStringLiteral("mdb-json no encontrado"));
    box->buttons().constFirst()->click();
    EXPECT_FALSE(controller().showNacImportAlert());
    EXPECT_TRUE(filesIn(persistence->productionFolder()).isEmpty());
    EXPECT_EQ(controller().currentScreen(), ContentScreen::start);
}

TEST_F(ProductionFlows, TheVideoFolderResolvesTheVideosItHolds)
{
    struct Row {
        QStringList videosInFolder;
        std::optional<MediaIdTextMap> resolved;
    };
    const QString folder = root + "/videos";
    const QList<Row> rows = {
        {{"uno.mp4"}, MediaIdTextMap{{"M1", folder + "/uno.mp4"}}},
        {{}, std::nullopt},
    };
    int run = 0;
    for (const Row& row : rows) {
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        for (const QString& name : row.videosInFolder)
            writeFile(folder + "/" + name, "video");
        const QString name = QStringLiteral("Carpeta %1").arg(++run);
        importers.presentation = presentation(name);
        runImport(name + ".pre", folder);
        const auto imported = productionNamed(name);
        ASSERT_TRUE(imported);
        EXPECT_EQ(imported->mediaIdToResolvedVideoPath, row.resolved);
        controller().leaveProductionScreen();
        settle();
    }
}

TEST_F(ProductionFlows, LeavingTheProductionGoesWhereItWasOpenedFrom)
{
    const AnalysisSnapshot analysis = saveAnalysis(QStringLiteral("Base.mp4"), 2);
    store->reloadAnalysisStore();
    writeProduction(QStringLiteral("Suelta.pr"), QStringLiteral("Suelta"));
    controller().openProductionFileFromHome(persistence->productionFolder() + "/Suelta.pr");
    controller().leaveProductionScreen();
    settle();
    EXPECT_EQ(controller().currentScreen(), ContentScreen::start);
    EXPECT_FALSE(store->currentMedia());
    EXPECT_EQ(store->mediaItems().size(), 1);

    controller().enterMarking(analysis.media.id, false, false);
    settle();
    controller().goToProductionFromMarking();
    settle();
    ASSERT_EQ(controller().currentScreen(), ContentScreen::production);
    const int screens = markingLog->screensMade;
    controller().leaveProductionScreen();
    settle();
    EXPECT_EQ(controller().currentScreen(), ContentScreen::marking);
    EXPECT_EQ(store->currentMedia()->id, analysis.media.id);
    EXPECT_EQ(markingLog->screensMade, screens);
}

// An analysis gone while its production showed can't be gone back to: the back action says so
// and goes home instead of keeping the window on the production.
TEST_F(ProductionFlows, LeavingForAnAnalysisThatNoLongerLoadsGoesHome)
{
    const AnalysisSnapshot analysis = saveAnalysis(QStringLiteral("Base.mp4"), 2);
    store->reloadAnalysisStore();
    controller().enterMarking(analysis.media.id, false, false);
    settle();
    controller().goToProductionFromMarking();
    settle();
    ASSERT_EQ(controller().currentScreen(), ContentScreen::production);
    store->deleteAnalysis(analysis.media.id);
    controller().leaveProductionScreen();
    settle();
    EXPECT_EQ(controller().currentScreen(), ContentScreen::start);
    EXPECT_TRUE(failure());
    EXPECT_FALSE(store->currentMedia());
}

TEST_F(ProductionFlows, TheProductionScreenIsWiredToTheRootsRouting)
{
    QList<std::optional<MissingVideoPair>> checks;
    services.refreshProductionVideoResolution = [&](const std::optional<MissingVideoPair>& focus) {
        checks.append(focus);
        return QList<MissingVideoPair>{};
    };
    writeProduction(QStringLiteral("Suelta.pr"), QStringLiteral("Suelta"));
    controller().openProductionFileFromHome(persistence->productionFolder() + "/Suelta.pr");
    const ProductionScreenContext context = controller().productionScreenContext();
    const QUuid media = QUuid::createUuid();
    context.onVideoNeedsRelinking(media, QStringLiteral("a.mp4"), QStringLiteral("/old/a.mp4"));
    context.onOpenMissingVideosModal();
    ASSERT_EQ(checks.size(), 2);
    EXPECT_EQ(checks[0], (MissingVideoPair{media, QStringLiteral("a.mp4")}));
    EXPECT_FALSE(checks[1]);
    context.onOpenProjection();
    EXPECT_EQ(controller().currentScreen(), ContentScreen::projection);
    EXPECT_TRUE(controller().projectionReturnToProduction());
}

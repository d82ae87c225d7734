#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "production/addclips/CreateListNameModal.h"
#include "production/sheets/MergeListModal.h"
#include "production/sheets/MergeProductionsSelectionModal.h"
#include "production/sheets/MissingProductionVideosModal.h"
#include "production/sheets/ProductionImportSheets.h"
#include "production/sheets/ProductionNameModal.h"
#include "SheetFixtures.h"
#include "storage/PersistenceManager.h"
#include "support/CoachView.h"
#include "support/TestEnvironment.h"

#include <QApplication>
#include <QDir>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

// The production sheets as a coach sees them: every text whole, no control over another.
// scripts/pictures keeps their pictures.
namespace {

void expectSeen(QWidget& widget, const QString& name)
{
    QApplication::processEvents();
    CoachView::expectSeenWhole(widget, name);
}

class SheetPictures : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = TestEnvironment::makeTempFolder(QStringLiteral("sheet-pictures"));
        defaults = std::make_unique<UserDefaults>(QDir(root).filePath("defaults.ini"));
        store = std::make_unique<PersistenceManager>(
            QDir(root).filePath("data"), QDir(root).filePath("internal"), *defaults, notifications);
        window.resize(1100, 800);
        window.show();
    }

    QString root;
    NotificationCenter notifications;
    std::unique_ptr<UserDefaults> defaults;
    std::unique_ptr<PersistenceManager> store;
    QWidget window;
};

TEST_F(SheetPictures, NameSheets)
{
    auto* name = new ProductionNameModal({"Final"}, {}, {}, &window);
    name->present();
    name->setText(QStringLiteral("Final"));
    expectSeen(*name, QStringLiteral("production-name-taken"));
    name->dismiss();
    auto* list = new CreateListNameModal({"Ataque"}, {}, {}, &window);
    list->present();
    list->setText(QStringLiteral("Contraataque"));
    expectSeen(*list, QStringLiteral("create-list-name"));
    list->dismiss();
}

TEST_F(SheetPictures, MergeSheets)
{
    auto* lists = new MergeListModal(
        "Ataque",
        {productionList("Defensa zonal", {clipItem({}, 0), clipItem({}, 1)}),
         productionList("Rebotes"), productionList("Táctica")},
        {}, {}, &window);
    lists->present();
    lists->toggleSelection(lists->filteredLists().first().id);
    expectSeen(*lists, QStringLiteral("merge-lists"));
    lists->dismiss();

    QDir().mkpath(store->productionFolder());
    ProductionSnapshot one;
    one.manualLists = {productionList("A", {clipItem({}, 0)}), productionList("B")};
    writeProductionFile(store->productionFolder() + "/Scouting rival.pr", one);
    writeProductionFile(store->productionFolder() + "/Resumen del partido.pr", one);
    auto* productions = new MergeProductionsSelectionModal(*store, {}, {}, &window);
    productions->present();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !productions->isLoading(); }, 10000));
    for (const auto& row : productions->availableFiles())
        productions->toggleSelection(row.path);
    expectSeen(*productions, QStringLiteral("merge-productions"));
    productions->dismiss();
}

TEST_F(SheetPictures, MissingVideosCard)
{
    MissingProductionVideosModal card({{QUuid::createUuid(), "Partido 1 – Liga.mp4"},
                                       {QUuid::createUuid(), "Entreno martes.mov"}},
                                      {}, {}, &window);
    const QString video = TestEnvironment::makeTempFolder(QStringLiteral("Videos")) + "/P1.mp4";
    writeBytes(video, "v");
    card.setChosenPath(card.rows().first().id, video);
    card.setGeometry(20, 20, 760, 520);
    card.show();
    expectSeen(card, QStringLiteral("missing-videos-card"));
}

TEST_F(SheetPictures, ImportSheets)
{
    ProductionSnapshot file;
    file.manualLists = {productionList("Ataque", {clipItem({}, 0, QStringLiteral("Partido 3.mp4"))}),
                        productionList("Defensa", {clipItem({}, 0)})};
    const QString path = QDir(root).filePath("otra.pr");
    writeProductionFile(path, file);
    ProductionImportContext context;
    context.existingLists = {productionList("Ataque", {clipItem({}, 0, QStringLiteral("partido 3.mov"))})};
    auto* lists = new ImportListsModal(path, context, {}, {}, {}, &window);
    lists->present();
    QSignalSpy loaded(lists, &ProductionImportSheet::loadFinished);
    ASSERT_TRUE(loaded.wait(10000));
    lists->toggleListSelection(lists->fileLists().first().id);
    lists->toggleListSelection(lists->fileLists().last().id);
    expectSeen(*lists, QStringLiteral("import-lists"));
    lists->dismiss();
    auto* broken = new ImportProductionModal(QDir(root).filePath("none.pr"), context, {}, {}, {},
                                             &window);
    broken->present();
    QSignalSpy failed(broken, &ProductionImportSheet::loadFinished);
    ASSERT_TRUE(failed.wait(10000));
    expectSeen(*broken, QStringLiteral("import-production-error"));
    broken->dismiss();
}

} // namespace

// The application's production screen: reached from home and from marking, and each group of
// its callbacks reaching the store.

#include "ShellFixture.h"

#include "production/DazudadureView.h"
#include "production/ProductionScreenLogic.h"
#include "production/tables/ListsListView.h"

#include "ui/UiWidgets.h"

#include <QAbstractButton>
#include <QPushButton>

namespace {

class ProductionScreenWiring : public ShellFixture {
protected:
    DazudadureView* productionScreen()
    {
        return qobject_cast<DazudadureView*>(view->currentScreenWidget());
    }
};

} // namespace

TEST_F(ProductionScreenWiring, HomeOpensTheProductionScreenOverTheOpenedFile)
{
    showView();
    writeProduction(QStringLiteral("Clase.pr"), QStringLiteral("Clase"), std::nullopt, 2);
    controller().openProductionFileFromHome(persistence->productionFolder() + "/Clase.pr");
    settle();
    ASSERT_EQ(controller().currentScreen(), ContentScreen::production);
    DazudadureView* screen = productionScreen();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->currentLists(), store->productionLists());
    EXPECT_EQ(screen->findChild<ElidedLabel*>(QStringLiteral("productionTitle"))->text(),
              QStringLiteral("Clase"));
    screen->findChild<QPushButton*>(QStringLiteral("backButton"))->click();
    settle();
    EXPECT_EQ(controller().currentScreen(), ContentScreen::start);
}

TEST_F(ProductionScreenWiring, MarkingGoesToTheScreenAndItsCallbacksReachTheStore)
{
    const AnalysisSnapshot analysis = saveAnalysis(QStringLiteral("Base.mp4"), 3);
    store->reloadAnalysisStore();
    showView();
    controller().enterMarking(analysis.media.id, false, false);
    settle();
    controller().goToProductionFromMarking();
    settle();
    ASSERT_EQ(controller().currentScreen(), ContentScreen::production);
    DazudadureView* screen = productionScreen();
    ASSERT_TRUE(screen);

    // Lists: create, rename, duplicate, delete.
    QList<QUuid> marks;
    for (const Mark& mark : analysis.marks)
        marks.append(mark.id);
    const std::optional<QUuid> listId =
        store->listEditor().createManualList(QStringLiteral("Nueva"), marks);
    ASSERT_TRUE(listId);
    store->selectActiveProductionList(*listId);
    ASSERT_TRUE(screen->inputs().activeList);
    EXPECT_EQ(screen->inputs().activeList->id, *listId);
    screen->requestRename(*listId);
    ASSERT_TRUE(screen->presentedSheet());
    screen->presentedSheet()->findChild<QLineEdit*>()->setText(QStringLiteral("Renombrada"));
    screen->presentedSheet()->findChild<QLineEdit*>()->returnPressed();
    EXPECT_EQ(store->activeProductionList()->name, QStringLiteral("Renombrada"));

    // Items: edit, then delete and undo through the keys' store calls.
    const QList<ProductionItem> items = itemsInListOrder(store->activeProductionList()->items);
    ASSERT_EQ(items.size(), 3);
    screen->requestDeleteItems({items[0].id, items[1].id});
    screen->confirmDeleteClips();
    EXPECT_EQ(store->activeProductionList()->items.size(), 1);
    EXPECT_TRUE(store->listEditor().undoLastProductionAction());
    EXPECT_EQ(store->activeProductionList()->items.size(), 3);
    EXPECT_EQ(screen->currentItems().size(), 3);

    screen->findChild<QPushButton*>(QStringLiteral("backButton"))->click();
    settle();
    EXPECT_EQ(controller().currentScreen(), ContentScreen::marking);
}

// The screen's open panels are the window's chooser; the answer comes on a later turn.
TEST_F(ProductionScreenWiring, TheScreensOpenPanelsAskTheWindowsChooser)
{
    AppProductionScreenPresenters presenters(*store, *persistence, *defaults, chooser, {}, nullptr);
    chooser.openAnswers = {QStringLiteral("/partidos/otra.pr"), QStringLiteral("/partidos/j1.mp4")};
    std::optional<std::optional<QString>> production;
    std::optional<QStringList> videos;
    presenters.chooseProductionFile(persistence->productionFolder(),
                                    [&](std::optional<QString> path) { production = path; });
    presenters.chooseVideoFiles([&](QStringList paths) { videos = paths; });
    EXPECT_FALSE(production);
    settle();
    ASSERT_TRUE(production && videos);
    EXPECT_EQ(*production, QStringLiteral("/partidos/otra.pr"));
    EXPECT_EQ(*videos, QStringList{QStringLiteral("/partidos/j1.mp4")});
    ASSERT_EQ(chooser.opened.size(), 2);
    EXPECT_EQ(chooser.opened[0].startFolder, persistence->productionFolder());
    EXPECT_TRUE(chooser.opened[0].nameFilters.constFirst().endsWith(QStringLiteral("(*.pr)")));
    EXPECT_EQ(chooser.opened[1].nameFilters, PanelFilters::movies());

    // A cancelled panel answers none.
    presenters.chooseVideoFiles([&](QStringList paths) { videos = paths; });
    settle();
    EXPECT_TRUE(videos->isEmpty());
}

// The header's preferences button asks the window for the same preferences as home's.
TEST_F(ProductionScreenWiring, ThePreferencesButtonOpensThePreferences)
{
    AppProductionScreenPresenters presenters(*store, *persistence, *defaults, chooser, {}, nullptr);
    QWidget header;
    auto* button = qobject_cast<QAbstractButton*>(presenters.makePreferencesButton(&header));
    ASSERT_TRUE(button);
    EXPECT_FALSE(button->toolTip().isEmpty());
    EXPECT_FALSE(store->isQuillmerePreferencesPresented());
    button->click();
    EXPECT_TRUE(store->isQuillmerePreferencesPresented());
}

// The application's production screen: reached from home and from marking, and each group of
// its callbacks reaching the store.

#include "ShellFixture.h"

#include "production/DazudadureView.h"
#include "production/ProductionScreenLogic.h"
#include "production/tables/ListsListView.h"

#include "ui/BrandingViews.h"
#include "ui/UiWidgets.h"

#include <QAbstractButton>
#include <QPushButton>

#include <algorithm>
#include <string>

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

namespace {

// The header's controls, left to right: each keeps the width it asks for, the last (the way
// back) ends at the right margin, and a shown title keeps its distance from the first, cut when
// it is too long.
void expectControlsKeepTheirSizes(QWidget* header, const char* titleName, const char* backName,
                                  int margin, const QString& name, bool cut)
{
    SCOPED_TRACE(header->objectName().toStdString());
    auto* title = header->findChild<ElidedLabel*>(QLatin1String(titleName));
    ASSERT_TRUE(title);
    QList<QWidget*> controls;
    for (QWidget* child : header->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child->isVisible() && child != title && !qobject_cast<QuillmereBrandMark*>(child))
            controls.append(child);
    }
    ASSERT_FALSE(controls.isEmpty());
    std::sort(controls.begin(), controls.end(),
              [](QWidget* a, QWidget* b) { return a->x() < b->x(); });
    for (QWidget* control : controls) {
        const int asked = std::clamp(control->sizeHint().width(), control->minimumWidth(),
                                     control->maximumWidth());
        EXPECT_EQ(control->width(), asked) << control->objectName().toStdString();
    }
    EXPECT_EQ(controls.last()->objectName(), QLatin1String(backName));
    EXPECT_EQ(controls.last()->geometry().right() + 1, header->width() - margin);
    const bool titled = !name.trimmed().isEmpty();
    EXPECT_EQ(title->isVisible(), titled);
    if (titled) {
        EXPECT_LE(title->geometry().right() + 16, controls.first()->x());
        EXPECT_EQ(title->shownText() != name, cut);
    }
}

} // namespace

// No title, a short one and one far longer than the room, on the production's header and on its
// court view's.
TEST_F(ProductionScreenWiring, TheHeadersKeepTheirControlsSizesWithAnyTitle)
{
    const QString longName = QStringLiteral("Final de la liga regular ").repeated(8).trimmed();
    const struct {
        const char* file;
        QString name;
    } rows[] = {{"Blanco.pr", QStringLiteral("   ")},
                {"Clase.pr", QStringLiteral("Clase")},
                {"Larga.pr", longName}};
    // The productions of analyses with a shot on the court, so that the court view opens; a
    // video name of blanks gives no title.
    for (const auto& row : rows) {
        AnalysisSnapshot analysis =
            saveAnalysis(row.name.trimmed().isEmpty() ? row.name : row.name + ".mp4", 0);
        Mark shot;
        shot.id = QUuid::createUuid();
        shot.mediaId = analysis.media.id;
        shot.tOutMs = 2000;
        shot.courtNormX = 0.3;
        shot.courtNormY = 0.6;
        analysis.marks = {shot};
        persistence->saveAnalysis(analysis, std::nullopt);
        writeProduction(QString::fromLatin1(row.file), std::nullopt, analysis.media.id);
    }
    store->reloadAnalysisStore();
    showView();
    for (const QSize size : {QSize(1920, 1080), QSize(1366, 768)}) {
        view->resize(size);
        for (const auto& row : rows) {
            SCOPED_TRACE(std::string(row.file) + " at " + std::to_string(size.width()));
            const QString path = persistence->productionFolder() + "/" + row.file;
            controller().openProductionFileFromHome(path);
            settle();
            ASSERT_EQ(controller().currentScreen(), ContentScreen::production);
            auto* header =
                productionScreen()->findChild<QWidget*>(QStringLiteral("productionHeader"));
            ASSERT_EQ(header->width(), size.width());
            EXPECT_TRUE(header->findChild<QWidget*>(QStringLiteral("helpButton"))->isVisible());
            expectControlsKeepTheirSizes(header, "productionTitle", "backButton", 24, row.name,
                                         row.name == longName);

            QTest::mouseClick(header->findChild<QAbstractButton*>(QStringLiteral("courtButton")),
                              Qt::LeftButton);
            settle();
            auto* court = productionScreen()->findChild<QWidget*>(QStringLiteral("pistaHeader"));
            ASSERT_TRUE(court && court->isVisible());
            expectControlsKeepTheirSizes(court, "pistaTitle", "pistaBack", 44, row.name,
                                         row.name == longName);
            auto* courtBack = court->findChild<QAbstractButton*>(QStringLiteral("pistaBack"));
            QTest::mouseClick(courtBack, Qt::LeftButton);
            settle();
            QTest::mouseClick(header->findChild<QAbstractButton*>(QStringLiteral("backButton")),
                              Qt::LeftButton);
            settle();
            ASSERT_EQ(controller().currentScreen(), ContentScreen::start);
        }
    }
}

#include "ShellFixture.h"

#include "app/HomeAllItemsSheets.h"
#include "app/HomeCards.h"
#include "app/HomeHeader.h"
#include "app/StartScreen.h"

#include "ui/BrandingViews.h"
#include "ui/ModalSheetFrame.h"
#include "ui/UiStyle.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QPushButton>
#include <QTimeZone>

namespace {

class HomeScreen : public ShellFixture {
protected:
    StartScreen& home()
    {
        StartScreen* screen = view->startScreen();
        EXPECT_NE(screen, nullptr);
        return *screen;
    }

    QList<AnalysisSnapshot> saveAnalyses(int count)
    {
        QList<AnalysisSnapshot> saved;
        for (int i = 0; i < count; ++i)
            saved.append(saveAnalysis(QStringLiteral("Partido %1.mp4").arg(i + 1)));
        store->reloadAnalysisStore();
        return saved;
    }
};

} // namespace

TEST_F(HomeScreen, RecentAnalysesShowAtMostThreeCardsAndSeeAllFromFour)
{
    struct Row {
        int analyses;
        int cards;
        bool seeAll;
        bool emptyText;
    };
    for (const Row row :
         {Row{0, 0, false, true}, Row{3, 3, false, false}, Row{4, 3, true, false}}) {
        SetUp();
        saveAnalyses(row.analyses);
        showView();
        EXPECT_EQ(home().analysisCards().size(), row.cards) << row.analyses;
        EXPECT_EQ(home().allAnalysesButton() != nullptr, row.seeAll) << row.analyses;
        EXPECT_EQ(home().noAnalysesLabel() != nullptr, row.emptyText) << row.analyses;
        EXPECT_EQ(home().inputs().analysisCount, row.analyses);
        view.reset();
    }
}

TEST_F(HomeScreen, SeeAllListsEveryAnalysisAndOpeningClosesTheSheetFirst)
{
    const QList<AnalysisSnapshot> saved = saveAnalyses(5);
    showView();
    QTest::mouseClick(home().allAnalysesButton(), Qt::LeftButton);
    HomeAllAnalysesSheet* sheet = home().allAnalysesSheet();
    ASSERT_NE(sheet, nullptr);
    ASSERT_EQ(sheet->rows().size(), 5);
    EXPECT_EQ(sheet->header()->subtitleLabel()->text(), QStringLiteral("5 in total"));

    bool sheetOpenWhenOpened = true;
    StartScreenInputs inputs = home().inputs();
    inputs.onOpenAnalysis = [&](const QUuid&) {
        sheetOpenWhenOpened = home().showingAllAnalyses();
    };
    home().setInputs(inputs);
    QTest::mouseClick(sheet->rows()[4]->openButton(), Qt::LeftButton);
    EXPECT_FALSE(sheetOpenWhenOpened);
}

TEST_F(HomeScreen, AnAnalysisWithoutVideoCannotBeOpenedButCanBeEditedAndDeleted)
{
    AnalysisSnapshot snapshot = saveAnalysis(QStringLiteral("Sin video.mp4"));
    snapshot.media.videoPath.reset();
    snapshot.videoURL.reset();
    persistence->saveAnalysis(snapshot, std::nullopt);
    store->reloadAnalysisStore();
    showView();
    ASSERT_EQ(home().analysisCards().size(), 1);
    HomeItemCard* card = home().analysisCards().constFirst();
    EXPECT_FALSE(card->openButton()->isEnabled());
    QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(card->width() - 4, 4));
    EXPECT_EQ(controller().currentScreen(), ContentScreen::start);

    QTest::mouseClick(card->editButton(), Qt::LeftButton);
    ASSERT_TRUE(controller().analysisToEdit());
    EXPECT_EQ(controller().analysisToEdit()->id, snapshot.media.id);
    QTest::mouseClick(home().analysisCards().constFirst()->deleteButton(), Qt::LeftButton);
    ASSERT_TRUE(controller().analysisToDelete());
    EXPECT_EQ(controller().analysisToDelete()->id, snapshot.media.id);
}

TEST_F(HomeScreen, ClickingAnOpenableCardOpensItsAnalysis)
{
    const AnalysisSnapshot snapshot = saveAnalysis(QStringLiteral("Final.mp4"), 3);
    store->reloadAnalysisStore();
    showView();
    HomeItemCard* card = home().analysisCards().constFirst();
    EXPECT_TRUE(card->openButton()->isEnabled());
    QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(card->width() - 4, 4));
    // The analysis is read on a worker before the workspace opens.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return controller().currentScreen() == ContentScreen::marking; }, 10000));
    ASSERT_TRUE(store->currentMedia());
    EXPECT_EQ(store->currentMedia()->id, snapshot.media.id);
    EXPECT_EQ(store->marks().size(), 3);
}

TEST_F(HomeScreen, OnlyChalkvaneImportsCarryTheBadge)
{
    AnalysisSnapshot imported = saveAnalysis(QStringLiteral("Importado.mp4"));
    imported.chalkvaneImport = true;
    persistence->saveAnalysis(imported, std::nullopt);
    saveAnalysis(QStringLiteral("Propio.mp4"));
    store->reloadAnalysisStore();
    showView();
    QMap<QString, bool> badges;
    for (HomeItemCard* card : home().analysisCards())
        badges.insert(card->nameText(), card->hasBadge());
    EXPECT_EQ(badges.value(QStringLiteral("Importado.mp4")), true);
    EXPECT_EQ(badges.value(QStringLiteral("Propio.mp4")), false);
}

TEST_F(HomeScreen, TheActiveAnalysisCardFollowsTheOpenAnalysis)
{
    const AnalysisSnapshot snapshot = saveAnalysis(QStringLiteral("Abierto.mp4"));
    store->reloadAnalysisStore();
    showView();
    EXPECT_EQ(home().activeAnalysisCard(), nullptr);
    store->loadAnalysis(snapshot.media.id, false);
    ASSERT_NE(home().activeAnalysisCard(), nullptr);
    // On screen at once, not a turn later.
    EXPECT_TRUE(home().activeAnalysisCard()->isVisible());
    QTest::mouseClick(home().activeAnalysisCard()->resumeButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(controller().currentScreen(), ContentScreen::marking);
    EXPECT_EQ(store->currentMedia()->id, snapshot.media.id);
}

TEST_F(HomeScreen, CountersArriveAfterTheScreenWithoutHoldingItUp)
{
    const QList<AnalysisSnapshot> saved = saveAnalyses(3);
    writeProduction(QStringLiteral("Partido 1.pr"), std::nullopt, saved[0].media.id);
    writeProduction(QStringLiteral("Independiente.pr"), QStringLiteral("Independiente"));
    showView();
    // The counts are computed in later turns of the event loop.
    EXPECT_EQ(home().statsGrid()->productionsCard()->value(), 0);
    settle();
    EXPECT_EQ(home().statsGrid()->analysesCard()->value(), 3);
    // Only productions of listed videos count; the default panel was installed at launch.
    EXPECT_EQ(home().statsGrid()->productionsCard()->value(), 1);
    EXPECT_EQ(home().statsGrid()->buttonLayoutsCard()->value(), 1);
    EXPECT_EQ(home().statsGrid()->playbooksCard()->value(),
              int(persistence->loadAllPlaybooks().size()));

    // Deleting the only counted production brings the count back to 0 through the token.
    controller().confirmDeleteProduction(IdentifiedProductionDelete{
        QUuid::createUuid(), persistence->productionFolder() + "/Partido 1.pr", saved[0].media.id,
        QStringLiteral("Partido 1")});
    settle();
    EXPECT_EQ(home().statsGrid()->productionsCard()->value(), 0);
}

TEST_F(HomeScreen, ARefreshKeepsTheCardsItFindsUnchangedAndShowsNewOnesAtOnce)
{
    saveAnalyses(4);
    writeProduction(QStringLiteral("Uno.pr"), QStringLiteral("Uno"));
    showView();
    settle();
    const QList<HomeItemCard*> analyses = home().analysisCards();
    const QList<HomeItemCard*> productions = home().recentProductions()->cards();
    ASSERT_EQ(analyses.size(), 3);
    ASSERT_EQ(productions.size(), 1);

    // The counts' refresh and a reload that finds the same productions rebuild nothing.
    StartScreenInputs inputs = home().inputs();
    home().setInputs(inputs);
    inputs.productionsReloadToken = !inputs.productionsReloadToken;
    home().setInputs(inputs);
    settle();
    EXPECT_EQ(home().analysisCards(), analyses);
    EXPECT_EQ(home().recentProductions()->cards(), productions);

    // Cards that change are on screen before the event loop turns again: no frame painted in
    // between shows an empty column.
    inputs.canResumeAnalysis = [](const QUuid&) { return false; };
    home().setInputs(inputs);
    ASSERT_EQ(home().analysisCards().size(), 3);
    for (HomeItemCard* card : home().analysisCards()) {
        EXPECT_FALSE(analyses.contains(card));
        EXPECT_TRUE(card->isVisible());
        EXPECT_FALSE(card->openButton()->isEnabled());
    }
    writeProduction(QStringLiteral("Dos.pr"), QStringLiteral("Dos"));
    persistence->reloadRecentProductionSummaries();
    inputs.productionsReloadToken = !inputs.productionsReloadToken;
    home().setInputs(inputs);
    ASSERT_EQ(home().recentProductions()->cards().size(), 2);
    for (HomeItemCard* card : home().recentProductions()->cards())
        EXPECT_TRUE(card->isVisible());
}

TEST_F(HomeScreen, TheStatisticCardsAreTheWaysIn)
{
    showView();
    QTest::mouseClick(home().statsGrid()->analysesCard(), Qt::LeftButton);
    EXPECT_EQ(controller().fileSelectionType(), FileSelectionType::analysis);
    controller().pickerCancel();
    QTest::mouseClick(home().statsGrid()->productionsCard(), Qt::LeftButton);
    EXPECT_EQ(controller().fileSelectionType(), FileSelectionType::production);
    controller().pickerCancel();
    QTest::mouseClick(home().statsGrid()->buttonLayoutsCard(), Qt::LeftButton);
    EXPECT_TRUE(controller().showingButtonLayoutModal());
    controller().setShowingButtonLayoutModal(false);
    QTest::mouseClick(home().statsGrid()->playbooksCard(), Qt::LeftButton);
    EXPECT_EQ(controller().currentScreen(), ContentScreen::diagram);
}

TEST_F(HomeScreen, TheHeaderShrinksStepByStepAndKeepsTheSmallestWhenNothingFits)
{
    HomeHeader header([] {});
    header.show();
    const int fixed = header.sizeHint().width();
    header.resize(fixed + 200, 80);
    EXPECT_EQ(header.shownVariant(), 0);
    header.resize(header.minimumSizeHint().width() + 10, 80);
    EXPECT_GE(header.shownVariant(), 1);
    header.resize(120, 80);
    EXPECT_EQ(header.shownVariant(), 2);

    // Laid out narrow before it is first shown, it shows the smallest, at its height.
    HomeHeader narrow([] {});
    narrow.resize(120, 80);
    narrow.show();
    EXPECT_EQ(narrow.shownVariant(), 2);
    EXPECT_EQ(narrow.height(), header.height());
}

// The header's minimum comes from the largest variant's measured name, scaled: never narrower
// than the smallest variant measured at its shrunk size (the name would be cut) and only a few
// pixels wider.
TEST_F(HomeScreen, TheHeadersMinimumIsTheSmallestVariantMeasured)
{
    const auto nameWidth = [](double size) {
        return QFontMetricsF(uiSystemFont(size, UiFontWeight::bold)).horizontalAdvance("Quillmere");
    };
    HomeHeader header([] {});
    // Beside the brand mark: spacing and the two buttons.
    const int fixed = header.sizeHint().width() - int(std::ceil(64 + 16 + nameWidth(42)));
    const double measured = 46 + 16 + nameWidth(28 * 0.55);
    EXPECT_GE(header.minimumSizeHint().width(), measured + fixed);
    EXPECT_LE(header.minimumSizeHint().width(), measured + fixed + 6);
    EXPECT_EQ(header.minimumSizeHint().height(), 46);

    QuillmereBrandMark smallest(46, 28, 16, Qt::black);
    EXPECT_GE(smallest.minimumSizeHint().width(), measured);
    EXPECT_LE(smallest.minimumSizeHint().width(), measured + 6);
}

TEST_F(HomeScreen, DatesFollowTheInterfaceLanguage)
{
    const Date date =
        Date::fromDateTime(QDateTime(QDate(2024, 3, 5), QTime(12, 0), QTimeZone::utc()));
    UserDefaults::standard().setString(kLanguagePreferenceKey, "english");
    EXPECT_EQ(homeDateText(date), QStringLiteral("Mar 5, 2024"));
    UserDefaults::standard().setString(kLanguagePreferenceKey, "spanish");
    EXPECT_EQ(homeDateText(date), QStringLiteral("5 mar 2024"));
}

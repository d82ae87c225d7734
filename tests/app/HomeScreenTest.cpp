#include "ShellFixture.h"

#include "app/HomeAllItemsSheets.h"
#include "app/HomeCards.h"
#include "app/HomeHeader.h"
#include "app/MainWindow.h"
#include "app/StartScreen.h"

#include "ui/BrandingViews.h"
#include "ui/ModalSheetFrame.h"
#include "ui/UiStyle.h"
#include "ui/UiWidgets.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTimeZone>

#include <memory>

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

    // A home with every kind of card: analyses with "See all", productions, the open analysis.
    void fillHome()
    {
        saveAnalyses(4);
        for (const QString& name : {QStringLiteral("Final de liga"), QStringLiteral("Semifinal"),
                                    QStringLiteral("Resumen de temporada")})
            writeProduction(name + QStringLiteral(".pr"), name);
        persistence->reloadRecentProductionSummaries();
    }

    // The application's window of `size`, shown first and then given its content, as at start.
    std::unique_ptr<MainWindow> showWindow(const QSize& size)
    {
        auto window = std::make_unique<MainWindow>(services, MainWindow::Content::later);
        window->resize(size);
        window->show();
        window->buildContent();
        settle();
        return window;
    }
};

// What a text needs to show whole at its width.
QSize neededSize(const QWidget* text)
{
    const QSize hint = text->sizeHint();
    if (text->hasHeightForWidth())
        return {text->minimumSizeHint().width(), text->heightForWidth(text->width())};
    return hint;
}

// The cards of the home that are not laid out whole: a text (label, button, name) smaller than
// it needs or sticking out of its card, a card smaller than it needs, two cards that overlap.
QStringList homeLayoutFaults(StartScreen& home)
{
    QStringList faults;
    QList<QWidget*> cards;
    StatsGrid* stats = home.statsGrid();
    for (StatCard* card : {stats->analysesCard(), stats->buttonLayoutsCard(),
                           stats->productionsCard(), stats->playbooksCard(), stats->editorCard()})
        cards.append(card);
    for (HomeItemCard* card : home.analysisCards())
        cards.append(card);
    for (HomeItemCard* card : home.recentProductions()->cards())
        cards.append(card);
    if (home.activeAnalysisCard())
        cards.append(home.activeAnalysisCard());
    const auto name = [](const QWidget* widget) {
        const auto* label = qobject_cast<const QLabel*>(widget);
        const auto* button = qobject_cast<const QAbstractButton*>(widget);
        const auto* elided = qobject_cast<const ElidedLabel*>(widget);
        const QString text = label    ? label->text()
                             : button ? button->text()
                             : elided ? elided->text()
                                      : QString();
        return widget->objectName() + QStringLiteral(" \"") + text + QStringLiteral("\"");
    };
    const auto sizeText = [](const QSize& size) {
        return QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
    };
    for (QWidget* card : std::as_const(cards)) {
        if (!card->isVisible()) {
            faults << name(card) + QStringLiteral(" hidden");
            continue;
        }
        const QSize cardNeeds = card->minimumSizeHint().expandedTo(
            qobject_cast<StatCard*>(card) ? card->sizeHint() : QSize());
        if (card->width() < cardNeeds.width() || card->height() < cardNeeds.height())
            faults << name(card) + QStringLiteral(" is ") + sizeText(card->size()) +
                          QStringLiteral(", needs ") + sizeText(cardNeeds);
        for (QWidget* text : card->findChildren<QWidget*>()) {
            if (!text->isVisible() || !(qobject_cast<QLabel*>(text) ||
                                        qobject_cast<QAbstractButton*>(text) ||
                                        qobject_cast<ElidedLabel*>(text)))
                continue;
            const QSize needs = neededSize(text);
            if (text->width() < needs.width() || text->height() < needs.height())
                faults << name(text) + QStringLiteral(" is ") + sizeText(text->size()) +
                              QStringLiteral(", needs ") + sizeText(needs);
            const QRect inCard(text->mapTo(card, QPoint(0, 0)), text->size());
            if (!card->rect().contains(inCard))
                faults << name(text) + QStringLiteral(" sticks out of its card");
        }
    }
    for (qsizetype i = 0; i < cards.size(); ++i)
        for (qsizetype j = i + 1; j < cards.size(); ++j) {
            const QRect a(cards[i]->mapTo(&home, QPoint(0, 0)), cards[i]->size());
            const QRect b(cards[j]->mapTo(&home, QPoint(0, 0)), cards[j]->size());
            if (a.intersects(b))
                faults << name(cards[i]) + QStringLiteral(" overlaps ") + name(cards[j]);
        }
    return faults;
}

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

// Productions last opened at one moment show by name, as people read names, and keep that
// order when one of them is saved again.
TEST_F(HomeScreen, RecentProductionsOfOneDateShowByNameAndKeepTheirOrder)
{
    const Date openedAt{800000000.0};
    const auto save = [&](const QString& name) {
        ProductionSnapshot opened = emptyProduction(name);
        opened.lastOpenedAt = openedAt;
        ASSERT_TRUE(persistence->writeProductionFile(
            opened, QDir(persistence->productionFolder()).filePath(name + ".pr")));
    };
    const auto shown = [&] {
        QStringList names;
        for (HomeItemCard* card : home().recentProductions()->cards())
            names << card->nameText();
        return names;
    };
    const QStringList byName{QStringLiteral("Base"), QStringLiteral("partido 2"),
                             QStringLiteral("Partido 10")};
    for (const QString& name : {byName[2], byName[0], byName[1]})
        save(name);
    persistence->reloadRecentProductionSummaries();
    showView();
    settle();
    EXPECT_EQ(shown(), byName);
    for (const QString& name : byName) {
        save(name);
        settle();
        EXPECT_EQ(shown(), byName) << "after saving " << name.toStdString();
    }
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

// From the smallest window the home is made for up, every card shows its title and texts whole;
// where the window is shorter than the home, the home scrolls instead of squeezing its cards.
TEST_F(HomeScreen, EveryCardShowsItsTextsWholeFromTheSmallestWindowUp)
{
    for (const QSize size : {QSize(800, 600), QSize(1366, 768), QSize(1920, 1080)}) {
        SetUp();
        fillHome();
        const std::unique_ptr<MainWindow> window = showWindow(size);
        StartScreen* home = window->content()->startScreen();
        ASSERT_NE(home, nullptr);
        ASSERT_EQ(home->analysisCards().size(), 3);
        ASSERT_EQ(home->recentProductions()->cards().size(), 3);
        EXPECT_EQ(homeLayoutFaults(*home), QStringList())
            << size.width() << "x" << size.height();
        // The lowest card can be scrolled to.
        QWidget* last = home->analysisCards().constLast();
        home->scroller()->ensureWidgetVisible(last, 0, 0);
        const QRect shown(last->mapTo(home->scroller()->viewport(), QPoint(0, 0)), last->size());
        EXPECT_TRUE(home->scroller()->viewport()->rect().contains(shown))
            << size.width() << "x" << size.height();
    }
}

// An alert waiting when the home is built (a store that could not be read at start) opens over
// a home already laid out at the window's size, never over one half laid out.
TEST_F(HomeScreen, AnAlertAtStartOpensOverAHomeLaidOut)
{
    for (const QSize size : {QSize(800, 600), QSize(1366, 768)}) {
        SetUp();
        fillHome();
        store->setPersistenceFailureAlert(PersistenceFailureAlert{
            QUuid::createUuid(), QStringLiteral("app.error.al.guardar"),
            QStringLiteral("Final de liga.ay: dataCorrupted")});
        struct AlertWatch : QObject {
            std::optional<QStringList> faults;
            QSize homeSize;
            QSize contentSize;
            bool eventFilter(QObject* object, QEvent* event) override
            {
                auto* box = qobject_cast<QMessageBox*>(object);
                if (event->type() != QEvent::Show || !box || faults ||
                    box->objectName() != QStringLiteral("failureAlert"))
                    return false;
                auto* content = qobject_cast<ContentView*>(box->parentWidget());
                StartScreen* home = content ? content->startScreen() : nullptr;
                if (!home)
                    return false;
                faults = homeLayoutFaults(*home);
                homeSize = home->size();
                contentSize = content->size();
                return false;
            }
        } watch;
        qApp->installEventFilter(&watch);
        const std::unique_ptr<MainWindow> window = showWindow(size);
        qApp->removeEventFilter(&watch);
        ASSERT_NE(window->content()->presentedDialog(ContentView::Piece::failureAlert), nullptr);
        ASSERT_TRUE(watch.faults.has_value()) << size.width() << "x" << size.height();
        EXPECT_EQ(*watch.faults, QStringList()) << size.width() << "x" << size.height();
        EXPECT_EQ(watch.homeSize, window->centralWidget()->size())
            << size.width() << "x" << size.height();
        EXPECT_EQ(watch.contentSize, window->centralWidget()->size())
            << size.width() << "x" << size.height();
    }
}

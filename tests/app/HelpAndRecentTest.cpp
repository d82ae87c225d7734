#include "ShellFixture.h"

#include "app/HelpViews.h"
#include "app/HomeAllItemsSheets.h"
#include "app/HomeCards.h"
#include "app/RecentProductionsView.h"
#include "ui/ModalSheetFrame.h"

#include <QLabel>
#include <QPushButton>

namespace {

class Recent : public ShellFixture {
protected:
    void writeProductions(int count)
    {
        for (int i = 0; i < count; ++i)
            writeProduction(QStringLiteral("Produccion %1.pr").arg(i, 3, 10, QChar(u'0')),
                            QStringLiteral("Produccion %1").arg(i, 3, 10, QChar(u'0')));
    }

    std::unique_ptr<RecentProductionsView> makeList(bool withShowAll = true)
    {
        auto list = std::make_unique<RecentProductionsView>(
            *persistence, notifications, actions, 3,
            withShowAll ? std::function<void()>([this] { ++showAllPresses; })
                        : std::function<void()>());
        list->show();
        return list;
    }

    HomeProductionActions actions;
    int showAllPresses = 0;
};

} // namespace

TEST_F(Recent, TheHomeListShowsThreeCardsAndTheWayToAllOfThem)
{
    struct Row {
        int files;
        int cards;
        bool showAll;
        int total;
    };
    for (const Row row :
         {Row{0, 0, false, 0}, Row{3, 3, false, 3}, Row{4, 3, true, 4}, Row{150, 3, true, 100}}) {
        SetUp();
        writeProductions(row.files);
        auto list = makeList();
        QTRY_VERIFY(!list->isLoading());
        EXPECT_EQ(list->cards().size(), row.cards) << row.files;
        EXPECT_EQ(list->showAllButton() != nullptr, row.showAll) << row.files;
        EXPECT_EQ(list->totalCount(), row.total) << row.files;
        EXPECT_EQ(list->emptyLabel() != nullptr, row.files == 0);
        if (row.showAll) {
            list->showAllButton()->click();
            EXPECT_EQ(showAllPresses, 1);
        }
        showAllPresses = 0;
    }
}

TEST_F(Recent, WithoutAShowAllActionTheButtonNeverShows)
{
    writeProductions(5);
    auto list = makeList(false);
    QTRY_VERIFY(!list->isLoading());
    EXPECT_EQ(list->showAllButton(), nullptr);
}

TEST_F(Recent, AProductionWrittenWhileShownEntersTheList)
{
    writeProductions(1);
    auto list = makeList();
    QTRY_VERIFY(!list->isLoading());
    const int generation = list->loadGeneration();
    const QString path = writeProduction(QStringLiteral("Nueva.pr"), QStringLiteral("Nueva"));
    persistence->refreshRecentProductionSummary(path);
    persistence->postProductionDidPersist(path);
    EXPECT_GT(list->loadGeneration(), generation);
    EXPECT_EQ(list->productions().size(), 2);
}

TEST_F(Recent, TheReloadTokenReloadsOnlyWhenItChanges)
{
    auto list = makeList();
    QTRY_VERIFY(!list->isLoading());
    const int generation = list->loadGeneration();
    list->setReloadToken(false);
    list->setReloadToken(false);
    EXPECT_EQ(list->loadGeneration(), generation);
    list->setReloadToken(true);
    EXPECT_EQ(list->loadGeneration(), generation + 1);
}

TEST_F(Recent, ASummaryWithoutDatesIsDatedTheDayItIsListed)
{
    ProductionFileSummary summary;
    summary.url = QUrl::fromLocalFile(QStringLiteral("/x/a.pr"));
    summary.displayName = QStringLiteral("a");
    const Date now{800000000.0};
    EXPECT_EQ(HomeProductionItem::from(summary, now).createdAt, now);
    summary.contentModificationDate = Date{1.0};
    EXPECT_EQ(HomeProductionItem::from(summary, now).createdAt, Date{1.0});
    summary.creationDate = Date{2.0};
    EXPECT_EQ(HomeProductionItem::from(summary, now).createdAt, Date{2.0});
}

TEST_F(Recent, TheAllProductionsSheetLoadsOnceAndCountsWhatItLists)
{
    writeProductions(150);
    QString opened;
    actions.onOpenProductionFile = [&](const QString& path) { opened = path; };
    HomeAllProductionsSheet sheet(*persistence, actions, [] {});
    EXPECT_TRUE(sheet.isLoading());
    EXPECT_EQ(sheet.header()->subtitleLabel()->text(), QStringLiteral("Loading…"));
    sheet.show();
    QTRY_VERIFY(!sheet.isLoading());
    EXPECT_EQ(sheet.rows().size(), 100);
    EXPECT_EQ(sheet.header()->subtitleLabel()->text(), QStringLiteral("100 in total"));
    sheet.rows()[0]->openButton()->click();
    EXPECT_TRUE(opened.endsWith(QStringLiteral(".pr")));
}

TEST_F(Recent, TheAllAnalysesSheetDisablesOnlyTheOpenButtonOfWhatCannotBeResumed)
{
    Media resumable;
    resumable.id = QUuid::createUuid();
    resumable.videoFilename = QStringLiteral("Si.mp4");
    Media stuck = resumable;
    stuck.id = QUuid::createUuid();
    stuck.videoFilename = QStringLiteral("No.mp4");
    HomeAllAnalysesSheet::Inputs inputs;
    inputs.mediaItems = {resumable, stuck};
    inputs.canResumeAnalysis = [&](const QUuid& id) { return id == resumable.id; };
    QList<QUuid> edited;
    inputs.onEditAnalysis = [&](const QUuid& id) { edited.append(id); };
    HomeAllAnalysesSheet sheet(inputs);
    ASSERT_EQ(sheet.rows().size(), 2);
    EXPECT_TRUE(sheet.rows()[0]->openButton()->isEnabled());
    EXPECT_FALSE(sheet.rows()[1]->openButton()->isEnabled());
    EXPECT_TRUE(sheet.rows()[1]->editButton()->isEnabled());
    sheet.rows()[1]->editButton()->click();
    EXPECT_EQ(edited, QList<QUuid>{stuck.id});
    EXPECT_EQ(sheet.header()->subtitleLabel()->text(), QStringLiteral("2 in total"));
}

// --- Help ----------------------------------------------------------------------------------------

TEST(Help, TheButtonHasThreeLooksAndTheOverlayWins)
{
    const QFont font;
    struct Row {
        bool bordered;
        bool overlay;
        QuillmereHelpButton::Look look;
    };
    for (const Row row : {Row{true, true, QuillmereHelpButton::Look::overlay},
                          Row{false, true, QuillmereHelpButton::Look::overlay},
                          Row{true, false, QuillmereHelpButton::Look::bordered},
                          Row{false, false, QuillmereHelpButton::Look::plain}}) {
        QuillmereHelpButton button(row.bordered, row.overlay, font);
        EXPECT_EQ(button.look(), row.look);
        EXPECT_EQ(button.toolTip(), localizedAppString(QStringLiteral("app.ayuda")));
    }
}

TEST(Help, TheDataRootIsShownFromTheHomeFolder)
{
    EXPECT_EQ(
        QuillmereHelpSheet::dataRootDisplayPath("/home/ana/Videos/Quillmere/Analisis", "/home/ana"),
        QStringLiteral("~/Videos/Quillmere"));
    EXPECT_EQ(QuillmereHelpSheet::dataRootDisplayPath("/srv/datos/Quillmere/Analisis", "/home/ana"),
              QStringLiteral("/srv/datos/Quillmere"));
}

TEST(Help, OnlyKeysOfTheHelpsFamiliesAreLookedUp)
{
    UserDefaults::standard().setString(kLanguagePreferenceKey, "english");
    EXPECT_EQ(QuillmereHelpSheet::rowText(QStringLiteral("app.ayuda")), QStringLiteral("Help"));
    EXPECT_EQ(QuillmereHelpSheet::rowText(QStringLiteral("~/Videos/Quillmere/Analisis")),
              QStringLiteral("~/Videos/Quillmere/Analisis"));
    EXPECT_EQ(QuillmereHelpSheet::rowText(QStringLiteral("Support: a@b.es")),
              QStringLiteral("Support: a@b.es"));
}

TEST(Help, TheMailButtonWritesToTheSupportAddressOnlyWhenThereIsOne)
{
    RecordingUrlOpener opener;
    helpSupport().urlOpener = &opener;
    for (const auto& [address, opens] : std::initializer_list<std::pair<QString, bool>>{
             {QStringLiteral("soporte@quillmere.example"), true},
             {QString(), false},
             {QStringLiteral("a@b.es?cc=otro@x.es"), false},
             {QStringLiteral("sin arroba"), false}}) {
        opener.opened.clear();
        helpSupport().email = address;
        QuillmereHelpSheet::sendSupportMail();
        EXPECT_EQ(opener.opened.size(), opens ? 1 : 0) << address.toStdString();
        if (opens) {
            EXPECT_EQ(opener.opened[0].toString(), QStringLiteral("mailto:") + address);
        }
    }
    helpSupport() = HelpSupport{};
}

// The sheet lists where the documents are, names what the screens show (the home screen's
// analysis card, the preferences' sliders button) and offers mail only with an address to write
// to: no row says «Support: —» and no button does nothing.
TEST(Help, TheSheetSaysWhatTheScreensShowAndOffersMailOnlyToAnAddress)
{
    UserDefaults::standard().setString(kLanguagePreferenceKey, "english");
    const StatsGrid home({});
    const QString analysisCard = home.analysesCard()->titleText();
    const struct {
        QString email;
        bool offersMail;
    } rows[] = {{QStringLiteral("soporte@quillmere.example"), true},
                {QString(), false},
                {QStringLiteral("sin arroba"), false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.email.toStdString());
        helpSupport().email = row.email;
        helpSupport().analysisFolder = QDir::homePath() + "/Videos/Quillmere/Analisis";
        QuillmereHelpSheet sheet;
        QStringList texts;
        for (QLabel* label : sheet.findChildren<QLabel*>(QStringLiteral("helpRow")))
            texts << label->text();
        EXPECT_TRUE(texts.contains(QStringLiteral("~/Videos/Quillmere/Produccion")));
        EXPECT_TRUE(texts.contains(QStringLiteral("Press ") + analysisCard +
                                   QStringLiteral(" on the home screen and choose a match video "
                                                  "to start tagging.")))
            << texts.join(u'|').toStdString();
        EXPECT_TRUE(texts.contains(QStringLiteral(
            "The sliders button opens the preferences: language, team and exports.")));
        EXPECT_EQ(texts.contains(QStringLiteral("Support: ") + row.email), row.offersMail);
        EXPECT_FALSE(texts.join(u'|').contains(QStringLiteral("—")));
        EXPECT_EQ(texts.size(), row.offersMail ? 10 : 9);
        QPushButton* mail = sheet.findChild<QPushButton*>(QStringLiteral("helpMailButton"));
        EXPECT_EQ(mail != nullptr, row.offersMail);
    }
    helpSupport() = HelpSupport{};
}

#include "platform/LocalizedFormat.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "production/sheets/MergeListModal.h"
#include "production/sheets/MergeProductionsSelectionModal.h"
#include "SheetFixtures.h"
#include "storage/PersistenceManager.h"
#include "support/TestEnvironment.h"
#include "ui/ModalCards.h"
#include "ui/ModalSheetFrame.h"
#include "ui/UiWidgets.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Lets every started job end and hand its result over.
void settleJobs()
{
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
}

QStringList rowTitles(const QList<ModalSelectableRow*>& rows)
{
    QStringList titles;
    for (ModalSelectableRow* row : rows)
        titles.append(row->titleLabel()->text());
    return titles;
}

class MergeListModalTest : public ::testing::Test {
protected:
    QList<ProductionList> lists{productionList("Ataque"), productionList("Táctica", {clipItem({}, 0)}),
                                productionList("Rebotes"), productionList("ataque zona")};
};

// The merged list takes its name and item order from the ids' order: it is the order shown,
// whatever order the user ticked them in.
TEST_F(MergeListModalTest, HandsTheChosenIdsInTheOrderShown)
{
    QList<QUuid> handed;
    int cancelled = 0;
    MergeListModal sheet("Base", lists, [&](const QList<QUuid>& ids) { handed = ids; },
                         [&] { ++cancelled; });
    EXPECT_FALSE(sheet.footer()->primaryButton()->isEnabled());
    sheet.toggleSelection(lists[3].id);
    sheet.toggleSelection(lists[0].id);
    sheet.toggleSelection(lists[2].id);
    sheet.toggleSelection(lists[2].id); // unticked again
    sheet.toggleSelection(lists[1].id);
    sheet.setSearchText(QStringLiteral("rebote")); // hides every chosen list
    EXPECT_TRUE(sheet.footer()->primaryButton()->isEnabled());
    sheet.footer()->primaryButton()->click();
    EXPECT_EQ(handed, (QList<QUuid>{lists[0].id, lists[1].id, lists[3].id}));
    EXPECT_EQ(cancelled, 0);
}

TEST_F(MergeListModalTest, SearchesFoldedAndCountsTheSourceList)
{
    MergeListModal sheet("Base", lists, {}, {});
    struct Case {
        const char* search;
        QStringList titles;
    };
    const Case cases[] = {
        {"   ", {"Ataque", "Táctica", "Rebotes", "ataque zona"}},
        {"ATAQUE", {"Ataque", "ataque zona"}},
        {"tactica", {"Táctica"}},
        {"defensa", {}},
    };
    for (const Case& c : cases) {
        sheet.setSearchText(QString::fromUtf8(c.search));
        EXPECT_EQ(rowTitles(sheet.rows()), c.titles) << c.search;
    }
    EXPECT_TRUE(sheet.summaryLabel()->isHidden());
    sheet.setSearchText(QString());
    EXPECT_EQ(sheet.rows()[1]->subtitleLabel()->text(), QStringLiteral("1 clip"));
    EXPECT_EQ(sheet.rows()[0]->subtitleLabel()->text(), QStringLiteral("0 clips"));
    sheet.toggleSelection(lists[0].id);
    EXPECT_EQ(sheet.summaryLabel()->text(),
              localizedAppFormat(QStringLiteral("production.se.fusionaran.n.listas.fmt"), {2}));
    sheet.toggleSelection(lists[1].id);
    sheet.toggleSelection(lists[2].id);
    EXPECT_EQ(sheet.summaryLabel()->text(),
              localizedAppFormat(QStringLiteral("production.se.fusionaran.n.listas.fmt"), {4}));
}

TEST_F(MergeListModalTest, WithoutOtherListsOnlyCancelWorks)
{
    int cancelled = 0;
    bool confirmed = false;
    MergeListModal sheet("Base", {}, [&](const QList<QUuid>&) { confirmed = true; },
                         [&] { ++cancelled; });
    EXPECT_TRUE(sheet.rows().isEmpty());
    EXPECT_FALSE(sheet.footer()->primaryButton()->isEnabled());
    sheet.confirmSelection();
    EXPECT_FALSE(confirmed);
    sheet.footer()->cancelButton()->click();
    EXPECT_EQ(cancelled, 1);
}

class MergeProductionsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = TestEnvironment::makeTempFolder(QStringLiteral("merge-productions"));
        defaults = std::make_unique<UserDefaults>(QDir(root).filePath("defaults.ini"));
        store = std::make_unique<PersistenceManager>(
            QDir(root).filePath("data"), QDir(root).filePath("internal"), *defaults, notifications);
        QDir().mkpath(store->productionFolder());
    }

    QString writeProduction(const QString& name, int lists, int itemsEach)
    {
        ProductionSnapshot snapshot;
        snapshot.customName = name;
        for (int i = 0; i < lists; ++i) {
            QList<ProductionItem> items;
            for (int j = 0; j < itemsEach; ++j)
                items.append(clipItem(QUuid::createUuid(), j));
            snapshot.manualLists.append(productionList(QStringLiteral("L%1").arg(i), items));
        }
        const QString path = QDir(store->productionFolder()).filePath(name + ".pr");
        writeProductionFile(path, snapshot);
        return path;
    }

    std::unique_ptr<MergeProductionsSelectionModal> loadedSheet(QStringList* confirmed = nullptr,
                                                                int* cancelled = nullptr)
    {
        auto sheet = std::make_unique<MergeProductionsSelectionModal>(
            *store,
            [confirmed](const QStringList& paths) {
                if (confirmed)
                    *confirmed = paths;
            },
            [cancelled] {
                if (cancelled)
                    ++*cancelled;
            });
        sheet->startLoading();
        EXPECT_TRUE(sheet->isLoading());
        EXPECT_TRUE(QTest::qWaitFor([&] { return !sheet->isLoading(); }, 10000));
        return sheet;
    }

    QString root;
    NotificationCenter notifications;
    std::unique_ptr<UserDefaults> defaults;
    std::unique_ptr<PersistenceManager> store;
};

TEST_F(MergeProductionsTest, ListsTheSavedProductionsAnUnreadableOneIncluded)
{
    const QString one = writeProduction("Uno", 3, 2);
    const QString two = writeProduction("Dos", 1, 5);
    const QString broken = QDir(store->productionFolder()).filePath("Rota.pr");
    writeBytes(broken, "{\"manualLists\": [");
    QStringList confirmed;
    auto sheet = loadedSheet(&confirmed);
    ASSERT_EQ(sheet->availableFiles().size(), 3);
    QMap<QString, QString> subtitles;
    for (ModalSelectableRow* row : sheet->rowViews())
        subtitles.insert(row->property("qmPath").toString(), row->subtitleLabel()->text());
    EXPECT_EQ(subtitles.value(one), QStringLiteral("3 listas · 6 clips"));
    EXPECT_EQ(subtitles.value(two), QStringLiteral("1 lista · 5 clips"));
    EXPECT_EQ(subtitles.value(broken), QStringLiteral("0 listas · 0 clips"));

    sheet->toggleSelection(broken);
    EXPECT_TRUE(sheet->summaryLabel()->isHidden());
    EXPECT_FALSE(sheet->footer()->primaryButton()->isEnabled());
    sheet->toggleSelection(one);
    EXPECT_FALSE(sheet->summaryLabel()->isHidden());
    EXPECT_TRUE(sheet->footer()->primaryButton()->isEnabled());
    sheet->footer()->primaryButton()->click();
    EXPECT_EQ(QSet<QString>(confirmed.begin(), confirmed.end()), (QSet<QString>{one, broken}));
}

TEST_F(MergeProductionsTest, PickedFilesAreSelectedAndListedOnce)
{
    writeProduction("Uno", 1, 1);
    const QString elsewhere = TestEnvironment::makeTempFolder(QStringLiteral("elsewhere"));
    ProductionSnapshot outside;
    outside.manualLists = {productionList("Fuera", {clipItem({}, 0)})};
    const QString picked = elsewhere + "/Fuera.pr";
    writeProductionFile(picked, outside);
    writeProductionFile(elsewhere + "/Final.PR", outside);
    auto sheet = loadedSheet();
    const QString listed = sheet->availableFiles().first().path;
    sheet->setFilesPanel([&](QWidget*, std::function<void(const QStringList&)> done) {
        done({listed, picked, elsewhere + "/Final.PR"});
    });
    sheet->presentAddFilesPanel();
    EXPECT_TRUE(QTest::qWaitFor([&] { return sheet->availableFiles().size() == 2; }, 10000));
    sheet->addPickedFiles({picked}); // a second pick adds no row
    settleJobs();
    ASSERT_EQ(sheet->availableFiles().size(), 2);
    EXPECT_EQ(sheet->availableFiles().last().path, picked);
    EXPECT_EQ(sheet->selectedPaths(), (QSet<QString>{listed, picked}));
    EXPECT_TRUE(sheet->footer()->primaryButton()->isEnabled());
}

TEST_F(MergeProductionsTest, WithoutProductionsTheEmptyStateShows)
{
    int cancelled = 0;
    auto sheet = loadedSheet(nullptr, &cancelled);
    EXPECT_TRUE(sheet->availableFiles().isEmpty());
    EXPECT_FALSE(sheet->footer()->primaryButton()->isEnabled());
    EXPECT_TRUE(sheet->footer()->secondaryButtons().first()->isEnabled());
    sheet->startLoading();
    sheet->footer()->cancelButton()->click(); // while loading
    EXPECT_EQ(cancelled, 1);
    settleJobs();
    EXPECT_TRUE(sheet->isLoading()); // the cancelled load published nothing
}

} // namespace

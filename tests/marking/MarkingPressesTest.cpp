#include "MarkingTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using Stage = MarkingViewModel::Stage;

namespace {

// A view model with its recorder and the presses a panel makes (time first, then the press).
struct Presser {
    Presser() { recorder.install(model); }

    void master(std::optional<double> seconds)
    {
        if (seconds)
            model.recordPlaybackTime(*seconds);
        model.handleMasterTap();
    }
    void category(const QString& name, std::optional<double> seconds, double pre = 0,
                  double post = 0)
    {
        if (seconds)
            model.recordPlaybackTime(*seconds);
        model.handleCategoryTap(name, pre, post);
    }
    void descriptor(const QString& name, std::optional<double> seconds = std::nullopt)
    {
        if (seconds)
            model.recordPlaybackTime(*seconds);
        model.handleDescriptorToggle(name);
    }
    MarkingViewModel::ActionMetadata last() { return model.metadata().last(); }

    MarkingViewModel model;
    MarkingEventRecorder recorder;
};

class MarkingPresses : public ::testing::Test, public Presser {};

} // namespace

// The five summary rules, each reached by the presses that lead to it.
TEST_F(MarkingPresses, SummaryRulesGiveTheInAndOut)
{
    // Rule 2: master at 10 s, category at 14.5 s.
    master(10.0);
    category("C", 14.5, 3, 2);
    EXPECT_EQ(model.actions().last(), QStringLiteral("00:10 → 00:14 – C"));
    EXPECT_EQ(last().startMs, 10000);
    EXPECT_EQ(last().endMs, 14500);
    EXPECT_EQ(model.currentStartMs(), 10000);
    ASSERT_EQ(recorder.events.size(), 1);
    EXPECT_EQ(recorder.events[0].categoryName, QString("C"));
    EXPECT_TRUE(recorder.events[0].descriptorNames.isEmpty());
    EXPECT_EQ(recorder.events[0].startMs, 10000);
    EXPECT_EQ(recorder.events[0].endMs, 14500);

    // Rule 3: the same category again at 20 s re-times to the lead window.
    category("C", 20.0, 3, 2);
    EXPECT_EQ(last().startMs, 17000);
    EXPECT_EQ(last().endMs, 22000);

    // Rule 4: a descriptor keeps the times.
    descriptor("D1", 25.0);
    EXPECT_EQ(model.actions().last(), QStringLiteral("00:17 → 00:22 – C > D1"));
    EXPECT_EQ(model.stage(), Stage::descriptors);
    EXPECT_EQ(recorder.events.size(), 3);

    descriptor("D1");
    EXPECT_EQ(model.actions().last(), QStringLiteral("00:17 → 00:22 – C"));
    EXPECT_EQ(model.stage(), Stage::category);
    EXPECT_EQ(model.actions().size(), 1);
    EXPECT_EQ(recorder.events.size(), 4);
    for (const PersistenceEvent& event : recorder.events)
        EXPECT_EQ(event.id, last().id);
}

TEST_F(MarkingPresses, LeadWindowClampsAtZeroAndZeroLeadIsAPoint)
{
    master(1.0);
    category("A", 2.0);
    category("B", 5.0, 8, 0);
    EXPECT_EQ(last().startMs, 0);
    EXPECT_EQ(last().endMs, 5000);
    category("B", 9.0, 0, 0);
    EXPECT_EQ(last().startMs, 9000);
    EXPECT_EQ(last().endMs, 9000);
    EXPECT_EQ(model.actions().last(), QStringLiteral("00:09 – B"));
}

TEST_F(MarkingPresses, FallbackRuleWithoutATimeKeepsWhatTheRecordHas)
{
    master(10.0);
    category("A", std::nullopt); // rule 5: start from the master press, end = start
    EXPECT_EQ(last().startMs, 10000);
    EXPECT_EQ(last().endMs, 10000);
    ASSERT_EQ(recorder.events.size(), 1);
    // A different category, no time and no lead: rule 5 keeps start and end.
    category("B", std::nullopt);
    EXPECT_EQ(last().category, QString("B"));
    EXPECT_EQ(last().startMs, 10000);
    EXPECT_EQ(last().endMs, 10000);
}

TEST_F(MarkingPresses, TwoMasterPressesMakeOneActionWithTheLaterStart)
{
    master(10.0);
    const QUuid first = last().id;
    master(12.0);
    ASSERT_EQ(model.actions().size(), 1);
    EXPECT_EQ(last().id, first);
    EXPECT_EQ(last().startMs, 12000);
    EXPECT_EQ(model.actions().last(), QStringLiteral("00:12 – Marcación iniciada"));
    EXPECT_TRUE(recorder.events.isEmpty());
}

TEST_F(MarkingPresses, GatesShowTheirBanners)
{
    struct Row {
        const char* name;
        std::function<void(Presser&)> arrange;
        std::function<void(Presser&)> press;
        const QString* banner;
    };
    const Row rows[] = {
        {"category while idle", [](Presser&) {}, [](Presser& t) { t.category("A", 1.0); },
         &MarkingViewModel::bannerMarkStartFirst},
        {"system while idle", [](Presser&) {},
         [](Presser& t) { t.model.handleSystemPickerCategoryTap("S", 0, 0); },
         &MarkingViewModel::bannerMarkStartFirst},
        {"descriptor without category", [](Presser& t) { t.master(1.0); },
         [](Presser& t) { t.descriptor("D"); }, &MarkingViewModel::bannerChooseSystemFirst},
        {"category on a selection outside edit mode",
         [](Presser& t) {
             t.master(1.0);
             t.category("A", 2.0);
             t.model.selectAction(0);
         },
         [](Presser& t) { t.category("B", 3.0); }, &MarkingViewModel::bannerDeselectOrEdit},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Presser test;
        row.arrange(test);
        const QList<QString> actions = test.model.actions();
        const auto categoryBefore = test.model.currentCategory();
        const qsizetype eventsBefore = test.recorder.events.size();
        row.press(test);
        EXPECT_EQ(test.model.markingFlowBanner(), *row.banner);
        EXPECT_EQ(test.model.actions(), actions);
        EXPECT_EQ(test.model.currentCategory(), categoryBefore);
        EXPECT_EQ(test.recorder.events.size(), eventsBefore);
    }
}

TEST_F(MarkingPresses, SystemPressDropsASelectionOutsideEditMode)
{
    master(1.0);
    category("A", 2.0);
    master(5.0);
    category("B", 6.0);
    model.selectAction(0);
    model.recordPlaybackTime(8.0);
    model.handleSystemPickerCategoryTap("Sistema", 0, 1);
    EXPECT_FALSE(model.selectedActionIndex());
    EXPECT_EQ(model.metadata()[0].category, QString("A"));
    EXPECT_EQ(last().category, QString("Sistema"));
    EXPECT_EQ(last().startMs, 8000);
    EXPECT_EQ(last().endMs, 9000);
}

TEST_F(MarkingPresses, EditModeKeepsTimesAndStoresOnlyOnCommit)
{
    master(1.0);
    category("A", 4.0);
    descriptor("D");
    recorder.events.clear();
    model.selectAction(0);
    model.setIsEditingAction(true);
    const std::optional<qint64> startBefore = model.currentStartMs();
    category("B", 30.0, 5, 5);
    EXPECT_EQ(model.actions()[0], QStringLiteral("00:01 → 00:04 – B > D"));
    EXPECT_EQ(model.currentStartMs(), startBefore);
    EXPECT_TRUE(recorder.events.isEmpty());
    model.commitSelectedActionEdit();
    ASSERT_EQ(recorder.events.size(), 1);
    EXPECT_EQ(recorder.events[0].categoryName, QString("B"));
    EXPECT_EQ(recorder.events[0].descriptorNames, QList<QString>{"D"});
    EXPECT_EQ(recorder.events[0].startMs, 1000);
    EXPECT_EQ(recorder.events[0].endMs, 4000);
    EXPECT_FALSE(model.isEditingAction());
}

// A master press ends the selection but leaves the edit flag: presses that follow mark a new
// action and must still be stored.
TEST_F(MarkingPresses, PressesAfterAMasterPressAreStoredEvenWithTheEditFlagLeftOn)
{
    master(1.0);
    category("A", 2.0);
    model.selectAction(0);
    model.setIsEditingAction(true);
    recorder.events.clear();
    master(10.0);
    EXPECT_TRUE(model.isEditingAction());
    category("B", 12.0);
    ASSERT_EQ(recorder.events.size(), 1);
    EXPECT_EQ(recorder.events[0].categoryName, QString("B"));
    EXPECT_EQ(recorder.events[0].startMs, 10000);
}

TEST_F(MarkingPresses, CapturedTimeFillsAMasterPressMadeWithoutATime)
{
    master(std::nullopt);
    EXPECT_EQ(model.actions().last(), QStringLiteral("--:-- – Marcación iniciada"));
    model.applyCapturedTime(7.2, false);
    EXPECT_EQ(model.actions().last(), QStringLiteral("00:07 – Marcación iniciada"));
    EXPECT_EQ(model.currentStartMs(), 7200);
    EXPECT_TRUE(recorder.events.isEmpty());
}

TEST_F(MarkingPresses, AMasterPressWithoutATimeDoesNotTakeAnEarlierStart)
{
    master(10.0);
    category("A", 12.0);
    master(std::nullopt);
    EXPECT_FALSE(last().startMs);
    EXPECT_FALSE(model.currentStartMs());
    model.applyCapturedTime(30.0, false);
    EXPECT_EQ(last().startMs, 30000);
}

TEST_F(MarkingPresses, CategoryCaptureRunsTheSummaryAgainWithTheLead)
{
    master(std::nullopt);
    category("A", std::nullopt, 2, 3);
    EXPECT_TRUE(recorder.events.isEmpty()); // no start yet: nothing storable
    model.setPendingMarkLead(MarkingViewModel::MarkLead{2, 3});
    model.applyCapturedTime(10.0, true);
    ASSERT_EQ(recorder.events.size(), 1);
    EXPECT_EQ(recorder.events[0].startMs, 8000);
    EXPECT_EQ(recorder.events[0].endMs, 13000);
    EXPECT_FALSE(model.pendingMarkLead());
}

// Times that are not finite numbers, or too large for milliseconds, are no time.
TEST_F(MarkingPresses, NonFiniteAndOutOfRangeTimesCountAsNoTime)
{
    const double values[] = {std::nan(""), std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity(), 1e300};
    for (const double value : values) {
        MarkingViewModel fresh;
        fresh.recordPlaybackTime(value);
        EXPECT_FALSE(fresh.pendingTimeMs()) << value;
        fresh.handleMasterTap();
        EXPECT_FALSE(fresh.metadata().last().startMs) << value;
        fresh.applyCapturedTime(value, true);
        EXPECT_FALSE(fresh.metadata().last().startMs) << value;
        EXPECT_FALSE(fresh.currentStartMs()) << value;
    }
    model.recordPlaybackTime(-0.5);
    EXPECT_EQ(model.pendingTimeMs(), 0);
    // Leads that are not numbers count as 0.
    master(10.0);
    category("A", 11.0);
    category("A", 20.0, std::nan(""), std::numeric_limits<double>::infinity());
    EXPECT_EQ(last().startMs, 20000);
    EXPECT_GE(*last().endMs, 20000);
}

TEST_F(MarkingPresses, WithoutAHandlerPressesStillChangeTheList)
{
    MarkingViewModel bare;
    bare.recordPlaybackTime(1.0);
    bare.handleMasterTap();
    bare.recordPlaybackTime(2.0);
    bare.handleCategoryTap("A", 0, 0);
    EXPECT_EQ(bare.actions().last(), QStringLiteral("00:01 → 00:02 – A"));
}

TEST_F(MarkingPresses, AnUpsertWithoutEndCarriesNoEnd)
{
    model.setActions({"00:05 – A"});
    model.selectAction(0);
    model.commitSelectedActionEdit();
    ASSERT_EQ(recorder.events.size(), 1);
    EXPECT_EQ(recorder.events[0].startMs, 5000);
    EXPECT_FALSE(recorder.events[0].endMs);
}

#include "MarkingTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using Stage = MarkingViewModel::Stage;
using Operation = PersistenceEvent::Operation;

namespace {

class MarkingSelection : public ::testing::Test {
protected:
    void SetUp() override
    {
        recorder.install(model);
        model.setActions({"00:01 → 00:02 – A > X", "00:05 → 00:07 – B",
                          "00:09 – Marcación iniciada", "00:12.345 – C",
                          "00:20 → 00:25 – D > Y, Z"});
        for (qsizetype i = 0; i < model.actions().size(); ++i)
            model.metadataForAction(i);
    }

    MarkingViewModel model;
    MarkingEventRecorder recorder;
};

} // namespace

TEST_F(MarkingSelection, SelectReturnsTheStartAndLoadsTheCurrentFields)
{
    EXPECT_FALSE(model.selectAction(5));
    EXPECT_FALSE(model.selectAction(-1));
    EXPECT_FALSE(model.selectedActionIndex());
    EXPECT_EQ(model.selectAction(5).value_or(0), 0.0);

    EXPECT_EQ(model.selectAction(4), 20.0);
    EXPECT_EQ(model.selectedActionIndex(), 4);
    EXPECT_EQ(model.currentCategory(), QString("D"));
    EXPECT_EQ(model.currentDescriptors(), (QList<QString>{"Y", "Z"}));
    EXPECT_EQ(model.stage(), Stage::descriptors);

    // "00:12.345" is no clock text: the action has no start.
    EXPECT_FALSE(model.selectAction(3));
    EXPECT_EQ(model.selectedActionIndex(), 3);
}

TEST(MarkingSelectionStart, StartsInMillisecondsBecomeSeconds)
{
    MarkingViewModel model;
    const Mark mark = makeTestMark(QUuid::createUuid(), 12345, 13000);
    model.restoreFromMarks({mark}, {Category{mark.categoryId, "A", "#FFFFFF"}}, {});
    EXPECT_DOUBLE_EQ(*model.selectAction(0), 12.345);
}

TEST_F(MarkingSelection, EditModeFollowsTheSelectionRules)
{
    model.selectAction(1);
    model.setIsEditingAction(true);
    model.selectAction(4);
    EXPECT_TRUE(model.isEditingAction());
    EXPECT_EQ(model.currentCategory(), QString("D"));
    model.selectAction(4);
    EXPECT_FALSE(model.isEditingAction());
    EXPECT_TRUE(model.isEditingSelectedAction() == false);
    model.setIsEditingAction(true);
    EXPECT_TRUE(model.isEditingSelectedAction());
    model.selectAction(2); // master only: no category, so not editable
    EXPECT_TRUE(model.isEditingAction());
    EXPECT_FALSE(model.isEditingSelectedAction());
}

// A cancelled edit must leave nothing behind that a later commit or trim could store.
TEST_F(MarkingSelection, CancelPutsBackTheLineAndRecordFromBeforeTheEdit)
{
    const QString lineBefore = model.actions()[1];
    const auto recordBefore = model.metadata()[1];
    model.selectAction(1);
    model.setIsEditingAction(true);
    model.recordPlaybackTime(50.0);
    model.handleCategoryTap("Other", 1, 1);
    model.handleDescriptorToggle("Q");
    ASSERT_NE(model.actions()[1], lineBefore);
    EXPECT_TRUE(recorder.events.isEmpty());

    model.cancelSelectedActionEdit();
    EXPECT_EQ(model.actions()[1], lineBefore);
    EXPECT_TRUE(model.metadata()[1].sameContent(recordBefore));
    EXPECT_EQ(model.currentCategory(), QString("B"));
    EXPECT_TRUE(model.currentDescriptors().isEmpty());
    EXPECT_FALSE(model.isEditingAction());
    EXPECT_EQ(model.selectedActionIndex(), 1);

    // A later trim stores the action as it was, not the cancelled edit.
    model.updateActionTimes(5000, 8000, 60000, true);
    ASSERT_EQ(recorder.events.size(), 1);
    EXPECT_EQ(recorder.events[0].categoryName, QString("B"));
    EXPECT_TRUE(recorder.events[0].descriptorNames.isEmpty());
}

TEST_F(MarkingSelection, CancelWithoutAValidSelectionClearsTheMarkingContext)
{
    model.setSelectedActionIndex(12);
    model.setCurrentCategory(QString("A"));
    model.cancelSelectedActionEdit();
    EXPECT_FALSE(model.selectedActionIndex());
    EXPECT_FALSE(model.currentCategory());
    EXPECT_EQ(model.stage(), Stage::idle);
}

TEST_F(MarkingSelection, CommitOfAnActionWithoutStartStoresNothing)
{
    model.selectAction(3);
    model.setIsEditingAction(true);
    model.commitSelectedActionEdit();
    EXPECT_TRUE(recorder.events.isEmpty());
    EXPECT_FALSE(model.isEditingAction());
    EXPECT_EQ(model.actions()[3], QStringLiteral("--:-- – C"));
}

TEST_F(MarkingSelection, DeleteOfTheCourtTargetEndsTheWaitAndEmitsOneDelete)
{
    recorder.courtEnabled = true;
    recorder.courtDescriptors = {"Z"};
    const QUuid id = model.metadata()[4].id;
    model.selectAction(4);
    model.requestCourtCoordinatesForSelectedAction();
    ASSERT_TRUE(model.awaitingCourtCoordinateTap());
    bool awaitingWhenHandedOver = true;
    model.onPersist = [&](const PersistenceEvent& event) {
        awaitingWhenHandedOver = model.awaitingCourtCoordinateTap();
        recorder.events.append(event);
    };
    model.deleteSelectedAction();
    ASSERT_EQ(recorder.events.size(), 1);
    EXPECT_EQ(recorder.events[0].operation, Operation::remove);
    EXPECT_EQ(recorder.events[0].id, id);
    EXPECT_FALSE(awaitingWhenHandedOver);
    EXPECT_FALSE(model.pendingCourtCoordsMarkId());
    EXPECT_EQ(model.actions().size(), 4);
    EXPECT_EQ(model.metadata().size(), 4);
    EXPECT_FALSE(model.selectedActionIndex());
    EXPECT_EQ(model.stage(), Stage::idle);
}

TEST_F(MarkingSelection, CourtAnswersAreClampedAndNeedAWait)
{
    model.commitCourtCoordinates(0.5, 0.5);
    EXPECT_TRUE(recorder.courtCommits.isEmpty());

    recorder.courtEnabled = true;
    recorder.marksWithCourtPosition.insert(model.metadata()[1].id);
    model.selectAction(1);
    model.requestCourtCoordinatesForSelectedAction(); // a stored position may be corrected
    ASSERT_TRUE(model.awaitingCourtCoordinateTap());
    model.commitCourtCoordinates(1.3, -0.2);
    ASSERT_EQ(recorder.courtCommits.size(), 1);
    EXPECT_EQ(recorder.courtCommits[0].x, 1.0);
    EXPECT_EQ(recorder.courtCommits[0].y, 0.0);
    EXPECT_FALSE(model.awaitingCourtCoordinateTap());

    model.requestCourtCoordinatesForSelectedAction();
    model.commitCourtCoordinates(std::nan(""), 0.25);
    EXPECT_EQ(recorder.courtCommits[1].x, 0.0);
    EXPECT_EQ(recorder.courtCommits[1].y, 0.25);
}

TEST_F(MarkingSelection, UpsertStartsTheCourtWaitUntilAPositionIsStored)
{
    recorder.courtEnabled = true;
    recorder.courtDescriptors = {"Tiro"};
    model.recordPlaybackTime(30.0);
    model.handleMasterTap();
    model.recordPlaybackTime(31.0);
    model.handleCategoryTap("A", 0, 0);
    EXPECT_FALSE(model.awaitingCourtCoordinateTap());
    model.handleDescriptorToggle("Tiro");
    ASSERT_TRUE(model.awaitingCourtCoordinateTap());
    const QUuid id = *model.pendingCourtCoordsMarkId();
    model.commitCourtCoordinates(0.2, 0.3);
    recorder.marksWithCourtPosition.insert(id);
    model.handleDescriptorToggle("Otro");
    EXPECT_FALSE(model.awaitingCourtCoordinateTap());

    // Disabled collection: no wait.
    recorder.courtEnabled = false;
    recorder.marksWithCourtPosition.clear();
    model.handleDescriptorToggle("Otro");
    EXPECT_FALSE(model.awaitingCourtCoordinateTap());
}

TEST_F(MarkingSelection, ClearLeavesTheCourtWaitAlone)
{
    recorder.courtEnabled = true;
    recorder.courtDescriptors = {"Z"};
    model.selectAction(4);
    model.requestCourtCoordinatesForSelectedAction();
    model.clearEditingState();
    EXPECT_TRUE(model.awaitingCourtCoordinateTap());
    model.endCourtCoordinateWait();
    EXPECT_FALSE(model.awaitingCourtCoordinateTap());
    EXPECT_FALSE(model.pendingCourtCoordsMarkId());
}

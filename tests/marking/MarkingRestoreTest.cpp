#include "MarkingTestSupport.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using Stage = MarkingViewModel::Stage;

namespace {

class MarkingRestore : public ::testing::Test {
protected:
    void SetUp() override
    {
        categories = {Category{QUuid::createUuid(), "Ataque", "#FF0000"},
                      Category{QUuid::createUuid(), "Defensa", "#00FF00"}};
        descriptors = {Descriptor{QUuid::createUuid(), "Tiro", "#0000FF"},
                       Descriptor{QUuid::createUuid(), "Pase", "#00FFFF"}};
    }

    Mark mark(qint64 inMs, qint64 outMs = -1, int category = 0)
    {
        return makeTestMark(categories[category].id, inMs, outMs < 0 ? inMs + 2000 : outMs);
    }
    // n marks one second apart from `firstSeconds`.
    QList<Mark> marksFrom(int firstSeconds, int n)
    {
        QList<Mark> marks;
        for (int i = 0; i < n; ++i)
            marks.append(mark(qint64(firstSeconds + i) * 1000));
        return marks;
    }
    void restore(const QList<Mark>& marks)
    {
        model.restoreFromMarks(marks, categories, descriptors);
    }
    QList<QUuid> ids() const
    {
        QList<QUuid> result;
        for (const auto& record : model.metadata())
            result.append(record.id);
        return result;
    }

    MarkingViewModel model;
    QList<Category> categories;
    QList<Descriptor> descriptors;
};

} // namespace

TEST_F(MarkingRestore, RebuildSortsStablyByStart)
{
    const QList<Mark> marks = {mark(30000), mark(10000), mark(10000)};
    restore(marks);
    EXPECT_EQ(ids(), (QList<QUuid>{marks[1].id, marks[2].id, marks[0].id}));
    EXPECT_EQ(model.actions()[0], QStringLiteral("00:10 → 00:12 – Ataque"));
    EXPECT_EQ(model.stage(), Stage::idle);
}

TEST_F(MarkingRestore, MarksWithUnknownTaxonomyShowAsMasterOnly)
{
    Mark odd = makeTestMark(QUuid::createUuid(), 5000, 9000,
                            {descriptors[0].id, QUuid::createUuid(), descriptors[1].id});
    Mark point = mark(7000, 7000);
    restore({odd, point});
    EXPECT_EQ(model.actions()[0], QStringLiteral("00:05 → 00:09 – Marcación iniciada"));
    EXPECT_EQ(model.metadata()[0].descriptors, (QList<QString>{"Tiro", "Pase"}));
    EXPECT_EQ(model.metadata()[0].stage, Stage::master);
    EXPECT_EQ(model.actions()[1], QStringLiteral("00:07 – Ataque"));
}

TEST_F(MarkingRestore, ANoteChangeRewritesOnlyItsRecordAndKeepsTheSelection)
{
    QList<Mark> marks = marksFrom(1, 5);
    restore(marks);
    model.selectAction(2);
    const QList<QString> linesBefore = model.actions();
    marks[2].note = "nota";
    marks[2].createdAt = Date{777.0};
    QSignalSpy published(&model, &MarkingViewModel::actionsChanged);
    restore(marks);
    EXPECT_EQ(model.metadata()[2].note, QString("nota"));
    EXPECT_EQ(model.metadata()[2].timestamp, Date{777.0});
    EXPECT_EQ(model.actions(), linesBefore);
    EXPECT_EQ(published.count(), 0);
    EXPECT_EQ(model.selectedActionIndex(), 2);
}

TEST_F(MarkingRestore, AMovedMarkKeepsItsPlace)
{
    QList<Mark> marks = marksFrom(10, 3);
    restore(marks);
    marks[0].tInMs = 50000;
    marks[0].tOutMs = 52000;
    restore(marks);
    EXPECT_EQ(ids().first(), marks[0].id);
    EXPECT_EQ(model.actions()[0], QStringLiteral("00:50 → 00:52 – Ataque"));
}

TEST_F(MarkingRestore, NewMarksAreInsertedByStart)
{
    QList<Mark> marks = {mark(10000), mark(20000)};
    restore(marks);
    model.selectAction(1);
    const Mark same = mark(10000);
    const Mark earliest = mark(1000);
    marks << same << earliest;
    restore(marks);
    EXPECT_EQ(ids(), (QList<QUuid>{earliest.id, marks[0].id, same.id, marks[1].id}));
    EXPECT_EQ(model.selectedActionIndex(), 3);
}

TEST_F(MarkingRestore, EightChangesArePatchedNineAreRebuiltInOrder)
{
    for (const int removed : {8, 9}) {
        SCOPED_TRACE(removed);
        MarkingViewModel fresh;
        QList<Mark> marks = marksFrom(1, 20);
        fresh.restoreFromMarks(marks, categories, descriptors);
        // Move the first mark late without reordering: the list is out of time order now.
        marks[0].tInMs = 90000;
        marks[0].tOutMs = 91000;
        fresh.restoreFromMarks(marks, categories, descriptors);
        ASSERT_EQ(fresh.metadata().first().id, marks[0].id);
        marks.remove(10, removed);
        QSignalSpy published(&fresh, &MarkingViewModel::actionsChanged);
        fresh.restoreFromMarks(marks, categories, descriptors);
        EXPECT_EQ(fresh.actions().size(), 20 - removed);
        EXPECT_EQ(published.count(), 1);
        const bool rebuilt = fresh.metadata().last().id == marks[0].id;
        EXPECT_EQ(rebuilt, removed == 9);
    }
}

TEST_F(MarkingRestore, DeletingEveryMarkEmptiesTheLists)
{
    restore(marksFrom(1, 3));
    restore({});
    EXPECT_TRUE(model.actions().isEmpty());
    EXPECT_TRUE(model.metadata().isEmpty());
}

// An outside delete of the selected action must not hand its selection to the next action.
TEST_F(MarkingRestore, ASelectionWhoseActionWasDeletedElsewhereIsCleared)
{
    QList<Mark> marks = marksFrom(1, 5);
    restore(marks);
    model.selectAction(2);
    marks.removeAt(2);
    restore(marks);
    EXPECT_FALSE(model.selectedActionIndex());

    model.selectAction(3);
    marks.removeAt(0);
    restore(marks);
    EXPECT_EQ(model.selectedActionIndex(), 2);
    EXPECT_EQ(model.metadata()[2].id, marks[2].id);
}

TEST_F(MarkingRestore, RestoreStateKeepsTheSavedFieldsAndDropsAnIndexPastTheList)
{
    MarkingViewState state;
    state.actions = {"a", "b", "c", "d", "e"};
    state.selectedActionIndex = 2;
    state.currentCategory = "Ataque";
    state.currentDescriptors = {"Tiro"};
    state.stageRawValue = "no such stage";
    model.restoreState(state, marksFrom(1, 3), categories, descriptors);
    EXPECT_EQ(model.actions().size(), 3);
    EXPECT_EQ(model.selectedActionIndex(), 2);
    EXPECT_EQ(model.currentCategory(), QString("Ataque"));
    EXPECT_EQ(model.currentDescriptors(), QList<QString>{"Tiro"});
    EXPECT_EQ(model.stage(), Stage::idle);

    state.selectedActionIndex = 4;
    state.stageRawValue = "Categoría asignada";
    model.restoreState(state, marksFrom(1, 3), categories, descriptors);
    EXPECT_FALSE(model.selectedActionIndex());
    EXPECT_EQ(model.stage(), Stage::category);

    state.selectedActionIndex = 0;
    model.restoreState(state, {}, categories, descriptors);
    EXPECT_TRUE(model.actions().isEmpty());
    EXPECT_FALSE(model.selectedActionIndex());
}

TEST_F(MarkingRestore, RepeatedIdsNeitherCrashNorLoseMarks)
{
    QList<Mark> marks = marksFrom(1, 3);
    Mark twin = mark(8000);
    twin.id = marks[1].id;
    marks.append(twin);
    restore(marks);
    EXPECT_EQ(model.actions().size(), 4);
    restore(marks);
    EXPECT_EQ(model.actions().size(), 4);
    EXPECT_TRUE(model.actions().contains(QStringLiteral("00:08 → 00:10 – Ataque")));
    EXPECT_TRUE(model.actions().contains(QStringLiteral("00:02 → 00:04 – Ataque")));
}

TEST_F(MarkingRestore, ResetAndSyncEndTheCourtWait)
{
    restore(marksFrom(1, 2));
    MarkingEventRecorder recorder;
    recorder.install(model);
    recorder.courtEnabled = true;
    recorder.marksWithCourtPosition.insert(model.metadata()[0].id);
    model.selectAction(0);
    model.requestCourtCoordinatesForSelectedAction();
    ASSERT_TRUE(model.awaitingCourtCoordinateTap());
    restore(marksFrom(1, 2));
    EXPECT_FALSE(model.awaitingCourtCoordinateTap());
    model.setIsEditingAction(true);
    model.reset();
    EXPECT_TRUE(model.actions().isEmpty());
    EXPECT_FALSE(model.isEditingAction());
    EXPECT_EQ(model.stage(), Stage::idle);
}

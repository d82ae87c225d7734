#include "MarkingTestSupport.h"

#include <gtest/gtest.h>

using Stage = MarkingViewModel::Stage;
using Range = MarkingViewModel::Range;

namespace {

class MarkingActionOperations : public ::testing::Test {
protected:
    void SetUp() override { recorder.install(model); }

    void setLines(const QList<QString>& lines)
    {
        model.reset();
        model.setActions(lines);
        for (qsizetype i = 0; i < lines.size(); ++i)
            model.metadataForAction(i);
    }

    MarkingViewModel model;
    MarkingEventRecorder recorder;
};

} // namespace

TEST_F(MarkingActionOperations, AccessorsAnswerTheirDefaultsOutsideTheList)
{
    setLines({"00:01 → 00:03 – Marcación iniciada", "00:05 – A > B, C"});
    EXPECT_EQ(model.actionCategoryText(0), QString(QChar(0x2014)));
    EXPECT_EQ(model.actionCategoryText(-1), QString(QChar(0x2014)));
    EXPECT_EQ(model.actionDescriptorsText(1), QStringLiteral("B, C"));
    EXPECT_EQ(model.actionDescriptorsText(0), QString(QChar(0x2014)));
    EXPECT_FALSE(model.actionStartMs(2));
    EXPECT_EQ(model.actionEndMs(0), 3000);
    EXPECT_TRUE(model.actionHasCategoryAndStart(1));
    EXPECT_FALSE(model.actionHasCategoryAndStart(0));

    MarkingViewModel lazy;
    lazy.setActions({"00:01 – A"});
    EXPECT_FALSE(lazy.actionIdentifier(0));
    EXPECT_EQ(lazy.actionCategory(0), QString("A"));
    EXPECT_TRUE(lazy.actionIdentifier(0));
}

TEST_F(MarkingActionOperations, SelectionMovesAndSelectedAccessors)
{
    setLines({"00:01 – A", "00:05 → 00:08 – B • nota"});
    EXPECT_FALSE(model.canMoveSelection(0));
    model.selectAction(1);
    EXPECT_FALSE(model.canMoveSelection(1));
    EXPECT_TRUE(model.canMoveSelection(-1));
    EXPECT_EQ(model.selectedActionNote(), QString("nota"));
    EXPECT_EQ(model.selectedActionEndSeconds(), 8.0);
    EXPECT_TRUE(model.selectedActionHasCategoryAndStart());
    model.setSelectedActionIndex(7);
    EXPECT_FALSE(model.selectedActionNote());
    EXPECT_FALSE(model.selectedActionRange(60000));
    EXPECT_FALSE(model.canMoveSelection(-6)); // a selection past the list moves nowhere
}

TEST_F(MarkingActionOperations, TrimRangeIsClampedToTheVideo)
{
    struct Row {
        const char* line;
        qint64 durationMs;
        std::optional<Range> expected;
    };
    const Row rows[] = {
        {"16:39 → 17:20 – A", 1000000, Range{999000, 1000000}},
        {"00:59 → 01:01 – A", 60000, Range{59000, 60000}},
        {"00:59 → 01:01 – A", 59200, Range{58700, 59200}},
        {"00:01 – A", 60000, Range{1000, 1500}},
        {"00:00 – A", 60000, Range{0, 500}},
        {"00:10 – Marcación iniciada", 60000, std::nullopt},
        // Unknown duration: clamped below only.
        {"02:00 → 02:10 – A", 0, Range{120000, 130000}},
        {"02:00 – A", 0, Range{120000, 120500}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line);
        setLines({QString::fromUtf8(row.line)});
        model.selectAction(0);
        EXPECT_EQ(model.selectedActionRange(row.durationMs), row.expected);
    }
}

TEST_F(MarkingActionOperations, UpdateTimesClampsStoresAndLeavesEditMode)
{
    struct Row {
        qint64 start;
        qint64 end;
        qint64 duration;
        qint64 expectedStart;
        qint64 expectedEnd;
        const char* line;
    };
    const Row rows[] = {
        {10000, 10200, 60000, 10000, 10500, "00:10 → 00:10 – A > D"},
        {10000, 10200, 300, 0, 300, "00:00 → 00:00 – A > D"},
        {70000, 90000, 60000, 59500, 60000, "00:59 → 01:00 – A > D"},
        // The duration is not known yet: the action keeps its times.
        {120000, 130000, 0, 120000, 130000, "02:00 → 02:10 – A > D"},
        {-50, 100, 0, 0, 500, "00:00 → 00:00 – A > D"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line);
        recorder.events.clear();
        setLines({"00:01 → 00:02 – A > D"});
        model.selectAction(0);
        model.setIsEditingAction(true);
        model.updateActionTimes(row.start, row.end, row.duration, true);
        EXPECT_EQ(model.metadata()[0].startMs, row.expectedStart);
        EXPECT_EQ(model.metadata()[0].endMs, row.expectedEnd);
        EXPECT_EQ(model.actions()[0], QString::fromUtf8(row.line));
        ASSERT_EQ(recorder.events.size(), 1);
        EXPECT_EQ(recorder.events[0].startMs, row.expectedStart);
        EXPECT_FALSE(model.isEditingAction());
    }
}

TEST_F(MarkingActionOperations, CurationAndNoteFollowTheirBodyRules)
{
    setLines({"00:01 → 00:02 – A", "00:03 – > A, B"});
    model.updateActionCuration(0, QString("   "), {"B"}, "  ");
    EXPECT_EQ(model.actions()[0], QStringLiteral("00:01 → 00:02 – Marcación iniciada"));
    EXPECT_EQ(model.metadata()[0].stage, Stage::master);
    EXPECT_EQ(model.metadata()[0].descriptors, QList<QString>{"B"});
    EXPECT_TRUE(recorder.events.isEmpty());

    model.updateActionCuration(0, QString(" Rebote "), {" x ", " x "}, " n ");
    EXPECT_EQ(model.metadata()[0].category, QString("Rebote"));
    EXPECT_EQ(model.metadata()[0].descriptors, (QList<QString>{" x ", " x "}));
    EXPECT_EQ(model.metadata()[0].note, QString("n"));
    EXPECT_EQ(recorder.events.size(), 1);

    model.selectAction(1);
    model.updateSelectedActionNote("texto");
    EXPECT_EQ(model.actions()[1], QStringLiteral("00:03 –  > A, B"));
    EXPECT_EQ(model.selectedActionNote(), QString("texto"));
    model.updateSelectedActionNote("");
    EXPECT_FALSE(model.selectedActionNote());
    model.updateActionCuration(1, std::nullopt, {"A", "B"}, "");
    EXPECT_EQ(model.actions()[1], QStringLiteral("00:03 – Marcación iniciada"));
}

TEST_F(MarkingActionOperations, NextIASegmentWrapsAround)
{
    QList<QString> lines;
    for (int i = 0; i < 11; ++i) {
        const bool segment = i == 2 || i == 5 || i == 9;
        lines.append(QStringLiteral("00:%1 – %2")
                         .arg(i, 2, 10, QChar('0'))
                         .arg(segment ? MarkingViewModel::iaSegmentCategory : "A"));
    }
    setLines(lines);
    EXPECT_EQ(model.iaSegmentActionIndices(), (QList<qsizetype>{2, 5, 9}));
    EXPECT_EQ(model.actionIndices(false).size(), 11);
    const std::pair<qsizetype, qsizetype> rows[] = {{5, 9}, {9, 2}, {6, 9}, {10, 2}, {-1, 2}};
    for (const auto& [after, expected] : rows) {
        model.selectNextIASegment(after, false);
        EXPECT_EQ(model.selectedActionIndex(), expected) << after;
    }
    model.selectNextIASegment(7, true);
    EXPECT_EQ(model.selectedActionIndex(), 2);

    setLines({"00:01 – A"});
    model.selectNextIASegment(0, false);
    EXPECT_FALSE(model.selectedActionIndex());
}

TEST_F(MarkingActionOperations, BeginEditingByMarkId)
{
    setLines({"00:01 – Marcación iniciada", "00:04 → 00:06 – A"});
    EXPECT_FALSE(model.beginEditingAction(QUuid::createUuid()));
    EXPECT_FALSE(model.selectedActionIndex());
    EXPECT_FALSE(model.beginEditingAction(model.metadata()[0].id));
    EXPECT_EQ(model.selectedActionIndex(), 0);
    EXPECT_FALSE(model.isEditingAction());
    EXPECT_TRUE(model.beginEditingAction(model.metadata()[1].id));
    EXPECT_TRUE(model.isEditingSelectedAction());
}

TEST_F(MarkingActionOperations, TargetActionIdPrefersTheSelection)
{
    MarkingViewModel empty;
    EXPECT_FALSE(empty.targetActionId());
    setLines({"00:01 – A", "00:02 – B"});
    EXPECT_EQ(model.targetActionId(), model.metadata()[1].id);
    model.selectAction(0);
    EXPECT_EQ(model.targetActionId(), model.metadata()[0].id);
}

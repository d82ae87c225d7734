#include "MarkingTestSupport.h"

#include <gtest/gtest.h>

using Stage = MarkingViewModel::Stage;

TEST(MarkingActionLine, FormatsTimesAndBody)
{
    struct Row {
        std::optional<qint64> start;
        std::optional<qint64> end;
        const char* expected;
    };
    const Row rows[] = {
        {999, std::nullopt, "00:00 – B"},
        {61000, std::nullopt, "01:01 – B"},
        {4500000, std::nullopt, "75:00 – B"},
        {599999, std::nullopt, "09:59 – B"},
        {6000000, 6061000, "100:00 → 101:01 – B"},
        {-5000, std::nullopt, "00:00 – B"},
        {12000, 19000, "00:12 → 00:19 – B"},
        {12000, 12000, "00:12 – B"},
        {12000, 9000, "00:12 – B"},
        {std::nullopt, 30000, "00:30 – B"},
        {std::nullopt, std::nullopt, "--:-- – B"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(MarkingViewModel::formatActionLine("B", row.start, row.end),
                  QString::fromUtf8(row.expected))
            << row.expected;
    }
}

TEST(MarkingActionLine, ParsesLinesIntoRecords)
{
    struct Row {
        const char* line;
        Stage stage;
        std::optional<QString> category;
        QList<QString> descriptors;
        std::optional<qint64> start;
        std::optional<qint64> end;
        std::optional<QString> note;
    };
    const Row rows[] = {
        {"00:12 → 00:19 – A > B, , C • n", Stage::descriptors, "A", {"B", "C"}, 12000, 19000, "n"},
        {"--:-- – Marcación iniciada",
         Stage::master,
         std::nullopt,
         {},
         std::nullopt,
         std::nullopt,
         std::nullopt},
        {"01:05 – Marcación iniciada",
         Stage::master,
         std::nullopt,
         {},
         65000,
         std::nullopt,
         std::nullopt},
        {"Rebote", Stage::category, "Rebote", {}, std::nullopt, std::nullopt, std::nullopt},
        {"00:10 – > B", Stage::master, std::nullopt, {"B"}, 10000, std::nullopt, std::nullopt},
        {"-1:30 – A", Stage::category, "A", {}, 0, std::nullopt, std::nullopt},
        {"+1:30 – A", Stage::category, "A", {}, 90000, std::nullopt, std::nullopt},
        {"1:2:3 – A", Stage::category, "A", {}, std::nullopt, std::nullopt, std::nullopt},
        {"ab:cd – A", Stage::category, "A", {}, std::nullopt, std::nullopt, std::nullopt},
        {"99999999999999999:00 – A",
         Stage::category,
         "A",
         {},
         std::nullopt,
         std::nullopt,
         std::nullopt},
        {"00:05 → --:-- – A •  ", Stage::category, "A", {}, 5000, std::nullopt, std::nullopt},
    };
    for (const Row& row : rows) {
        MarkingViewModel model;
        model.setActions({QString::fromUtf8(row.line)});
        const MarkingViewModel::ActionMetadata record = model.metadataForAction(0);
        SCOPED_TRACE(row.line);
        EXPECT_EQ(record.stage, row.stage);
        EXPECT_EQ(record.category, row.category);
        EXPECT_EQ(record.descriptors, row.descriptors);
        EXPECT_EQ(record.startMs, row.start);
        EXPECT_EQ(record.endMs, row.end);
        EXPECT_EQ(record.note, row.note);
        EXPECT_FALSE(record.id.isNull());
        EXPECT_EQ(model.metadata().size(), 1);
    }
}

TEST(MarkingActionLine, MissingRecordsAreFilledWithPlaceholders)
{
    MarkingViewModel model;
    model.setActions({"00:01 – A", "00:02 – B", "00:03 – C", "00:04 – D"});
    model.metadataForAction(0);
    const auto record = model.metadataForAction(3);
    ASSERT_EQ(model.metadata().size(), 4);
    EXPECT_EQ(model.metadata()[3].id, record.id);
    EXPECT_EQ(record.category, QString("D"));
    EXPECT_EQ(model.metadata()[1].stage, Stage::master);
    EXPECT_FALSE(model.metadata()[1].category);
    // Asking again gives the same record, not a new one.
    EXPECT_EQ(model.metadataForAction(3).id, record.id);
    // A line that does not exist gets no record.
    model.metadataForAction(9);
    EXPECT_EQ(model.metadata().size(), 4);
}

TEST(MarkingActionLine, StageRawValuesRoundTrip)
{
    EXPECT_EQ(MarkingViewModel::rawValue(Stage::idle), QStringLiteral("Listo para marcar"));
    EXPECT_EQ(MarkingViewModel::rawValue(Stage::master), QStringLiteral("Maestro registrado"));
    EXPECT_EQ(MarkingViewModel::rawValue(Stage::category), QStringLiteral("Categoría asignada"));
    EXPECT_EQ(MarkingViewModel::rawValue(Stage::descriptors), QString());
    for (const Stage stage : {Stage::idle, Stage::master, Stage::category, Stage::descriptors})
        EXPECT_EQ(MarkingViewModel::stageFromRawValue(MarkingViewModel::rawValue(stage)), stage);
    EXPECT_FALSE(MarkingViewModel::stageFromRawValue("listo para marcar"));

    MarkingViewModel model;
    model.setStage(Stage::descriptors);
    model.setActions({"00:01 – A"});
    model.setSelectedActionIndex(0);
    const MarkingViewState state = model.makeViewState();
    EXPECT_EQ(state.stageRawValue, QString());
    EXPECT_EQ(state.actions, model.actions());
    EXPECT_EQ(state.selectedActionIndex, 0);
}

TEST(MarkingActionLine, ANewerBannerGetsItsFullTime)
{
    MarkingViewModel model;
    // Wide margins: the first banner's time ends 500 ms after the second appears, the second's
    // 1000 ms after, so a busy machine cannot blur the two.
    model.showMarkingFlowBanner("first", 1.0);
    processEventsFor(500);
    model.showMarkingFlowBanner("second", 1.0);
    processEventsFor(750);
    EXPECT_EQ(model.markingFlowBanner(), QString("second"));
    ASSERT_TRUE(waitUntil([&] { return !model.markingFlowBanner(); }, 3000));
}

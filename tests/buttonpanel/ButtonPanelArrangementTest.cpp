#include "ButtonPanelTestSupport.h"

#include <functional>

using ButtonPanelArrangement = ButtonPanelFixture;

TEST_F(ButtonPanelArrangement, TwelveCommands)
{
    using Model = ButtonPanelLayoutModel;
    // Widths 100, 120, 80 (the third under the minimum height), panel order A, B, C.
    const QList<CGRectCodable> start{{60, 10, 100, 50}, {240, 30, 120, 40}, {40, 80, 80, 30}};
    const struct {
        const char* name;
        void (Model::*command)();
        QList<CGRectCodable> expected;
    } rows[] = {
        {"align left",
         &Model::alignSelectionLeft,
         {{40, 10, 100, 50}, {40, 30, 120, 40}, {40, 80, 80, 30}}},
        // Centres 110, 300, 80: mean 163.333...
        {"align centres",
         &Model::alignSelectionHorizontalCenters,
         {{113.33333333333334, 10, 100, 50},
          {103.33333333333334, 30, 120, 40},
          {123.33333333333334, 80, 80, 30}}},
        // By centre x: C (80), A (110), B (300), from C's left edge 40, top 10.
        {"row",
         &Model::distributeSelectionHorizontally,
         {{127, 10, 100, 50}, {234, 10, 120, 40}, {40, 10, 80, 30}}},
        // By centre y: A (35), B (50), C (95), from A's top 10, left 40.
        {"column",
         &Model::distributeSelectionVertically,
         {{40, 10, 100, 50}, {40, 67, 120, 40}, {40, 114, 80, 30}}},
        {"widths to largest",
         &Model::matchSelectionWidthsToLargest,
         {{50, 10, 120, 50}, {240, 30, 120, 40}, {20, 80, 120, 30}}},
        {"heights to largest",
         &Model::matchSelectionHeightsToLargest,
         {{60, 10, 100, 50}, {240, 25, 120, 50}, {40, 70, 80, 50}}},
        {"sizes to largest",
         &Model::matchSelectionSizesToLargest,
         {{50, 10, 120, 50}, {240, 25, 120, 50}, {20, 70, 120, 50}}},
        {"widths to smallest",
         &Model::matchSelectionWidthsToSmallest,
         {{70, 10, 80, 50}, {260, 30, 80, 40}, {40, 80, 80, 30}}},
        {"heights to smallest (floor 36)",
         &Model::matchSelectionHeightsToSmallest,
         {{60, 17, 100, 36}, {240, 32, 120, 36}, {40, 77, 80, 36}}},
        {"sizes to smallest",
         &Model::matchSelectionSizesToSmallest,
         {{70, 17, 80, 36}, {260, 32, 80, 36}, {40, 77, 80, 36}}},
        {"positions to grid",
         &Model::snapSelectionPositionsToGrid,
         {{64, 8, 100, 50}, {240, 32, 120, 40}, {40, 80, 80, 30}}},
        {"sizes to grid",
         &Model::snapSelectionSizesToGrid,
         {{58, 8, 104, 52}, {240, 30, 120, 40}, {40, 77, 80, 36}}},
    };
    for (const auto& row : rows) {
        QList<ButtonDefinition> others;
        for (int i = 0; i < 3; ++i)
            others.append(makeButton(QString(QChar(u'A' + i)), ButtonType::category, start[i]));
        // Odd sizes for the grid rows: 102 x 50 rounds to 104 x 52 around its centre.
        if (QString(row.name) == "sizes to grid")
            others[0].frame = {59, 9, 102, 50};
        const QString name = QString::fromUtf8(row.name);
        writePanel(name, standardPanel(others));
        auto model = makeModel(name);
        model->reloadCurrentLayout();
        model->setSelectedButtonIds({others[0].id, others[1].id, others[2].id});
        (model.get()->*row.command)();
        const QList<ButtonDefinition> saved = savedButtons(name);
        for (int i = 0; i < 3; ++i) {
            const CGRectCodable& f = findButton(saved, others[i].id)->frame;
            const CGRectCodable& e = row.expected[i];
            EXPECT_NEAR(f.originX, e.originX, 1e-9) << row.name << " " << i;
            EXPECT_NEAR(f.originY, e.originY, 1e-9) << row.name << " " << i;
            EXPECT_EQ(f.width, e.width) << row.name << " " << i;
            EXPECT_EQ(f.height, e.height) << row.name << " " << i;
        }
        // The standard buttons are not selected and stay where they were.
        EXPECT_EQ(saved[0].frame, QRectF(300, 72, 160, 50)) << row.name;
    }
}

TEST_F(ButtonPanelArrangement, SelectionSizeGates)
{
    using Model = ButtonPanelLayoutModel;
    const QList<void (Model::*)()> needTwo{&Model::alignSelectionLeft,
                                           &Model::alignSelectionHorizontalCenters,
                                           &Model::distributeSelectionHorizontally,
                                           &Model::distributeSelectionVertically,
                                           &Model::matchSelectionWidthsToLargest,
                                           &Model::matchSelectionHeightsToLargest,
                                           &Model::matchSelectionSizesToLargest,
                                           &Model::matchSelectionWidthsToSmallest,
                                           &Model::matchSelectionHeightsToSmallest,
                                           &Model::matchSelectionSizesToSmallest};
    const QList<void (Model::*)()> needOne{&Model::snapSelectionPositionsToGrid,
                                           &Model::snapSelectionSizesToGrid};
    ButtonDefinition lone = makeButton("A", ButtonType::category, {3.9, 13, 82, 37});
    writePanel("Panel", standardPanel({lone}));
    auto model = loadedModel();
    int saves = 0;
    model->onLayoutSaved = [&] { ++saves; };
    for (auto command : needOne)
        (model.get()->*command)();
    EXPECT_EQ(saves, 0); // nothing selected
    model->setSelectedButtonIds({lone.id});
    for (auto command : needTwo)
        (model.get()->*command)();
    EXPECT_EQ(saves, 0);
    model->snapSelectionPositionsToGrid();
    EXPECT_EQ(findButton(savedButtons(), lone.id)->frame, QRectF(0, 16, 82, 37));
    model->snapSelectionSizesToGrid();
    EXPECT_EQ(findButton(savedButtons(), lone.id)->frame, QRectF(-1, 16.5, 84, 36));
    EXPECT_EQ(saves, 2);

    // Two ids of which one button is gone: the gate counts ids, the command moves the one.
    model->setSelectedButtonIds({lone.id, QUuid::createUuid()});
    model->alignSelectionLeft();
    flushSaves();
    EXPECT_EQ(saves, 3);
}

TEST_F(ButtonPanelArrangement, RowOrderTies)
{
    // Equal centres: the smaller left edge first; equal in both: panel order.
    ButtonDefinition wide = makeButton("wide", ButtonType::category, {0, 0, 200, 40});
    ButtonDefinition narrow = makeButton("narrow", ButtonType::category, {60, 50, 80, 40});
    ButtonDefinition twin = makeButton("twin", ButtonType::category, {60, 100, 80, 40});
    writePanel("Panel", standardPanel({narrow, twin, wide}));
    auto model = loadedModel();
    model->setSelectedButtonIds({wide.id, narrow.id, twin.id});
    model->distributeSelectionHorizontally();
    const QList<ButtonDefinition> saved = savedButtons();
    EXPECT_EQ(findButton(saved, wide.id)->frame.originX, 0);
    EXPECT_EQ(findButton(saved, narrow.id)->frame.originX, 207);
    EXPECT_EQ(findButton(saved, twin.id)->frame.originX, 294);
}

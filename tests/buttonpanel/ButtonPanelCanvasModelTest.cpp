#include "ButtonPanelTestSupport.h"

#include <cmath>

// Moving, resizing, snapping, selection, marquee and nudging, checked on the saved file.
class ButtonPanelCanvasModel : public ButtonPanelFixture {
protected:
    // Standard buttons far away (x 2000) so they are no snap candidates, and A, B, C, D.
    void SetUp() override
    {
        ButtonPanelFixture::SetUp();
        QList<ButtonDefinition> standard = standardPanel();
        for (int i = 0; i < 3; ++i)
            standard[i].frame = {2000.0, 2000.0 + 60 * i, 160, 50};
        a = makeButton("A", ButtonType::category, {100, 100, 160, 50});
        b = makeButton("B", ButtonType::category, {400, 100, 160, 50});
        c = makeButton("C", ButtonType::category, {100, 300, 160, 50});
        d = makeButton("D", ButtonType::category, {400, 300, 160, 50});
        writePanel("Panel", standard + QList<ButtonDefinition>{a, b, c, d});
        model = loadedModel();
    }

    CGRectCodable savedFrame(const QUuid& id) { return findButton(savedButtons(), id)->frame; }
    CGRectCodable frame(const QUuid& id) { return findButton(model->buttons(), id)->frame; }

    // A drag of one button ending at `frame`, as the canvas reports it.
    void drag(const QUuid& id, const CGRectCodable& to)
    {
        model->beginCanvasManipulation(id);
        model->liveMoveSelection(id, to.originX, to.originY);
        model->commitCanvasFrame(id, to);
    }

    ButtonDefinition a, b, c, d;
    std::unique_ptr<ButtonPanelLayoutModel> model;
};

TEST_F(ButtonPanelCanvasModel, SnapToOtherButtonsOrTheGrid)
{
    using G = AlignmentGuideItem;
    const struct {
        const char* what;
        CGRectCodable proposed;
        CGRectCodable snapped;
        QList<AlignmentGuideItem> guides;
    } rows[] = {
        {"left edge 5 right of B's", {405, 203, 100, 40}, {400, 200, 100, 40}, {G::vertical(400)}},
        {"8 away: grid", {408, 203, 100, 40}, {408, 200, 100, 40}, {}},
        {"x 13 to the grid", {13, 203, 100, 40}, {16, 200, 100, 40}, {}},
        {"x 12 rounds away", {12, 203, 100, 40}, {16, 200, 100, 40}, {}},
        {"x -12 rounds away", {-12, 203, 100, 40}, {-16, 200, 100, 40}, {}},
        {"only y aligns", {13, 297, 100, 40}, {16, 300, 100, 40}, {G::horizontal(300)}},
        // Left edge 4 from 400, centre 3 from 480, right edge 2 from 560: the right edge wins.
        {"closest pair wins", {396, 203, 162, 40}, {398, 200, 162, 40}, {G::vertical(560)}},
    };
    model->setCanvasSize({0, 0}); // content 2240 wide: its centre 1120 is far away
    for (const auto& row : rows) {
        const auto result = model->snappedMoveFrame(a.id, row.proposed);
        EXPECT_EQ(result.frame, QRectF(row.snapped.originX, row.snapped.originY, row.snapped.width,
                                       row.snapped.height))
            << row.what;
        EXPECT_EQ(result.guides, row.guides) << row.what;
    }
}

TEST_F(ButtonPanelCanvasModel, SnapToTheCanvasCentre)
{
    model->setViewerOverlayScalesWithHostSize(true);
    model->setCanvasSize({1000, 700});
    const auto result = model->snappedMoveFrame(a.id, {433, 603, 140, 40});
    // The centre x 503 is 3 from the canvas centre 500.
    EXPECT_EQ(result.frame.originX, 430);
    EXPECT_EQ(result.guides.first(), AlignmentGuideItem::vertical(500));
}

TEST_F(ButtonPanelCanvasModel, GroupDragFollowsLiveAndSnapsTogether)
{
    model->setSelectedButtonIds({a.id, b.id, c.id});
    model->beginCanvasManipulation(a.id);
    ASSERT_TRUE(model->canvasLiveMoveOriginFrames());
    model->liveMoveSelection(a.id, 130, 110);
    EXPECT_EQ(frame(b.id), QRectF(430, 110, 160, 50));
    EXPECT_EQ(frame(c.id), QRectF(130, 310, 160, 50));
    model->liveMoveSelection(a.id, 133, 113);
    EXPECT_EQ(frame(b.id), QRectF(433, 113, 160, 50)); // from the origins, no accumulation
    // The drop: D (unselected) is a candidate, B and C are not; A's right edge 293+160 is near
    // nothing, so x goes to the grid (136) and y aligns with nothing near: grid 112.
    model->commitCanvasFrame(a.id, {133, 113, 160, 50});
    EXPECT_EQ(frame(a.id), QRectF(136, 112, 160, 50));
    EXPECT_EQ(frame(b.id), QRectF(436, 112, 160, 50));
    EXPECT_EQ(frame(c.id), QRectF(136, 312, 160, 50));
    EXPECT_EQ(savedFrame(b.id), QRectF(400, 100, 160, 50)); // nothing saved before the end
    model->endCanvasManipulation();
    EXPECT_EQ(savedFrame(b.id), QRectF(436, 112, 160, 50));
    EXPECT_EQ(model->canvasManipulatingButtonId(), std::nullopt);
    EXPECT_FALSE(model->canvasLiveMoveOriginFrames());
    EXPECT_TRUE(model->activeAlignmentGuides().isEmpty());
}

TEST_F(ButtonPanelCanvasModel, DropBackOnItsPlaceChangesNothingButShowsTheGuides)
{
    model->beginCanvasManipulation(d.id);
    model->commitCanvasFrame(d.id, {401, 302, 160, 50});
    EXPECT_EQ(frame(d.id), QRectF(400, 300, 160, 50));
    // B's left edge and C's top align with D's own place.
    EXPECT_EQ(model->activeAlignmentGuides().size(), 2);
}

TEST_F(ButtonPanelCanvasModel, ResizeRoundsAndRescalesTheFont)
{
    const struct {
        CGRectCodable to;
        CGRectCodable expected;
        double font;
    } rows[] = {
        {{103, 98, 101, 37}, {104, 96, 100, 36}, 16 * std::sqrt((100.0 / 160) * (36.0 / 50))},
        {{100, 100, 70, 30}, {104, 104, 80, 36}, 9.6},
        {{100, 100, 320, 100}, {100, 100, 320, 100}, 32},
        {{100, 100, 1600, 1000}, {100, 100, 1600, 1000}, 96},
    };
    for (const auto& row : rows) {
        ButtonDefinition reset = *findButton(model->buttons(), a.id);
        reset.frame = {100, 100, 160, 50};
        reset.fontSize = 16;
        model->updateButton(reset, a.id);
        model->setActiveAlignmentGuides({AlignmentGuideItem::vertical(1)});
        model->beginCanvasManipulation(a.id);
        model->commitCanvasFrame(a.id, row.to);
        model->endCanvasManipulation();
        const ButtonDefinition saved = *findButton(savedButtons(), a.id);
        EXPECT_EQ(saved.frame.width, row.expected.width);
        EXPECT_EQ(saved.frame.height, row.expected.height);
        EXPECT_NEAR(saved.fontSize, row.font, 1e-9) << row.to.width;
        EXPECT_EQ(std::fmod(saved.frame.originX, 8), 0);
        EXPECT_EQ(std::fmod(saved.frame.originY, 8), 0);
    }
}

TEST_F(ButtonPanelCanvasModel, ContentSizeAndDisplayTransform)
{
    auto empty = makeModel("Vacio");
    EXPECT_EQ(empty->canvasContentSize({200, 150}), QSizeF(320, 320));
    empty->setButtons({makeButton("X", ButtonType::category, {340, 10, 160, 50})});
    EXPECT_EQ(empty->canvasContentSize({200, 150}), QSizeF(580, 320));
    EXPECT_EQ(empty->overlayDisplayTransform({400, 200}), ButtonPanelDisplayTransform{});
    empty->setViewerOverlayScalesWithHostSize(true);
    EXPECT_EQ(empty->canvasContentSize({0, 0}), QSizeF(1, 1));
    empty->setButtons({makeButton("X", ButtonType::category, {0, 0, 400, 50}),
                       makeButton("Y", ButtonType::category, {700, 50, 100, 50})});
    const ButtonPanelDisplayTransform t = empty->overlayDisplayTransform({400, 200});
    EXPECT_NEAR(t.scale, 0.47, 1e-9);
    EXPECT_EQ(t.offsetX, 12);
    EXPECT_EQ(empty->overlayDisplayTransform({30, 200}), ButtonPanelDisplayTransform{});
    empty->setButtons({makeButton("X", ButtonType::category, {0, 0, 100, 50})});
    EXPECT_EQ(empty->overlayDisplayTransform({400, 200}), (ButtonPanelDisplayTransform{1, 12, 12}));
    // The panel's own origin is kept: what fits runs from it to the farthest button.
    empty->setButtons({makeButton("X", ButtonType::category, {40, 40, 400, 50}),
                       makeButton("Y", ButtonType::category, {700, 90, 100, 50})});
    EXPECT_EQ(empty->overlayDisplayTransform({400, 200}),
              (ButtonPanelDisplayTransform{376.0 / 800, 12, 12}));
    // A button before the origin is shown too.
    empty->setButtons({makeButton("X", ButtonType::category, {-100, -20, 200, 50})});
    EXPECT_EQ(empty->overlayDisplayTransform({400, 200}),
              (ButtonPanelDisplayTransform{1, 112, 32}));
}

TEST_F(ButtonPanelCanvasModel, ClicksAndCommandClicks)
{
    model->selectButton(a.id, false);
    EXPECT_EQ(model->selectedButtonIds(), QSet<QUuid>{a.id});
    EXPECT_EQ(model->focusCanvasToken(), 1);
    model->selectButton(a.id, false); // second click on the lone selected button
    EXPECT_TRUE(model->selectedButtonIds().isEmpty());
    EXPECT_EQ(model->focusCanvasToken(), 1);

    model->setSelectedButtonIds({a.id});
    model->setPrimarySelectedButtonId(b.id);
    model->selectButton(a.id, false); // selected alone but not primary: becomes primary
    EXPECT_EQ(model->selectedButtonIds(), QSet<QUuid>{a.id});
    EXPECT_EQ(model->primarySelectedButtonId(), a.id);

    model->selectButton(b.id, true);
    model->selectButton(c.id, true);
    EXPECT_EQ(model->primarySelectedButtonId(), c.id);
    model->selectButton(c.id, true); // removing the primary
    EXPECT_EQ(model->selectedButtonIds(), QSet<QUuid>({a.id, b.id}));
    EXPECT_TRUE(model->primarySelectedButtonId() == a.id ||
                model->primarySelectedButtonId() == b.id);
    model->selectAll();
    EXPECT_EQ(model->selectedButtonIds().size(), 7);
    EXPECT_EQ(model->primarySelectedButtonId(), model->buttons().first().id);

    model->setAllowsLayoutEditing(false);
    model->setSelectedButtonIds({});
    model->selectAll();
    EXPECT_TRUE(model->selectedButtonIds().isEmpty());
}

TEST_F(ButtonPanelCanvasModel, Marquee)
{
    const struct {
        const char* what;
        QPointF from, to;
        bool command;
        QSet<QUuid> before;
        QSet<QUuid> after;
    } rows[] = {
        {"3x3 click clears", {10, 10}, {13, 13}, false, {a.id}, {}},
        {"3x3 Command click keeps", {10, 10}, {13, 13}, true, {a.id}, {a.id}},
        {"10x2 is a marquee over nothing", {10, 10}, {20, 12}, false, {a.id}, {}},
        {"over nothing with Command keeps", {10, 10}, {80, 80}, true, {a.id}, {a.id}},
        {"over A and C", {90, 90}, {120, 320}, false, {b.id}, {a.id, c.id}},
        {"Command over B and D adds", {390, 90}, {420, 320}, true, {a.id}, {a.id, b.id, d.id}},
    };
    for (const auto& row : rows) {
        model->setSelectedButtonIds(row.before);
        model->setPrimarySelectedButtonId(*row.before.begin());
        model->beginMarquee(row.from, row.from, row.command);
        model->beginMarquee(row.from, row.to, !row.command); // later modifiers do not count
        ASSERT_TRUE(model->marqueeRect()) << row.what;
        model->updateMarqueeSelection();
        EXPECT_EQ(model->selectedButtonIds(), row.after) << row.what;
        EXPECT_EQ(model->marqueeRect(), std::nullopt);
    }
    EXPECT_EQ(model->primarySelectedButtonId(), d.id); // the last hit in panel order
    model->setSelectedButtonIds({});
    model->beginMarquee({90, 90}, {450, 320}, false);
    model->updateMarqueeSelection();
    EXPECT_EQ(model->primarySelectedButtonId(), a.id); // the first hit
}

TEST_F(ButtonPanelCanvasModel, MarqueeOverAScaledOverlay)
{
    model->setViewerOverlayScalesWithHostSize(true);
    model->setCanvasSize({1000, 600});
    const ButtonPanelDisplayTransform t = model->overlayDisplayTransform(model->canvasSize());
    ASSERT_LT(t.scale, 1);
    // Around A as drawn: panel (100, 100) shows at offset + 100 x scale.
    const QPointF topLeft(12 + 90 * t.scale, 12 + 90 * t.scale);
    const QPointF bottomRight(12 + 115 * t.scale, 12 + 115 * t.scale);
    model->beginMarquee(topLeft, topLeft, false);
    model->beginMarquee(topLeft, bottomRight, false);
    model->updateMarqueeSelection();
    EXPECT_EQ(model->selectedButtonIds(), QSet<QUuid>{a.id});
}

TEST_F(ButtonPanelCanvasModel, ArrowKeysNudgeAndSaveEachPress)
{
    int saves = 0;
    model->onLayoutSaved = [&] { ++saves; };
    EXPECT_FALSE(model->handleCanvasKeyPress(Qt::Key_Right, Qt::NoModifier)); // nothing selected
    model->setSelectedButtonIds({a.id, b.id});
    const struct {
        int key;
        Qt::KeyboardModifiers modifiers;
        double dx, dy;
    } rows[] = {
        {Qt::Key_Right, Qt::ShiftModifier, 8, 0},
        {Qt::Key_Right, Qt::ControlModifier, 1, 0},
        {Qt::Key_Left, Qt::NoModifier, -1, 0},
        {Qt::Key_Up, Qt::ShiftModifier | Qt::AltModifier, 0, -8},
        {Qt::Key_Down, Qt::NoModifier, 0, 1},
    };
    double x = 100;
    double y = 100;
    for (const auto& row : rows) {
        model->setActiveAlignmentGuides({AlignmentGuideItem::vertical(1)});
        EXPECT_TRUE(model->handleCanvasKeyPress(row.key, row.modifiers));
        x += row.dx;
        y += row.dy;
        EXPECT_EQ(savedFrame(a.id), QRectF(x, y, 160, 50));
        EXPECT_EQ(savedFrame(b.id), QRectF(x + 300, y, 160, 50));
        EXPECT_TRUE(model->activeAlignmentGuides().isEmpty());
    }
    EXPECT_EQ(saves, 5);
    EXPECT_FALSE(model->handleCanvasKeyPress(Qt::Key_A, Qt::NoModifier));
    model->setEditingMode(false);
    EXPECT_FALSE(model->handleCanvasKeyPress(Qt::Key_Right, Qt::NoModifier));
    // No grid and no limit: negative places are fine.
    model->setEditingMode(true);
    model->nudgeSelection(-500, 0);
    EXPECT_EQ(savedFrame(a.id).originX, x - 500);
}

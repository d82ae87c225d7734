#include "EditorCanvasPoints.h"
#include "EditorTestHost.h"

#include "diagram/editor/PlayDiagramCanvasLayers.h"
#include "diagram/editor/PlayDiagramPlayerPickers.h"
#include "diagram/editor/PlayDiagramStrokePaletteView.h"
#include "model/PlayDiagramCourtCanvasMetrics.h"
#include "support/ScopedInterfaceLanguage.h"

#include <QMenu>

#include <gtest/gtest.h>

namespace {

// Players 1 and 2, movement 10 of player 1 near the top edge, pass 20 from 1 to 2, a zone and a
// text.
Play layersPlay()
{
    Play play = testPlay(1);
    PlayStep& step = play.steps[0];
    step.players = {testPlayer(1, 0.2, 0.5, true), testPlayer(2, 0.6, 0.5)};
    step.movements = {testStroke<PlayMovement>(10, 1, {0.2, 0.5}, {0.3, 0.02})};
    step.passes = {testPass(20, 1, 2)};
    PlayZone zone;
    zone.id = testId(30);
    zone.vertices = {{0.7, 0.7}, {0.9, 0.7}, {0.9, 0.9}, {0.7, 0.9}};
    step.zones = {zone};
    PlayTextAnnotation text;
    text.id = testId(40);
    text.normX = 0.1;
    text.normY = 0.8;
    step.texts = {text};
    return play;
}

struct LayersHost : EditorTestHost {
    LayersHost() : EditorTestHost(layersPlay())
    {
        editor->canvasSize = canvasSize;
        editor->tool = PlayDiagramTool::select;
    }
    QList<PlayDiagramCanvasLayerKind> kinds(bool stacked = false) const
    {
        QList<PlayDiagramCanvasLayerKind> result;
        const auto layers = canvasLayers(*editor);
        for (const auto& layer : stacked ? stackedCanvasLayers(layers) : layers)
            result.append(layer.kind);
        return result;
    }
    std::optional<PlayDiagramCanvasLayer> layer(PlayDiagramCanvasLayerKind kind) const
    {
        for (const auto& present : canvasLayers(*editor)) {
            if (present.kind == kind)
                return present;
        }
        return std::nullopt;
    }
};

using Kind = PlayDiagramCanvasLayerKind;

} // namespace

TEST(PlayDiagramEditorLayers, PresenceAndOrder)
{
    struct Case {
        const char* name;
        std::function<void(LayersHost&)> arrange;
        QList<Kind> stacked;
    };
    const Case cases[] = {
        {"nothing selected", [](LayersHost&) {}, {Kind::courtCanvas}},
        {"no canvas size yet",
         [](LayersHost& h) {
             h.editor->canvasSize = QSizeF(1, 1);
             h.editor->setSelection({PlayDiagramSelection::movement(testId(10))});
             h.editor->marqueeRect = QRectF(0, 0, 10, 10);
         },
         {Kind::courtCanvas, Kind::marquee}},
        {"thin marquee", [](LayersHost& h) { h.editor->marqueeRect = QRectF(5, 5, 1, 40); },
         {Kind::courtCanvas}},
        {"movement with palette",
         [](LayersHost& h) {
             h.editor->setSelection({PlayDiagramSelection::movement(testId(10))});
             h.editor->strokePaletteVisible = true;
         },
         {Kind::courtCanvas, Kind::strokeHandles, Kind::strokeStartPicker, Kind::strokePalette}},
        {"pass", [](LayersHost& h) { h.editor->setSelection({PlayDiagramSelection::pass(testId(20))}); },
         {Kind::courtCanvas, Kind::strokeHandles, Kind::passTargetPicker}},
        {"zone", [](LayersHost& h) { h.editor->setSelection({PlayDiagramSelection::zone(testId(30))}); },
         {Kind::courtCanvas, Kind::zoneVertexHandles}},
        {"zone while locked",
         [](LayersHost& h) {
             h.editor->setSelection({PlayDiagramSelection::zone(testId(30))});
             h.editor->reviewPlayMode = true;
         },
         {Kind::courtCanvas}},
        {"deleted zone",
         [](LayersHost& h) { h.editor->setSelection({PlayDiagramSelection::zone(testId(99))}); },
         {Kind::courtCanvas}},
        {"text", [](LayersHost& h) { h.editor->setSelection({PlayDiagramSelection::text(testId(40))}); },
         {Kind::courtCanvas, Kind::textCornerHandles}},
        {"text open in the sheet",
         [](LayersHost& h) {
             h.editor->setSelection({PlayDiagramSelection::text(testId(40))});
             h.editor->showingTextEditor = true;
         },
         {Kind::courtCanvas}},
        {"chain offer on top of everything",
         [](LayersHost& h) {
             h.editor->tool = PlayDiagramTool::movement;
             h.editor->setSelection({PlayDiagramSelection::movement(testId(10))});
             h.editor->strokePaletteVisible = true;
             h.editor->chainOfferAnchor = PlayDiagramStrokeLink::movement(testId(10));
             h.editor->chainOfferCanvasPoint = at(0.3, 0.02);
         },
         {Kind::courtCanvas, Kind::strokeHandles, Kind::strokeStartPicker, Kind::strokePalette,
          Kind::chainOffer}},
        {"chain offer with a running chain",
         [](LayersHost& h) {
             h.editor->tool = PlayDiagramTool::movement;
             h.editor->chainOfferAnchor = PlayDiagramStrokeLink::movement(testId(10));
             h.editor->chainOfferCanvasPoint = at(0.3, 0.02);
             h.editor->strokeChainAnchor = PlayDiagramStrokeLink::movement(testId(10));
         },
         {Kind::courtCanvas}},
        {"chain offer with the select tool",
         [](LayersHost& h) {
             h.editor->chainOfferAnchor = PlayDiagramStrokeLink::movement(testId(10));
             h.editor->chainOfferCanvasPoint = at(0.3, 0.02);
         },
         {Kind::courtCanvas}},
        {"two strokes selected",
         [](LayersHost& h) {
             h.editor->setSelection({PlayDiagramSelection::movement(testId(10)),
                                     PlayDiagramSelection::pass(testId(20))});
             h.editor->strokePaletteVisible = true;
         },
         {Kind::courtCanvas}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LayersHost host;
        c.arrange(host);
        EXPECT_EQ(host.kinds(true), c.stacked);
    }
}

TEST(PlayDiagramEditorLayers, PlacesOfTheFloatingLayers)
{
    LayersHost host;
    host.play.steps[0].movements = {
        testStroke<PlayMovement>(10, std::nullopt, {0.2, 0.06}, {0.4, 0.06})};
    host.editor->setSelection({PlayDiagramSelection::movement(testId(10))});
    host.editor->strokePaletteVisible = true;
    // The stroke runs near the top: the palette stays 4 points below the top edge.
    const auto palette = host.layer(Kind::strokePalette);
    ASSERT_TRUE(palette);
    EXPECT_EQ(palette->point.y(), 4.0);

    host.editor->tool = PlayDiagramTool::draw;
    host.editor->chainOfferAnchor = PlayDiagramStrokeLink::movement(testId(10));
    host.editor->chainOfferCanvasPoint = QPointF(100, 200);
    EXPECT_EQ(PlayDiagramStrokeExtendOverlay::centreFor(host.layer(Kind::chainOffer)->point),
              QPointF(120, 180));

    // The pass target picker sits 22 points from the pass's end, square to it, on the left of
    // the direction of travel; without a start anchor 22 right of and 22 above the end.
    host.editor->setSelection({PlayDiagramSelection::pass(testId(20))});
    const auto picker = host.layer(Kind::passTargetPicker);
    ASSERT_TRUE(picker);
    const auto anchors = PlayDiagramStrokeHandleAnchors::forSelection(
        PlayDiagramSelection::pass(testId(20)), host.play.steps[0], 600, 600, 15, 1);
    ASSERT_TRUE(anchors.start && anchors.end);
    const QPointF d = *anchors.end - *anchors.start;
    const double length = std::hypot(d.x(), d.y());
    EXPECT_NEAR(picker->point.x(), anchors.end->x() + 22 * d.y() / length, 1e-9);
    EXPECT_NEAR(picker->point.y(), anchors.end->y() - 22 * d.x() / length, 1e-9);
    EXPECT_NEAR(QLineF(picker->point, *anchors.end).length(), 22, 1e-9);
}

TEST(PlayDiagramEditorLayers, PickersOrderAndCollapsedTexts)
{
    const QList<PlayPlayer> players = {testPlayer(1, 0, 0), testPlayer(2, 0, 0),
                                       testPlayer(3, 0, 0), testPlayer(4, 0, 0),
                                       testPlayer(5, 0, 0)};
    QList<PlayPlayer> labelled = players;
    const QStringList labels = {QStringLiteral("10"), QStringLiteral("2"), QStringLiteral("B"),
                                QStringLiteral("a"), QStringLiteral("2")};
    for (int i = 0; i < labelled.size(); ++i)
        labelled[i].label = labels[i];
    QStringList order;
    QList<QUuid> ids;
    for (const PlayPlayer& player : pickerSortedPlayers(labelled)) {
        order << player.label;
        ids << player.id;
    }
    EXPECT_EQ(order, QStringList({"2", "2", "10", "a", "B"}));
    // Equal labels keep the caller's order.
    EXPECT_EQ(ids.mid(0, 2), QList<QUuid>({testId(2), testId(5)}));

    EXPECT_EQ(passTargetCollapsedText(labelled, testId(3)), QStringLiteral("\u2192 B"));
    EXPECT_EQ(passTargetCollapsedText(labelled, testId(99)), QStringLiteral("\u2192 ?"));
    EXPECT_EQ(passTargetCollapsedText(labelled, std::nullopt), QStringLiteral("\u2192 ?"));
    // The start names its player as the interface's language writes a number.
    PlayPlayer blank = testPlayer(7, 0, 0);
    blank.label.clear();
    const struct {
        QuillmereLanguagePreference language;
        const char* player;
        const char* blank;
        const char* none;
    } languages[] = {
        {QuillmereLanguagePreference::spanish, "N\u00BA 10", "N\u00BA ", "Origen"},
        {QuillmereLanguagePreference::english, "#10", "#", "Origin"},
    };
    for (const auto& row : languages) {
        const ScopedInterfaceLanguage scoped(row.language);
        EXPECT_EQ(strokeStartCollapsedText(labelled, testId(1)), QString::fromUtf8(row.player));
        EXPECT_EQ(strokeStartCollapsedText(labelled, std::nullopt), QString::fromUtf8(row.none));
        EXPECT_EQ(strokeStartCollapsedText({blank}, testId(7)), QString::fromUtf8(row.blank));
    }

    // Menus: the current player checked; an empty pass picker offers one disabled row; the start
    // picker always begins with the free origin.
    PlayDiagramPassTargetPlayerPicker pass;
    QList<QUuid> chosen;
    pass.onSelect = [&](const QUuid& id) { chosen << id; };
    pass.setPlayers(labelled, testId(3));
    const QList<QAction*> rows = pass.menu()->actions();
    ASSERT_EQ(rows.size(), 5);
    EXPECT_TRUE(rows[4]->isChecked());
    EXPECT_FALSE(rows[0]->isChecked());
    rows[4]->trigger();
    EXPECT_EQ(chosen, QList<QUuid>{testId(3)});
    pass.setPlayers({}, std::nullopt);
    ASSERT_EQ(pass.menu()->actions().size(), 1);
    EXPECT_FALSE(pass.menu()->actions().first()->isEnabled());

    PlayDiagramStrokeStartPlayerPicker start;
    int detached = 0;
    start.onDetach = [&] { ++detached; };
    start.setPlayers({}, std::nullopt);
    ASSERT_EQ(start.menu()->actions().size(), 1);
    start.menu()->actions().first()->trigger();
    EXPECT_EQ(detached, 1);
}

TEST(PlayDiagramEditorLayers, HandoffGlyphBars)
{
    const auto segments = handoffIconSegments(30, 14);
    EXPECT_DOUBLE_EQ(segments[0].x1(), 1);
    EXPECT_DOUBLE_EQ(segments[0].x2(), 29);
    EXPECT_DOUBLE_EQ(segments[1].x1(), 11.9375);
    EXPECT_DOUBLE_EQ(segments[2].x1(), 18.0625);
    EXPECT_DOUBLE_EQ(segments[1].y1(), 0);
    EXPECT_DOUBLE_EQ(segments[1].y2(), 14);
    // Small frames keep the 0.55 unit.
    const auto small = handoffIconSegments(30, 8);
    EXPECT_NEAR(small[0].length(), 17.6, 1e-9);
}

TEST(PlayDiagramEditorLayers, PaletteButtonsCallSelectThenDismiss)
{
    PlayDiagramStrokePaletteView palette(34, 22);
    QStringList calls;
    palette.onSelect = [&](PlayDiagramStrokeKind kind) { calls << rawValue(kind); };
    palette.onDismiss = [&] { calls << QStringLiteral("dismiss"); };
    palette.setCurrentKind(PlayDiagramStrokeKind::movement);
    ASSERT_EQ(palette.kindButtons().size(), 4);
    EXPECT_EQ(palette.kindButtons()[0]->objectName(), QStringLiteral("screen"));
    palette.kindButtons()[1]->click();
    palette.closeButton()->click();
    EXPECT_EQ(calls, QStringList({"movement", "dismiss", "dismiss"}));
    EXPECT_EQ(palette.closeButton()->height(), 16);
    EXPECT_EQ(palette.closeButton()->width(), 34);
    // The dribble wave stays on the icon's line.
    EXPECT_FALSE(strokeKindIconWave(QRectF(0, 0, 30, 14)).isEmpty());
    EXPECT_TRUE(strokeKindIconWave(QRectF(0, 0, 0, 14)).isEmpty());
}

TEST(PlayDiagramEditorLayers, HandleDragsAreOneUndoStepEach)
{
    {
        SCOPED_TRACE("stroke handle: every move stamps, one undo, flag closed at release");
        LayersHost host;
        const auto movement = PlayDiagramSelection::movement(testId(10));
        host.editor->setSelection({movement});
        for (const double y : {0.1, 0.15, 0.2}) {
            host.seconds += 1;
            host.editor->strokeHandleDragBegan();
            EXPECT_FALSE(host.editor->isCanvasDragAllowed());
            host.editor->strokeHandleDragChanged(PlayDiagramStrokeHandleKind::end, movement,
                                                 at(0.3, y));
            EXPECT_EQ(host.play.updatedAt, Date::fromUnixSeconds(host.seconds));
        }
        host.editor->strokeHandleDragEnded();
        EXPECT_NEAR(host.play.steps[0].movements[0].toNormY, 0.2, 1e-9);
        EXPECT_EQ(host.editor->undoStack.undoCount(), 1);
        EXPECT_FALSE(host.editor->dragMutationRecorded);
        host.editor->strokeHandleDragBegan();
        host.editor->strokeHandleDragChanged(PlayDiagramStrokeHandleKind::end, movement, at(0.4, 0.4));
        host.editor->strokeHandleDragEnded();
        EXPECT_EQ(host.editor->undoStack.undoCount(), 2);
        // A bar drag of a movement changes nothing.
        const Play before = host.play;
        host.editor->strokeHandleDragChanged(PlayDiagramStrokeHandleKind::bar, movement, at(0.5, 0.5));
        EXPECT_EQ(host.play.steps, before.steps);
    }
    {
        SCOPED_TRACE("text corner: grab offset kept, stamp at release only");
        LayersHost host;
        const PlayTextAnnotation text = host.play.steps[0].texts[0];
        const QPointF corner = host.editor->textResizeHandlePoint(text, PlayTextResizeCorner::bottomRight);
        host.seconds = 3000;
        host.editor->textResizeDragChanged(QPointF(10, 0), text, PlayTextResizeCorner::bottomRight);
        host.editor->textResizeDragChanged(QPointF(30, 6), text, PlayTextResizeCorner::bottomRight);
        EXPECT_NE(host.play.updatedAt, Date::fromUnixSeconds(3000));
        EXPECT_EQ(host.editor->textResizeHandlePoint(text, PlayTextResizeCorner::bottomRight),
                  corner + QPointF(30, 6));
        host.editor->textResizeDragEnded();
        EXPECT_EQ(host.play.updatedAt, Date::fromUnixSeconds(3000));
        EXPECT_EQ(host.editor->undoStack.undoCount(), 1);
        EXPECT_FALSE(host.editor->textResizeDrag);
        EXPECT_FALSE(host.editor->dragMutationRecorded);
    }
    {
        SCOPED_TRACE("zone vertex: snapped to the pointer, outside points ignored");
        LayersHost host;
        host.seconds = 4000;
        host.editor->zoneVertexDragChanged(at(0.6, 0.65), testId(30), 0);
        host.editor->zoneVertexDragChanged(QPointF(-40, 300), testId(30), 0);
        EXPECT_EQ(host.play.steps[0].zones[0].vertices[0], (PlayZoneVertex{0.6, 0.65}));
        host.editor->zoneVertexDragEnded();
        EXPECT_EQ(host.play.updatedAt, Date::fromUnixSeconds(4000));
        EXPECT_EQ(host.editor->undoStack.undoCount(), 1);
        // Index out of range and a missing zone change nothing.
        const Play before = host.play;
        host.editor->zoneVertexDragChanged(at(0.1, 0.1), testId(30), 7);
        host.editor->zoneVertexDragChanged(at(0.1, 0.1), testId(77), 0);
        host.editor->zoneVertexDragEnded();
        EXPECT_EQ(host.play.steps[0].zones, before.steps[0].zones);
    }
}

TEST(PlayDiagramEditorLayers, PickersAnchorAndRetargetWithOneUndoEach)
{
    LayersHost host;
    PlayStep& step = host.play.steps[0];
    step.movements.append(testStroke<PlayMovement>(11, 2, {0.6, 0.5}, {0.7, 0.2}));
    host.editor->anchorSelectedStroke(PlayDiagramSelection::movement(testId(10)), testId(2));
    ASSERT_EQ(host.play.steps[0].movements.size(), 1);
    EXPECT_EQ(host.play.steps[0].movements[0].playerId, testId(2));
    EXPECT_EQ(host.editor->undoStack.undoCount(), 1);
    host.editor->detachSelectedStrokeStart(PlayDiagramSelection::movement(testId(10)));
    EXPECT_FALSE(host.play.steps[0].movements[0].playerId);
    host.editor->setSelectedPassTarget(testId(20), testId(1));
    EXPECT_EQ(host.editor->undoStack.undoCount(), 3);
    host.editor->performUndoRedo(false);
    host.editor->performUndoRedo(false);
    host.editor->performUndoRedo(false);
    EXPECT_EQ(host.play.steps[0].movements.size(), 2);
}

TEST(PlayDiagramEditorLayers, TextEditingOpensAppliesAndCancels)
{
    LayersHost host;
    host.editor->beginTextEditing(testId(40), false);
    EXPECT_EQ(host.editor->undoStack.undoCount(), 1);
    host.editor->beginTextEditing(testId(40), false);
    EXPECT_EQ(host.editor->undoStack.undoCount(), 1);
    host.editor->textEditDraft->normX = 0.9;
    host.editor->textEditDraft->isItalic = true;
    host.editor->commitTextEdit(QStringLiteral("  Corte  "));
    const PlayTextAnnotation& text = host.play.steps[0].texts[0];
    EXPECT_EQ(text.text, QStringLiteral("Corte"));
    EXPECT_TRUE(text.isItalic);
    EXPECT_EQ(text.normX, 0.1);
    EXPECT_FALSE(host.editor->showingTextEditor);

    // A new text cancelled is removed again; opening another while it is open cancels it.
    host.editor->tool = PlayDiagramTool::text;
    host.editor->placeTextAnnotation(QPointF(0.5, 0.5));
    ASSERT_EQ(host.play.steps[0].texts.size(), 2);
    host.editor->beginTextEditing(testId(40), false);
    EXPECT_EQ(host.play.steps[0].texts.size(), 1);
    EXPECT_EQ(host.editor->editingTextId, testId(40));

    // Blank words delete the box.
    host.editor->commitTextEdit(QStringLiteral("   "));
    EXPECT_TRUE(host.play.steps[0].texts.isEmpty());
    EXPECT_TRUE(host.editor->selectedElements.isEmpty());
}

#include "FreezeFrameTestSupport.h"

#include "export/AnnotationTextInputSheet.h"
#include "export/DetailedEditFreezeAnnotationLayer.h"
#include "model/FreezeFrameNormalization.h"
#include "platform/Localization.h"

#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QShortcut>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <cmath>

using AnnotationTool = FreezeFrameAnnotationTool;

namespace {

const QSizeF kCanvas(1000, 500);

// The layer's logic driven with plain pointer values on a 1000 x 500 canvas.
class LayerLogic : public ::testing::Test {
protected:
    void SetUp() override
    {
        QObject::connect(&layer, &FreezeAnnotationLayerController::freezeChanged,
                         [this](const DetailedFreezeFrame& freeze) {
                             stored = freeze;
                             ++writes;
                         });
    }
    void setObjects(const QList<FreezeFrameObject>& objects)
    {
        stored = freezeFrameWith(objects);
        layer.setFreeze(stored);
    }
    void drag(QPointF from, QPointF to, bool extend = false)
    {
        layer.handleCanvasDragChanged({from, from}, kCanvas, extend);
        layer.handleCanvasDragChanged({from, (from + to) / 2}, kCanvas, extend);
        layer.handleCanvasDragChanged({from, to}, kCanvas, extend);
        layer.handleCanvasDragEnded({from, to}, kCanvas, extend);
    }
    void click(QPointF at, bool extend = false) { drag(at, at, extend); }
    const FreezeFrameObject& last() const { return stored.objects.last(); }

    FreezeAnnotationLayerController layer;
    DetailedFreezeFrame stored;
    int writes = 0;
};

} // namespace

TEST(FreezeAnnotationTools, NamesAndObjectKinds)
{
    EXPECT_EQ(allFreezeFrameAnnotationTools().size(), 8);
    EXPECT_EQ(allFreezeFrameAnnotationTools().first(), AnnotationTool::move);
    EXPECT_EQ(allFreezeFrameAnnotationTools().last(), AnnotationTool::text);
    EXPECT_EQ(freezeFrameAnnotationToolFromRawValue("screen"), AnnotationTool::screen);
    EXPECT_FALSE(freezeFrameAnnotationToolFromRawValue("Move"));
    EXPECT_FALSE(freezeFrameAnnotationToolFromRawValue("select"));
    EXPECT_EQ(createdObjectType(AnnotationTool::screen), Type::screen);
    EXPECT_EQ(createdObjectType(AnnotationTool::circle), Type::circle);
    EXPECT_FALSE(createdObjectType(AnnotationTool::move));
    EXPECT_EQ(titleKey(AnnotationTool::screen), "editor.tool.pick.and.roll");
    EXPECT_EQ(titleKey(AnnotationTool::dribble), "editor.tool.bote");
}

TEST_F(LayerLogic, FitsTheCanvasToTheSpace)
{
    struct Row {
        CGSizeCodable canvas;
        QSizeF available;
        QSizeF fitted;
    };
    const double nan = std::nan("");
    const Row rows[] = {
        {{1920, 1080}, {1000, 500}, {500 * 1920.0 / 1080, 500}},
        {{1920, 1080}, {1000, 800}, {1000, 562.5}},
        {{0, 1080}, {1000, 800}, {0, 0}},
        {{100, 0.5}, {1000, 800}, {1000, 10}},
        {{nan, 1080}, {1000, 800}, {0, 0}},
        {{1920, 1080}, {0.5, 800}, {0, 0}},
    };
    for (const Row& row : rows) {
        DetailedFreezeFrame freeze;
        freeze.canvasSize = row.canvas;
        layer.setFreeze(freeze);
        const QSizeF fitted = layer.fittedCanvasSize(row.available);
        EXPECT_NEAR(fitted.width(), row.fitted.width(), 1e-9) << row.available.width() << " x " << row.available.height();
        EXPECT_NEAR(fitted.height(), row.fitted.height(), 1e-9) << row.available.width() << " x " << row.available.height();
    }
}

TEST_F(LayerLogic, EachDrawingToolCreatesItsObjectInUnitCoordinates)
{
    const QList<std::pair<AnnotationTool, Type>> strokes = {
        {AnnotationTool::arrow, Type::arrow},
        {AnnotationTool::dribble, Type::dribble},
        {AnnotationTool::screen, Type::screen},
        {AnnotationTool::line, Type::line}};
    layer.setColorHex("#00FF00");
    layer.setStrokeFraction(0.006);
    for (const auto& [tool, type] : strokes) {
        layer.setSelectedTool(tool);
        drag({400, 300}, {100, 200}, true);
        EXPECT_EQ(last().type, type);
        EXPECT_DOUBLE_EQ(last().position.x, 0.4);
        EXPECT_DOUBLE_EQ(last().position.y, 0.6);
        EXPECT_DOUBLE_EQ(last().size.width, -0.3); // from right to left
        EXPECT_DOUBLE_EQ(last().size.height, -0.2);
        EXPECT_FALSE(last().rotation);
        EXPECT_EQ(last().strokeWidth, 0.006);
        EXPECT_EQ(last().colorHex, "#00FF00");
        EXPECT_EQ(layer.selectedObjectIds(), QSet<QUuid>{last().id}) << "only the new one";
    }
    layer.setSelectedTool(AnnotationTool::rectangle);
    drag({100, 100}, {104, 160});
    EXPECT_EQ(last().type, Type::rectangle);
    EXPECT_DOUBLE_EQ(last().position.x, 0.105); // widened to 10 points from its left edge
    EXPECT_DOUBLE_EQ(last().position.y, 0.26);
    EXPECT_DOUBLE_EQ(last().size.width, 0.01);
    EXPECT_DOUBLE_EQ(last().size.height, 0.12);
    layer.setSelectedTool(AnnotationTool::circle);
    drag({600, 100}, {400, 150});
    EXPECT_EQ(last().type, Type::circle);
    EXPECT_DOUBLE_EQ(last().size.width, 0.2);

    const qsizetype count = stored.objects.size();
    layer.setSelectedTool(AnnotationTool::line);
    drag({700, 300}, {703, 303}); // under 5 points: a click on empty canvas
    EXPECT_EQ(stored.objects.size(), count);
    EXPECT_TRUE(layer.selectedObjectIds().isEmpty());
    drag({700, 300}, {705, 300}); // exactly 5 points draws
    EXPECT_EQ(stored.objects.size(), count + 1);
    EXPECT_NEAR(last().size.width, 0.005, 1e-12);

    // A drag that ends outside the canvas draws to its edge.
    layer.setSelectedTool(AnnotationTool::arrow);
    drag({900, 400}, {1400, 900});
    EXPECT_DOUBLE_EQ(last().position.x + last().size.width, 1.0);
    EXPECT_DOUBLE_EQ(last().position.y + last().size.height, 1.0);
}

TEST_F(LayerLogic, ClicksSelectTheTopmostObjectAndExtendToggles)
{
    const auto below = freezeObject(Type::rectangle, 0.5, 0.5, 0.2, 0.2);
    const auto above = freezeObject(Type::circle, 0.5, 0.5, 0.1, 0.1);
    const auto apart = freezeObject(Type::rectangle, 0.1, 0.1, 0.05, 0.05);
    setObjects({below, above, apart});
    layer.setSelectedTool(AnnotationTool::move);
    click({500, 250});
    EXPECT_EQ(layer.selectedObjectIds(), QSet<QUuid>{above.id});
    click({100, 50}, true);
    EXPECT_EQ(layer.selectedObjectIds(), (QSet<QUuid>{above.id, apart.id}));
    layer.setSelectedTool(AnnotationTool::circle); // a click with a drawing tool selects too
    click({100, 50}, true);
    EXPECT_EQ(layer.selectedObjectIds(), QSet<QUuid>{above.id});
    click({900, 450}, true);
    EXPECT_EQ(layer.selectedObjectIds(), QSet<QUuid>{above.id}) << "extend keeps";
    click({900, 450});
    EXPECT_TRUE(layer.selectedObjectIds().isEmpty());
    EXPECT_EQ(stored.objects.size(), 3) << "clicks draw nothing";
}

TEST_F(LayerLogic, MarqueeSelectsLiveAndExtendsWithTheModifier)
{
    const auto a = freezeObject(Type::circle, 0.1, 0.2, 0.04, 0.08); // (100, 100)
    const auto b = freezeObject(Type::circle, 0.3, 0.2, 0.04, 0.08); // (300, 100)
    const auto c = freezeObject(Type::circle, 0.8, 0.8, 0.04, 0.08); // (800, 400)
    setObjects({a, b, c});
    layer.setSelectedTool(AnnotationTool::move);
    layer.setSelectedObjectIds({c.id});
    layer.handleCanvasDragChanged({{50, 50}, {50, 50}}, kCanvas, false);
    layer.handleCanvasDragChanged({{50, 50}, {350, 150}}, kCanvas, false);
    EXPECT_EQ(layer.selectedObjectIds(), (QSet<QUuid>{a.id, b.id}));
    EXPECT_TRUE(layer.marqueeRect());
    layer.handleCanvasDragChanged({{50, 50}, {150, 150}}, kCanvas, false);
    EXPECT_EQ(layer.selectedObjectIds(), QSet<QUuid>{a.id}) << "follows the rectangle";
    layer.handleCanvasDragEnded({{50, 50}, {150, 150}}, kCanvas, false);
    EXPECT_EQ(layer.selectedObjectIds(), QSet<QUuid>{a.id});
    EXPECT_FALSE(layer.marqueeRect());

    drag({250, 50}, {350, 150}, true);
    EXPECT_EQ(layer.selectedObjectIds(), (QSet<QUuid>{a.id, b.id}));
    drag({600, 0}, {600, 500}, true); // no width: nothing beyond the base
    EXPECT_EQ(layer.selectedObjectIds(), (QSet<QUuid>{a.id, b.id}));
}

TEST_F(LayerLogic, MovingShiftsTheSelectionAndStaysOnTheCanvas)
{
    const auto box = freezeObject(Type::rectangle, 0.2, 0.2, 0.1, 0.1);
    const auto arrow = freezeObject(Type::arrow, 0.5, 0.5, 0.2, 0.1);
    setObjects({box, arrow});
    layer.setSelectedTool(AnnotationTool::move);
    layer.setSelectedObjectIds({box.id, arrow.id});
    layer.handleCanvasDragChanged({{200, 100}, {200, 100}}, kCanvas, false);
    layer.handleCanvasDragChanged({{200, 100}, {300, 150}}, kCanvas, false);
    EXPECT_DOUBLE_EQ(layer.displayedObject(stored.objects[0], kCanvas).position.x, 0.3);
    EXPECT_DOUBLE_EQ(stored.objects[0].position.x, 0.2) << "stored only at the release";
    layer.handleCanvasDragEnded({{200, 100}, {300, 150}}, kCanvas, false);
    EXPECT_DOUBLE_EQ(stored.objects[0].position.x, 0.3);
    EXPECT_DOUBLE_EQ(stored.objects[0].position.y, 0.3);
    EXPECT_DOUBLE_EQ(stored.objects[1].position.x, 0.6);
    EXPECT_DOUBLE_EQ(stored.objects[1].position.y, 0.6);
    EXPECT_EQ(layer.selectedObjectIds(), (QSet<QUuid>{box.id, arrow.id}));

    // Past the edge: the group stops where the arrow's end meets it, nothing jumps.
    drag({300, 150}, {2000, 150});
    EXPECT_DOUBLE_EQ(stored.objects[1].position.x + stored.objects[1].size.width, 1.0);
    EXPECT_DOUBLE_EQ(stored.objects[0].position.x, 0.3 + 0.2);
    EXPECT_FALSE(freezeFrameObjectsNeedNormalization(stored.objects, 1000, 500));

    // A press and release without movement writes the position back unchanged.
    layer.setSelectedObjectIds({});
    const int before = writes;
    click({500, 150});
    EXPECT_GT(writes, before);
    EXPECT_DOUBLE_EQ(stored.objects[0].position.x, 0.5);
    EXPECT_EQ(layer.selectedObjectIds(), QSet<QUuid>{box.id});
}

TEST_F(LayerLogic, HandlesResizeWithTheirTargetsAndTheMinimumSide)
{
    // A 200 x 100 rectangle at (500, 250): bounds 400...600 x 200...300.
    const auto rect = freezeObject(Type::rectangle, 0.5, 0.5, 0.2, 0.2);
    struct Row {
        FreezeFrameResizeTarget target;
        QPointF to;
        QRectF bounds;
    };
    const Row rows[] = {
        {FreezeFrameResizeTarget::corner(Corner::topLeft), {350, 150}, {350, 150, 250, 150}},
        {FreezeFrameResizeTarget::corner(Corner::topRight), {700, 150}, {400, 150, 300, 150}},
        {FreezeFrameResizeTarget::corner(Corner::bottomLeft), {300, 400}, {300, 200, 300, 200}},
        {FreezeFrameResizeTarget::corner(Corner::bottomRight), {650, 350}, {400, 200, 250, 150}},
        {FreezeFrameResizeTarget::edge(Edge::top), {0, 100}, {400, 100, 200, 200}},
        {FreezeFrameResizeTarget::edge(Edge::bottom), {0, 450}, {400, 200, 200, 250}},
        {FreezeFrameResizeTarget::edge(Edge::left), {100, 0}, {100, 200, 500, 100}},
        {FreezeFrameResizeTarget::edge(Edge::right), {300, 0}, {400, 200, 24, 100}},
    };
    for (const Row& row : rows) {
        setObjects({rect});
        layer.setSelectedTool(AnnotationTool::move);
        layer.setSelectedObjectIds({rect.id});
        layer.handleResize(rect.id, row.target, row.to, kCanvas);
        EXPECT_EQ(*layer.liveResizeBoundsForObject(rect.id), row.bounds);
        layer.handleTransformGestureEnd(kCanvas);
        const auto& resized = stored.objects[0];
        EXPECT_DOUBLE_EQ(resized.position.x, row.bounds.center().x() / 1000);
        EXPECT_DOUBLE_EQ(resized.size.height, row.bounds.height() / 500);
        EXPECT_FALSE(layer.resizeSession());
    }
    // An object rotated by 90 degrees: moving the pointer straight down widens it.
    auto turned = rect;
    turned.rotation = 90;
    setObjects({turned});
    layer.handleResize(turned.id, FreezeFrameResizeTarget::edge(Edge::right), {500, 400},
                       kCanvas);
    EXPECT_DOUBLE_EQ(layer.liveResizeBoundsForObject(turned.id)->width(), 250);
    // A step for an object that is gone starts nothing.
    layer.handleTransformGestureEnd(kCanvas);
    layer.handleResize(QUuid::createUuid(), FreezeFrameResizeTarget::edge(Edge::right), {0, 0},
                       kCanvas);
    EXPECT_FALSE(layer.resizeSession());
}

TEST_F(LayerLogic, RotationFollowsThePointerAndWrapsWhenCommitted)
{
    const auto rect = freezeObject(Type::rectangle, 0.5, 0.5, 0.2, 0.2); // centre (500, 250)
    setObjects({rect});
    layer.handleRotate(rect.id, {500, 400}, kCanvas); // straight below: 90 degrees
    EXPECT_EQ(layer.liveRotationDegrees(), 0.0) << "the first step sets the start";
    layer.handleRotate(rect.id, {350, 250}, kCanvas); // left: +90
    EXPECT_DOUBLE_EQ(*layer.liveRotationDegrees(), 90);
    layer.handleRotate(rect.id, {500, 100}, kCanvas); // round to above
    layer.handleRotate(rect.id, {650, 250}, kCanvas);
    layer.handleRotate(rect.id, {500, 400}, kCanvas); // a full turn back to the start
    EXPECT_DOUBLE_EQ(*layer.liveRotationDegrees(), 0);
    layer.handleRotate(rect.id, {350, 250}, kCanvas);
    layer.handleTransformGestureEnd(kCanvas);
    EXPECT_EQ(stored.objects[0].rotation, 90.0);

    struct Row {
        double stored;
        double committed;
    };
    const Row rows[] = {{540, 180}, {190, -170}, {-180, 180}, {-540, 180}, {0, 0}};
    for (const Row& row : rows) {
        auto turned = rect;
        turned.rotation = row.stored;
        setObjects({turned});
        layer.handleRotate(turned.id, {600, 250}, kCanvas);
        layer.handleTransformGestureEnd(kCanvas);
        EXPECT_EQ(stored.objects[0].rotation, row.committed) << row.stored;
    }
    layer.commitRotation(); // nothing running: nothing written
    EXPECT_FALSE(layer.rotationSession());
}

TEST_F(LayerLogic, PressesNearAHandleReserveTheGesture)
{
    auto rect = freezeObject(Type::rectangle, 0.5, 0.5, 0.2, 0.2); // 400...600 x 200...300
    rect.rotation = 90; // drawn over 450...550 x 150...350
    setObjects({rect});
    layer.setSelectedTool(AnnotationTool::move);
    layer.setSelectedObjectIds({rect.id});
    // The turned topLeft corner is drawn at (550, 150).
    const auto session = layer.resizeSessionAt({548, 152}, kCanvas);
    ASSERT_TRUE(session);
    EXPECT_EQ(session->target, FreezeFrameResizeTarget::corner(Corner::topLeft));
    EXPECT_EQ(session->startBounds, QRectF(400, 200, 200, 100));
    // The rotation handle of a single selection (left of the centre when turned by 90).
    EXPECT_FALSE(layer.resizeSessionAt({420, 250}, kCanvas));
    EXPECT_FALSE(layer.hitTestObject({420, 250}, kCanvas));
    // A press that reserved a handle but never moved it changes nothing at the release.
    const int before = writes;
    click({548, 152});
    EXPECT_EQ(writes, before);
}

TEST_F(LayerLogic, DeleteSignalRemovesTheSelection)
{
    const auto a = freezeObject(Type::circle, 0.1, 0.1, 0.1, 0.1);
    const auto b = freezeObject(Type::circle, 0.5, 0.5, 0.1, 0.1);
    const auto c = freezeObject(Type::circle, 0.8, 0.8, 0.1, 0.1);
    setObjects({a, b, c});
    layer.setDeleteKeySignal(3); // the initial value is no change
    layer.setSelectedObjectIds({a.id, c.id, QUuid::createUuid()});
    layer.setDeleteKeySignal(3);
    EXPECT_EQ(stored.objects.size(), 3);
    layer.setDeleteKeySignal(0);
    EXPECT_EQ(stored.objects.size(), 3) << "a change to 0 deletes nothing";
    layer.setDeleteKeySignal(4);
    ASSERT_EQ(stored.objects.size(), 1);
    EXPECT_EQ(stored.objects[0].id, b.id);
    EXPECT_TRUE(layer.selectedObjectIds().isEmpty());
    const int before = writes;
    layer.setDeleteKeySignal(5); // nothing selected
    EXPECT_EQ(writes, before);
}

TEST_F(LayerLogic, StoredPixelsAreNormalisedWhenShown)
{
    DetailedFreezeFrame freeze = freezeFrameWith(
        {freezeObject(Type::circle, 960, 540, 192, 108)}, 1920, 1080);
    layer.setFreeze(freeze);
    layer.normalizeStoredObjects();
    EXPECT_DOUBLE_EQ(stored.objects[0].position.x, 0.5);
    EXPECT_DOUBLE_EQ(stored.objects[0].size.height, 0.1);
    freeze.canvasSize = {1, 1};
    layer.setFreeze(freeze);
    layer.normalizeStoredObjects();
    EXPECT_EQ(stored.objects[0].position.x, 960.0);
}

TEST_F(LayerLogic, TextToolAsksForTextAtThePressPoint)
{
    setObjects({});
    layer.setSelectedTool(AnnotationTool::text);
    QSignalSpy asked(&layer, &FreezeAnnotationLayerController::textInputRequested);
    drag({250, 100}, {400, 300}); // a drag opens the sheet at the press point
    EXPECT_EQ(asked.count(), 1);
    EXPECT_EQ(layer.textInputPosition(), QPointF(250, 100));
    EXPECT_FALSE(layer.showsDragPreview());
    layer.createTextObject(QStringLiteral(" Zona "), *layer.textInputPosition(),
                           layer.textInputViewSize());
    EXPECT_EQ(last().text, " Zona ") << "as typed";
    EXPECT_DOUBLE_EQ(last().position.x, 0.25);
    EXPECT_DOUBLE_EQ(last().position.y, 0.2);
    EXPECT_DOUBLE_EQ(*last().fontSize, 0.04);
    EXPECT_EQ(last().fontName, "System");
    layer.createTextObject(QString(), {0, 0}, kCanvas);
    EXPECT_EQ(stored.objects.size(), 1);
    layer.createTextObject("x", {10, 10}, {0, 0});
    EXPECT_EQ(last().position.x, 0.0) << "no size: the origin";
}

namespace {

// A small host as the detailed editor will be: the layer, and Delete asking it to delete.
class LayerHost : public QWidget {
public:
    LayerHost()
    {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layer = new DetailedEditFreezeAnnotationLayer(this);
        layout->addWidget(layer);
        auto* remove = new QShortcut(QKeySequence::Delete, this);
        QObject::connect(remove, &QShortcut::activated, [this] {
            layer->controller().setDeleteKeySignal(layer->controller().deleteKeySignal() + 1);
        });
        QObject::connect(&layer->controller(), &FreezeAnnotationLayerController::freezeChanged,
                         [this](const DetailedFreezeFrame& freeze) { stored = freeze; });
        resize(1000, 500);
    }
    DetailedEditFreezeAnnotationLayer* layer;
    DetailedFreezeFrame stored;
};

class LayerWidget : public ::testing::Test {
protected:
    void SetUp() override
    {
        host.stored = freezeFrameWith({});
        host.layer->controller().setFreeze(host.stored);
        host.layer->controller().setDeleteKeySignal(0);
        host.show();
        host.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
    }
    void drag(QPoint from, QPoint to, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::mousePress(host.layer, Qt::LeftButton, modifiers, from);
        QTest::mouseMove(host.layer, (from + to) / 2);
        QTest::mouseMove(host.layer, to);
        QTest::mouseRelease(host.layer, Qt::LeftButton, modifiers, to);
    }
    FreezeAnnotationLayerController& controller() { return host.layer->controller(); }

    LayerHost host;
};

} // namespace

TEST_F(LayerWidget, DrawsMovesResizesTurnsAndDeletesWithThePointer)
{
    ASSERT_EQ(host.layer->canvasRect(), QRectF(0, 0, 1000, 500));
    for (const AnnotationTool tool :
         {AnnotationTool::arrow, AnnotationTool::dribble, AnnotationTool::screen,
          AnnotationTool::line, AnnotationTool::circle, AnnotationTool::rectangle}) {
        controller().setSelectedTool(tool);
        const int row = 40 + 60 * int(host.stored.objects.size());
        drag({100, row}, {300, row + 40});
        ASSERT_FALSE(host.stored.objects.isEmpty());
        EXPECT_EQ(host.stored.objects.last().type, *createdObjectType(tool));
    }
    EXPECT_EQ(host.stored.objects.size(), 6);
    const QUuid rectangle = host.stored.objects.last().id; // 100...300 x 340...380

    // Move the rectangle by 100 points to the right.
    controller().setSelectedTool(AnnotationTool::move);
    QTest::mouseClick(host.layer, Qt::LeftButton, {}, QPoint(200, 360));
    EXPECT_EQ(controller().selectedObjectIds(), QSet<QUuid>{rectangle});
    drag({200, 360}, {300, 360});
    EXPECT_DOUBLE_EQ(host.stored.objects.last().position.x, 0.3);

    // Each handle, through the widget's own hit order.
    for (const FreezeFrameHandleRole& role :
         QList<FreezeFrameHandleRole>{FreezeFrameResizeTarget::corner(Corner::bottomRight),
                                      FreezeFrameResizeTarget::corner(Corner::topLeft),
                                      FreezeFrameResizeTarget::corner(Corner::topRight),
                                      FreezeFrameResizeTarget::corner(Corner::bottomLeft),
                                      FreezeFrameResizeTarget::edge(Edge::top),
                                      FreezeFrameResizeTarget::edge(Edge::bottom),
                                      FreezeFrameResizeTarget::edge(Edge::left),
                                      FreezeFrameResizeTarget::edge(Edge::right)}) {
        const auto handles = controller().selectionHandles(kCanvas);
        ASSERT_EQ(handles.size(), 1);
        const QRectF before = handles[0].bounds;
        const QPoint at = handles[0].handleCentre(role).toPoint();
        drag(at, at + QPoint(20, 10));
        const QRectF after = controller().selectionHandles(kCanvas)[0].bounds;
        EXPECT_NE(after, before) << "a handle changes the bounds";
        EXPECT_NEAR(after.width() + after.height(), before.width() + before.height(), 31);
    }
    // The rotation handle turns the object by a quarter.
    {
        const auto handles = controller().selectionHandles(kCanvas);
        const QPointF centre = handles[0].bounds.center();
        const QPoint at = handles[0].handleCentre(FreezeFrameRotationHandle{}).toPoint();
        const double reach = at.y() - centre.y();
        drag(at, (centre + QPointF(-reach, 0)).toPoint());
        EXPECT_NEAR(*host.stored.objects.last().rotation, 90, 1);
    }

    // Ctrl-click adds the first arrow; Delete removes both.
    QTest::mouseClick(host.layer, Qt::LeftButton, Qt::ControlModifier, QPoint(200, 60));
    EXPECT_EQ(controller().selectedObjectIds().size(), 2);
    host.layer->setFocus();
    QTest::keyClick(&host, Qt::Key_Delete);
    EXPECT_EQ(host.stored.objects.size(), 4);
    EXPECT_TRUE(controller().selectedObjectIds().isEmpty());

    // A marquee over the top row (the dribble) without Ctrl, then the next two with it.
    drag({20, 20}, {990, 150});
    EXPECT_EQ(controller().selectedObjectIds().size(), 1);
    drag({20, 160}, {990, 230}, Qt::ControlModifier);
    EXPECT_EQ(controller().selectedObjectIds().size(), 3);
}

TEST_F(LayerWidget, TextComesThroughTheSheet)
{
    controller().setSelectedTool(AnnotationTool::text);
    QTest::mouseClick(host.layer, Qt::LeftButton, {}, QPoint(500, 250));
    AnnotationTextInputSheet* sheet = host.layer->textSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->titleLabel()->text(), localizedAppString("editor.nuevo.texto"));
    EXPECT_FALSE(sheet->confirmButton()->isEnabled());
    QTest::keyClick(sheet->textField(), Qt::Key_Return); // a blank text is not saved
    EXPECT_TRUE(host.stored.objects.isEmpty());
    EXPECT_TRUE(sheet->isVisible());
    QTest::keyClicks(sheet->textField(), QStringLiteral("Cierra"));
    QTest::keyClick(sheet->textField(), Qt::Key_Return); // Return saves, as the button does
    ASSERT_EQ(host.stored.objects.size(), 1);
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_EQ(host.stored.objects[0].text, "Cierra");
    EXPECT_DOUBLE_EQ(host.stored.objects[0].position.x, 0.5);
    EXPECT_FALSE(controller().textInputPosition());

    // Cancel leaves no object and no pending point.
    QTest::mouseClick(host.layer, Qt::LeftButton, {}, QPoint(100, 100));
    ASSERT_NE(host.layer->textSheet(), nullptr);
    QTest::mouseClick(host.layer->textSheet()->cancelButton(), Qt::LeftButton);
    EXPECT_EQ(host.stored.objects.size(), 1);
    EXPECT_FALSE(controller().textInputPosition());
}

namespace {

// Pixels whose channels differ by more than `tolerance` (drawings made through a transparent
// image round their antialiased edges a little differently).
int differingPixels(const QImage& a, const QImage& b, int tolerance = 3)
{
    if (a.size() != b.size())
        return a.width() * a.height();
    int count = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            if (std::abs(qRed(p) - qRed(q)) > tolerance ||
                std::abs(qGreen(p) - qGreen(q)) > tolerance ||
                std::abs(qBlue(p) - qBlue(q)) > tolerance)
                ++count;
        }
    }
    return count;
}

} // namespace

// While objects move, the still ones are drawn from kept images: the picture must be the one a
// layer draws afresh with the objects where they are shown, also in their stacking order.
TEST(LayerDrawing, AMoveShowsWhatAFreshDrawingShows)
{
    auto below = freezeObject(Type::rectangle, 0.4, 0.5, 0.3, 0.4, "#0000FF");
    below.fillColorHex = "#0000FF";
    auto moved = freezeObject(Type::circle, 0.3, 0.5, 0.2, 0.4, "#FF0000");
    moved.fillColorHex = "#FF0000";
    auto between = freezeObject(Type::rectangle, 0.5, 0.5, 0.1, 0.8, "#00FF00");
    between.fillColorHex = "#00FF00";
    between.opacity = 0.5;
    auto alsoMoved = freezeObject(Type::arrow, 0.1, 0.1, 0.3, 0.3, "#FFFF00");
    auto above = freezeObject(Type::text, 0.5, 0.5, 0.2, 0.1, "#FFFFFF");
    above.text = QStringLiteral("Arriba");
    above.textHasBackground = true;
    const DetailedFreezeFrame freeze =
        freezeFrameWith({below, moved, between, alsoMoved, above});

    auto drawing = [](DetailedEditFreezeAnnotationLayer& layer) {
        QImage image(layer.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::black);
        QPainter painter(&image);
        layer.paintLayer(painter);
        return image;
    };
    DetailedEditFreezeAnnotationLayer layer;
    layer.resize(1000, 500);
    FreezeAnnotationLayerController& controller = layer.controller();
    controller.setFreeze(freeze);
    const QImage still = drawing(layer);
    controller.setSelectedObjectIds({moved.id, alsoMoved.id});
    const QPointF start(300, 250);
    for (const QPointF to : {QPointF(400, 250), QPointF(500, 300), QPointF(520, 320)}) {
        controller.handleCanvasDragChanged({start, to}, QSizeF(1000, 500), false);
        DetailedFreezeFrame shown = freeze;
        for (FreezeFrameObject& object : shown.objects)
            object = controller.displayedObject(object, QSizeF(1000, 500));
        DetailedEditFreezeAnnotationLayer fresh;
        fresh.resize(1000, 500);
        fresh.controller().setFreeze(shown);
        fresh.controller().setSelectedObjectIds({moved.id, alsoMoved.id});
        EXPECT_EQ(differingPixels(drawing(layer), drawing(fresh)), 0) << to;
    }
    controller.handleCanvasDragEnded({start, QPointF(520, 320)}, QSizeF(1000, 500), false);
    EXPECT_GT(differingPixels(drawing(layer), still), 1000);
    // The stored frame changes under a kept drawing: the next move draws the new one.
    DetailedFreezeFrame recoloured = controller.freeze();
    recoloured.objects[0].fillColorHex = "#FF00FF";
    controller.handleCanvasDragChanged({QPointF(520, 320), QPointF(530, 320)}, QSizeF(1000, 500),
                                       false);
    const QImage before = drawing(layer);
    controller.setFreeze(recoloured);
    controller.handleCanvasDragChanged({QPointF(520, 320), QPointF(530, 320)}, QSizeF(1000, 500),
                                       false);
    EXPECT_GT(differingPixels(drawing(layer), before), 1000);
}

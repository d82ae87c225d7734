#include "FreezeFrameTestSupport.h"

#include "export/FreezeFrameEditorModel.h"
#include "model/FreezeFrameNormalization.h"
#include "platform/Localization.h"

#include <QBuffer>
#include <QSignalSpy>

#include <cmath>

namespace {

// The picture is 1920 x 1080 and shown in a 960 x 540 canvas: one view point is two pixels.
const QSizeF kFitted(960, 540);

FreezeFrameEditorContext contextFor(std::optional<FreezeFrameEvent> existing = std::nullopt,
                                    QSizeF canvas = {1920, 1080})
{
    FreezeFrameEditorContext context;
    context.id = QUuid::createUuid();
    context.markId = QUuid::createUuid();
    context.timestampMs = 12345;
    context.capturedImageData = QByteArray("picture bytes");
    context.canvasSize = canvas;
    context.existingEvent = existing;
    return context;
}

FreezeFrameEvent eventWith(const QList<FreezeFrameObject>& objects, qint64 durationMs = 7000)
{
    FreezeFrameEvent event;
    event.id = QUuid::createUuid();
    event.durationMs = durationMs;
    event.drawingData = QByteArray("drawing");
    event.objects = objects;
    event.canvasSize = {1920, 1080};
    return event;
}

void drag(FreezeFrameEditorModel& model, QPointF from, QPointF to)
{
    model.canvasDragChanged({from, from}, kFitted);
    model.canvasDragChanged({from, to}, kFitted);
    model.canvasDragEnded({from, to}, kFitted);
}

} // namespace

TEST(FreezeFrameEditorTools, RawValuesAndOrder)
{
    EXPECT_EQ(allFreezeFrameTools(),
              (QList<Tool>{Tool::select, Tool::line, Tool::arrow, Tool::circle, Tool::rectangle,
                           Tool::text}));
    EXPECT_EQ(freezeFrameToolFromRawValue("rectangle"), Tool::rectangle);
    EXPECT_FALSE(freezeFrameToolFromRawValue("Select"));
    EXPECT_FALSE(freezeFrameToolFromRawValue("move"));
    EXPECT_EQ(helpKey(Tool::select), "app.seleccionar");
    EXPECT_EQ(freezeFrameEditorPalette().size(), 5);
    EXPECT_EQ(freezeFrameEditorFontNames().first(), "System");
}

TEST(FreezeFrameEditorModel, StartsFromTheContextAndSaves)
{
    FreezeFrameEditorModel fresh(contextFor(), FreezeFrameEditorPresentation::standalone);
    EXPECT_TRUE(fresh.objects().isEmpty());
    EXPECT_EQ(fresh.durationSeconds(), 3.0);
    EXPECT_EQ(fresh.selectedTool(), Tool::select);
    EXPECT_EQ(fresh.selectedColorHex(), "#FF0000");
    const FreezeFrameEvent first = fresh.saveEvent();
    const FreezeFrameEvent second = fresh.saveEvent();
    EXPECT_NE(first.id, second.id) << "a new id at every save of a new frame";
    EXPECT_EQ(first.markId, fresh.context().markId);
    EXPECT_EQ(first.timestampMs, 12345);
    EXPECT_EQ(first.durationMs, 3000);
    EXPECT_EQ(first.capturedImageData, QByteArray("picture bytes"));
    EXPECT_EQ(first.canvasSize.width, 1920);

    const FreezeFrameEvent existing =
        eventWith({freezeObject(Type::circle, 500, 400, 100, 100)}, 7000);
    FreezeFrameEditorModel again(contextFor(existing), FreezeFrameEditorPresentation::standalone);
    EXPECT_EQ(again.durationSeconds(), 7.0) << "not clamped to the slider";
    const FreezeFrameEvent saved = again.saveEvent();
    EXPECT_EQ(saved.id, existing.id);
    EXPECT_EQ(saved.durationMs, 7000);
    EXPECT_FALSE(saved.drawingData);
    EXPECT_EQ(saved.objects.size(), 1);
    again.setDurationSeconds(2.9996);
    EXPECT_EQ(again.durationMs(), 2999);
}

TEST(FreezeFrameEditorModel, UnitObjectsOpenInPixels)
{
    // A frame of the detailed editor reopened here: its unit objects become pixels.
    auto unit = freezeObject(Type::arrow, 0.25, 0.5, 0.25, -0.25);
    unit.strokeWidth = 0.004;
    auto pixels = freezeObject(Type::circle, 960, 540, 200, 100);
    FreezeFrameEditorModel model(contextFor(eventWith({unit, pixels})),
                                 FreezeFrameEditorPresentation::standalone);
    EXPECT_DOUBLE_EQ(model.objects()[0].position.x, 480);
    EXPECT_DOUBLE_EQ(model.objects()[0].size.height, -270);
    EXPECT_DOUBLE_EQ(*model.objects()[0].strokeWidth, 0.004 * 1080);
    EXPECT_DOUBLE_EQ(model.objects()[1].position.x, 960) << "pixels stay";
}

TEST(FreezeFrameEditorModel, DrawnShapesHaveNoRotation)
{
    FreezeFrameEditorModel model(contextFor(), FreezeFrameEditorPresentation::standalone);
    model.chooseTool(Tool::line);
    model.addDrawnShape({100, 100}, {50, 150});
    const FreezeFrameObject& line = model.objects().last();
    EXPECT_EQ(line.type, Type::line);
    EXPECT_EQ(line.position.x, 100);
    EXPECT_EQ(line.size.width, -50);
    EXPECT_EQ(line.size.height, 50);
    EXPECT_FALSE(line.rotation) << "its vector already points it";
    EXPECT_EQ(line.opacity, 1.0);
    EXPECT_FALSE(line.strokeWidth);
    EXPECT_EQ(model.selectedObjectId(), line.id);

    model.chooseTool(Tool::rectangle);
    model.addDrawnShape({10, 10}, {14, 40});
    EXPECT_EQ(model.objects().last().position.x, 12);
    EXPECT_EQ(model.objects().last().position.y, 25);
    EXPECT_EQ(model.objects().last().size.width, 10);
    EXPECT_EQ(model.objects().last().size.height, 30);

    const auto before = model.objects().size();
    model.chooseTool(Tool::text);
    model.addDrawnShape({10, 10}, {400, 400});
    model.chooseTool(Tool::select);
    model.addDrawnShape({10, 10}, {400, 400});
    EXPECT_EQ(model.objects().size(), before);
}

TEST(FreezeFrameEditorModel, CanvasDragSelectsMovesAndDraws)
{
    FreezeFrameEditorModel model(contextFor(), FreezeFrameEditorPresentation::standalone);
    EXPECT_EQ(model.scale(kFitted), 0.5);
    model.chooseTool(Tool::rectangle);
    drag(model, {100, 100}, {106, 107}); // 9.2 points: a click on empty canvas
    EXPECT_TRUE(model.objects().isEmpty());
    EXPECT_FALSE(model.selectedObjectId());
    drag(model, {100, 100}, {110, 100}); // 10 points: a rectangle of at least 10 x 10
    ASSERT_EQ(model.objects().size(), 1);
    EXPECT_EQ(model.objects()[0].position.x, 210);
    EXPECT_EQ(model.objects()[0].size.width, 20);
    EXPECT_EQ(model.objects()[0].size.height, 10);
    const QUuid box = model.objects()[0].id;

    // A press on an object with the arrow tool selects it, switches to select and moves it.
    model.chooseTool(Tool::arrow);
    model.canvasDragChanged({{105, 100}, {105, 100}}, kFitted);
    EXPECT_EQ(model.selectedTool(), Tool::select);
    model.canvasDragChanged({{105, 100}, {155, 120}}, kFitted);
    EXPECT_EQ(model.objectPositions().value(box), QPointF(155, 120));
    EXPECT_EQ(model.objects()[0].position.x, 210) << "stored at the release";
    model.canvasDragEnded({{105, 100}, {155, 120}}, kFitted);
    EXPECT_EQ(model.objects()[0].position.x, 310);
    EXPECT_EQ(model.objects()[0].position.y, 240);
    EXPECT_TRUE(model.objectPositions().isEmpty());
    EXPECT_EQ(model.objects().size(), 1) << "no arrow drawn";

    // Past the picture's edge the object stops on it.
    drag(model, {155, 120}, {5000, -5000});
    EXPECT_EQ(model.objects()[0].position.x, 1920);
    EXPECT_EQ(model.objects()[0].position.y, 0);

    // A click beside it clears the selection.
    drag(model, {600, 400}, {600, 400});
    EXPECT_FALSE(model.selectedObjectId());
}

TEST(FreezeFrameEditorModel, HitRectanglesAndTheTopmostObject)
{
    FreezeFrameEditorModel model(contextFor(), FreezeFrameEditorPresentation::standalone);
    model.chooseTool(Tool::rectangle);
    model.addDrawnShape({400, 400}, {800, 600});
    const QUuid below = model.objects().last().id;
    model.chooseTool(Tool::circle);
    model.addDrawnShape({500, 450}, {700, 550});
    const QUuid above = model.objects().last().id;
    EXPECT_EQ(model.hitTestObject({300, 250}, kFitted), above);
    EXPECT_EQ(model.hitTestObject({205, 250}, kFitted), below);
    EXPECT_EQ(model.hitTestObject({185, 250}, kFitted), below) << "16 points of margin";
    EXPECT_FALSE(model.hitTestObject({180, 250}, kFitted));

    // A placed text is hit by its stored box at the canvas scale, whatever its text.
    model.chooseTool(Tool::text);
    drag(model, {50, 50}, {50, 50});
    ASSERT_TRUE(model.textInputPosition());
    model.setTextInputString("  ");
    model.commitTextInput();
    const FreezeFrameObject& text = model.objects().last();
    EXPECT_EQ(text.text, localizedAppString("editor.tool.texto")) << "blank gives the default";
    EXPECT_EQ(text.position.x, 100);
    EXPECT_EQ(text.size.width, 120);
    EXPECT_EQ(text.fontSize, 24.0);
    EXPECT_TRUE(model.textInputString().isEmpty());
    EXPECT_EQ(model.hitTestObject({50 + 30 + 15, 50}, kFitted), text.id);
    EXPECT_FALSE(model.hitTestObject({50 + 30 + 17, 50}, kFitted));
}

TEST(FreezeFrameEditorModel, PropertyUpdatesChangeOnlyTheirField)
{
    FreezeFrameEditorModel model(contextFor(), FreezeFrameEditorPresentation::standalone);
    model.chooseTool(Tool::arrow);
    model.addDrawnShape({0, 0}, {100, 100});
    const QUuid id = model.objects()[0].id;
    // A curved stroke from another file keeps its style through every edit.
    {
        auto curved = model.objects()[0];
        curved.pathStyle = PlayPathStyle::curved;
        curved.midNormX = 0.1;
        curved.midNormY = 0.2;
        FreezeFrameEditorModel withCurve(contextFor(eventWith({curved})),
                                         FreezeFrameEditorPresentation::standalone);
        withCurve.setSelectedObjectId(curved.id);
        withCurve.pickColor("#00FF00");
        withCurve.updateStrokeWidth(curved.id, 6);
        withCurve.updateOpacity(curved.id, 0.5);
        const FreezeFrameObject& edited = withCurve.objects()[0];
        EXPECT_EQ(edited.colorHex, "#00FF00");
        EXPECT_EQ(edited.strokeWidth, 6.0);
        EXPECT_EQ(edited.pathStyle, PlayPathStyle::curved);
        EXPECT_EQ(edited.midNormX, 0.1);
    }
    model.setSelectedObjectId(std::nullopt);
    model.pickColor("#FFFF00");
    EXPECT_EQ(model.objects()[0].colorHex, "#FF0000") << "nothing selected: only the choice";
    model.updateFillColor(id, model.selectedColorHex());
    EXPECT_EQ(model.objects()[0].fillColorHex, "#FFFF00");
    model.updateFontName(id, "Arial");
    EXPECT_EQ(model.objects()[0].fontName, "Arial");
    model.updateFontName(id, "System");
    EXPECT_FALSE(model.objects()[0].fontName);
    model.updateTextStyle(id, 30.0, std::nullopt);
    EXPECT_FALSE(model.objects()[0].textHasBackground);
    model.updateTextStyle(id, std::nullopt, true);
    EXPECT_EQ(model.objects()[0].fontSize, 30.0);
    model.updateFillColor(QUuid::createUuid(), "#000000"); // no such object: nothing
    EXPECT_EQ(model.objects()[0].fillColorHex, "#FFFF00");
}

TEST(FreezeFrameEditorModel, ResizeHandleSetsALiveSizeAndCommitsIt)
{
    FreezeFrameEditorModel model(contextFor(), FreezeFrameEditorPresentation::standalone);
    model.chooseTool(Tool::text);
    drag(model, {200, 200}, {200, 200});
    model.setTextInputString("Zona");
    model.commitTextInput();
    const QUuid id = model.objects()[0].id;
    // From a stored width of 120 to a live width of 240 pixels: the font doubles.
    model.resizeHandleChanged({260, 230}, {200, 200}, 0.5, id);
    EXPECT_EQ(model.objectSizes().value(id), QSizeF(240, 120));
    model.resizeHandleEnded(id);
    EXPECT_EQ(model.objects()[0].size.width, 240);
    EXPECT_EQ(model.objects()[0].fontSize, 48.0);
    EXPECT_TRUE(model.objectSizes().isEmpty());
    // Onto the anchor: 20 view points, and a font that would fall below 12 stays 12.
    model.resizeHandleChanged({200, 200}, {200, 200}, 0.5, id);
    EXPECT_EQ(model.objectSizes().value(id), QSizeF(40, 40));
    model.resizeHandleEnded(id);
    EXPECT_EQ(model.objects()[0].fontSize, 12.0);
    // An end without a change leaves the object.
    model.resizeHandleEnded(id);
    EXPECT_EQ(model.objects()[0].size.width, 40);
}

TEST(FreezeFrameEditorModel, DeletingTheSelection)
{
    FreezeFrameEditorModel model(contextFor(), FreezeFrameEditorPresentation::standalone);
    model.chooseTool(Tool::circle);
    model.addDrawnShape({0, 0}, {100, 100});
    model.addDrawnShape({200, 0}, {300, 100});
    QSignalSpy changes(&model, &FreezeFrameEditorModel::changed);
    model.setDeleteKeySignal(1); // not bound: nothing
    EXPECT_EQ(model.objects().size(), 2);
    model.bindDeleteKeySignal(1);
    model.setDeleteKeySignal(0);
    model.setDeleteKeySignal(-3);
    EXPECT_EQ(model.objects().size(), 2);
    model.setDeleteKeySignal(2);
    EXPECT_EQ(model.objects().size(), 1);
    EXPECT_FALSE(model.selectedObjectId());
    const int before = changes.count();
    model.deleteSelectedObject(); // no selection: nothing, no write-back
    EXPECT_EQ(changes.count(), before);
}

TEST(FreezeFrameEditorModel, EmbeddedWriteBackIsInUnitCoordinates)
{
    DetailedFreezeFrame bound = freezeFrameWith({}, 1920, 1080);
    bound.outputTimeMs = 4200;
    FreezeFrameEditorModel model(contextFor(bound.toFreezeFrameEvent(QUuid::createUuid())),
                                 FreezeFrameEditorPresentation::embedded);
    model.bindEmbeddedFreeze(bound);
    QList<DetailedFreezeFrame> written;
    QObject::connect(&model, &FreezeFrameEditorModel::embeddedFreezeChanged,
                     [&](const DetailedFreezeFrame& freeze) { written.append(freeze); });
    model.chooseTool(Tool::line);
    model.addDrawnShape({960, 540}, {1920, 1080});
    ASSERT_FALSE(written.isEmpty());
    const FreezeFrameObject& line = written.last().objects[0];
    EXPECT_DOUBLE_EQ(line.position.x, 0.5);
    EXPECT_DOUBLE_EQ(line.size.height, 0.5);
    EXPECT_EQ(written.last().outputTimeMs, 4200);
    // A small object near the corner is converted too, not taken for unit coordinates.
    model.addDrawnShape({1, 1}, {1.5, 1.5});
    EXPECT_NEAR(written.last().objects[1].position.x, 1.0 / 1920, 1e-12);
    model.setDurationSeconds(4.5);
    EXPECT_EQ(written.last().durationMs, 4500);
    EXPECT_FALSE(freezeFrameObjectsNeedNormalization(written.last().objects, 1920, 1080));

    // The standalone editor writes nothing back.
    FreezeFrameEditorModel standalone(contextFor(), FreezeFrameEditorPresentation::standalone);
    QSignalSpy none(&standalone, &FreezeFrameEditorModel::embeddedFreezeChanged);
    standalone.chooseTool(Tool::line);
    standalone.addDrawnShape({0, 0}, {10, 10});
    EXPECT_EQ(none.count(), 0);
}

TEST(FreezeFrameEditorModel, UnusableCanvasSizesFallBack)
{
    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(Qt::gray);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    auto context = contextFor(std::nullopt, {0, -5});
    context.capturedImageData = png;
    EXPECT_EQ(FreezeFrameEditorModel(context, FreezeFrameEditorPresentation::standalone)
                  .pictureSize(),
              QSizeF(64, 48));
    context.capturedImageData = QByteArray("not a picture");
    context.canvasSize = {std::nan(""), 1080};
    FreezeFrameEditorModel model(context, FreezeFrameEditorPresentation::standalone);
    EXPECT_EQ(model.pictureSize(), QSizeF(1920, 1080));
    EXPECT_TRUE(model.picture().isNull());
    EXPECT_EQ(model.fittedCanvasSize({0.5, 100}), QSizeF(0, 0));
    EXPECT_EQ(model.saveEvent().canvasSize.width, 1920) << "the size its objects refer to";
}

TEST(FreezeFrameEditorModel, SavedEventsBecomeDetailedFreezeFramesInUnits)
{
    FreezeFrameEvent event = eventWith({freezeObject(Type::rectangle, 960, 270, 192, 108)});
    event.objects[0].fontSize = 30;
    event.capturedImageData = QByteArray("tiff");
    const DetailedFreezeFrame freeze = detailedFreezeFrameFromEditorEvent(event, 1500);
    EXPECT_EQ(freeze.id, event.id);
    EXPECT_EQ(freeze.outputTimeMs, 1500);
    EXPECT_EQ(freeze.durationMs, 7000);
    EXPECT_EQ(freeze.capturedImageData, QByteArray("tiff"));
    EXPECT_EQ(freeze.drawingData, QByteArray("drawing"));
    EXPECT_DOUBLE_EQ(freeze.objects[0].position.x, 0.5);
    EXPECT_DOUBLE_EQ(freeze.objects[0].position.y, 0.25);
    EXPECT_DOUBLE_EQ(freeze.objects[0].size.width, 0.1);
    // The inverse of the record's own conversion.
    EXPECT_DOUBLE_EQ(freeze.toFreezeFrameEvent(event.markId).objects[0].position.x, 0.5);
}

#include "FreezeFrameTestSupport.h"

#include "export/DetailedEditFreezeAnnotationLayer.h"
#include "export/FreezeFrameCapture.h"
#include "export/FreezeFrameEditorCanvas.h"
#include "export/FreezeFrameEditorView.h"
#include "support/CoachView.h"
#include "support/TestVideos.h"

#include <QApplication>
#include <QTest>

// The annotation layer and the freeze-frame editor as a coach sees them: the editor's texts whole
// and its controls apart. scripts/pictures keeps their pictures for a person to look at.
namespace {

void saveLayer(QWidget& layer, const QString& name)
{
    QApplication::processEvents();
    CoachView::savePicture(layer, name);
}

void expectSeen(QWidget& widget, const QString& name)
{
    QApplication::processEvents();
    CoachView::expectSeenWhole(widget, name);
}

std::optional<CapturedVideoFrame> capturedFrame()
{
    TestVideoSpec spec;
    spec.width = 1280;
    spec.height = 720;
    return captureVideoFrameImageData(TestVideos::path(spec), 1.0);
}

QList<FreezeFrameObject> sampleObjects()
{
    auto arrow = freezeObject(Type::arrow, 0.12, 0.75, 0.3, -0.3, "#FFD60A");
    arrow.strokeWidth = 0.006;
    auto dribble = freezeObject(Type::dribble, 0.55, 0.8, 0.3, -0.1, "#FF3B30");
    dribble.strokeWidth = 0.005;
    auto screen = freezeObject(Type::screen, 0.5, 0.35, 0.15, 0.12, "#FFFFFF");
    screen.strokeWidth = 0.006;
    auto circle = freezeObject(Type::circle, 0.75, 0.45, 0.12, 0.2, "#34C759");
    circle.strokeWidth = 0.005;
    auto rect = freezeObject(Type::rectangle, 0.3, 0.3, 0.16, 0.12, "#0A84FF");
    rect.rotation = 15;
    rect.fillColorHex = "#400A84FF";
    rect.strokeWidth = 0.004;
    auto text = freezeObject(Type::text, 0.5, 0.1, 0.2, 0.06, "#FFFFFF");
    text.text = "Bloqueo directo";
    text.fontSize = 0.05;
    text.textHasBackground = true;
    text.opacity = 0.85;
    return {arrow, dribble, screen, circle, rect, text};
}

} // namespace

TEST(FreezeAnnotationPictures, LayerWithObjectsAndHandles)
{
    const auto frame = capturedFrame();
    ASSERT_TRUE(frame);
    DetailedEditFreezeAnnotationLayer layer;
    DetailedFreezeFrame freeze = freezeFrameWith(sampleObjects(), 1280, 720);
    freeze.capturedImageData = frame->imageData;
    layer.controller().setFreeze(freeze);
    layer.controller().setSelectedTool(FreezeFrameAnnotationTool::move);
    layer.controller().setSelectedObjectIds({freeze.objects[4].id});
    layer.resize(900, 560);
    layer.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&layer));
    saveLayer(layer, "freeze-layer-selected");
    // A marquee being drawn over two objects.
    const QRectF canvas = layer.canvasRect();
    QTest::mousePress(&layer, Qt::LeftButton, {}, layer.toWidget({20, 300}).toPoint());
    QTest::mouseMove(&layer, layer.toWidget({520, 480}).toPoint());
    saveLayer(layer, "freeze-layer-marquee");
    QTest::mouseRelease(&layer, Qt::LeftButton, {}, layer.toWidget({520, 480}).toPoint());
    EXPECT_GE(layer.controller().selectedObjectIds().size(), 2);
    EXPECT_FALSE(canvas.isEmpty());
}

TEST(FreezeAnnotationPictures, EditorWithAnInspector)
{
    const auto frame = capturedFrame();
    ASSERT_TRUE(frame);
    FreezeFrameEditorContext context;
    context.id = QUuid::createUuid();
    context.markId = QUuid::createUuid();
    context.timestampMs = 1000;
    context.capturedImageData = frame->imageData;
    context.canvasSize = QSizeF(frame->size);
    FreezeFrameEvent existing;
    existing.id = QUuid::createUuid();
    existing.durationMs = 3500;
    existing.canvasSize = {1280, 720};
    existing.objects = sampleObjects(); // unit objects of the detailed editor: opened in pixels
    context.existingEvent = existing;
    FreezeFrameEditorView editor(context, FreezeFrameEditorPresentation::standalone,
                                 {[](const FreezeFrameEvent&) {}, [] {}, [] {}, [] {}});
    editor.resize(1200, 750);
    editor.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
    expectSeen(editor, "freeze-editor-hint");
    editor.model().setSelectedObjectId(editor.model().objects()[3].id); // the circle
    expectSeen(editor, "freeze-editor-circle");
    editor.model().setSelectedObjectId(editor.model().objects()[5].id); // the text
    expectSeen(editor, "freeze-editor-text");
}

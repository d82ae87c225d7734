#include "FreezeFrameTestSupport.h"

#include "export/AnnotationTextInputSheet.h"
#include "export/ExportOverlayImages.h"
#include "export/FreezeFrameColorRow.h"
#include "export/FreezeFrameEditorCanvas.h"
#include "export/FreezeFrameEditorModel.h"
#include "export/FreezeFrameEditorSheet.h"
#include "export/FreezeFrameEditorSidePanel.h"
#include "export/FreezeFrameEditorView.h"
#include "export/FreezeFrameObjectProperties.h"
#include "model/JsonCoding.h"
#include "platform/Localization.h"
#include "platform/LocalizedFormat.h"
#include "support/TestVideos.h"
#include "support/WheelInput.h"
#include "ui/HexColorWell.h"
#include "ui/UnfocusedWheelGuard.h"

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QTest>
#include <QToolButton>

namespace {

QByteArray pictureBytes(QSize size)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(QColor(30, 110, 60));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return png;
}

FreezeFrameEditorContext editorContext()
{
    FreezeFrameEditorContext context;
    context.id = QUuid::createUuid();
    context.markId = QUuid::createUuid();
    context.timestampMs = 2500;
    context.capturedImageData = pictureBytes({1920, 1080});
    context.canvasSize = {1920, 1080};
    return context;
}

class EditorView : public ::testing::Test {
protected:
    void open(FreezeFrameEditorPresentation presentation = FreezeFrameEditorPresentation::standalone,
              bool withDelete = false)
    {
        FreezeFrameEditorView::Callbacks callbacks;
        callbacks.onSave = [this](const FreezeFrameEvent& event) { saved.append(event); };
        callbacks.onCancel = [this] { ++cancels; };
        if (withDelete)
            callbacks.onDelete = [this] { ++deletes; };
        callbacks.dismiss = [this] { ++dismissals; };
        view = std::make_unique<FreezeFrameEditorView>(editorContext(), presentation, callbacks);
        view->resize(1200, 750);
        view->show();
        view->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
    }
    FreezeFrameEditorCanvas* canvas() const { return view->canvas(); }
    FreezeFrameEditorModel& model() { return view->model(); }
    // A picture point as a point of the canvas widget.
    QPoint at(QPointF picture)
    {
        const QRectF fitted = canvas()->canvasRect();
        return canvas()->toWidget(model().toView(picture, fitted.size())).toPoint();
    }
    void drag(QPoint from, QPoint to)
    {
        QTest::mousePress(canvas(), Qt::LeftButton, {}, from);
        QTest::mouseMove(canvas(), (from + to) / 2);
        QTest::mouseMove(canvas(), to);
        QTest::mouseRelease(canvas(), Qt::LeftButton, {}, to);
    }
    void chooseTool(Tool tool)
    {
        QTest::mouseClick(view->sidePanel()->toolButton(tool), Qt::LeftButton);
    }

    std::unique_ptr<FreezeFrameEditorView> view;
    QList<FreezeFrameEvent> saved;
    int cancels = 0;
    int deletes = 0;
    int dismissals = 0;
};

} // namespace

TEST_F(EditorView, EachToolDrawsItsObjectInPicturePixels)
{
    open();
    EXPECT_EQ(view->findChild<QScrollArea*>()->width(), 260);
    EXPECT_EQ(view->deleteButton(), nullptr) << "no delete callback, no delete button";
    const QList<std::pair<Tool, Type>> tools = {{Tool::line, Type::line},
                                                {Tool::arrow, Type::arrow},
                                                {Tool::circle, Type::circle},
                                                {Tool::rectangle, Type::rectangle}};
    double y = 150;
    for (const auto& [tool, type] : tools) {
        chooseTool(tool);
        EXPECT_FALSE(model().selectedObjectId()) << "choosing a tool clears the selection";
        drag(at({200, y}), at({600, y + 100}));
        ASSERT_FALSE(model().objects().isEmpty());
        const FreezeFrameObject& object = model().objects().last();
        EXPECT_EQ(object.type, type);
        EXPECT_FALSE(object.rotation);
        if (usesLineGeometry(type)) {
            EXPECT_NEAR(object.position.x, 200, 2.5);
            EXPECT_NEAR(object.size.width, 400, 5);
        } else {
            EXPECT_NEAR(object.position.x, 400, 2.5);
            EXPECT_NEAR(object.size.height, 100, 5);
        }
        y += 200;
    }
    EXPECT_EQ(model().objects().size(), 4);
    EXPECT_EQ(model().selectedTool(), Tool::rectangle) << "the tool stays for the next shape";

    // A press on the circle with the rectangle tool selects and moves it.
    const QUuid circle = model().objects()[2].id;
    drag(at({400, 600}), at({500, 650}));
    EXPECT_EQ(model().selectedObjectId(), circle);
    EXPECT_EQ(model().selectedTool(), Tool::select);
    EXPECT_NEAR(model().objects()[2].position.x, 500, 2.5);
    EXPECT_NEAR(model().objects()[2].position.y, 650, 2.5);

    // Its resize handle makes it bigger.
    const QPoint handle = canvas()->toWidget(*model().resizeHandleCentre(canvas()->canvasRect().size())).toPoint();
    drag(handle, handle + QPoint(40, 30));
    EXPECT_GT(model().objects()[2].size.width, 250);

    // Delete removes the selected object.
    canvas()->setFocus();
    QTest::keyClick(canvas(), Qt::Key_Delete);
    EXPECT_EQ(model().objects().size(), 3);
    EXPECT_FALSE(model().selectedObjectId());
}

TEST_F(EditorView, TextComesThroughTheSheet)
{
    open();
    chooseTool(Tool::text);
    QTest::mouseClick(canvas(), Qt::LeftButton, {}, at({960, 540}));
    AnnotationTextInputSheet* sheet = canvas()->textSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->titleLabel()->text(), localizedAppString("editor.texto.de.la.anotacion"));
    QTest::keyClicks(sheet->textField(), QStringLiteral("  Ayuda  "));
    EXPECT_EQ(model().textInputString(), "  Ayuda  ");
    QTest::mouseClick(sheet->confirmButton(), Qt::LeftButton);
    ASSERT_EQ(model().objects().size(), 1);
    const FreezeFrameObject& text = model().objects()[0];
    EXPECT_EQ(text.text, "Ayuda") << "trimmed";
    EXPECT_NEAR(text.position.x, 960, 2.5);
    EXPECT_EQ(text.size.width, 120);
    EXPECT_FALSE(model().textInputPosition()) << "closing the sheet clears the point";
    EXPECT_TRUE(model().textInputString().isEmpty());

    // The inspector of a text: font, size and the background rows.
    FreezeFrameObjectInspector* inspector = view->sidePanel()->inspector();
    ASSERT_NE(inspector, nullptr);
    EXPECT_EQ(inspector->fontPicker()->currentText(), "System");
    EXPECT_EQ(inspector->opacityLabel()->text(),
              localizedAppFormat("editor.opacidad.fmt", {100}));
    inspector->fontPicker()->setCurrentIndex(2);
    emit inspector->fontPicker()->activated(2);
    EXPECT_EQ(model().objects()[0].fontName, "Arial");
    inspector->fontSizeSlider()->setValue(20); // 40 points
    EXPECT_EQ(model().objects()[0].fontSize, 40.0);
    EXPECT_EQ(model().objects()[0].textHasBackground, false) << "the size leaves the flag";
    EXPECT_FALSE(inspector->backgroundColorRow()->isVisibleTo(inspector));
    inspector->backgroundToggle()->click();
    EXPECT_EQ(model().objects()[0].textHasBackground, true);
    EXPECT_EQ(model().objects()[0].fontSize, 40.0);
    EXPECT_TRUE(inspector->backgroundColorRow()->isVisibleTo(inspector));
    EXPECT_EQ(inspector->backgroundColorRow()->well()->colorHex(), "#99000000");
}

TEST_F(EditorView, InspectorEditsStrokesAndBoxes)
{
    open();
    chooseTool(Tool::rectangle);
    drag(at({200, 200}), at({600, 400}));
    FreezeFrameObjectInspector* inspector = view->sidePanel()->inspector();
    ASSERT_NE(inspector, nullptr);
    inspector->strokeWidthSlider()->setValue(7);
    EXPECT_EQ(model().objects()[0].strokeWidth, 7.0);
    inspector->opacitySlider()->setValue(10);
    EXPECT_DOUBLE_EQ(*model().objects()[0].opacity, 0.5);
    inspector->fillToggle()->click();
    EXPECT_EQ(model().objects()[0].fillColorHex, "#FF0000") << "the editor's colour";
    QTest::mouseClick(inspector->fillColorRow()->swatches()[3], Qt::LeftButton);
    EXPECT_EQ(model().objects()[0].fillColorHex, "#0080FF");
    EXPECT_TRUE(inspector->fillColorRow()->swatches()[3]->isRinged());
    inspector->widthSlider()->setValue(2); // the smallest step: 10
    EXPECT_EQ(model().objects()[0].size.width, 10);
    EXPECT_NEAR(model().objects()[0].size.height, 200, 5);
    QTest::mouseClick(inspector->deleteButton(), Qt::LeftButton);
    EXPECT_TRUE(model().objects().isEmpty());
    EXPECT_NE(view->sidePanel()->hint(), nullptr);
    EXPECT_EQ(view->sidePanel()->hint()->text(),
              localizedAppString("editor.selecciona.objeto.hint"));
}

namespace {

// How much red ink covers a pixel of the editor's green picture, 0 to 1 (red has no green).
double redness(QRgb pixel)
{
    if (qRed(pixel) <= qGreen(pixel))
        return 0.0;
    return std::clamp((110 - qGreen(pixel)) / 110.0, 0.0, 1.0);
}

// The rows of `area` that hold red ink: their count from the first to the last.
int inkHeight(const QImage& image, const QRect& area)
{
    int first = -1;
    int last = -1;
    for (int y = std::max(area.top(), 0); y <= std::min(area.bottom(), image.height() - 1); ++y)
        for (int x = std::max(area.left(), 0); x <= std::min(area.right(), image.width() - 1); ++x)
            if (redness(image.pixel(x, y)) > 0.5) {
                first = first < 0 ? y : first;
                last = y;
                break;
            }
    return first < 0 ? 0 : last - first + 1;
}

// The thickness of a horizontal red stroke crossing column x between two rows (antialiased
// edges count by their coverage).
double strokeThickness(const QImage& image, int x, int top, int bottom)
{
    double sum = 0;
    for (int y = std::max(top, 0); y <= std::min(bottom, image.height() - 1); ++y)
        sum += redness(image.pixel(x, y));
    return sum;
}

} // namespace

// A text at 4.5 % of the picture's height and two strokes (the default width and 8) drawn in the
// stand-alone editor keep their size on the picture once saved as the clip preview stores them,
// and in the still the export renders: the editor draws sizes at the picture's scale.
TEST_F(EditorView, TextsAndStrokesKeepTheirSizeOnThePictureIntoTheExport)
{
    open();
    chooseTool(Tool::text);
    QTest::mouseClick(canvas(), Qt::LeftButton, {}, at({960, 300}));
    ASSERT_NE(canvas()->textSheet(), nullptr);
    QTest::keyClicks(canvas()->textSheet()->textField(), QStringLiteral("HHHH"));
    QTest::mouseClick(canvas()->textSheet()->confirmButton(), Qt::LeftButton);
    ASSERT_EQ(model().objects().size(), 1);
    // 48.6 of 1080 picture pixels.
    model().updateTextStyle(model().objects()[0].id, 0.045 * 1080, std::nullopt);
    chooseTool(Tool::line);
    drag(at({200, 700}), at({1700, 700}));
    chooseTool(Tool::line);
    drag(at({200, 900}), at({1700, 900}));
    ASSERT_EQ(model().objects().size(), 3);
    view->sidePanel()->inspector()->strokeWidthSlider()->setValue(8);
    model().setSelectedObjectId(std::nullopt);
    QCoreApplication::processEvents();

    const QImage drawn = canvas()->grab().toImage();
    const QRectF fitted = canvas()->canvasRect();
    const double editorHeight = fitted.height();
    const double s = model().scale(fitted.size());
    const auto editorBox = [&](QPointF centre, QSizeF half) {
        return QRect(at(centre - QPointF(half.width(), half.height())),
                     at(centre + QPointF(half.width(), half.height())));
    };

    QTest::mouseClick(view->saveButton(), Qt::LeftButton);
    ASSERT_EQ(saved.size(), 1);
    // As the clip preview stores the event in the clip's detailed edit.
    const DetailedFreezeFrame stored = detailedFreezeFrameFromEditorEvent(saved[0], 0);
    ASSERT_EQ(stored.objects.size(), 3);
    EXPECT_NEAR(*stored.objects[0].fontSize, 0.045, 0.0005);
    const QImage still = StyledExportOverlayImages().freezeComposite(stored);
    ASSERT_FALSE(still.isNull());
    const double k = still.height() / 1080.0;
    const auto stillBox = [&](QPointF centre, QSizeF half) {
        return QRect((k * (centre - QPointF(half.width(), half.height()))).toPoint(),
                     (k * (centre + QPointF(half.width(), half.height()))).toPoint());
    };

    // The text: its ink (capitals) as a share of the picture's height.
    const double textInEditor =
        inkHeight(drawn, editorBox({960, 300}, {300, 80})) / editorHeight;
    const double textInStill =
        double(inkHeight(still, stillBox({960, 300}, {300, 80}))) / still.height();
    EXPECT_GT(textInStill, 0.025);
    EXPECT_NEAR(textInEditor, textInStill, 1.5 / editorHeight);

    // The strokes, as a share of the picture's height (its shorter side).
    struct Stroke {
        const char* name;
        double y;
        double stored;
    };
    const Stroke strokes[] = {{"default width", 700, 2.0 / 1080}, {"width 8", 900, 8.0 / 1080}};
    for (qsizetype i = 0; i < 2; ++i) {
        const Stroke& stroke = strokes[i];
        EXPECT_NEAR(*stored.objects[i + 1].strokeWidth, stroke.stored, 0.0002) << stroke.name;
        const QPoint editorAt = at({960, stroke.y});
        const double inEditor =
            strokeThickness(drawn, editorAt.x(), editorAt.y() - 20, editorAt.y() + 20) /
            editorHeight;
        const double inStill = strokeThickness(still, int(960 * k), int((stroke.y - 40) * k),
                                               int((stroke.y + 40) * k)) /
                               still.height();
        EXPECT_NEAR(inStill, stroke.stored, 0.0004) << stroke.name;
        EXPECT_NEAR(inEditor, inStill, 0.35 / editorHeight) << stroke.name << " at scale " << s;
    }
}

TEST_F(EditorView, HeaderSavesCancelsAndDeletes)
{
    open(FreezeFrameEditorPresentation::standalone, true);
    ASSERT_NE(view->deleteButton(), nullptr);
    EXPECT_EQ(view->durationValue()->text(), "3,0 s"); // in the interface language
    view->durationSlider()->setValue(3); // 1.5 s
    EXPECT_EQ(view->durationValue()->text(), "1,5 s");
    QTest::mouseClick(view->saveButton(), Qt::LeftButton);
    ASSERT_EQ(saved.size(), 1);
    EXPECT_EQ(saved[0].durationMs, 1500);
    EXPECT_EQ(saved[0].timestampMs, 2500);
    EXPECT_EQ(dismissals, 0) << "closing after a save is the presenter's";
    QTest::mouseClick(view->cancelButton(), Qt::LeftButton);
    EXPECT_EQ(cancels, 1);
    EXPECT_EQ(dismissals, 1);
    QTest::mouseClick(view->deleteButton(), Qt::LeftButton);
    EXPECT_EQ(deletes, 1);
    EXPECT_EQ(dismissals, 2);
}

TEST_F(EditorView, EmbeddedEditorShowsItsDurationAndHidesTheColourWhileSelected)
{
    open(FreezeFrameEditorPresentation::embedded);
    EXPECT_EQ(view->header(), nullptr);
    EXPECT_EQ(view->findChild<QScrollArea*>()->width(), 320);
    ASSERT_NE(view->sidePanel()->durationSlider(), nullptr);
    view->sidePanel()->durationSlider()->setValue(9);
    EXPECT_EQ(model().durationSeconds(), 4.5);
    EXPECT_FALSE(view->sidePanel()->colorSection()->isHidden());
    chooseTool(Tool::line);
    drag(at({100, 100}), at({500, 100}));
    EXPECT_TRUE(view->sidePanel()->colorSection()->isHidden());
    QTest::mouseDClick(view.get(), Qt::LeftButton, {}, QPoint(5, 5)); // beside the canvas
    EXPECT_FALSE(model().selectedObjectId());
    EXPECT_FALSE(view->sidePanel()->colorSection()->isHidden());
}

TEST(FreezeFrameEditorPresenter, CapturesTheFrameAndOpensTheSheet)
{
    TestVideoSpec spec;
    spec.width = 640;
    spec.height = 360;
    const QString video = TestVideos::path(spec);
    ASSERT_FALSE(video.isEmpty());
    QWidget parent;
    parent.resize(1300, 800);
    parent.show();
    FreezeFrameEditorSheetPresenter presenter;
    FreezeFrameEditorPresenting::Request request;
    request.markId = QUuid::createUuid();
    request.videoPath = video;
    request.timeSeconds = 1.2;
    QList<FreezeFrameEvent> saved;
    int cancels = 0;
    QPointer<ModalSheet> sheet = presenter.presentFreezeFrameEditor(
        &parent, request, [&](const FreezeFrameEvent& event) { saved.append(event); },
        [&] { ++cancels; });
    ASSERT_TRUE(sheet);
    auto* editor = sheet->findChild<FreezeFrameEditorView*>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->model().pictureSize(), QSizeF(640, 360));
    EXPECT_EQ(editor->model().context().timestampMs, 1200);
    EXPECT_EQ(TestVideos::frameNumberInImage(editor->model().picture()), 30);
    // Its own title, not only the application's name.
    EXPECT_EQ(sheet->windowTitle(), localizedAppString(QStringLiteral("editor.nuevo.congelado")));
    QTest::mouseClick(editor->saveButton(), Qt::LeftButton);
    ASSERT_EQ(saved.size(), 1);
    EXPECT_EQ(saved[0].markId, request.markId);
    EXPECT_FALSE(sheet->isVisible()) << "saving closes the sheet";

    // A video that cannot be read still opens the editor, on black.
    request.videoPath = QStringLiteral("/nonexistent/video.mp4");
    sheet = presenter.presentFreezeFrameEditor(&parent, request, nullptr, [&] { ++cancels; });
    editor = sheet->findChild<FreezeFrameEditorView*>();
    EXPECT_TRUE(editor->model().picture().isNull());
    QTest::keyClick(sheet, Qt::Key_Escape);
    EXPECT_EQ(cancels, 1);

    // An existing frame keeps its picture and opens its unit objects in pixels.
    DetailedFreezeFrame existing =
        freezeFrameWith({freezeObject(Type::circle, 0.5, 0.5, 0.1, 0.1)}, 640, 360);
    existing.capturedImageData = pictureBytes({640, 360});
    request.existingFreeze = existing;
    sheet = presenter.presentFreezeFrameEditor(&parent, request, nullptr, nullptr);
    editor = sheet->findChild<FreezeFrameEditorView*>();
    EXPECT_EQ(editor->model().objects()[0].position.x, 320);
    EXPECT_FALSE(editor->model().picture().isNull());
    EXPECT_EQ(sheet->windowTitle(), localizedAppString(QStringLiteral("editor.editar.congelado")));
    sheet->dismiss();
}

// Scrolled with the wheel over its side panel, the editor changes no value that passes under the
// pointer, whatever the panel shows (the tools, a shape's and a text's properties), stand-alone
// and embedded; the stand-alone header's duration changes no more than they do.
TEST_F(EditorView, AnUnfocusedWheelScrollsThePanelAndChangesNothing)
{
    installUnfocusedWheelGuard();
    const auto drawing = [this] {
        QString json = QString::number(model().durationSeconds());
        for (const FreezeFrameObject& object : model().objects())
            json += QString::fromStdString(object.toJson().dump());
        return QVariant(json);
    };
    for (const auto presentation :
         {FreezeFrameEditorPresentation::standalone, FreezeFrameEditorPresentation::embedded}) {
        SCOPED_TRACE(presentation == FreezeFrameEditorPresentation::standalone ? "standalone"
                                                                               : "embedded");
        open(presentation);
        view->resize(1200, 220);
        auto* pane = view->findChild<QScrollArea*>(QStringLiteral("freezeFrameEditorPanelScroll"));
        ASSERT_NE(pane, nullptr);
        // Stand-alone, the tools have no value control; embedded, the duration is among them.
        if (presentation == FreezeFrameEditorPresentation::embedded) {
            ASSERT_GT(pane->verticalScrollBar()->maximum(), 0) << "the panel does not scroll";
            expectUnfocusedWheelChangesNothing(pane->widget(), true, drawing);
        }

        chooseTool(Tool::rectangle);
        drag(at({200, 100}), at({600, 300}));
        ASSERT_NE(view->sidePanel()->inspector(), nullptr);
        expectUnfocusedWheelChangesNothing(pane->widget(), true, drawing);

        chooseTool(Tool::text);
        QTest::mouseClick(canvas(), Qt::LeftButton, {}, at({960, 540}));
        ASSERT_NE(canvas()->textSheet(), nullptr);
        QTest::keyClicks(canvas()->textSheet()->textField(), QStringLiteral("Ayuda"));
        QTest::mouseClick(canvas()->textSheet()->confirmButton(), Qt::LeftButton);
        ASSERT_NE(view->sidePanel()->inspector(), nullptr);
        const QStringList checked =
            expectUnfocusedWheelChangesNothing(pane->widget(), true, drawing);
        EXPECT_TRUE(checked.contains(QStringLiteral("inspectorFont")))
            << checked.join(' ').toStdString();
        if (view->header())
            expectUnfocusedWheelChangesNothing(view->header(), false, drawing);
    }
}

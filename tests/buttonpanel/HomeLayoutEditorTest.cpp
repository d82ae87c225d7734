#include "LayoutLibraryTestSupport.h"

#include "buttonpanel/ButtonLayoutHomeEditorController.h"
#include "buttonpanel/ButtonLayoutSelectionModal.h"
#include "buttonpanel/ButtonPanelDesignWindowView.h"
#include "buttonpanel/ButtonPanelEditFrame.h"
#include "buttonpanel/ButtonPanelLayoutModel.h"
#include "buttonpanel/ButtonPanelView.h"
#include "buttonpanel/HomeLayoutEditorFrames.h"
#include "ui/StoredWindowFrame.h"

#include "platform/Localization.h"
#include "support/QtPrinting.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

TEST(HomeEditorFrames, TheCanvasOpensWhereItWasLeftOrCentred)
{
    const QString root = TestEnvironment::makeTempFolder(QStringLiteral("frames"));
    UserDefaults defaults(root + "/defaults.ini");
    const QRectF screen(0, 0, 1440, 900);
    EXPECT_EQ(loadHomeButtonPanelCanvasFrame(defaults, screen), QRectF(240, 110, 960, 680));

    struct Row {
        const char* what;
        QRectF stored;
        QRectF visible;
        QRectF expected;
    };
    const Row rows[] = {
        {"kept", {100, 50, 800, 500}, screen, {100, 50, 800, 500}},
        {"grown to the minimum", {100, 50, 300, 200}, screen, {100, 50, 720, 420}},
        {"larger than the screen", {-50, 400, 2000, 1200}, screen, {0, 0, 1440, 900}},
        {"moved inside", {1000, 700, 800, 500}, screen, {640, 400, 800, 500}},
        {"screen smaller than the minimum", {0, 0, 800, 600}, {0, 0, 600, 400}, {0, 0, 600, 400}},
    };
    for (const Row& row : rows) {
        saveHomeButtonPanelCanvasFrame(defaults, row.stored);
        EXPECT_EQ(loadHomeButtonPanelCanvasFrame(defaults, row.visible), row.expected) << row.what;
    }
    // Bytes that are no frame give the default place; a frame that cannot be written is not.
    defaults.setData(homeButtonPanelCanvasFrameKey, "not a frame");
    EXPECT_EQ(loadHomeButtonPanelCanvasFrame(defaults, screen), QRectF(240, 110, 960, 680));
    saveHomeButtonPanelCanvasFrame(defaults, QRectF(qInf(), 0, 10, 10));
    EXPECT_EQ(defaults.data(homeButtonPanelCanvasFrameKey), QByteArray("not a frame"));
}

TEST(HomeEditorFrames, ThePaletteOpensBesideTheCanvas)
{
    const QString root = TestEnvironment::makeTempFolder(QStringLiteral("frames"));
    UserDefaults defaults(root + "/defaults.ini");
    const QRectF screen(0, 0, 1440, 900);
    // Room on the right: 12 points right of the canvas, centred on it.
    EXPECT_EQ(loadButtonPanelEditFrame(defaults, QRectF(100, 100, 800, 600), screen),
              QRectF(912, 90, 360, 620));
    // Close to the right edge: 12 points to its left.
    EXPECT_EQ(loadButtonPanelEditFrame(defaults, QRectF(700, 100, 700, 600), screen),
              QRectF(328, 90, 360, 620));
    // No room on either side: on the screen, 8 points in from the nearer edge.
    EXPECT_EQ(loadButtonPanelEditFrame(defaults, QRectF(240, 110, 960, 680), screen),
              QRectF(8, 140, 360, 620));
    EXPECT_EQ(loadButtonPanelEditFrame(defaults, QRectF(0, 110, 1440, 680), screen),
              QRectF(8, 140, 360, 620));
    // No canvas: 24 points in from the right edge.
    EXPECT_EQ(loadButtonPanelEditFrame(defaults, std::nullopt, screen),
              QRectF(1056, 140, 360, 620));
    // A frame stored by the marking workspace's edit window places the palette.
    saveButtonPanelEditFrame(defaults, QRectF(20, 30, 400, 600));
    EXPECT_EQ(loadButtonPanelEditFrame(defaults, QRectF(100, 100, 800, 600), screen),
              QRectF(20, 30, 400, 600));
}

TEST(HomeEditorFrames, ATooSmallEditWindowGrows)
{
    const QRectF screen(0, 0, 1440, 900);
    EXPECT_EQ(enlargedButtonPanelEditFrame(QRectF(10, 10, 336, 520), screen), std::nullopt);
    EXPECT_EQ(enlargedButtonPanelEditFrame(QRectF(10, 10, 200, 600), screen),
              std::optional<QRectF>(QRectF(10, 10, 360, 600)));
    EXPECT_EQ(enlargedButtonPanelEditFrame(QRectF(1300, 10, 200, 100), screen),
              std::optional<QRectF>(QRectF(1080, 10, 360, 620)));
    // Without a screen it only grows.
    EXPECT_EQ(enlargedButtonPanelEditFrame(QRectF(1300, 10, 200, 100), std::nullopt),
              std::optional<QRectF>(QRectF(1300, 10, 360, 620)));
}

class HomeEditorTest : public LayoutLibraryFixture {
protected:
    void SetUp() override
    {
        LayoutLibraryFixture::SetUp();
        controller = std::make_unique<ButtonLayoutHomeEditorController>(store(), *defaults);
    }

    void TearDown() override
    {
        controller.reset();
        processEventsFor(5);
        LayoutLibraryFixture::TearDown();
    }

    void begin(const QString& name)
    {
        controller->begin(name, *appState, [this](const std::optional<QString>& saved) {
            completions.append(saved);
        });
        processEventsFor(20);
    }

    std::unique_ptr<ButtonLayoutHomeEditorController> controller;
    QList<std::optional<QString>> completions;
};

TEST_F(HomeEditorTest, BeginOpensTheCanvasAndThePaletteOnOneModel)
{
    writePanelFile("Ataque.bt", 2);
    begin("Ataque");
    ASSERT_TRUE(controller->canvasWindow());
    ASSERT_TRUE(controller->paletteWindow());
    EXPECT_TRUE(controller->canvasWindow()->isVisible());
    EXPECT_TRUE(controller->paletteWindow()->isVisible());
    EXPECT_TRUE(controller->paletteWindow()->windowFlags().testFlag(Qt::Tool));
    EXPECT_TRUE(controller->layoutModel()->editingMode());
    EXPECT_EQ(&controller->paletteView()->layoutModel(), controller->layoutModel());
    EXPECT_EQ(controller->canvasWindow()->windowTitle(),
              QStringLiteral("Quillmere — ") + localizedAppString("app.botonera"));
    // The canvas loaded the layout (and completed its standard buttons).
    EXPECT_GE(controller->layoutModel()->buttons().size(), 3);
    EXPECT_TRUE(completions.isEmpty());
}

TEST_F(HomeEditorTest, SaveCompletesOnceWithTheLayoutOnTheCanvas)
{
    writePanelFile("Ataque.bt", 2);
    writePanelFile("Defensa.bt", 4);
    begin("Ataque");
    // A layout opened in the canvas is followed by the canvas and selected in the store.
    controller->layoutModel()->loadLayout("Defensa");
    EXPECT_EQ(controller->canvasRoot()->documentLayoutName(), "Defensa");
    EXPECT_EQ(appState->activeButtonLayoutName(), "Defensa");
    QTest::mouseClick(controller->canvasRoot()->saveButton(), Qt::LeftButton);
    processEventsFor(10);
    ASSERT_EQ(completions.size(), 1);
    EXPECT_EQ(completions[0], std::optional<QString>("Defensa"));
    EXPECT_FALSE(controller->canvasWindow());
    EXPECT_FALSE(controller->paletteWindow());
    EXPECT_FALSE(controller->layoutModel());
    EXPECT_TRUE(defaults->data(homeButtonPanelCanvasFrameKey).has_value());
    EXPECT_TRUE(defaults->data(buttonPanelEditFrameKey).has_value());
}

TEST_F(HomeEditorTest, CancelAndTheCloseBoxKeepTheEditsAndReportNoName)
{
    writePanelFile("Ataque.bt", 2);
    begin("Ataque");
    controller->layoutModel()->addButton(ButtonType::category);
    ButtonPanelFileWriter::shared().flush();
    const qsizetype edited = controller->layoutModel()->buttons().size();
    QTest::mouseClick(controller->canvasRoot()->cancelButton(), Qt::LeftButton);
    processEventsFor(10);
    ASSERT_EQ(completions.size(), 1);
    EXPECT_EQ(completions[0], std::nullopt);
    EXPECT_EQ(readPanelFile("Ataque.bt")->buttons.size(), edited);

    begin("Ataque");
    defaults->remove(homeButtonPanelCanvasFrameKey);
    controller->canvasWindow()->close();
    processEventsFor(10);
    ASSERT_EQ(completions.size(), 2);
    EXPECT_EQ(completions[1], std::nullopt);
    EXPECT_TRUE(defaults->data(homeButtonPanelCanvasFrameKey).has_value());
    EXPECT_FALSE(controller->canvasWindow());
}

TEST_F(HomeEditorTest, ThePalettesCloseBoxTurnsEditingOffAndComesBack)
{
    writePanelFile("Ataque.bt", 2);
    begin("Ataque");
    QPointer<ButtonLayoutHomeEditorWindow> palette = controller->paletteWindow();
    palette->close();
    processEventsFor(5);
    EXPECT_FALSE(controller->layoutModel()->editingMode());
    EXPECT_TRUE(defaults->data(buttonPanelEditFrameKey).has_value());
    EXPECT_EQ(controller->paletteWindow(), palette.data());
    EXPECT_FALSE(palette->isVisible());

    // The canvas's edit toggle brings the same window back.
    controller->canvasRoot()->panelView()->toggleEditingMode();
    EXPECT_TRUE(controller->layoutModel()->editingMode());
    EXPECT_EQ(controller->paletteWindow(), palette.data());
    EXPECT_TRUE(palette->isVisible());

    // Turning editing off in the canvas drops the palette; on again builds a new one.
    controller->canvasRoot()->panelView()->toggleEditingMode();
    processEventsFor(5);
    EXPECT_FALSE(controller->paletteWindow());
    controller->canvasRoot()->panelView()->toggleEditingMode();
    ASSERT_TRUE(controller->paletteWindow());
    EXPECT_NE(controller->paletteWindow(), palette.data());
    EXPECT_TRUE(completions.isEmpty());
}

TEST_F(HomeEditorTest, ANewBeginDropsTheOldEditorWithoutCallingIt)
{
    writePanelFile("Ataque.bt", 2);
    writePanelFile("Defensa.bt", 2);
    begin("Ataque");
    ButtonPanelLayoutModel* first = controller->layoutModel();
    defaults->remove(homeButtonPanelCanvasFrameKey);
    int oldCalls = 0;
    controller->begin("Defensa", *appState, [&](const std::optional<QString>&) { ++oldCalls; });
    controller->begin("Defensa", *appState,
                      [this](const std::optional<QString>& saved) { completions.append(saved); });
    processEventsFor(20);
    EXPECT_EQ(oldCalls, 0);
    EXPECT_TRUE(completions.isEmpty());
    EXPECT_NE(controller->layoutModel(), first);
    EXPECT_FALSE(defaults->data(homeButtonPanelCanvasFrameKey).has_value());
    controller->save();
    ASSERT_EQ(completions.size(), 1);
    EXPECT_EQ(completions[0], std::optional<QString>("Defensa"));
}

TEST_F(HomeEditorTest, ALayoutCreatedInTheLibraryIsSelectedWhenSavedInTheEditor)
{
    ButtonLayoutSelectionModal::timings().homeEditorDelayMs = 0;
    QWidget host;
    host.show();
    QStringList selected;
    auto* library = new ButtonLayoutSelectionModal(
        *appState, store(), [&](const QString& name) { selected << name; }, &host);
    library->setHomeEditorOpener([this](const QString& name, AppState& state, auto completion) {
        controller->begin(name, state, std::move(completion));
    });
    library->present();
    library->presentCreateSheet();
    ModalNameEntrySheet* sheet = library->nameSheet();
    ASSERT_TRUE(sheet);
    QTest::keyClicks(sheet->textField(), "Mi botonera");
    sheet->submit();
    processEventsFor(30);
    ASSERT_TRUE(controller->canvasWindow());
    EXPECT_EQ(controller->layoutModel()->currentLayoutName(), "Mi botonera");
    QTest::mouseClick(controller->canvasRoot()->saveButton(), Qt::LeftButton);
    processEventsFor(10);
    EXPECT_EQ(selected, QStringList{"Mi botonera"});
}

} // namespace

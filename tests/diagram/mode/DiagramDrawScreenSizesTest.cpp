#include "app/AppDiagramScreen.h"
#include "diagram/editor/PlayDiagramCourtArea.h"
#include "diagram/editor/PlayDiagramEditorCanvas.h"
#include "diagram/editor/PlayDiagramEditorView.h"
#include "diagram/mode/CoreModeFixture.h"
#include "diagram/mode/DiagramDrawMode.h"
#include "diagram/mode/DiagramModeView.h"
#include "model/PlayDiagramCourtCanvasText.h"
#include "support/CourtTextInk.h"
#include "support/RealDisplay.h"
#include "support/ScopedInterfaceLanguage.h"

#include <QHeaderView>
#include <QMainWindow>
#include <QMenuBar>
#include <QScreen>
#include <QScrollBar>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

// Draw as the application opens it in a maximized window of the two screens coaches use (the
// window manager's title bar taken off): the court takes the height of its pane, the library's
// column titles show whole, and a court text in the editor is drawn whole inside its frame.
namespace {

struct DrawWindowRow {
    const char* name;
    QSize window;
    QuillmereLanguagePreference language;
};

void PrintTo(const DrawWindowRow& row, std::ostream* out)
{
    *out << row.name;
}

// The court takes the height of its pane, with its caption beside or under it and nothing
// scrolling, and every column title of the library shows whole.
void expectTheCourtTakesItsPaneAndTheTitlesShowWhole(const DiagramModeView& screen)
{
    const PlayDiagramEditorView* editor = screen.drawMode()->editor();
    ASSERT_NE(editor, nullptr);
    const auto frameIn = [editor](const QWidget* widget) {
        return QRect(widget->mapTo(editor, QPoint(0, 0)), widget->size());
    };
    const QRect pane = frameIn(editor->courtArea()->viewport());
    const QRect court = frameIn(editor->canvas());
    const QRect caption = frameIn(editor->findChild<QWidget*>(QStringLiteral("stepCaptionBar")));
    EXPECT_EQ(court.width(), court.height());
    EXPECT_GE(court.height(), pane.height() - 8)
        << "a court of " << court.width() << " in a pane of " << pane.width() << " x "
        << pane.height();
    EXPECT_TRUE(pane.contains(court));
    EXPECT_TRUE(pane.contains(caption));
    EXPECT_FALSE(caption.intersects(court));
    EXPECT_FALSE(editor->courtArea()->horizontalScrollBar()->isVisible());
    EXPECT_FALSE(editor->courtArea()->verticalScrollBar()->isVisible());

    const auto* table = screen.drawMode()->findChild<QTableView*>();
    ASSERT_NE(table, nullptr);
    const QHeaderView* header = table->horizontalHeader();
    for (int logical = 0; logical < header->count(); ++logical) {
        EXPECT_GE(header->sectionSize(logical), header->sectionSizeHint(logical))
            << "the title «"
            << table->model()->headerData(logical, Qt::Horizontal).toString().toStdString()
            << "» is cut";
    }
    EXPECT_LE(header->length(), table->viewport()->width());
    EXPECT_FALSE(table->horizontalScrollBar()->isVisible());
}

class DrawWindowTest : public CoreModeTest {
protected:
    void TearDown() override
    {
        window.reset();
        CoreModeTest::TearDown();
    }

    // The screen arrives in a window already on screen, as the main window opens it.
    DiagramModeView& open(const Play& play, const std::function<void(QMainWindow&)>& show)
    {
        saveLibraryWith({play});
        window = std::make_unique<QMainWindow>();
        window->menuBar()->addMenu(QStringLiteral("Quillmere"));
        window->setCentralWidget(new QWidget);
        show(*window);
        QCoreApplication::processEvents();
        auto* screen = new DiagramModeView(
            services(), [](DiagramModeHost& host) { return makeAppDiagramModeOperations(host); });
        window->setCentralWidget(screen);
        // The draw header's row shows on the next turn.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        return *screen;
    }

    std::unique_ptr<QMainWindow> window;
};

class DiagramDrawWindow : public DrawWindowTest,
                          public ::testing::WithParamInterface<DrawWindowRow> {
protected:
    DiagramModeView& open(const Play& play)
    {
        return DrawWindowTest::open(play, [](QMainWindow& window) {
            window.resize(GetParam().window);
            window.show();
        });
    }
};

TEST_P(DiagramDrawWindow, TheCourtTakesItsPaneAndTheLibraryTitlesShowWhole)
{
    ScopedInterfaceLanguage language(GetParam().language);
    const DiagramModeView& screen = open(makePlay(QStringLiteral("Cuernos")));
    ASSERT_EQ(window->size(), GetParam().window);
    expectTheCourtTakesItsPaneAndTheTitlesShowWhole(screen);
}

// A text placed at mid-court and one wider than its box, each selected in turn: the editor draws
// each whole on the court, inside its dashed frame, with the resize corners on that frame.
TEST_P(DiagramDrawWindow, ACourtTextIsDrawnWholeInsideItsFrame)
{
    Play play = makePlay(QStringLiteral("Cuernos"));
    const PlayTextAnnotation late =
        CourtTextInk::courtText(QStringLiteral("Quedan 5 segundos"), 0.5, 0.5);
    const PlayTextAnnotation screenName =
        CourtTextInk::courtText(QStringLiteral("Bloqueo ciego"), 0.1, 0.2);
    play.steps[0].texts = {late, screenName};
    const DiagramModeView& screen = open(play);
    PlayDiagramEditorView* editor = screen.drawMode()->editor();
    ASSERT_NE(editor, nullptr);
    PlayDiagramEditorCanvas* canvas = editor->canvas();
    const int side = canvas->width();

    for (const PlayTextAnnotation& text : {late, screenName}) {
        SCOPED_TRACE(text.text.toStdString());
        editor->state().setSelection({PlayDiagramSelection::text(text.id)});
        editor->refresh();
        QCoreApplication::processEvents();
        const QImage picture = canvas->grab().toImage();
        // Only this text's line: the other one lies elsewhere on the court.
        const auto layout = playDiagramTextBoxLayout(text, {double(side), 0, 0}, 1);
        const QRect row = layout.drawn.toAlignedRect().adjusted(-side, 0, side, 0);
        const QRect ink = CourtTextInk::textInk(picture, row);
        ASSERT_FALSE(ink.isEmpty());
        EXPECT_GT(ink.left(), 0);
        EXPECT_LT(ink.right(), side - 1) << "cut at the court's edge";
        EXPECT_GE(ink.width(),
                  CourtTextInk::measuredWidth(text, side, 1) - 0.3 * layout.fontSize - 2);
        const QRect frame = CourtTextInk::frameInk(picture, row.adjusted(0, -8, 0, 8));
        EXPECT_LT(frame.left(), ink.left());
        EXPECT_GT(frame.right(), ink.right())
            << "the frame covers " << frame.right() - ink.left() << " of " << ink.width();
        const QPointF corner =
            editor->state().textResizeHandlePoint(text, PlayTextResizeCorner::bottomRight);
        EXPECT_NEAR(corner.x(), frame.right(), 4);
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, DiagramDrawWindow,
                         ::testing::Values(DrawWindowRow{"1366 x 768, Spanish", QSize(1366, 749),
                                                         QuillmereLanguagePreference::spanish},
                                           DrawWindowRow{"1366 x 768, English", QSize(1366, 749),
                                                         QuillmereLanguagePreference::english},
                                           DrawWindowRow{"1920 x 1080, Spanish", QSize(1920, 1061),
                                                         QuillmereLanguagePreference::spanish}));

// The same in a window the window manager maximizes on the display.
class DiagramDrawMaximizedDisplay : public DrawWindowTest {};

TEST_F(DiagramDrawMaximizedDisplay, TheCourtTakesItsPaneAndTheLibraryTitlesShowWhole)
{
    QM_REQUIRE_REAL_DISPLAY();
    const DiagramModeView& screen =
        open(makePlay(QStringLiteral("Cuernos")), [](QMainWindow& window) {
            window.showMaximized();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        });
    const QRect available = window->screen()->availableGeometry();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return window->frameGeometry().width() >= available.width() - 8; }, 30000))
        << window->frameGeometry().width() << " of " << available.width();
    QCoreApplication::processEvents();
    expectTheCourtTakesItsPaneAndTheTitlesShowWhole(screen);
}

} // namespace

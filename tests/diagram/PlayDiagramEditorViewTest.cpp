#include "EditorToolsTestHost.h"

#include "diagram/AccessibleTree.h"

#include "diagram/editor/PlayDiagramColorMenu.h"
#include "diagram/editor/PlayDiagramCourtArea.h"
#include "diagram/editor/PlayDiagramCourtStage.h"
#include "diagram/editor/PlayDiagramEditorCanvas.h"
#include "diagram/editor/PlayDiagramEditorHeaderToolbar.h"
#include "diagram/editor/PlayDiagramGridZoomToolbar.h"
#include "diagram/editor/PlayDiagramPassTool.h"
#include "diagram/editor/PlayDiagramPositionsPalette.h"
#include "diagram/editor/PlayDiagramStyledTextEditSheet.h"
#include "diagram/editor/PlayDiagramToolPopover.h"
#include "diagram/editor/PlayDiagramTypographyMenu.h"
#include "diagram/playback/PlayDiagramPlaybackController.h"
#include "diagram/playback/PlayDiagramStepFilmstrip.h"
#include "diagram/playback/PlayDiagramStepGridView.h"
#include "model/PlayDiagramCourtCanvasMetrics.h"
#include "support/CoachView.h"
#include "support/DividerDrag.h"
#include "ui/HexColorWell.h"

#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QImage>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QSplitter>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// A click delivered at once, with no turn of the event loop before the next step of the test.
void clickNow(QWidget* widget, QPoint point, Qt::KeyboardModifiers modifiers)
{
    const QPointF local(point);
    const QPointF global(widget->mapToGlobal(point));
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton,
                      modifiers);
    QApplication::sendEvent(widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton,
                        modifiers);
    QApplication::sendEvent(widget, &release);
}

// The court canvas of the grid's current card.
QWidget* gridCourt(QWidget& grid)
{
    for (QWidget* child : grid.findChildren<QWidget*>()) {
        if (dynamic_cast<PlayDiagramEditorCanvas*>(child))
            return child;
    }
    return nullptr;
}

} // namespace

TEST(PlayDiagramEditorView, ColumnSectionsFollowLayoutGridAndReview)
{
    struct Row {
        bool clipsReview;
        bool grid;
        QStringList sections;
    };
    const QList<Row> rows{
        {false, false,
         {"notesSection", "filmstripSection", "toolbarStrip", "courtArea", "bottomActionStrip"}},
        {false, true, {"notesSection", "toolbarStrip", "stepGrid", "bottomActionStrip"}},
        {true, true, {"notesSpacer", "filmstripSection", "toolbarStrip", "clipsReviewCourt",
                      "bottomActionStrip"}},
    };
    for (const Row& row : rows) {
        EditorViewHost host(editorViewPlay(), row.clipsReview);
        host.showGrid = row.grid;
        host.view->refresh();
        EXPECT_EQ(host.view->shownSections(), row.sections) << row.clipsReview << row.grid;
    }
    // Review dimming: notes, tool strip and bottom strip off at 0.55; filmstrip and court not.
    EditorViewHost host(editorViewPlay());
    host.view->setReviewPlayMode(true);
    for (QWidget* dimmed :
         {host.view->notesField()->parentWidget(), host.view->toolStrip(), host.view->bottomStrip()}) {
        EXPECT_FALSE(dimmed->isEnabled()) << dimmed->objectName().toStdString();
        auto* effect = qobject_cast<QGraphicsOpacityEffect*>(dimmed->graphicsEffect());
        ASSERT_NE(effect, nullptr);
        EXPECT_DOUBLE_EQ(effect->opacity(), 0.55);
    }
    EXPECT_TRUE(host.view->filmstrip()->parentWidget()->isEnabled());
    EXPECT_TRUE(host.view->courtArea()->isEnabled());
    host.view->setReviewPlayMode(false);
    EXPECT_TRUE(host.view->toolStrip()->isEnabled());
    EXPECT_EQ(host.view->toolStrip()->graphicsEffect(), nullptr);
}

TEST(PlayDiagramEditorView, NotesFieldWritesThroughTheBinding)
{
    EditorViewHost host(editorViewPlay());
    host.view->show();
    QPlainTextEdit* notes = host.view->notesField();
    notes->setFocus();
    QTest::keyClicks(notes, QStringLiteral("a"));
    EXPECT_EQ(host.play.notes, QStringLiteral("a"));
    // Typing "b" in the notes is text, not the ball shortcut.
    QTest::keyClick(notes, Qt::Key_B);
    EXPECT_EQ(host.play.notes, QStringLiteral("ab"));
    QTest::keyClick(notes, Qt::Key_Backspace);
    QTest::keyClick(notes, Qt::Key_Backspace);
    EXPECT_FALSE(host.play.notes.has_value());
}

TEST(PlayDiagramEditorView, GridToggleAndZoomFromTheToolRow)
{
    EditorViewHost host(editorViewPlay());
    host.view->show();
    PlayDiagramGridZoomToolbar* toolbar = host.view->headerToolbar()->gridZoomToolbar();
    ASSERT_NE(toolbar, nullptr);
    const double sideBefore = host.view->courtArea()->courtSide();
    QTest::mouseClick(toolbar->zoomOutButton(), Qt::LeftButton);
    EXPECT_EQ(host.zoom, 95);
    EXPECT_NEAR(host.view->courtArea()->courtSide(), sideBefore * 0.95, 0.01);
    host.view->courtArea()->pinchChanged(2.0);
    EXPECT_EQ(host.zoom, 190);
    host.view->courtArea()->pinchEnded();

    QTest::mouseClick(toolbar->gridButton(), Qt::LeftButton);
    EXPECT_TRUE(host.showGrid);
    EXPECT_TRUE(host.view->stepGrid()->isVisible());
    EXPECT_FALSE(host.view->courtArea()->isVisible());
    QTest::mouseClick(toolbar->gridButton(), Qt::LeftButton);
    EXPECT_FALSE(host.showGrid);
    EXPECT_TRUE(host.view->courtArea()->isVisible());

    // No pinch in review mode.
    host.view->setReviewPlayMode(true);
    host.view->courtArea()->pinchChanged(0.5);
    EXPECT_EQ(host.zoom, 190);
}

TEST(PlayDiagramEditorView, ShiftClickInTheGridLeavesTheCourtsClicksPlain)
{
    // The grid's current card is a second canvas on the editor's state; the grid deletes its
    // cards when it rebuilds them and when they scroll out of view.
    struct Row {
        const char* what;
        std::function<void(PlayDiagramStepGridView&)> afterClick;
    };
    const Row rows[] = {
        {"the card stays", [](PlayDiagramStepGridView&) {}},
        {"the cards are rebuilt",
         [](PlayDiagramStepGridView& grid) { grid.zoomPercentDidChange(); }},
        {"the card scrolls out of view",
         [](PlayDiagramStepGridView& grid) {
             QScrollBar* bar = grid.findChild<QScrollArea*>(QStringLiteral("stepGridScroll"))
                                   ->verticalScrollBar();
             bar->setValue(bar->maximum());
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EditorViewHost host(toolsPlay(2, 0, 8));
        host.play.steps[0].players = {testPlayer(1, 0.3, 0.5), testPlayer(2, 0.7, 0.5)};
        host.view->show();
        host.editor().setTool(PlayDiagramTool::select);
        PlayDiagramGridZoomToolbar* toolbar = host.view->headerToolbar()->gridZoomToolbar();
        QTest::mouseClick(toolbar->gridButton(), Qt::LeftButton);
        QApplication::processEvents();
        PlayDiagramStepGridView& grid = *host.view->stepGrid();
        QWidget* card = gridCourt(grid);
        ASSERT_NE(card, nullptr);
        clickNow(card, courtPoint(card, 0.7, 0.5), Qt::ShiftModifier);
        EXPECT_EQ(host.editor().selectedElements, QSet{PlayDiagramSelection::player(testId(2))});
        row.afterClick(grid);

        // The grid off and a click on the court before the grid builds a card again.
        host.showGrid = false;
        host.view->refresh();
        host.seconds += 1;
        PlayDiagramEditorCanvas* court = host.view->canvas();
        ASSERT_TRUE(court->isVisible());
        clickNow(court, courtPoint(court, 0.3, 0.5), Qt::NoModifier);
        EXPECT_EQ(host.editor().selectedElements, QSet{PlayDiagramSelection::player(testId(1))});
    }
}

namespace {

// What the window shows of the court: the picture on screen, not a fresh paint of the widget.
QImage shownCourt(QWidget* canvas)
{
    const QPoint origin = canvas->mapTo(canvas->window(), QPoint(0, 0));
    return canvas->screen()
        ->grabWindow(canvas->window()->winId(), origin.x(), origin.y(), canvas->width(),
                     canvas->height())
        .toImage();
}

// The mean x of the pixels of the players' colour; none when there are none.
std::optional<double> playerColumn(const QImage& picture)
{
    const QColor player(QStringLiteral("#1F4E8C"));
    double sum = 0;
    int count = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QColor c = picture.pixelColor(x, y);
            if (std::abs(c.red() - player.red()) + std::abs(c.green() - player.green()) +
                    std::abs(c.blue() - player.blue()) <
                30) {
                sum += x;
                ++count;
            }
        }
    }
    return count ? std::optional<double>(sum / count) : std::nullopt;
}

} // namespace

// Player 1 runs across the court in step 1 and stands at the end of his run in step 2.
TEST(PlayDiagramEditorView, PlaybackDrawsEveryFrameOfATransition)
{
    Play play = toolsPlay(0, 0, 2);
    play.steps[0].players = {testPlayer(1, 0.2, 0.5)};
    play.steps[0].movements = {testStroke<PlayMovement>(40, 1, {0.2, 0.5}, {0.8, 0.5})};
    play.steps[1].players = {testPlayer(1, 0.8, 0.5)};
    EditorViewHost host(play);
    host.view->show();
    QApplication::processEvents();
    PlayDiagramEditorCanvas* court = host.view->canvas();
    const QRect placeAtRest(court->mapTo(host.view.get(), QPoint(0, 0)), court->size());
    const QImage first = shownCourt(court);

    // The controller's published values, as each of its ticks sets them.
    PlayDiagramPlaybackController& playback = host.editor().playback;
    playback.setIsPlaying(true);
    playback.setIsTransitioning(true);
    std::optional<double> last = playerColumn(first);
    ASSERT_TRUE(last.has_value());
    QImage half;
    for (const double progress : {0.25, 0.5, 0.75}) {
        SCOPED_TRACE(progress);
        playback.setTransitionProgress(progress);
        QApplication::processEvents();
        EXPECT_EQ(QRect(court->mapTo(host.view.get(), QPoint(0, 0)), court->size()), placeAtRest);
        const QImage frame = shownCourt(court);
        const std::optional<double> column = playerColumn(frame);
        ASSERT_TRUE(column.has_value());
        EXPECT_GT(*column, *last + 5);
        last = column;
        if (progress == 0.5)
            half = frame;
    }
    playback.stop();
    host.editor().setStepIndex(1);
    host.view->refresh();
    QApplication::processEvents();
    const QImage second = shownCourt(court);
    EXPECT_NE(half, first);
    EXPECT_NE(half, second);
    EXPECT_GT(*playerColumn(second), *last);
}

// The icon-only buttons of the editor have the names of what they do.
TEST(PlayDiagramEditorView, IconButtonsHaveAccessibleNames)
{
    EditorViewHost host(editorViewPlay());
    host.view->show();
    QApplication::processEvents();
    const QStringList names = accessibleButtonNames(host.view.get());
    for (const char* key : {"diagram.deshacer.z", "diagram.rehacer.z", "diagram.cuadro.anterior",
                            "diagram.cuadro.siguiente"}) {
        SCOPED_TRACE(key);
        EXPECT_TRUE(names.contains(localizedAppString(QString::fromLatin1(key))))
            << names.join(", ").toStdString();
    }
}

TEST(PlayDiagramEditorView, TypographyAndColourPopovers)
{
    EditorViewHost host(editorViewPlay());
    host.view->show();
    PlayDiagramEditorHeaderToolbar* header = host.view->headerToolbar();
    host.editor().setSelection({PlayDiagramSelection::player(testId(2))});
    host.view->refresh();

    QTest::mouseClick(header->typographyButton(), Qt::LeftButton);
    EXPECT_TRUE(host.editor().showTypographyPopover);
    ASSERT_TRUE(header->typographyPopover()->isVisible());
    QSlider* slider = header->typographyMenu()->sizeSlider();
    EXPECT_EQ(slider->value(), 16);
    slider->setSliderDown(true);
    for (int value : {17, 18, 19, 20, 21, 22})
        slider->setValue(value);
    slider->setSliderDown(false);
    EXPECT_EQ(host.step().players[1].fontSize, 22.0);
    EXPECT_EQ(host.editor().undoStack.undoCount(), 1);
    header->typographyPopover()->hide();
    EXPECT_FALSE(host.editor().showTypographyPopover);

    QTest::mouseClick(header->colorButton(), Qt::LeftButton);
    EXPECT_TRUE(host.editor().showColorPopover);
    EXPECT_EQ(header->colorMenu()->colorWell()->colorHex(), QStringLiteral("#1F4E8C"));
    header->colorMenu()->colorWell()->colorPicked(QColor(0, 128, 0));
    EXPECT_EQ(host.step().players[1].colorHex, QStringLiteral("#FF008000"));
    EXPECT_EQ(host.editor().undoStack.undoCount(), 2);
    QTest::keyClick(header->colorPopover(), Qt::Key_Escape);
    EXPECT_FALSE(host.editor().showColorPopover);
    EXPECT_TRUE(header->undoButton()->isEnabled());
}

TEST(PlayDiagramEditorView, PassMenuFromTheToolRow)
{
    EditorViewHost host(editorViewPlay());
    host.view->show();
    PlayDiagramPassMenuButton* pass = host.view->headerToolbar()->passButton();
    pass->rebuildMenu();
    QAction* toThree = nullptr;
    for (QAction* action : pass->passMenu()->actions()) {
        if (action->text() == shown("Pase a %@", "3"))
            toThree = action;
    }
    ASSERT_NE(toThree, nullptr);
    toThree->trigger();
    ASSERT_EQ(host.step().passes.size(), 1);
    EXPECT_EQ(host.step().passes[0].fromPlayerId, testId(1));
    EXPECT_EQ(pass->text(), shown("diagram.pase") + QStringLiteral(" \u00B7 1"));
    EXPECT_TRUE(host.view->headerToolbar()->deleteButton()->isVisible());
}

TEST(PlayDiagramEditorView, PlacesAnArmedPositionWithAClick)
{
    Play play = editorViewPlay(1);
    play.steps[0].players.clear();
    EditorViewHost host(play);
    host.view->show();
    QTest::mouseClick(host.view->headerToolbar()->paletteButton(), Qt::LeftButton);
    ASSERT_TRUE(host.view->palettePanel()->isVisible());
    QTest::mouseClick(host.view->positionsPalette()->placementButton(QStringLiteral("x3")),
                      Qt::LeftButton);
    EXPECT_EQ(host.editor().pendingPlayerLabel, QStringLiteral("x3"));
    QWidget* stage = host.view->canvas();
    QTest::mouseClick(stage, Qt::LeftButton, {}, courtPoint(stage, 0.4, 0.6));
    QCoreApplication::processEvents();
    ASSERT_EQ(host.step().players.size(), 1);
    EXPECT_EQ(host.step().players[0].label, QStringLiteral("x3"));
    EXPECT_NEAR(host.step().players[0].normX, 0.4, 0.01);
    EXPECT_EQ(host.step().players[0].colorHex, QStringLiteral("#1F4E8C"));
    EXPECT_FALSE(host.editor().pendingPlayerLabel);
    EXPECT_FALSE(host.view->positionsPalette()->hintLabel()->isVisible());

    // Delete in the court area removes the selected, placed player.
    stage->setFocus();
    QTest::keyClick(stage, Qt::Key_Delete);
    EXPECT_TRUE(host.step().players.isEmpty());
}

TEST(PlayDiagramEditorView, TextThroughItsSheet)
{
    EditorViewHost host(editorViewPlay(1));
    host.view->show();
    host.editor().openTextEditor(testId(50), false);
    host.view->refresh();
    PlayDiagramStyledTextEditSheet* sheet = host.view->textSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(sheet->isVisible());
    sheet->textEditor()->selectAll();
    QTest::keyClicks(sheet->textEditor(), QStringLiteral("Cuernos 45"));
    EXPECT_EQ(host.step().texts[0].text, QStringLiteral("Cuernos"));
    // Delete in the court area while the sheet is open deletes nothing.
    host.view->handleDeleteCommand();
    EXPECT_EQ(host.step().texts.size(), 1);
    QTest::mouseClick(sheet->okButton(), Qt::LeftButton);
    EXPECT_EQ(host.step().texts[0].text, QStringLiteral("Cuernos 45"));
    EXPECT_FALSE(host.editor().showingTextEditor);
    QCoreApplication::processEvents();
    EXPECT_TRUE(host.view->textSheet() == nullptr || !host.view->textSheet()->isVisible());

    // A platform close runs Cancel: nothing is left open.
    host.editor().openTextEditor(testId(50), false);
    host.view->refresh();
    host.view->textSheet()->close();
    EXPECT_FALSE(host.editor().showingTextEditor);
    EXPECT_FALSE(host.editor().textEditDraft.has_value());
}

// A text placed with the text tool opens its sheet with the default words selected, so typing
// replaces them; an existing text opens with the cursor after its words.
TEST(PlayDiagramEditorView, ANewTextsDefaultWordsAreReplacedByTyping)
{
    EditorViewHost host(editorViewPlay(1));
    host.view->show();
    const qsizetype before = host.step().texts.size();
    QTest::mouseClick(host.view->headerToolbar()->textButton(), Qt::LeftButton);
    ASSERT_EQ(host.editor().tool, PlayDiagramTool::text);
    QWidget* stage = host.view->canvas();
    QTest::mouseClick(stage, Qt::LeftButton, {}, courtPoint(stage, 0.7, 0.3));
    QCoreApplication::processEvents();
    PlayDiagramStyledTextEditSheet* sheet = host.view->textSheet();
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([sheet] { return sheet->textEditor()->hasFocus(); }, 30000));
    EXPECT_EQ(sheet->textEditor()->textCursor().selectedText(), QStringLiteral("Texto"));
    QTest::keyClicks(sheet->textEditor(), QStringLiteral("Quedan 5 segundos"));
    QTest::mouseClick(sheet->okButton(), Qt::LeftButton);
    ASSERT_EQ(host.step().texts.size(), before + 1);
    const QUuid placed = host.step().texts.constLast().id;
    EXPECT_EQ(host.step().texts.constLast().text, QStringLiteral("Quedan 5 segundos"));
    QCoreApplication::processEvents();

    host.editor().openTextEditor(placed, false);
    host.view->refresh();
    sheet = host.view->textSheet();
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([sheet] { return sheet->textEditor()->hasFocus(); }, 30000));
    EXPECT_TRUE(sheet->textEditor()->textCursor().selectedText().isEmpty());
    QTest::keyClicks(sheet->textEditor(), QStringLiteral(" al final"));
    QTest::mouseClick(sheet->okButton(), Qt::LeftButton);
    EXPECT_EQ(host.step().texts.constLast().text, QStringLiteral("Quedan 5 segundos al final"));
}

TEST(PlayDiagramEditorView, CaptionThroughTheGrid)
{
    EditorViewHost host(editorViewPlay(3));
    host.showGrid = true;
    host.view->show();
    host.view->refresh();
    // The grid asks for step 2's caption while step 0 is shown.
    host.view->beginCaptionEdit(2);
    EXPECT_EQ(host.editor().stepIndex, 2);
    ASSERT_NE(host.view->captionSheet(), nullptr);
    EXPECT_TRUE(host.view->captionSheet()->isVisible());
    QCoreApplication::processEvents();
    EXPECT_TRUE(host.editor().showingCaptionEditor);
    QTest::keyClicks(host.view->captionSheet()->textEditor(), QStringLiteral("Salida"));
    QTest::mouseClick(host.view->captionSheet()->okButton(), Qt::LeftButton);
    ASSERT_TRUE(host.step(2).caption.has_value());
    EXPECT_EQ(host.step(2).caption->text, QStringLiteral("Salida"));
    EXPECT_FALSE(host.step(0).caption.has_value());
    EXPECT_FALSE(host.editor().showingCaptionEditor);
}

TEST(PlayDiagramEditorView, ReviewModeHidesThePaletteAndRefusesEdits)
{
    EditorViewHost host(editorViewPlay());
    host.view->show();
    QTest::mouseClick(host.view->headerToolbar()->paletteButton(), Qt::LeftButton);
    EXPECT_TRUE(host.view->palettePanel()->isVisible());
    host.view->setReviewPlayMode(true);
    EXPECT_FALSE(host.view->palettePanel()->isVisible());
    const int writes = host.writes;
    host.view->beginCaptionEdit(1);
    EXPECT_FALSE(host.editor().showingCaptionEditor);
    host.view->setReviewPlayMode(false);
    EXPECT_FALSE(host.view->palettePanel()->isVisible());
    EXPECT_EQ(host.writes, writes);
}

TEST(PlayDiagramEditorView, HeaderItemsFollowTheSelection)
{
    struct Row {
        QSet<PlayDiagramSelection> selection;
        bool ballEnabled;
        bool deleteShown;
        bool labelShown;
    };
    const QList<Row> rows{
        {{}, false, false, false},
        {{PlayDiagramSelection::player(testId(2))}, true, true, true},
        {{PlayDiagramSelection::player(testId(2)), PlayDiagramSelection::player(testId(3))},
         false, true, false},
        {{PlayDiagramSelection::movement(testId(40))}, false, true, false},
    };
    EditorViewHost host(editorViewPlay());
    host.view->show();
    PlayDiagramEditorHeaderToolbar* header = host.view->headerToolbar();
    for (const Row& row : rows) {
        host.editor().setSelection(row.selection);
        host.view->refresh();
        EXPECT_EQ(header->ballButton()->isEnabled(), row.ballEnabled);
        EXPECT_EQ(header->deleteButton()->isVisible(), row.deleteShown);
        EXPECT_EQ(header->playerLabelField()->isVisible(), row.labelShown);
    }
    // The label field renames the one selected player on Return.
    host.editor().setSelection({PlayDiagramSelection::player(testId(2))});
    host.view->refresh();
    EXPECT_EQ(header->playerLabelField()->text(), QStringLiteral("2"));
    header->playerLabelField()->selectAll();
    QTest::keyClicks(header->playerLabelField(), QStringLiteral("12"));
    QTest::keyClick(header->playerLabelField(), Qt::Key_Return);
    EXPECT_EQ(host.step().players[1].label, QStringLiteral("12"));

    // Tools: the active one is marked; the ball gives the ball to the selected player.
    QTest::mouseClick(header->toolButton(PlayDiagramTool::draw), Qt::LeftButton);
    EXPECT_EQ(host.editor().tool, PlayDiagramTool::draw);
    host.editor().setSelection({PlayDiagramSelection::player(testId(3))});
    host.view->refresh();
    QTest::mouseClick(header->ballButton(), Qt::LeftButton);
    EXPECT_TRUE(host.step().players[2].hasBall);
    EXPECT_FALSE(host.step().players[0].hasBall);
    QTest::mouseClick(header->undoButton(), Qt::LeftButton);
    EXPECT_TRUE(host.step().players[0].hasBall);

    // No grid and zoom controls in the clips-review layout.
    EditorViewHost review(editorViewPlay(), true);
    EXPECT_EQ(review.view->headerToolbar()->gridZoomToolbar(), nullptr);
}

// However narrow the column, every tool of the row is whole and inside the tool strip: the row
// goes on on a second line instead of cutting its last tools.
TEST(PlayDiagramEditorView, TheToolRowWrapsInsteadOfCuttingTools)
{
    struct Row {
        int width;
        bool wraps;
    };
    const QList<Row> rows{{1600, false}, {760, true}, {420, true}};
    for (const Row& row : rows) {
        EditorViewHost host(editorViewPlay());
        host.editor().setSelection({PlayDiagramSelection::player(testId(2))}); // every item shown
        host.view->resize(row.width, 900);
        host.view->show();
        host.view->refresh();
        QCoreApplication::processEvents();
        PlayDiagramEditorHeaderToolbar* header = host.view->headerToolbar();
        QWidget* strip = host.view->toolStrip();
        const QRect stripRect(QPoint(0, 0), strip->size());
        int shown = 0;
        QSet<int> tops;
        for (QWidget* item : header->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (!item->isVisible())
                continue;
            ++shown;
            const QRect inStrip(item->mapTo(strip, QPoint(0, 0)), item->size());
            EXPECT_TRUE(stripRect.contains(inStrip))
                << row.width << " " << item->objectName().toStdString();
            EXPECT_GE(item->width(), std::min(item->sizeHint().width(), item->maximumWidth()))
                << item->objectName().toStdString();
            tops.insert(item->geometry().center().y());
        }
        EXPECT_GT(shown, 10);
        EXPECT_EQ(tops.size() > 1, row.wraps) << row.width;
    }
}

// Where the whole row does not fit on one line, the titled tools give up their titles from the
// trailing end, as few as it takes, and the row stays on one line while its icons fit; a
// selection that shows the delete button and the label field changes no title.
TEST(PlayDiagramEditorView, TheToolRowGivesUpTitlesFromTheEndToStayOnOneLine)
{
    struct Row {
        int width;
        bool allTitled;
        bool allIcons;
    };
    const QList<Row> rows{{1600, true, false}, {1250, false, false}, {1100, false, false},
                          {900, false, true}};
    int lastCount = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.width);
        EditorViewHost host(editorViewPlay());
        host.view->resize(row.width, 900);
        host.view->show();
        QCoreApplication::processEvents();
        PlayDiagramEditorHeaderToolbar* header = host.view->headerToolbar();
        const QList<QToolButton*> titled{header->paletteButton(), header->ballButton(),
                                         header->handoffButton(),  header->passButton(),
                                         header->zonesButton(),    header->textButton(),
                                         header->colorButton(),    header->typographyButton()};
        const auto looks = [&titled] {
            QStringList shown;
            for (QToolButton* button : titled)
                shown << QString::number(button->toolButtonStyle()) + button->text();
            return shown;
        };
        int count = 0;
        for (QToolButton* button : titled) {
            if (button->toolButtonStyle() == Qt::ToolButtonIconOnly
                || button->text() == QStringLiteral("🏀"))
                ++count;
        }
        EXPECT_EQ(count == 0, row.allTitled);
        EXPECT_EQ(count == titled.size(), row.allIcons);
        EXPECT_GE(count, lastCount);
        lastCount = count;
        for (qsizetype i = 0; i < titled.size(); ++i) {
            const bool iconOnly = i >= titled.size() - count;
            const QString ball = QStringLiteral("🏀");
            if (titled[i] == header->ballButton())
                EXPECT_EQ(titled[i]->text(),
                          iconOnly ? ball : ball + u' ' + shown("diagram.balon"));
            else
                EXPECT_EQ(titled[i]->toolButtonStyle(),
                          iconOnly ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextBesideIcon)
                    << i;
            EXPECT_FALSE(titled[i]->accessibleName().isEmpty());
        }
        const QStringList before = looks();
        host.editor().setSelection({PlayDiagramSelection::player(testId(2))});
        host.view->refresh();
        QCoreApplication::processEvents();
        EXPECT_EQ(looks(), before);
        QSet<int> lines;
        const auto items = header->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
        for (QWidget* item : items) {
            if (item->isVisible())
                lines.insert(item->geometry().center().y());
        }
        if (!row.allIcons) {
            EXPECT_EQ(lines.size(), 1);
        }
    }
}

// Showing the video beside the editor switches it to the review court, which follows the width
// its column gives it up to the owner's width, and back, in the same editor: the undo history
// made before stays.
TEST(PlayDiagramEditorView, TheCourtLayoutChangesWithoutANewEditor)
{
    EditorViewHost host(editorViewPlay());
    host.view->resize(900, 900);
    host.view->show();
    host.editor().setSelection({PlayDiagramSelection::player(testId(2))});
    host.view->refresh();
    QTest::mouseClick(host.view->headerToolbar()->colorButton(), Qt::LeftButton);
    host.view->headerToolbar()->colorMenu()->colorWell()->colorPicked(QColor(0, 128, 0));
    ASSERT_EQ(host.editor().undoStack.undoCount(), 1);
    host.view->headerToolbar()->colorPopover()->hide();
    PlayDiagramEditorState* state = &host.editor();

    struct Row {
        bool review;
        std::optional<double> fixedWidth;
        int viewWidth;
        QString court;
    };
    const QList<Row> rows{
        {true, 300, 900, "clipsReviewCourt"},
        {true, 300, 300, "clipsReviewCourt"}, // narrower than the fixed width
        {true, std::nullopt, 700, "clipsReviewCourt"},
        {false, std::nullopt, 900, "courtArea"},
    };
    for (const Row& row : rows) {
        host.view->setCourtLayout(row.review, row.fixedWidth);
        host.view->resize(row.viewWidth, 900);
        QCoreApplication::processEvents();
        EXPECT_EQ(&host.view->state(), state);
        EXPECT_TRUE(host.view->shownSections().contains(row.court)) << row.viewWidth;
        EXPECT_EQ(host.editor().undoStack.undoCount(), 1) << row.viewWidth;
        if (!row.review)
            continue;
        QWidget* court = host.view->findChild<QWidget*>(QStringLiteral("clipsReviewCourt"));
        ASSERT_TRUE(court);
        const int available = court->width() - 24;
        const int expected = row.fixedWidth ? std::min(available, int(*row.fixedWidth)) : available;
        EXPECT_EQ(host.view->courtStage()->width(), expected) << row.viewWidth;
        EXPECT_EQ(host.view->courtStage()->height(), expected) << row.viewWidth;
        EXPECT_GE(court->height(), expected) << row.viewWidth;
    }
    // The colour change made before the switches is still the one undone.
    EXPECT_EQ(host.step().players[1].colorHex, QStringLiteral("#FF008000"));
    QTest::mouseClick(host.view->headerToolbar()->undoButton(), Qt::LeftButton);
    EXPECT_NE(host.step().players[1].colorHex, QStringLiteral("#FF008000"));
}

// Whatever the column's width, the bottom strip's row and notes longer than their two lines stay
// in reach, with a bar to tell where they go on.
TEST(PlayDiagramEditorView, TheBottomStripAndLongNotesStayInReach)
{
    for (const int width : {1600, 420}) {
        SCOPED_TRACE(width);
        EditorViewHost host(editorViewPlay());
        host.view->resize(width, 900);
        host.view->show();
        host.view->notesField()->setPlainText(QStringLiteral("Bloqueo\nCorte\nPase\nTiro"));
        host.view->refresh();
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        const QStringList unreached = CoachView::unreachableContents(*host.view);
        EXPECT_TRUE(unreached.isEmpty()) << unreached.join(u'\n').toStdString();
        EXPECT_TRUE(host.view->notesField()->verticalScrollBar()->isVisible());
        const auto* strip = host.view->bottomStrip()->findChild<QScrollArea*>();
        ASSERT_TRUE(strip);
        EXPECT_EQ(strip->horizontalScrollBar()->isVisible(), width < 600);
    }
}

// Beside another column, with its divider dragged to either end and back, the tool row keeps
// the height of the lines it wraps onto and the thumbnails the height of their names and of the
// bar that comes when they no longer fit: no control is cut, nothing lies out of reach.
TEST(PlayDiagramEditorView, EveryRowTakesTheHeightItsWidthNeedsWhereverTheDividerGoes)
{
    QSplitter split; // goes after the editor, which leaves it as it goes
    EditorViewHost host(editorViewPlay());
    split.setChildrenCollapsible(false);
    split.addWidget(host.view.get());
    split.addWidget(new QWidget);
    split.resize(1765, 926);
    split.setSizes({883, 883});
    split.show();
    QCoreApplication::processEvents();
    const auto* thumbnails = host.view->filmstrip()->findChild<QScrollArea*>("stepThumbnailRow");
    ASSERT_TRUE(thumbnails);
    struct Drag {
        const char* what;
        int x;
        bool wraps;
    };
    const QList<Drag> drags{{"to the left end", 0, true},
                            {"to the right end", split.width(), false},
                            {"to the left end again", 0, true}};
    for (const Drag& drag : drags) {
        SCOPED_TRACE(drag.what);
        dragDivider(split, drag.x);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        const QWidget* header = host.view->headerToolbar();
        EXPECT_EQ(header->height(), header->heightForWidth(header->width()));
        EXPECT_EQ(header->height() > header->minimumSizeHint().height(), drag.wraps);
        EXPECT_EQ(thumbnails->horizontalScrollBar()->isVisible(), drag.wraps);
        EXPECT_EQ(thumbnails->viewport()->height(), thumbnails->widget()->height());
        const QStringList cut = CoachView::controlsCutOff(split);
        EXPECT_TRUE(cut.isEmpty()) << cut.join(u'\n').toStdString();
        const QStringList unreached = CoachView::unreachableContents(split);
        EXPECT_TRUE(unreached.isEmpty()) << unreached.join(u'\n').toStdString();
    }
}

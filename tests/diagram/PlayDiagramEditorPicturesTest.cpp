#include "EditorToolsTestHost.h"

#include "support/CoachView.h"

#include "diagram/editor/PlayDiagramEditorCanvas.h"
#include "diagram/editor/PlayDiagramEditorHeaderToolbar.h"
#include "diagram/editor/PlayDiagramEditorSheets.h"
#include "diagram/editor/PlayDiagramStyledTextEditSheet.h"
#include "diagram/editor/PlayDiagramToolPopover.h"
#include "diagram/playback/PlayDiagramStepFilmstrip.h"

#include <QApplication>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

// The editor as a coach sees it: the whole frame with the palette and a selection, both popovers
// over it, the text sheet and the step grid. scripts/pictures keeps the pictures.
namespace {

// The window with its popover drawn where it shows, as one picture.
QImage withPopover(QWidget& window, QWidget& popover)
{
    QImage picture = window.grab().toImage();
    QPainter painter(&picture);
    painter.drawPixmap(window.mapFromGlobal(popover.pos()), popover.grab());
    return picture;
}

} // namespace

TEST(PlayDiagramEditorPictures, EditorPopoversSheetAndGrid)
{
    EditorViewHost host(editorViewPlay(4));
    host.play.steps[0].caption = PlayStepCaption{};
    host.play.steps[0].caption->text = QStringLiteral("El 1 bota hacia el codo; 2 y 3 abren.");
    host.view->show();
    QTest::mouseClick(host.view->headerToolbar()->paletteButton(), Qt::LeftButton);
    host.editor().setSelection({PlayDiagramSelection::player(testId(2))});
    host.view->refresh();
    QApplication::processEvents();
    CoachView::savePicture(*host.view, QStringLiteral("diagram-editor"));
    // The strip keeps the height of its thumbnails after rebuilds on screen.
    EXPECT_GE(host.view->filmstrip()->height(), 112);

    PlayDiagramEditorHeaderToolbar* header = host.view->headerToolbar();
    header->toggleTypographyPopover();
    QApplication::processEvents();
    ASSERT_TRUE(header->typographyPopover()->isVisible());
    CoachView::savePicture(withPopover(*host.view, *header->typographyPopover()),
                           QStringLiteral("diagram-editor-typography"));
    header->typographyPopover()->hide();

    header->toggleColorPopover();
    QApplication::processEvents();
    ASSERT_TRUE(header->colorPopover()->isVisible());
    CoachView::savePicture(withPopover(*host.view, *header->colorPopover()),
                           QStringLiteral("diagram-editor-colour"));
    header->colorPopover()->hide();

    host.editor().openTextEditor(testId(50), false);
    host.view->refresh();
    QApplication::processEvents();
    ASSERT_NE(host.view->textSheet(), nullptr);
    host.view->textSheet()->textEditor()->setPlainText(QStringLiteral("Cuernos\nsalida por el 4"));
    QApplication::processEvents();
    CoachView::savePicture(*host.view->textSheet(), QStringLiteral("diagram-editor-text-sheet"));
    QTest::mouseClick(host.view->textSheet()->cancelButton(), Qt::LeftButton);
    EXPECT_FALSE(host.editor().showingTextEditor);

    host.showGrid = true;
    host.view->refresh();
    QApplication::processEvents();
    CoachView::savePicture(*host.view, QStringLiteral("diagram-editor-grid"));
}

// The player sheet over the editor, opened by a double-click on a player, with the hand-off tool
// on (its glyph in the accent colour in the tool row).
TEST(PlayDiagramEditorPictures, PlayerSheetAndHandoffGlyph)
{
    EditorViewHost host(editorViewPlay(3));
    host.view->show();
    QTest::mouseClick(host.view->headerToolbar()->handoffButton(), Qt::LeftButton);
    ASSERT_EQ(host.editor().tool, PlayDiagramTool::handoff);
    QApplication::processEvents();
    CoachView::savePicture(*host.view, QStringLiteral("diagram-editor-handoff-tool"));
    CoachView::savePicture(*host.view->headerToolbar()->handoffButton(),
                           QStringLiteral("diagram-editor-handoff-button"));

    host.editor().openPlayerEditor(testId(2));
    host.view->refresh();
    QApplication::processEvents();
    PlayDiagramPlayerEditSheet* sheet = host.view->sheets()->playerSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(sheet->isVisible());
    QImage picture = host.view->grab().toImage();
    QPainter painter(&picture);
    painter.drawPixmap(host.view->mapFromGlobal(sheet->mapToGlobal(QPoint())), sheet->grab());
    painter.end();
    CoachView::savePicture(picture, QStringLiteral("diagram-editor-player-sheet"));
    sheet->cancel();
    EXPECT_FALSE(host.editor().playerEditSheetId);
}

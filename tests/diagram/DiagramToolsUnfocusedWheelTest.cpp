#include "EditorToolsTestHost.h"

#include "diagram/editor/PlayDiagramEditorHeaderToolbar.h"
#include "diagram/editor/PlayDiagramStyledTextEditSheet.h"
#include "diagram/editor/PlayDiagramToolPopover.h"
#include "model/JsonCoding.h"
#include "support/WheelInput.h"
#include "ui/UnfocusedWheelGuard.h"

#include <QTest>
#include <QToolButton>

namespace {

// What the editor's owner holds: the play and the defaults its tools write.
QVariant heldValues(const EditorOwnerValues& host)
{
    return QString::fromStdString(host.play.toJson().dump()) + QStringLiteral(" %1 %2 %3 %4")
                                                                   .arg(host.fontSize)
                                                                   .arg(int(host.fontWeight))
                                                                   .arg(int(host.fontDesign))
                                                                   .arg(host.zoom);
}

class DiagramToolsUnfocusedWheel : public ::testing::Test {
protected:
    void SetUp() override { installUnfocusedWheelGuard(); }

    // The editor shown and active, a player selected so that its tools apply.
    static void showEditor(EditorViewHost& host, QSize size)
    {
        host.view->resize(size);
        host.view->show();
        host.view->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(host.view.get()));
        host.editor().setSelection({PlayDiagramSelection::player(testId(2))});
        host.view->refresh();
    }
};

} // namespace

// The tool row scrolls sideways only: an unfocused wheel over its zoom menu changes nothing.
TEST_F(DiagramToolsUnfocusedWheel, TheToolRowKeepsItsValues)
{
    EditorViewHost host(editorViewPlay());
    showEditor(host, QSize(1100, 900));
    const QStringList checked = expectUnfocusedWheelChangesNothing(
        host.view.get(), false, [&host] { return heldValues(host); });
    EXPECT_TRUE(checked.contains(QStringLiteral("zoomMenu")));
}

// The typography popover and the text's sheet hold sliders and menus in no pane: an unfocused
// wheel changes none of them.
TEST_F(DiagramToolsUnfocusedWheel, TheTypographyPopoverAndTheTextSheetKeepTheirValues)
{
    EditorViewHost host(editorViewPlay(1));
    showEditor(host, QSize(1100, 900));
    const auto held = [&host] { return heldValues(host); };
    PlayDiagramEditorHeaderToolbar* header = host.view->headerToolbar();
    QTest::mouseClick(header->typographyButton(), Qt::LeftButton);
    ASSERT_TRUE(header->typographyPopover()->isVisible());
    expectUnfocusedWheelChangesNothing(header->typographyPopover(), false, held);
    header->typographyPopover()->hide();

    host.editor().openTextEditor(testId(50), false);
    host.view->refresh();
    PlayDiagramStyledTextEditSheet* sheet = host.view->textSheet();
    ASSERT_NE(sheet, nullptr);
    expectUnfocusedWheelChangesNothing(sheet, false, held);
}

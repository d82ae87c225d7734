// The context editor's widgets driven as a user does, over the real store: the picker, the
// editor phase with its play diagram editor, the copy-start picker and the production sheet.

#include "ContextEditorFixture.h"

#include "diagram/context/PlayDiagramContextEditorHosts.h"
#include "diagram/context/PlayDiagramContextSheets.h"
#include "diagram/editor/PlayDiagramEditorView.h"
#include "platform/Localization.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>

namespace {

using Phase = PlayDiagramContextEditorController::Phase;

class ContextEditorViewTest : public ContextEditorTest {
protected:
    PlayDiagramContextEditorView& show(const PlayDiagramEditorContext& context)
    {
        PlayDiagramContextEditorServices services;
        services.store = state.get();
        services.persistence = store.get();
        services.onDismiss = [this] { ++dismissals; };
        view = std::make_unique<PlayDiagramContextEditorView>(context, services);
        view->show();
        return *view;
    }

    void TearDown() override
    {
        view.reset();
        ContextEditorTest::TearDown();
    }

    static QPushButton* rowButton(PlayDiagramContextEditorView& v, int row, const char* name)
    {
        QWidget* widget = v.playList()->itemWidget(v.playList()->item(row));
        return widget ? widget->findChild<QPushButton*>(name) : nullptr;
    }

    std::unique_ptr<PlayDiagramContextEditorView> view;
};

TEST(ContextEditorSize, MinimumSizeFollowsTheScreen)
{
    struct Row {
        std::optional<QSizeF> screen;
        QSize expected;
    };
    const Row rows[] = {
        {QSizeF(1280, 800), QSize(1180, 720)},
        {QSizeF(2000, 1200), QSize(1840, 1056)},
        {std::nullopt, QSize(1400, 900)},
    };
    for (const Row& row : rows)
        EXPECT_EQ(PlayDiagramContextEditorView::minimumEditorSize(row.screen), row.expected);
}

TEST_F(ContextEditorViewTest, ThePickerListsFiltersAndOpensAPlay)
{
    addLibraryPlays({makePlay("Cuernos", 0, "2025", "Senior"), makePlay("Flex", 1, "2025", "Junior"),
                     makePlay("Zona", 2, "2024", "Senior")});
    PlayDiagramContextEditorView& v = show(PlayDiagramEditorContext::mark(analysis.marks[0].id));
    ASSERT_EQ(v.phases()->currentWidget(), v.pickerPage());
    EXPECT_EQ(v.playList()->count(), 3);
    EXPECT_TRUE(v.countLabel()->text().contains("3"));

    QTest::keyClicks(v.nameFilterField(), "fle");
    EXPECT_EQ(v.playList()->count(), 1);
    EXPECT_TRUE(v.countLabel()->text().contains("1"));
    QTest::keyClicks(v.nameFilterField(), "zz");
    EXPECT_EQ(v.playList()->count(), 0);
    EXPECT_FALSE(v.pickerMessage()->isHidden());
    v.nameFilterField()->clear();
    v.controller().setNameFilter("");
    QComboBox* seasons = v.filterPicker(0);
    const int index = seasons->findData("2024");
    ASSERT_GE(index, 0);
    seasons->setCurrentIndex(index);
    emit seasons->activated(index);
    EXPECT_EQ(v.playList()->count(), 1);

    QTest::mouseClick(rowButton(v, 0, "editPlayButton"), Qt::LeftButton);
    EXPECT_EQ(v.controller().phase(), Phase::editor);
    ASSERT_TRUE(v.diagramEditor());
    EXPECT_EQ(v.playNameField()->text(), "Zona");
    QTest::keyClicks(v.playNameField(), " 2");
    EXPECT_EQ(v.controller().play()->name, "Zona 2");
    // Another play gets another editor.
    QPointer<PlayDiagramEditorView> first(v.diagramEditor());
    v.controller().createLibraryPlay("Nueva", "", "", "");
    EXPECT_TRUE(first.isNull());
    ASSERT_TRUE(v.diagramEditor());
    EXPECT_EQ(v.playNameField()->text(), "Nueva");

    QTest::mouseClick(v.editorHeader()->findChild<QPushButton*>("editorCancelButton"),
                      Qt::LeftButton);
    EXPECT_EQ(dismissals, 1);
}

TEST_F(ContextEditorViewTest, CopyStartThroughThePicker)
{
    Play source = makePlay("Origen");
    PlayPlayer player;
    player.id = QUuid::createUuid();
    player.label = "1";
    source.steps.first().players = {player};
    const Play target = makePlay("Destino", 1);
    addLibraryPlays({source, target});
    PlayDiagramContextEditorView& v =
        show(PlayDiagramEditorContext::playbookPlay(library.id, target.id));
    ASSERT_TRUE(v.diagramEditor());
    auto* button = v.findChild<QPushButton*>("copyStartButton");
    ASSERT_TRUE(button);
    ASSERT_FALSE(button->isHidden());
    QTest::mouseClick(button, Qt::LeftButton);
    auto* sheet = qobject_cast<StandInCopyStartSheet*>(v.copyStartSheet());
    ASSERT_TRUE(sheet);
    EXPECT_FALSE(sheet->useButton()->isEnabled());
    sheet->list()->setCurrentRow(0);
    QTest::mouseClick(sheet->useButton(), Qt::LeftButton);
    EXPECT_FALSE(v.controller().showingCopyStartSheet());
    ASSERT_EQ(v.controller().play()->steps.first().players.size(), 1);
    EXPECT_EQ(v.controller().play()->steps.first().players.first().label, "1");
}

TEST_F(ContextEditorViewTest, TheProductionSheetOffersUnlinkAndClosesOnce)
{
    const Play play = addLibraryPlays({makePlay("Cuernos")}).first();
    const ProductionItem clip = clips().first();
    state->listEditor().linkPlayToProductionItem(listId(), clip.id, library.id, play.id);
    int closed = 0;
    auto* sheet = new PlayDiagramContextEditorSheet(
        PlayDiagramEditorContext::productionItem(listId(), clip.id), *state, *store, nullptr,
        [&closed] { ++closed; });
    QPointer<PlayDiagramContextEditorSheet> guard(sheet);
    sheet->present();
    ASSERT_EQ(sheet->view()->controller().phase(), Phase::editor);
    QWidget* header = sheet->view()->editorHeader();
    EXPECT_TRUE(header->findChild<QPushButton*>("unlinkButton"));
    EXPECT_TRUE(header->findChild<QPushButton*>("videoToggleButton"));
    EXPECT_EQ(header->findChild<QPushButton*>("editorCancelButton")->text(),
              localizedAppString("app.cancelar"));
    sheet->reject(); // the window closed, or Escape outside the diagram editor
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(sheet->isVisible());
    delete guard.data();
}

TEST_F(ContextEditorViewTest, AStandAloneMarkEditorClosesWithClose)
{
    const Play play = addLibraryPlays({makePlay("Cuernos")}).first();
    state->linkPlayToMark(analysis.marks[0].id, library.id, play.id);
    PlayDiagramContextEditorView& v = show(PlayDiagramEditorContext::mark(analysis.marks[0].id));
    ASSERT_EQ(v.controller().phase(), Phase::editor);
    EXPECT_EQ(v.editorHeader()->findChild<QPushButton*>("editorCancelButton")->text(),
              localizedAppString("app.cerrar"));
    EXPECT_FALSE(v.editorHeader()->findChild<QPushButton*>("unlinkButton"));
    EXPECT_FALSE(v.editorHeader()->findChild<QPushButton*>("videoToggleButton"));
}

} // namespace

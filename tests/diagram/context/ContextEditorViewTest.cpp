// The context editor's widgets driven as a user does, over the real store: the picker, the
// editor phase with its play diagram editor, the copy-start picker and the production sheet.

#include "ContextEditorFixture.h"
#include "diagram/AccessibleTree.h"

#include "diagram/catalog/CopyPlayStartPickerSheet.h"
#include "diagram/context/PlayDiagramContextEditorHosts.h"
#include "buttonpanel/ButtonPanelPickerSessionMemory.h"
#include "buttonpanel/PlayLibraryMetadataViews.h"
#include "playbook/PlayLibrarySheets.h"
#include "diagram/editor/PlayDiagramEditorView.h"
#include "diagram/linked/FakeLinkedClipPlayers.h"
#include "diagram/linked/PlayDiagramProductionClipColumnView.h"
#include "diagram/linked/PlayLinkedClipPlaybackSession.h"
#include "diagram/linked/PlayLinkedClipWorkspaceColumns.h"
#include "diagram/workspace/PlayDiagramWorkspaceView.h"
#include "marking/MarkingViewModel.h"
#include "marking/MarkingWorkspaceSession.h"
#include "platform/NotificationCenter.h"
#include "platform/Localization.h"
#include "support/CellWidgetArrowKeys.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScopeGuard>
#include <QStackedWidget>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

namespace {

using ContextEditorPhase = PlayDiagramContextEditorController::Phase;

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

// A screen reader reaches each row's link and edit buttons.
TEST_F(ContextEditorViewTest, ThePickerRowsButtonsAreInTheAccessibilityTree)
{
    addLibraryPlays(
        {makePlay("Cuernos", 0, "2025", "Senior"), makePlay("Flex", 1, "2025", "Junior")});
    PlayDiagramContextEditorView& v = show(PlayDiagramEditorContext::mark(analysis.marks[0].id));
    ASSERT_EQ(v.phases()->currentWidget(), v.pickerPage());
    QApplication::processEvents();
    const QStringList names = accessibleButtonNames(&v);
    EXPECT_EQ(names.count(v.controller().linkButtonTitle()), 2) << names.join(", ").toStdString();
    EXPECT_EQ(names.count(localizedAppString("diagram.editar")), 2);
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
    EXPECT_EQ(v.controller().phase(), ContextEditorPhase::editor);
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

// Rows are made as they scroll into view; a row made late still answers for its own play.
TEST_F(ContextEditorViewTest, AManyPlayPickerMakesTheRowsInViewOnly)
{
    QList<Play> plays;
    for (int i = 0; i < 80; ++i)
        plays.append(makePlay(QStringLiteral("Jugada %1").arg(i, 2, 10, QLatin1Char('0')), i));
    addLibraryPlays(plays);
    PlayDiagramContextEditorView& v = show(PlayDiagramEditorContext::mark(analysis.marks[0].id));
    QCoreApplication::processEvents();
    QListWidget* list = v.playList();
    ASSERT_EQ(list->count(), 80);
    const auto made = [list] {
        int rows = 0;
        for (int i = 0; i < list->count(); ++i)
            rows += list->itemWidget(list->item(i)) != nullptr;
        return rows;
    };
    EXPECT_GT(made(), 0);
    EXPECT_LT(made(), 80);
    ASSERT_TRUE(rowButton(v, 0, "editPlayButton"));

    list->scrollToBottom();
    QCoreApplication::processEvents();
    QPushButton* last = rowButton(v, 79, "editPlayButton");
    ASSERT_TRUE(last);
    EXPECT_EQ(list->itemWidget(list->item(79))->findChild<QLabel*>("playRowName")->text(),
              "Jugada 79");
    QTest::mouseClick(last, Qt::LeftButton);
    ASSERT_EQ(v.controller().phase(), ContextEditorPhase::editor);
    EXPECT_EQ(v.controller().play()->name, "Jugada 79");
}

TEST_F(ContextEditorViewTest, CopyStartThroughThePicker)
{
    Play source = makePlay("Origen", 0, "2025", "Senior");
    PlayPlayer player;
    player.id = QUuid::createUuid();
    player.label = "1";
    source.steps.first().players = {player};
    const Play empty = makePlay("Vacía", 2); // no player at its start: nothing to copy
    const Play target = makePlay("Destino", 1);
    addLibraryPlays({source, target, empty});
    PlayDiagramContextEditorView& v =
        show(PlayDiagramEditorContext::playbookPlay(library.id, target.id));
    ASSERT_TRUE(v.diagramEditor());
    auto* button = v.findChild<QPushButton*>("copyStartButton");
    ASSERT_TRUE(button);
    ASSERT_FALSE(button->isHidden());

    // Cancelled: the sheet goes, the play stays.
    QTest::mouseClick(button, Qt::LeftButton);
    QPointer<CopyPlayStartPickerSheet> sheet =
        qobject_cast<CopyPlayStartPickerSheet*>(v.copyStartSheet());
    ASSERT_TRUE(sheet);
    ASSERT_EQ(sheet->filteredPlays().size(), 1);
    EXPECT_EQ(sheet->filteredPlays().first().id, source.id);
    QTest::keyClick(sheet, Qt::Key_Escape);
    EXPECT_FALSE(v.controller().showingCopyStartSheet());
    QCoreApplication::processEvents();
    EXPECT_TRUE(!sheet || !sheet->isVisible());
    EXPECT_TRUE(v.controller().play()->steps.first().players.isEmpty());

    // Chosen: step 1 takes the source's start and the sheet closes.
    QTest::mouseClick(button, Qt::LeftButton);
    sheet = qobject_cast<CopyPlayStartPickerSheet*>(v.copyStartSheet());
    ASSERT_TRUE(sheet);
    QWidget* row = sheet->list()->itemWidget(sheet->list()->item(0));
    ASSERT_TRUE(row);
    QTest::mouseClick(row->findChild<QPushButton*>("copyStartUseButton"), Qt::LeftButton);
    EXPECT_FALSE(v.controller().showingCopyStartSheet());
    QCoreApplication::processEvents();
    EXPECT_TRUE(!sheet || !sheet->isVisible());
    ASSERT_EQ(v.controller().play()->steps.first().players.size(), 1);
    EXPECT_EQ(v.controller().play()->steps.first().players.first().label, "1");
}

// The editor's lists whose rows hold buttons, the play picker and the copy-start sheet, each
// opened as a coach opens it: the arrow keys walk the rows from the list, and from a row's button
// reached by Tab they go back to the rows.
TEST_F(ContextEditorViewTest, TheArrowKeysWalkTheRowsOfItsListsOfButtons)
{
    PlayPlayer player;
    player.id = QUuid::createUuid();
    player.label = "1";
    Play first = makePlay("Cuernos", 0, "2025", "Senior");
    first.steps.first().players = {player};
    Play second = makePlay("Flex", 1, "2025", "Junior");
    second.steps.first().players = {player};
    const Play target = makePlay("Destino", 2);
    addLibraryPlays({first, second, target});
    CellWidgetArrowKeys::expectArrowKeysStayOnEachView(
        {{"the play picker",
          [this] { return show(PlayDiagramEditorContext::mark(analysis.marks[0].id)).playList(); },
          // Link and edit of each play.
          3 * 2},
         {"the copy-start sheet",
          [this, &target]() -> QAbstractItemView* {
              PlayDiagramContextEditorView& v =
                  show(PlayDiagramEditorContext::playbookPlay(library.id, target.id));
              auto* button = v.findChild<QPushButton*>("copyStartButton");
              if (!button)
                  return nullptr;
              QTest::mouseClick(button, Qt::LeftButton);
              QCoreApplication::processEvents();
              auto* sheet = qobject_cast<CopyPlayStartPickerSheet*>(v.copyStartSheet());
              return sheet ? sheet->list() : nullptr;
          },
          // The use button of each play with players at its start.
          2}},
        [this] { view.reset(); });
}

// The new-play sheet starts from what the marking workspace's pickers are filtered to.
TEST_F(ContextEditorViewTest, ANewPlayStartsFromThePickerMemory)
{
    // The application's views, recording what the new-play sheet is made with.
    struct RecordingFactory final : PlayLibraryMetadataViewFactory {
        PlayLibraryViewFactory application;
        std::optional<NewPlayLibrarySheetConfig> config;
        PlayLibraryMetadataMenuPicker* makeMenuPicker(PlayLibraryMetadataMenuPicker::Config picker,
                                                      QWidget* parent) override
        {
            return application.makeMenuPicker(std::move(picker), parent);
        }
        ModalSheet* makeCreateMetadataSheet(PlayLibraryMetadataCatalog::Kind kind,
                                            std::function<void()> onCancel,
                                            std::function<void(const QString&)> onCreate,
                                            QWidget* parent) override
        {
            return application.makeCreateMetadataSheet(kind, std::move(onCancel),
                                                       std::move(onCreate), parent);
        }
        ModalSheet* makeNewPlayLibrarySheet(NewPlayLibrarySheetConfig sheet,
                                            QWidget* parent) override
        {
            config = sheet;
            return application.makeNewPlayLibrarySheet(std::move(sheet), parent);
        }
    };
    const QString all = ButtonPanelPickerSessionMemory::filterAll;
    struct Row {
        const char* name;
        bool inMarking;
        QStringList filters; // season, team, group
        QStringList expected;
    };
    const Row rows[] = {
        {"filtered pickers", true, {"2025", "Senior", "Ataque"}, {"2025", "Senior", "Ataque"}},
        {"every value", true, {all, all, all}, {"", "Club", ""}},
        {"team only", true, {all, "Junior", all}, {"", "Junior", ""}},
        {"outside the marking workspace", false, {"2025", "Senior", "Ataque"}, {"", "", ""}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto factory = std::make_shared<RecordingFactory>();
        PlayLibraryMetadataViewFactory::setShared(factory);
        NotificationCenter center;
        MarkingWorkspaceSession session(*defaults, center);
        ButtonPanelPickerSessionMemory& memory = session.pickerSessionMemory();
        memory.defaultTeamName = [] { return QStringLiteral("Club"); };
        memory.adoptFilters(row.filters[0], row.filters[1], row.filters[2]);
        PlayDiagramContextEditorServices services;
        services.store = state.get();
        services.persistence = store.get();
        if (row.inMarking)
            services.markingSession = &session;
        view = std::make_unique<PlayDiagramContextEditorView>(
            PlayDiagramEditorContext::mark(analysis.marks[0].id), services);
        view->show();
        ASSERT_EQ(view->controller().phase(), ContextEditorPhase::pickPlay);
        QTest::mouseClick(view->findChild<QPushButton*>("newPlayButton"), Qt::LeftButton);
        ASSERT_TRUE(factory->config);
        EXPECT_EQ((QStringList{factory->config->initialSeason, factory->config->initialTeam,
                               factory->config->initialGroup}),
                  row.expected);
        // Accepted as it opened, the play carries them.
        factory->config->onCreate(factory->config->initialName, factory->config->initialSeason,
                                  factory->config->initialTeam, factory->config->initialGroup);
        ASSERT_TRUE(view->controller().play());
        EXPECT_EQ((QStringList{view->controller().play()->season, view->controller().play()->team,
                               view->controller().play()->group}),
                  row.expected);
        view.reset();
        PlayLibraryMetadataViewFactory::setShared(nullptr);
    }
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
    ASSERT_EQ(sheet->view()->controller().phase(), ContextEditorPhase::editor);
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

// The editor fills its sheet at its least size and follows it when the user makes it larger.
TEST_F(ContextEditorViewTest, TheSheetsEditorFillsTheSheet)
{
    const Play play = addLibraryPlays({makePlay("Cuernos")}).first();
    const ProductionItem clip = clips().first();
    state->listEditor().linkPlayToProductionItem(listId(), clip.id, library.id, play.id);
    std::unique_ptr<PlayDiagramContextEditorSheet> sheet(new PlayDiagramContextEditorSheet(
        PlayDiagramEditorContext::productionItem(listId(), clip.id), *state, *store, nullptr,
        [] {}));
    sheet->present();
    QCoreApplication::processEvents();
    EXPECT_EQ(sheet->view()->geometry(), sheet->rect());
    EXPECT_GE(sheet->width(), sheet->view()->minimumWidth());
    sheet->resize(sheet->size() + QSize(200, 100));
    QCoreApplication::processEvents();
    EXPECT_EQ(sheet->view()->geometry(), sheet->rect());
}

// The production sheet: the item's clip plays beside the diagram, with its keys, and the editor
// still sees a key first after the video was hidden and shown again.
TEST_F(ContextEditorViewTest, TheProductionSheetPlaysTheItemsClipBesideTheEditor)
{
    const auto players = std::make_shared<FakeLinkedClipPlayers>();
    PlayDiagramWorkspaceVideoColumns::setShared(linkedClipWorkspaceColumns(players));
    const auto restoreColumns = qScopeGuard(
        [] { PlayDiagramWorkspaceVideoColumns::setShared({}); });
    ASSERT_TRUE(media.videoPath);
    QDir().mkpath(QFileInfo(media.videoPath->toLocalFile()).absolutePath());
    QFile video(media.videoPath->toLocalFile());
    ASSERT_TRUE(video.open(QIODevice::WriteOnly));
    video.write("video");
    video.close();
    Play play = makePlay("Cuernos");
    play.steps.append(PlayStep::makeEmpty());
    play = addLibraryPlays({play}).first();
    const ProductionItem clip = clips().first();
    state->listEditor().linkPlayToProductionItem(listId(), clip.id, library.id, play.id);
    auto* sheet = new PlayDiagramContextEditorSheet(
        PlayDiagramEditorContext::productionItem(listId(), clip.id), *state, *store, nullptr, [] {});
    QPointer<PlayDiagramContextEditorSheet> guard(sheet);
    sheet->present();
    QApplication::setActiveWindow(sheet);
    QPointer<PlayDiagramProductionClipColumnView> column =
        sheet->findChild<PlayDiagramProductionClipColumnView*>();
    ASSERT_TRUE(column);
    // The clip sits beside the diagram in the diagram workspace, in two equal columns.
    ASSERT_TRUE(sheet->view()->workspace());
    EXPECT_EQ(sheet->view()->workspace()->currentLayout(), PlayDiagramWorkspaceLayout::equal);
    EXPECT_TRUE(sheet->view()->workspace()->videoColumn()->isAncestorOf(column));
    ASSERT_TRUE(column->resolvedClip());
    EXPECT_EQ(column->resolvedClip()->id(), clip.id);
    PlayDiagramEditorView* editor = sheet->view()->diagramEditor();
    ASSERT_TRUE(editor);

    auto* toggle = sheet->view()->editorHeader()->findChild<QPushButton*>("videoToggleButton");
    ASSERT_TRUE(toggle);
    QTest::mouseClick(toggle, Qt::LeftButton);
    EXPECT_TRUE(!column || !column->isVisible());
    EXPECT_TRUE(!column || !column->isKeyMonitorInstalled());
    EXPECT_EQ(sheet->view()->workspace()->currentLayout(), PlayDiagramWorkspaceLayout::diagramOnly);
    EXPECT_EQ(sheet->view()->diagramEditor(), editor) << "hiding the video made a new editor";
    QTest::mouseClick(toggle, Qt::LeftButton);
    ASSERT_TRUE(sheet->view()->workspace()->videoColumn());
    column = sheet->view()->workspace()->videoColumn()->findChild<PlayDiagramProductionClipColumnView*>();
    ASSERT_TRUE(column);
    ASSERT_TRUE(column->isVisible());
    EXPECT_EQ(sheet->view()->diagramEditor(), editor);
    ASSERT_TRUE(column->playback().player());
    fakePlayerOf(column->playback()).finishAllSeeks();
    if (QWidget* focused = QApplication::focusWidget())
        focused->clearFocus();
    ASSERT_FALSE(editor->state().playNotesFocused);

    QTest::keyClick(sheet, Qt::Key_Space);
    EXPECT_TRUE(editor->state().playback.isPlaying()) << "the editor did not see Space";
    EXPECT_FALSE(column->playback().isPlaying()) << "the clip took the editor's Space too";
    editor->state().playback.stop();
    QTest::keyClick(sheet, Qt::Key_K); // the editor's to pass on
    EXPECT_TRUE(column->playback().isPlaying()) << "the clip's keys do not work in the sheet";
    delete guard.data();
}

TEST_F(ContextEditorViewTest, AStandAloneMarkEditorClosesWithClose)
{
    const Play play = addLibraryPlays({makePlay("Cuernos")}).first();
    state->linkPlayToMark(analysis.marks[0].id, library.id, play.id);
    PlayDiagramContextEditorView& v = show(PlayDiagramEditorContext::mark(analysis.marks[0].id));
    ASSERT_EQ(v.controller().phase(), ContextEditorPhase::editor);
    EXPECT_EQ(v.editorHeader()->findChild<QPushButton*>("editorCancelButton")->text(),
              localizedAppString("app.cerrar"));
    EXPECT_FALSE(v.editorHeader()->findChild<QPushButton*>("unlinkButton"));
    EXPECT_FALSE(v.editorHeader()->findChild<QPushButton*>("videoToggleButton"));
}

} // namespace

// In the marking workspace the editor is the content of a window whose frame, title bar
// included, has the editor's least size: the content fits the smaller area the frame leaves, so
// the video's transport and the editor's bottom row are not cut off.
TEST_F(ContextEditorViewTest, AMarkingWindowsEditorFitsTheWindowsContentArea)
{
    const Play play = addLibraryPlays({makePlay("Cuernos")}).first();
    state->linkPlayToMark(analysis.marks[0].id, library.id, play.id);
    NotificationCenter center;
    MarkingWorkspaceSession session(*defaults, center);
    MarkingViewModel model;
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QSize frame = PlayDiagramContextEditorView::minimumEditorSize(
        screen ? std::optional<QSizeF>(screen->availableSize()) : std::nullopt);
    constexpr int titleBar = 32;
    QWidget window;
    window.setFixedSize(frame.width(), frame.height() - titleBar);
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    PlayDiagramContextEditorServices services;
    services.store = state.get();
    services.persistence = store.get();
    services.markingSession = &session;
    services.markingViewModel = &model;
    auto* content = new PlayDiagramContextEditorView(
        PlayDiagramEditorContext::mark(analysis.marks[0].id), services, &window);
    layout->addWidget(content);
    window.show();
    QCoreApplication::processEvents();
    ASSERT_EQ(content->controller().phase(), ContextEditorPhase::editor);
    ASSERT_TRUE(content->workspace());
    EXPECT_TRUE(content->workspace()->showsVideoPane());
    EXPECT_EQ(content->geometry(), window.rect());
    PlayDiagramEditorView* editor = content->diagramEditor();
    ASSERT_TRUE(editor);
    const QRect bottomRow(editor->bottomStrip()->mapTo(&window, QPoint(0, 0)),
                          editor->bottomStrip()->size());
    EXPECT_TRUE(window.rect().contains(bottomRow)) << bottomRow.bottom();
}

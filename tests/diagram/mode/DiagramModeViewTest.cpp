#include "diagram/mode/DiagramModeView.h"
#include "diagram/catalog/PlayDiagramHeaderFields.h"
#include "diagram/catalog/PlayLibraryCatalogPickers.h"
#include "diagram/catalog/PlayLibraryMetadataSheets.h"
#include "diagram/editor/PlayDiagramCourtArea.h"
#include "diagram/editor/PlayDiagramCourtStage.h"
#include "diagram/editor/PlayDiagramEditorCanvas.h"
#include "diagram/editor/PlayDiagramEditorHeaderToolbar.h"
#include "diagram/editor/PlayDiagramEditorView.h"
#include "app/AppDiagramScreen.h"
#include "diagram/mode/CoreModeFixture.h"
#include "diagram/mode/DiagramDrawHeader.h"
#include "diagram/mode/DiagramDrawMode.h"
#include "diagram/mode/DiagramModeOperations.h"
#include "diagram/mode/DiagramModeTopBar.h"
#include "diagram/playback/PlayDiagramStepFilmstrip.h"
#include "diagram/workspace/DiagramWorkspaceModePicker.h"
#include "diagram/workspace/PlayDiagramWorkspaceView.h"
#include "platform/Localization.h"
#include "platform/LocalizedFormat.h"
#include "playbook/PlayLibrarySidebarView.h"
#include "support/ScopedFileSizeLimit.h"
#include "ui/ModalSheetFrame.h"

#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QMessageBox>
#include <QPushButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>
#include <QHeaderView>
#include <QTableView>
#include <QVBoxLayout>


namespace {

using TextField = DiagramModeController::PlayTextField;
using CatalogKind = PlayLibraryMetadataCatalog::Kind;

} // namespace

class CoreModeViewTest : public CoreModeTest {
protected:
    void TearDown() override
    {
        view.reset();
        CoreModeTest::TearDown();
    }

    DiagramModeView& showView()
    {
        view = std::make_unique<DiagramModeView>(
            services(), [this](DiagramModeHost&) -> std::unique_ptr<DiagramModeOperationsApi> {
                auto ops = std::make_unique<CoreRecordingOperations>();
                recorded = ops.get();
                return ops;
            });
        view->resize(1400, 900);
        view->show();
        QCoreApplication::processEvents();
        return *view;
    }

    // The screen inside a window of its own, as the main window holds it.
    DiagramModeView* showInWindow(QWidget& window)
    {
        auto* screen = new DiagramModeView(services(), nullptr, &window);
        window.resize(1300, 800);
        window.show();
        QCoreApplication::processEvents();
        return screen;
    }

    DiagramModeController& c() const { return view->controller(); }
    DiagramModeTopBar& bar() const { return *view->topBar(); }

    std::unique_ptr<DiagramModeView> view;
    CoreRecordingOperations* recorded = nullptr;
};

TEST_F(CoreModeViewTest, TheTopBarShowsTheControlsOfEachSituation)
{
    saveLibraryWith({makePlay(QStringLiteral("Base"))});
    showView();
    struct Row {
        const char* situation;
        std::function<void()> enter;
        bool toggle, name, videoExport, exportPdf;
    };
    const QList<Row> rows = {
        {"draw, no play", [&] { c().mutate([](auto& f) { f.selectedPlayId.reset(); }); }, true,
         false, false, false},
        {"draw, play", [&] { c().ensureDocumentAndSelection(); }, true, true, true, false},
        {"draw, play, video", [&] { c().setVideoCollapsed(false); }, true, true, false, false},
        {"organize", [&] { c().setWorkspaceMode(DiagramWorkspaceMode::organize); }, false, false,
         false, false},
        {"export", [&] { c().setWorkspaceMode(DiagramWorkspaceMode::exportPlaybook); }, false,
         false, false, true},
    };
    for (const Row& row : rows) {
        row.enter();
        EXPECT_EQ(!bar().libraryToggle()->isHidden(), row.toggle) << row.situation;
        EXPECT_EQ(!bar().playNameField()->isHidden(), row.name) << row.situation;
        EXPECT_EQ(!bar().videoExportButton()->isHidden(), row.videoExport) << row.situation;
        EXPECT_EQ(!bar().exportPdfButton()->isHidden(), row.exportPdf) << row.situation;
        EXPECT_FALSE(bar().newPlayButton()->isHidden()) << row.situation;
        EXPECT_FALSE(bar().backButton()->isHidden()) << row.situation;
        ASSERT_NE(bar().packageMenuButton(), nullptr);
        EXPECT_FALSE(bar().packageMenuButton()->isHidden()) << row.situation;
    }
    // Export stays disabled until the operations allow it.
    EXPECT_FALSE(bar().exportPdfButton()->isEnabled());
    recorded->exportDisabled = false;
    c().reloadPlaybooks();
    EXPECT_TRUE(bar().exportPdfButton()->isEnabled());
    EXPECT_TRUE(recorded->calls.contains(QStringLiteral("attach")));
}

TEST_F(CoreModeViewTest, BackClosesTheVideoThenLeaves)
{
    saveLibraryWith({makePlay(QStringLiteral("Base"))});
    showView();
    c().setVideoCollapsed(false);
    EXPECT_EQ(bar().backButton()->toolTip(),
              localizedAppString(QStringLiteral("diagram.ocultar.clips.volver.diagrama")));
    QTest::mouseClick(bar().backButton(), Qt::LeftButton);
    EXPECT_TRUE(c().fields().videoCollapsed);
    EXPECT_FALSE(view->drawMode()->librarySidebar()->isHidden());
    EXPECT_EQ(backs, 0);
    EXPECT_EQ(bar().backButton()->toolTip(),
              localizedAppString(QStringLiteral("diagram.salir.del.modo.diagrama")));
    QTest::mouseClick(bar().backButton(), Qt::LeftButton);
    EXPECT_EQ(backs, 1);
}

TEST_F(CoreModeViewTest, TypingTheNameRenamesThePlayWithEveryKeystroke)
{
    const Play play = makePlay(QStringLiteral("A"));
    const PlaybookDocument library = saveLibraryWith({play});
    showView();
    QLineEdit* field = bar().playNameField();
    EXPECT_EQ(field->text(), QStringLiteral("A"));
    field->setFocus();
    QTest::keyClicks(field, QStringLiteral("bc"));
    EXPECT_EQ(c().selectedPlay()->name, QStringLiteral("Abc"));
    time.advance(500);
    EXPECT_EQ(onDisk(library.id).play(play.id)->name, QStringLiteral("Abc"));
    EXPECT_EQ(field->text(), QStringLiteral("Abc"));
}

// The catalogue sheet opened from the library counts the plays of each value as they are after
// its own rename, without being opened again.
TEST_F(CoreModeViewTest, TheCatalogueCountsThePlaysOfARenamedValueAtOnce)
{
    saveLibraryWith({makePlay(QStringLiteral("Base"), 1000.0, {}, {}, QStringLiteral("Ataque"))});
    showView();
    auto* sidebar = qobject_cast<PlayLibrarySidebarView*>(view->drawMode()->librarySidebar());
    ASSERT_NE(sidebar, nullptr);
    QTest::mouseClick(sidebar->manageButton(), Qt::LeftButton);
    auto* manager = sidebar->findChild<PlayLibraryMetadataManagerSheet*>();
    ASSERT_NE(manager, nullptr);
    manager->selectKind(CatalogKind::group);
    ASSERT_EQ(manager->rows().size(), 1);
    EXPECT_EQ(manager->rows().first().usage, 1);

    manager->beginEdit(QStringLiteral("Ataque"));
    ASSERT_NE(manager->pendingEditSheet(), nullptr);
    manager->pendingEditSheet()->field()->setText(QStringLiteral("Defensa"));
    QTest::mouseClick(manager->pendingEditSheet()->footer()->primaryButton(), Qt::LeftButton);
    QCoreApplication::processEvents();
    ASSERT_EQ(manager->rows().size(), 1);
    EXPECT_EQ(manager->rows().first().value, QStringLiteral("Defensa"));
    EXPECT_EQ(manager->rows().first().usage, 1);
    EXPECT_EQ(c().selectedPlay()->group, QStringLiteral("Defensa"));
}

// In the default window the library keeps its minimum width and the draw area, with the court,
// takes the rest.
TEST_F(CoreModeViewTest, TheLibraryStartsAtItsMinimumWidthAndTheCourtTakesTheRest)
{
    saveLibraryWith({makePlay(QStringLiteral("Base"))});
    // The screen comes into a window already on screen, as the main window opens it; the window
    // then gets the default size.
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    window.resize(1920, 1080);
    window.show();
    QCoreApplication::processEvents();
    auto* screen = new DiagramModeView(services(), nullptr, &window);
    layout->addWidget(screen);
    QCoreApplication::processEvents();
    window.resize(1280, 800);
    QCoreApplication::processEvents();

    QSplitter* split = screen->drawMode()->splitter();
    ASSERT_EQ(split->count(), 2);
    EXPECT_EQ(split->widget(0)->width(), 480);
    EXPECT_EQ(split->widget(1)->width(), split->width() - 480 - split->handleWidth());
    const PlayDiagramEditorView* editor = screen->drawMode()->editor();
    ASSERT_NE(editor, nullptr);
    EXPECT_GT(editor->courtArea()->width(), split->widget(0)->width());
}

TEST_F(CoreModeViewTest, DrawModeShowsTheEmptyStateOrAFreshEditorForEachPlay)
{
    showView();
    DiagramDrawMode& draw = *view->drawMode();
    EXPECT_EQ(static_cast<QStackedWidget*>(draw.emptyState()->parentWidget())->currentWidget(),
              draw.emptyState());
    QTest::mouseClick(draw.emptyStateNewPlayButton(), Qt::LeftButton);
    EXPECT_TRUE(c().fields().showingNewPlaySheet);

    const Play first = makePlay(QStringLiteral("Primera"), 2000.0);
    const Play second = makePlay(QStringLiteral("Segunda"), 1000.0);
    saveLibraryWith({first, second});
    c().handleAppear();
    ASSERT_NE(draw.editor(), nullptr);
    EXPECT_EQ(draw.editedPlayId(), first.id);
    const PlayDiagramEditorView* firstEditor = draw.editor();

    auto* sidebar = qobject_cast<PlayLibrarySidebarView*>(draw.librarySidebar());
    ASSERT_NE(sidebar, nullptr);
    ASSERT_EQ(sidebar->displayedRows().size(), 2);
    // Rows sort by name; a click on the other row draws that play in a new editor.
    sidebar->table()->selectRow(1);
    EXPECT_EQ(c().fields().selectedPlayId, second.id);
    EXPECT_EQ(draw.editedPlayId(), second.id);
    EXPECT_NE(draw.editor(), firstEditor);

    // Hiding the library leaves the workspace alone in the mode.
    QTest::mouseClick(bar().libraryToggle(), Qt::LeftButton);
    EXPECT_TRUE(draw.librarySidebar()->isHidden());
    QTest::mouseClick(bar().libraryToggle(), Qt::LeftButton);
    EXPECT_FALSE(draw.librarySidebar()->isHidden());

    // A play deleted elsewhere leaves the empty state.
    c().mutate([](DiagramModeFields& f) { f.drawDocument->plays.clear(); });
    EXPECT_EQ(draw.editor(), nullptr);
}

TEST_F(CoreModeViewTest, TheHeaderFollowsTheVideoColumnAndTheDocument)
{
    Play play = makePlay(QStringLiteral("A"));
    play.links = {PlayLink{PlayLinkKind::mark, QUuid::createUuid(), std::nullopt}};
    saveLibraryWith({play});
    showView();
    DiagramDrawHeader* header = view->drawMode()->header();
    ASSERT_NE(header, nullptr);
    ASSERT_NE(header->courtStyleField(), nullptr);
    EXPECT_FALSE(header->courtStyleField()->chrome()->isActive());
    QTest::mouseClick(header->courtStyleField()->button(), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(c().fields().drawDocument->courtStyle, PlayDiagramCourtStyle::lineArt);
    EXPECT_TRUE(header->courtStyleField()->chrome()->isActive());

    c().setDiagramZoomPercent(198);
    QTest::mouseClick(header->zoomField()->plusButton(), Qt::LeftButton);
    EXPECT_EQ(c().fields().diagramZoomPercent, 200);

    ASSERT_FALSE(header->linkedClipsField()->button()->isHidden());
    QTest::mouseClick(header->linkedClipsField()->button(), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_FALSE(c().fields().videoCollapsed);
    EXPECT_TRUE(header->isHidden());
    c().setVideoCollapsed(true);
    EXPECT_FALSE(header->isHidden());
}

TEST_F(CoreModeViewTest, ClosingTheWindowWritesThePendingSave)
{
    const Play play = makePlay(QStringLiteral("A"));
    const PlaybookDocument library = saveLibraryWith({play});
    QWidget window;
    DiagramModeView* screen = showInWindow(window);
    screen->controller().writePlayMetadata(play.id, TextField::name, QStringLiteral("Cerrada"));
    window.close();
    EXPECT_EQ(onDisk(library.id).play(play.id)->name, QStringLiteral("Cerrada"));
}

// A delayed save whose queued write failed leaves nothing pending; the close, the quit and the
// screen going away still write the edit once the disk takes it again.
TEST_F(CoreModeViewTest, AnEditWhoseDelayedSaveFailedIsWrittenWhenTheScreenGoes)
{
    struct Row {
        const char* what;
        std::function<void(QWidget& window)> leave;
    };
    const Row rows[] = {
        {"the window closes", [](QWidget& window) { window.close(); }},
        {"the application quits",
         [](QWidget&) {
             QMetaObject::invokeMethod(QCoreApplication::instance(), "aboutToQuit",
                                       Qt::DirectConnection);
         }},
        {"the screen is deleted", [](QWidget& window) { qDeleteAll(window.children()); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const Play play = makePlay(QStringLiteral("A"));
        const PlaybookDocument library = saveLibraryWith({play});
        QWidget window;
        DiagramModeView* screen = showInWindow(window);
        screen->controller().writePlayMetadata(play.id, TextField::name, QStringLiteral("Editada"));
        alerts.clear();
        {
            const ScopedFileSizeLimit fullDisk(16);
            ASSERT_TRUE(fullDisk.isActive());
            time.advance(500);
            store->waitForPlaybookWrites();
        }
        settle();
        ASSERT_FALSE(alerts.isEmpty());
        ASSERT_FALSE(screen->controller().hasPendingAutosave(DiagramAutosaveDocument::draw));
        ASSERT_EQ(onDisk(library.id).play(play.id)->name, QStringLiteral("A"));

        row.leave(window);
        EXPECT_EQ(onDisk(library.id).play(play.id)->name, QStringLiteral("Editada"));
    }
}

TEST_F(CoreModeViewTest, ThePlaybookAlertShowsKeysTranslatedAndClosesWithItsButton)
{
    showView();
    c().showPlaybookAlert(QStringLiteral("diagram.exportar.pdf"), QStringLiteral("Texto llano"));
    QMessageBox* alert = view->playbookAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->text(), localizedAppString(QStringLiteral("diagram.exportar.pdf")));
    EXPECT_EQ(alert->informativeText(), QStringLiteral("Texto llano"));
    auto* ok = alert->findChild<QPushButton*>(QStringLiteral("playbookAlertOk"));
    ASSERT_NE(ok, nullptr);
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_FALSE(c().fields().showingPlaybookAlert);
    EXPECT_EQ(c().fields().playbookAlertTitle, QStringLiteral("diagram.exportar.pdf"));
}

TEST_F(CoreModeViewTest, EachAlertShowsWithItsOwnTitleAndText)
{
    showView();
    const auto expectShown = [&](const char* title, const QString& message) {
        QMessageBox* alert = view->playbookAlert();
        ASSERT_NE(alert, nullptr) << title;
        EXPECT_TRUE(alert->isVisible()) << title;
        const QString text = localizedAppString(QString::fromLatin1(title));
        EXPECT_EQ(alert->windowTitle(), text);
        EXPECT_EQ(alert->text(), text);
        EXPECT_EQ(alert->informativeText(), message);
    };
    const auto answer = [&] {
        QTest::mouseClick(
            view->playbookAlert()->findChild<QPushButton*>(QStringLiteral("playbookAlertOk")),
            Qt::LeftButton);
        EXPECT_FALSE(c().fields().showingPlaybookAlert);
    };
    c().showPlaybookAlert(QStringLiteral("diagram.exportar.pdf"), QStringLiteral("Primero"));
    expectShown("diagram.exportar.pdf", QStringLiteral("Primero"));
    // One that comes while the first is up takes its place.
    c().showPlaybookAlert(QStringLiteral("diagram.referencias.anadidas"),
                          QStringLiteral("Segundo"));
    expectShown("diagram.referencias.anadidas", QStringLiteral("Segundo"));
    answer();
    // One that comes right after, before the answered box is gone.
    c().showPlaybookAlert(QStringLiteral("diagram.listo.para.compartir"),
                          QStringLiteral("Tercero"));
    expectShown("diagram.listo.para.compartir", QStringLiteral("Tercero"));
    answer();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(view->playbookAlert(), nullptr);
}

// --- The library table's options and filter order --------------------------------------

TEST_F(CoreModeTest, TheTablesOptionsAreTheCataloguesForTheEntries)
{
    catalog->registerValue(QStringLiteral("Ataque"), CatalogKind::group);
    const QUuid library = QUuid::createUuid();
    QList<PlayLibraryEntry> entries;
    for (const char* group : {"defensa", " Defensa ", "Ataque", "", "ataque", "Zona", "defensa"})
        entries.append(PlayLibraryEntry::fromPlay(library, makePlay("J", 1000.0, {}, {}, group)));
    for (CatalogKind kind : PlayLibraryMetadataCatalog::allKinds()) {
        for (const QList<PlayLibraryEntry>& rows : {entries, QList<PlayLibraryEntry>()})
            EXPECT_EQ(playLibraryOptionsForEntries(*catalog, kind, rows),
                      catalog->optionsForEntries(kind, rows));
    }
}

TEST_F(CoreModeTest, TheFilterOrderIsReadFromTheSettings)
{
    using K = PlayLibraryTableColumnKind;
    EXPECT_EQ(playLibraryFilterColumnOrder(std::nullopt),
              QList<K>({K::season, K::group, K::team, K::playName}));
    EXPECT_EQ(playLibraryFilterColumnOrder(QStringLiteral("playName,team,bogus,team")),
              QList<K>({K::playName, K::team, K::season, K::group}));
}

// The header's pickers change in place: after the save the options are those of the library as
// it is now, without the value that no play uses any more.
TEST_F(CoreModeViewTest, TheHeaderOffersTheValuesOfTheSavedLibrary)
{
    const Play play = makePlay(QStringLiteral("A"), 1000.0, {}, {}, QStringLiteral("Ataque"));
    const PlaybookDocument library =
        saveLibraryWith({play, makePlay(QStringLiteral("B"), 2000.0, {}, {}, "Defensa")});
    showView();
    c().selectLibraryEntry(PlayLibraryEntry::fromPlay(library.id, play));
    const auto groupPicker = [&] {
        return dynamic_cast<PlayLibraryCatalogMenuPicker*>(view->drawMode()->header()->picker(2));
    };
    ASSERT_NE(groupPicker(), nullptr);
    EXPECT_EQ(groupPicker()->displayedOptions(), QStringList({"Ataque", "Defensa"}));

    c().writePlayMetadata(play.id, TextField::group, QStringLiteral("Transición"));
    EXPECT_EQ(groupPicker()->shownText(), QStringLiteral("Transición"));
    time.advance(500);
    QCoreApplication::processEvents();
    EXPECT_EQ(groupPicker()->displayedOptions(), QStringList({"Defensa", "Transición"}));
    EXPECT_EQ(groupPicker()->shownText(), QStringLiteral("Transición"));
}

// After the screen's own save the table changes only the edited row; what it shows must be
// what a screen opened afresh on the store shows, filtered and sorted the same way.
TEST_F(CoreModeViewTest, TheTableAfterAnAutosaveShowsWhatAFreshScreenShows)
{
    struct Row {
        const char* what;
        int sortColumn;
        Qt::SortOrder order;
        QString groupFilter;
        TextField field;
        QString text;
    };
    const QString all = diagramFilterAll;
    const Row rows[] = {
        {"a rename moves the row by name", 3, Qt::AscendingOrder, all, TextField::name, "Aaa"},
        {"equal seasons show the latest change first", 0, Qt::AscendingOrder, all, TextField::name,
         "Aaa"},
        {"and so when sorted the other way", 0, Qt::DescendingOrder, all, TextField::name, "Aaa"},
        {"a row leaves the filter", 3, Qt::AscendingOrder, "Ataque", TextField::group, "Defensa"},
        {"a row enters the filter", 3, Qt::AscendingOrder, "Defensa", TextField::group, "Defensa"},
    };
    const auto tableOf = [](DiagramModeView& screen) {
        return qobject_cast<PlayLibrarySidebarView*>(screen.drawMode()->librarySidebar());
    };
    // Header clicks until the column sorts first in that order, as the user sorts.
    const auto sortBy = [](PlayLibrarySidebarView& table, int column, Qt::SortOrder order) {
        QHeaderView* header = table.table()->horizontalHeader();
        const PlayLibrarySortKey wanted{PlayLibraryTableColumnKind(column), order};
        for (int click = 0; click < 2 && table.sortOrder().value(0) != wanted; ++click) {
            const int x = header->sectionViewportPosition(column) + header->sectionSize(column) / 2;
            QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                              QPoint(x, header->height() / 2));
        }
        ASSERT_EQ(table.sortOrder().value(0), wanted);
    };
    for (const Row& row : rows) {
        const QList<Play> plays = {makePlay("Zona", 1000.0, "2024", {}, "Ataque"),
                                   makePlay("Cuernos", 2000.0, "2024", {}, "Ataque"),
                                   makePlay("Flex", 3000.0, "2024", {}, "Ataque"),
                                   makePlay("Iverson", 4000.0, "2024")};
        const PlaybookDocument library = saveLibraryWith(plays);
        const PlayLibraryEntry edited = PlayLibraryEntry::fromPlay(library.id, plays.first());
        const auto prepare = [&](DiagramModeView& screen) {
            screen.controller().selectLibraryEntry(edited);
            screen.controller().setLibraryFilter(CatalogKind::group, row.groupFilter);
            sortBy(*tableOf(screen), row.sortColumn, row.order);
        };
        showView();
        prepare(*view);
        c().writePlayMetadata(edited.playId, row.field, row.text);
        time.advance(500);
        QCoreApplication::processEvents();

        DiagramModeView fresh(services(), nullptr);
        fresh.resize(1400, 900);
        fresh.show();
        QCoreApplication::processEvents();
        prepare(fresh);
        const QList<PlayLibraryEntry> shown = tableOf(*view)->displayedRows();
        EXPECT_EQ(shown, tableOf(fresh)->displayedRows()) << row.what;
        EXPECT_EQ(tableOf(*view)->selectedEntries(), tableOf(fresh)->selectedEntries())
            << row.what;
        EXPECT_TRUE(std::any_of(shown.cbegin(), shown.cend(), [&](const auto& entry) {
            return entry.playId == edited.playId;
        }) == (row.groupFilter != "Ataque")) << row.what;
    }
}

// Showing and hiding the clips beside the play changes the editor's court, not the editor: what
// the coach did before can still be undone, and the court fits its column each time.
TEST_F(CoreModeViewTest, TheVideoColumnKeepsTheEditorAndItsUndoHistory)
{
    Play play = makePlay(QStringLiteral("A"));
    play.links = {PlayLink{PlayLinkKind::mark, QUuid::createUuid(), std::nullopt}};
    saveLibraryWith({play});
    showView();
    DiagramDrawMode& draw = *view->drawMode();
    PlayDiagramEditorView* editor = draw.editor();
    ASSERT_NE(editor, nullptr);
    editor->state().commitStepEdit([](PlayStep& step) { step.title = QStringLiteral("Salida"); });
    editor->refresh();
    ASSERT_EQ(c().selectedPlay()->steps.first().title, QStringLiteral("Salida"));
    ASSERT_TRUE(editor->state().undoStack.canUndo());

    for (bool collapsed : {false, true, false}) {
        c().setVideoCollapsed(collapsed);
        QCoreApplication::processEvents();
        ASSERT_EQ(draw.editor(), editor) << collapsed;
        EXPECT_TRUE(editor->state().undoStack.canUndo()) << collapsed;
        EXPECT_EQ(editor->state().bindings.clipsReviewLayout, !collapsed);
        const QStringList sections = editor->shownSections();
        EXPECT_TRUE(sections.contains(collapsed ? "courtArea" : "clipsReviewCourt")) << collapsed;
        QWidget* stage = editor->courtStage();
        const QRect inEditor(stage->mapTo(editor, QPoint(0, 0)), stage->size());
        EXPECT_LE(inEditor.right(), editor->width()) << collapsed;
        if (!collapsed) {
            EXPECT_LE(stage->width(), 300);
        }
    }
    editor->state().performUndoRedo(false);
    EXPECT_FALSE(c().selectedPlay()->steps.first().title.has_value());
}

// The top bar's new-play button is drawn in the platform's green.
TEST_F(CoreModeViewTest, TheNewPlayButtonIsGreen)
{
    showView();
    QPushButton* button = bar().newPlayButton();
    const QImage picture = button->grab().toImage();
    const QColor fill = picture.pixelColor(6, picture.height() / 2);
    EXPECT_GT(fill.green(), fill.red() + 60) << fill.name().toStdString();
    EXPECT_GT(fill.green(), fill.blue() + 60) << fill.name().toStdString();
}

// In the default window, opened as the application opens the screen (a window of 1280 x 800 with
// its menu bar, the screen arriving once the window is on screen), the court takes the height the
// other sections leave it: the step strip shows no scroll bar for one step, the tool row stays on
// one line, every section keeps its own height, none overlaps the next, and the court and its
// caption (beside it in this wide, short area) lie inside the court area without scrolling. The
// court was 212 points here.
TEST_F(CoreModeViewTest, TheCourtTakesTheHeightTheSectionsLeaveInTheDefaultWindow)
{
    saveLibraryWith({makePlay(QStringLiteral("Base"))});
    QMainWindow window;
    window.menuBar()->addMenu(QStringLiteral("Quillmere"));
    window.setCentralWidget(new QWidget);
    window.resize(1280, 800);
    window.show();
    QCoreApplication::processEvents();
    auto* screen = new DiagramModeView(
        services(), [](DiagramModeHost& host) { return makeAppDiagramModeOperations(host); });
    window.setCentralWidget(screen);
    // The draw header's row shows on the next turn.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    ASSERT_EQ(window.size(), QSize(1280, 800));

    const PlayDiagramEditorView* editor = screen->drawMode()->editor();
    ASSERT_NE(editor, nullptr);
    const auto frameIn = [editor](const QWidget* widget) {
        return QRect(widget->mapTo(editor, QPoint(0, 0)), widget->size());
    };
    const QRect court = frameIn(editor->canvas());
    EXPECT_EQ(court.width(), court.height());
    EXPECT_GE(court.width(), 260);

    QRect previous;
    for (const QString& name : editor->shownSections()) {
        const auto* section = editor->findChild<QWidget*>(name);
        ASSERT_NE(section, nullptr) << name.toStdString();
        const QRect frame = frameIn(section);
        EXPECT_GE(frame.height(), section->minimumSizeHint().height()) << name.toStdString();
        if (!previous.isNull()) {
            EXPECT_GT(frame.top(), previous.bottom()) << name.toStdString();
        }
        previous = frame;
    }
    EXPECT_LE(previous.bottom(), editor->rect().bottom());
    const QRect viewport = frameIn(editor->courtArea()->viewport());
    const QRect caption = frameIn(editor->findChild<QWidget*>(QStringLiteral("stepCaptionBar")));
    EXPECT_TRUE(viewport.contains(court));
    EXPECT_TRUE(viewport.contains(caption));
    EXPECT_FALSE(caption.intersects(court));

    EXPECT_FALSE(editor->filmstrip()->thumbnailScrollArea()->horizontalScrollBar()->isVisible());
    const PlayDiagramEditorHeaderToolbar* tools = editor->headerToolbar();
    const QRect strip(QPoint(0, 0), editor->toolStrip()->size());
    QSet<int> lines;
    for (QWidget* item : tools->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!item->isVisible())
            continue;
        EXPECT_TRUE(strip.contains(QRect(item->mapTo(editor->toolStrip(), QPoint(0, 0)),
                                         item->size())))
            << item->objectName().toStdString();
        lines.insert(item->geometry().center().y());
    }
    EXPECT_EQ(lines.size(), 1);
}

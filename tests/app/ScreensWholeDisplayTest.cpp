#include "AppOnScreen.h"
#include "SharedLibraryPlay.h"
#include "app/HomeCards.h"
#include "app/MainWindowPlacement.h"
#include "app/QuillmereApp.h"
#include "app/StartScreen.h"
#include "buttonpanel/ButtonPanelCanvas.h"
#include "buttonpanel/ButtonPanelLayoutModel.h"
#include "buttonpanel/ButtonPanelView.h"
#include "diagram/catalog/PlayDiagramHeaderFields.h"
#include "diagram/editor/PlayDiagramEditorHeaderToolbar.h"
#include "diagram/editor/PlayDiagramEditorView.h"
#include "diagram/mode/DiagramDrawHeader.h"
#include "diagram/mode/DiagramDrawMode.h"
#include "diagram/mode/DiagramModeController.h"
#include "diagram/mode/DiagramModeView.h"
#include "diagram/workspace/DiagramWorkspaceModePicker.h"
#include "diagram/workspace/PlayDiagramWorkspaceView.h"
#include "editor/EditorScreen.h"
#include "editor/EditorSelectionModal.h"
#include "editor/EditorTimelineView.h"
#include "export/DetailedEditModal.h"
#include "marking/MarkingWorkspaceSession.h"
#include "model/EditorProjectSnapshot.h"
#include "playbook/PlayLibrarySheets.h"
#include "production/DazudadureView.h"
#include "production/tables/ProductionItemsTableCells.h"
#include "projection/PlayDiagramProjectionView.h"
#include "settings/PreferencesSections.h"
#include "settings/QuillmerePreferencesSheet.h"
#include "state/AppState.h"
#include "state/ProductionListEditor.h"
#include "support/CoachView.h"
#include "support/DividerDrag.h"
#include "support/RealDisplay.h"
#include "support/ScopedInterfaceLanguage.h"
#include "support/SmallScreenRun.h"
#include "ui/ModalCards.h"
#include "ui/ModalSheetFrame.h"

#include <QAction>
#include <QHeaderView>
#include <QLayout>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QTableView>
#include <QToolButton>

// Titles, texts and columns seen whole, through the program's own windows on a real display under
// a window manager, at 1920 × 1080 (the display the display tests run on) and on a small laptop's
// 1366 × 768, in both languages.

namespace {

using Kind = MarkingAuxiliaryWindowKind;

struct Look {
    bool smallScreen;
    QuillmereLanguagePreference language;
};

void PrintTo(const Look& look, std::ostream* out)
{
    *out << (look.smallScreen ? "1366 x 768, " : "1920 x 1080, ")
         << rawValue(look.language).toStdString();
}

std::string lookName(const ::testing::TestParamInfo<Look>& info)
{
    return std::string(info.param.smallScreen ? "At1366" : "At1920") +
           (info.param.language == QuillmereLanguagePreference::spanish ? "InSpanish"
                                                                        : "InEnglish");
}

class ScreensWholeDisplay : public ::testing::TestWithParam<Look> {
protected:
    // False when the test has nothing left to do here: it ran on the small screen, or there is no
    // display.
    bool onTheScreen() { return onTheScreenOfItsSize(GetParam().smallScreen); }

    // From the marking workspace to its production, with a list of every mark chosen.
    void goToProductionWithAList()
    {
        controller().goToProductionFromMarking();
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return controller().currentScreen() == ContentScreen::production; }, 10000));
        QList<QUuid> marks;
        for (const Mark& mark : analysis.marks)
            marks.append(mark.id);
        const std::optional<QUuid> list =
            app->appState().listEditor().createManualList(QStringLiteral("Ataques"), marks);
        ASSERT_TRUE(list);
        app->appState().selectActiveProductionList(*list);
    }

    // The program started over the home, in the look's language, its window framed.
    QuillmereApp& start(bool ownPanel = true)
    {
        analysis = AppOnScreen::fillHome(ownPanel);
        language = std::make_unique<ScopedInterfaceLanguage>(GetParam().language);
        app = std::make_unique<QuillmereApp>();
        AppOnScreen::waitForFramedWindow(app->window());
        return *app;
    }
    void maximize()
    {
        MainWindow& window = app->window();
        window.setWindowState(window.windowState() | Qt::WindowMaximized);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return window.frameGeometry().width() >= AppOnScreen::available().width() - 2; },
            10000));
        ASSERT_TRUE(AppOnScreen::waitForStillFrames([&] { return window.frameGeometry(); }));
    }
    ContentController& controller() { return app->window().content()->controller(); }
    static void settle() { AppOnScreen::processEventsFor(300); }

    void TearDown() override
    {
        if (app)
            app->window().close();
        app.reset();
        language.reset();
    }

    AnalysisSnapshot analysis;
    std::unique_ptr<ScopedInterfaceLanguage> language;
    std::unique_ptr<QuillmereApp> app;
};

// The window manager draws a title centred over the window's frame, between its icon on the left
// and its three buttons on the right (openbox: "sans" at 8 points, bold): a title wider than the
// frame leaves it is cut in the middle.
void expectTitleWhole(QMessageBox* alert, const std::string& what, const std::string& look)
{
    ASSERT_TRUE(alert) << what << ": no alert";
    ASSERT_TRUE(QTest::qWaitForWindowExposed(alert)) << what;
    ASSERT_TRUE(QTest::qWaitFor([&] { return windowHasOwnDecorations(alert); }, 10000)) << what;
    ASSERT_TRUE(AppOnScreen::waitForStillFrames([&] { return alert->frameGeometry(); })) << what;
    QFont titleFont(QStringLiteral("Sans"));
    titleFont.setPointSize(8);
    titleFont.setBold(true);
    const int title = QFontMetrics(titleFont).horizontalAdvance(alert->windowTitle());
    constexpr int buttonsOnEachSide = 50;
    EXPECT_GE(alert->frameGeometry().width(), title + 2 * buttonsOnEachSide)
        << what << ": the title «" << alert->windowTitle().toStdString() << "» needs " << title
        << " px over a frame of " << alert->frameGeometry().width();
    if (CoachView::picturesWanted()) {
        const QRect frame = alert->frameGeometry();
        CoachView::savePicture(
            alert->screen()
                ->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height())
                .toImage(),
            QString::fromStdString("alert-" + what + "-" + look));
    }
}

// The window's child of type `Shown` once it shows; null, and a failure, if it never does.
template <typename Shown> Shown* shownChild(QWidget& window)
{
    Shown* shown = nullptr;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            shown = window.findChild<Shown*>();
            return shown && shown->isVisible();
        },
        10000));
    return shown && shown->isVisible() ? shown : nullptr;
}

template <typename Found> QMessageBox* shownAlert(Found found)
{
    QMessageBox* alert = nullptr;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            alert = found();
            return alert && alert->isVisible();
        },
        10000));
    return alert;
}

// Every window of the program on screen now: no section of one lies over another, no control
// over another of its row, no content of a scroll area out of its reach, no control shown only in
// part by what holds it; with `squeezes`, also no control given less room than it needs by its
// layout.
void expectNoSectionLaidOver(const std::string& where, bool squeezes = false)
{
    QList<QRect> frames;
    const auto shownWindows = [] {
        QList<QWidget*> shown;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->isVisible())
                shown.append(window);
        }
        return shown;
    };
    ASSERT_TRUE(AppOnScreen::waitForStillFrames([&] {
        QList<QRect> all;
        for (const QWidget* window : shownWindows())
            all.append(window->frameGeometry());
        return all;
    })) << where;
    for (QWidget* window : shownWindows()) {
        const std::string name =
            (window->windowTitle().isEmpty() ? window->objectName() : window->windowTitle())
                .toStdString();
        for (const QStringList& faults :
             {CoachView::sectionsLaidOver(*window), CoachView::siblingControlsLaidOver(*window),
              CoachView::unreachableContents(*window), CoachView::controlsCutOff(*window),
              squeezes ? CoachView::controlsSqueezed(*window) : QStringList()}) {
            for (const QString& fault : faults)
                ADD_FAILURE() << where << ", window «" << name << "» "
                              << rectText(window->geometry()) << ": " << fault.toStdString();
        }
    }
    if (CoachView::picturesWanted()) {
        const QString test =
            QString::fromUtf8(::testing::UnitTest::GetInstance()->current_test_info()->name());
        CoachView::savePicture(
            QGuiApplication::primaryScreen()->grabWindow(0).toImage(),
            QStringLiteral("sections-%1-%2")
                .arg(QString::fromStdString(where).replace(u' ', u'-'), test.section(u'/', -1)));
    }
}

// The window or sheet that `open` shows over the program's window, checked as the one above,
// then closed.
void expectSheetWhole(const std::string& what, const std::function<void()>& open)
{
    QSet<QWidget*> before;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible())
            before.insert(window);
    }
    open();
    QPointer<QWidget> shown;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            for (QWidget* window : QApplication::topLevelWidgets()) {
                if (window->isVisible() && !before.contains(window))
                    shown = window;
            }
            return shown != nullptr;
        },
        10000))
        << what << " showed nothing";
    ASSERT_NO_FATAL_FAILURE(expectNoSectionLaidOver(what));
    if (auto* sheet = qobject_cast<ModalSheet*>(shown.data()))
        sheet->dismiss();
    else
        shown->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shown || !shown->isVisible(); }, 10000)) << what;
}

// A new play, made and opened from the playbook's bar: the play editor with its positions
// palette closed, as it opens, then open.
void expectNewPlayEditorWhole(QWidget& window, DiagramModeView& diagram)
{
    diagram.controller().setWorkspaceMode(DiagramWorkspaceMode::draw);
    AppOnScreen::processEventsFor(300);
    QTest::mouseClick(AppOnScreen::button(window, "newPlayButton"), Qt::LeftButton);
    NewPlayLibrarySheet* newPlay = shownChild<NewPlayLibrarySheet>(window);
    ASSERT_TRUE(newPlay);
    QTest::keyClicks(newPlay->nameField(), QStringLiteral("Presion"));
    QTest::mouseClick(newPlay->footer()->primaryButton(), Qt::LeftButton);
    PlayDiagramEditorView* playEditor = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            playEditor = diagram.drawMode()->editor();
            return playEditor && playEditor->isVisible() &&
                   !window.findChild<NewPlayLibrarySheet*>();
        },
        10000));
    AppOnScreen::processEventsFor(300);
    ASSERT_FALSE(playEditor->palettePanel()->isVisible());
    ASSERT_NO_FATAL_FAILURE(expectNoSectionLaidOver("the play editor of a new play"));
    QTest::mouseClick(playEditor->headerToolbar()->paletteButton(), Qt::LeftButton);
    AppOnScreen::processEventsFor(300);
    ASSERT_TRUE(playEditor->palettePanel()->isVisible());
    ASSERT_NO_FATAL_FAILURE(
        expectNoSectionLaidOver("the play editor of a new play, its positions palette open"));
}

// A project in the editor's folder whose one clip is the first mark of the analysis; its file.
QString storeEditorProject(const AnalysisSnapshot& analysis, QUuid& clipId)
{
    EditorProjectSnapshot project;
    project.id = QUuid::createUuid();
    project.name = QStringLiteral("Resumen");
    EditorTrack track;
    track.id = QUuid::createUuid();
    EditorClip clip;
    clip.id = QUuid::createUuid();
    clip.mediaId = analysis.media.id;
    clip.tInMs = analysis.marks.first().tInMs;
    clip.tOutMs = analysis.marks.first().tOutMs;
    track.clips.append(clip);
    project.videoTracks.append(track);
    PersistenceManager::shared().saveEditorProject(project);
    clipId = clip.id;
    return PersistenceManager::shared().editorProjectFileURL(project);
}

} // namespace

TEST_P(ScreensWholeDisplay, AlertsShowTheirTitlesWhole)
{
    if (!onTheScreen())
        return;
    start();
    QAction* about = app->window().menuBar()->findChild<QAction*>(QStringLiteral("aboutAction"));
    ASSERT_TRUE(about);
    about->trigger();
    QMessageBox* box = shownAlert([] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->objectName() == QStringLiteral("aboutQuillmere"))
                return qobject_cast<QMessageBox*>(window);
        }
        return static_cast<QMessageBox*>(nullptr);
    });
    expectTitleWhole(box, "about", lookName({GetParam(), 0}));
    if (box)
        box->close();

    // The diagram screen's alerts with the shortest titles.
    controller().setCurrentScreen(ContentScreen::diagram);
    settle();
    auto* diagram = qobject_cast<DiagramModeView*>(app->window().content()->currentScreenWidget());
    ASSERT_TRUE(diagram);
    for (const char* title : {"diagram.referencias.anadidas", "diagram.listo.para.compartir"}) {
        diagram->controller().showPlaybookAlert(
            QString::fromLatin1(title),
            QStringLiteral("diagram.no.habia.jugadas.listas.para.anadir"));
        QMessageBox* alert = shownAlert([&] { return diagram->playbookAlert(); });
        expectTitleWhole(alert, title, lookName({GetParam(), 0}));
        if (alert)
            alert->close();
        // Gone, so that the next alert is a box of its own.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !diagram->playbookAlert(); }, 10000));
    }
}

TEST_P(ScreensWholeDisplay, ThePreferencesTakeTheSizeTheirSectionsNeedAndShowThemWhole)
{
    if (!onTheScreen())
        return;
    start();
    QAbstractButton* open = AppOnScreen::button(app->window(), "preferencesButton");
    ASSERT_TRUE(open);
    QTest::mouseClick(open, Qt::LeftButton);
    QuillmerePreferencesSheet* sheet = shownChild<QuillmerePreferencesSheet>(app->window());
    ASSERT_TRUE(sheet);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(sheet));
    int neededWidth = 0;
    int neededHeight = 0;
    for (QuillmerePreferencesSection section : preferencesSidebarSections()) {
        SCOPED_TRACE(rawValue(section).toStdString());
        QTest::mouseClick(sheet->sidebarRow(section), Qt::LeftButton);
        settle();
        const QWidget* body = sheet->sectionDetail()->parentWidget();
        ASSERT_TRUE(body && body->layout());
        const QLayout* layout = body->layout();
        neededWidth = std::max(neededWidth, layout->totalSizeHint().width());
        neededHeight = std::max(neededHeight, layout->hasHeightForWidth()
                                                  ? layout->totalHeightForWidth(body->width())
                                                  : layout->totalSizeHint().height());
        for (const QString& cut : CoachView::cutTexts(*sheet))
            ADD_FAILURE() << cut.toStdString();
        CoachView::savePicture(*sheet,
                               QStringLiteral("preferences-%1-%2")
                                   .arg(rawValue(section), lookName({GetParam(), 0}).c_str()));
    }
    // No larger than its largest section needs: within the screen, nothing but that.
    const QSize body = sheet->sectionDetail()->parentWidget()->size();
    EXPECT_LE(body.width(), neededWidth + 1);
    EXPECT_LE(body.height(), neededHeight + 1);
    EXPECT_TRUE(AppOnScreen::available().contains(sheet->frameGeometry()))
        << rectText(sheet->frameGeometry());
}

TEST_P(ScreensWholeDisplay, TheProductionTableKeepsInAndOutInSight)
{
    if (!onTheScreen())
        return;
    start();
    maximize();
    app->appState().reloadAnalysisStore();
    controller().enterMarking(analysis.media.id, false, false);
    settle();
    ASSERT_NO_FATAL_FAILURE(goToProductionWithAList());
    ASSERT_TRUE(AppOnScreen::waitForStillFrames([&] { return app->window().frameGeometry(); }));
    settle();
    QTableView* table = nullptr;
    for (QTableView* candidate :
         app->window().findChildren<QTableView*>(QStringLiteral("quillmere.production.items"))) {
        if (candidate->isVisible())
            table = candidate;
    }
    ASSERT_TRUE(table);
    ASSERT_EQ(table->model()->rowCount(), analysis.marks.size());
    QHeaderView* header = table->horizontalHeader();
    const int shown = table->viewport()->width();
    EXPECT_EQ(table->horizontalScrollBar()->value(), 0);
    for (ProductionItemsColumn column :
         {ProductionItemsColumn::start, ProductionItemsColumn::end}) {
        const int section = int(column);
        const QString title = table->model()->headerData(section, Qt::Horizontal).toString();
        SCOPED_TRACE(title.toStdString());
        const int left = header->sectionViewportPosition(section);
        EXPECT_GE(left, 0);
        EXPECT_LE(left + header->sectionSize(section), shown)
            << "the column ends at " << left + header->sectionSize(section) << " of " << shown;
        EXPECT_GE(header->sectionSize(section), header->fontMetrics().horizontalAdvance(title) + 8);
    }
}

TEST_P(ScreensWholeDisplay, TheButtonPanelWindowShowsEveryButtonOfTheBuiltInPanel)
{
    if (!onTheScreen())
        return;
    start(false);
    AppOnScreen::openTheAnalysis(app->window());
    MarkingWorkspaceWindow* window =
        MarkingMultiWindowManager::shared().windows().value(Kind::buttonPanel);
    ASSERT_TRUE(window);
    auto* view = window->findChild<ButtonPanelView*>();
    ASSERT_TRUE(view);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !view->layoutModel().buttons().isEmpty(); }, 10000));
    const QWidget* viewport = view->scrollArea()->viewport();
    const QRect inSight(viewport->mapToGlobal(QPoint(0, 0)), viewport->size());
    bool master = false;
    for (const ButtonDefinition& button : view->layoutModel().buttons()) {
        const std::optional<QRectF> drawn = view->canvas()->drawnFrame(button.id);
        if (!drawn)
            continue;
        master = master || button.type == ButtonType::master;
        const QRect onScreen(view->canvas()->mapToGlobal(drawn->toRect().topLeft()),
                             drawn->toRect().size());
        EXPECT_TRUE(inSight.contains(onScreen))
            << button.title.toStdString() << " at " << rectText(onScreen) << ", in sight "
            << rectText(inSight);
    }
    EXPECT_TRUE(master) << "no master button";
    EXPECT_FALSE(view->scrollArea()->horizontalScrollBar()->isVisible());
    EXPECT_FALSE(view->scrollArea()->verticalScrollBar()->isVisible());
}

TEST_P(ScreensWholeDisplay, TheDrawProjectionWindowOpensWithItsTitleBarInSight)
{
    if (!onTheScreen())
        return;
    // A play in the library (the looks before this one in the run may have left it there).
    if (PersistenceManager::shared().defaultPlaybookLibrary().plays.isEmpty())
        saveSharedLibraryPlay(QStringLiteral("Cuernos"));
    start();
    controller().setCurrentScreen(ContentScreen::diagram);
    settle();
    auto* diagram = qobject_cast<DiagramModeView*>(app->window().content()->currentScreenWidget());
    ASSERT_TRUE(diagram);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return diagram->controller().fields().selectedPlayId.has_value(); }, 10000));
    QTest::mouseClick(diagram->drawMode()->header()->projectionField()->button(), Qt::LeftButton);
    QWidget* window = PlayDiagramProjectionWindowPresenter::shared().activeWindow();
    ASSERT_TRUE(window);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    ASSERT_TRUE(QTest::qWaitFor([&] { return windowHasOwnDecorations(window); }, 10000));
    ASSERT_TRUE(AppOnScreen::waitForStillFrames([&] { return window->frameGeometry(); }));
    AppOnScreen::expectWithinTheScreen(*window, "the Draw projection window");
    expectNoSectionLaidOver("the Draw projection window");
    // The screen holds it at its smallest too.
    const QMargins decorations = windowDecorationsOf(window);
    const QSize smallest = window->minimumSize().grownBy(decorations);
    EXPECT_LE(smallest.width(), AppOnScreen::available().width());
    EXPECT_LE(smallest.height(), AppOnScreen::available().height());
    window->close();
}

TEST_P(ScreensWholeDisplay, TheDetailedEditOpensWithItsTitleBarInSight)
{
    if (!onTheScreen())
        return;
    start();
    const Mark& mark = analysis.marks.first();
    ProductionItem item;
    item.id = QUuid::createUuid();
    item.markId = mark.id;
    DetailedEditContext context;
    context.id = item.id;
    context.item = item;
    context.mark = mark;
    context.videoUrl = analysis.media.videoPath.value_or(QUrl());
    context.clipIn = mark.tInMs;
    context.clipOut = mark.tOutMs;
    // Over the program's window and store, as the clip preview opens it.
    DetailedEditModal* modal = DetailedEditModal::present(
        app->appState(), DetailedEditModalServices{nullptr, &PersistenceManager::shared()},
        context, {}, {}, {}, &app->window());
    ASSERT_TRUE(modal);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(modal));
    ASSERT_TRUE(QTest::qWaitFor([&] { return windowHasOwnDecorations(modal); }, 10000));
    ASSERT_TRUE(AppOnScreen::waitForStillFrames([&] { return modal->frameGeometry(); }));
    AppOnScreen::expectWithinTheScreen(*modal, "the detailed edit");
    expectNoSectionLaidOver("the detailed edit");
    const QSize smallest = modal->minimumSize().grownBy(windowDecorationsOf(modal));
    EXPECT_LE(smallest.width(), AppOnScreen::available().width());
    EXPECT_LE(smallest.height(), AppOnScreen::available().height());
    modal->close();
}

// The window at its default size (on the small screen, maximized, as a coach has it there): the
// home, the preferences, the editor and its sheets, the marking workspace and its shot chart
// and play diagram windows, the production, its projection, the diagram screen's modes and the
// play editor of a new play.
TEST_P(ScreensWholeDisplay, NoSectionOfAScreenOrSheetLiesOverAnother)
{
    if (!onTheScreen())
        return;
    if (PersistenceManager::shared().defaultPlaybookLibrary().plays.isEmpty())
        saveSharedLibraryPlay(QStringLiteral("Cuernos"));
    // At its default size whatever an earlier test left it at.
    UserDefaults::standard().setBool(MainWindowPlacement::maximizedKey, false);
    start();
    MainWindow& window = app->window();
    if (GetParam().smallScreen)
        ASSERT_NO_FATAL_FAILURE(maximize());
    else
        ASSERT_EQ(window.size(), QSize(1280, 800));
    QUuid clipId;
    const QString project = storeEditorProject(analysis, clipId);
    ASSERT_NO_FATAL_FAILURE(expectNoSectionLaidOver("the home"));
    StartScreen* home = window.content()->startScreen();
    for (const char* card : {"statAnalyses", "statProductions", "statButtonLayouts"}) {
        ASSERT_NO_FATAL_FAILURE(expectSheetWhole(std::string("the home's ") + card, [&] {
            QTest::mouseClick(home->findChild<QWidget*>(card), Qt::LeftButton);
        }));
    }
    ASSERT_NO_FATAL_FAILURE(
        expectSheetWhole("every analysis", [&] { home->setShowingAllAnalyses(true); }));
    ASSERT_NO_FATAL_FAILURE(
        expectSheetWhole("every production", [&] { home->setShowingAllProductions(true); }));

    QTest::mouseClick(AppOnScreen::button(window, "preferencesButton"), Qt::LeftButton);
    QuillmerePreferencesSheet* preferences = shownChild<QuillmerePreferencesSheet>(window);
    ASSERT_TRUE(preferences);
    for (QuillmerePreferencesSection section : preferencesSidebarSections()) {
        QTest::mouseClick(preferences->sidebarRow(section), Qt::LeftButton);
        settle();
        ASSERT_NO_FATAL_FAILURE(
            expectNoSectionLaidOver("the preferences, " + rawValue(section).toStdString()));
    }
    preferences->dismiss();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !preferences->isVisible(); }, 10000));

    // The editor, through the home's card and its picker.
    QTest::mouseClick(window.content()->startScreen()->statsGrid()->editorCard(), Qt::LeftButton);
    EditorSelectionModal* picker = nullptr;
    ModalSelectableRow* row = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            picker = window.findChild<EditorSelectionModal*>();
            for (ModalSelectableRow* each :
                 picker ? picker->rowViews() : QList<ModalSelectableRow*>())
                if (each->property("qmPath").toString() == project)
                    row = each;
            return picker && picker->isVisible() && row;
        },
        10000));
    ASSERT_NO_FATAL_FAILURE(expectNoSectionLaidOver("the editor's picker"));
    QTest::mouseClick(row, Qt::LeftButton);
    QTest::mouseClick(picker->footer()->primaryButton(), Qt::LeftButton);
    EditorScreen* editor = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            editor = window.findChild<EditorScreen*>();
            return editor && editor->isVisible();
        },
        20000));
    // Without a production's lists in the store it asks for a production file at once.
    settle();
    if (!editor->productionSheet())
        QTest::mouseClick(AppOnScreen::button(window, "editorProductionButton"), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return editor->productionSheet() && editor->productionSheet()->isVisible(); },
        10000));
    ASSERT_NO_FATAL_FAILURE(expectNoSectionLaidOver("the editor's production sheet"));
    editor->productionSheet()->dismiss();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !editor->productionSheet(); }, 10000));
    const std::optional<QRectF> block = editor->timeline()->blockRect(clipId);
    ASSERT_TRUE(block);
    QTest::mouseClick(editor->timeline()->viewport(), Qt::LeftButton, Qt::NoModifier,
                      block->center().toPoint());
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return editor->editor().previewPlayer() != nullptr; }, 10000));
    ASSERT_NO_FATAL_FAILURE(expectNoSectionLaidOver("the editor"));
    QTest::mouseClick(AppOnScreen::button(window, "editorExportButton"), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return editor->exportSheet() && editor->exportSheet()->isVisible(); }, 10000));
    ASSERT_NO_FATAL_FAILURE(expectNoSectionLaidOver("the editor's export sheet"));
    editor->exportSheet()->dismiss();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !editor->exportSheet(); }, 10000));
    QTest::mouseClick(AppOnScreen::button(window, "editorBackButton"), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return controller().currentScreen() == ContentScreen::start; }, 10000));

    // The marking workspace, the production of its analysis and the projection of that.
    // This test's own analysis: the home lists the earlier tests' too.
    app->appState().reloadAnalysisStore();
    controller().enterMarking(analysis.media.id, false, false);
    ASSERT_TRUE(QTest::qWaitFor(
        [] {
            const auto& windows = MarkingMultiWindowManager::shared().windows();
            for (Kind kind : {Kind::buttonPanel, Kind::actionFeed, Kind::graphicTimeline}) {
                if (!windows.value(kind) || !windows.value(kind)->windowHandle() ||
                    !windows.value(kind)->windowHandle()->isExposed())
                    return false;
            }
            return true;
        },
        20000))
        << "the workspace's windows did not show";
    ASSERT_NO_FATAL_FAILURE(expectNoSectionLaidOver("the marking workspace"));
    ASSERT_NO_FATAL_FAILURE(expectSheetWhole("the marking workspace's shot chart window", [] {
        MarkingMultiWindowManager::shared().toggleAuxiliaryWindow(Kind::courtShotChart);
    }));
    // The play diagram window of a mark, as its action panel opens it, with its divider dragged
    // to either end.
    MarkingWorkspaceSession* session = MarkingMultiWindowManager::shared().activeSession();
    ASSERT_TRUE(session);
    session->setPlayDiagramTargetMarkId(analysis.marks.first().id);
    QPointer<QWidget> diagramWindow;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            diagramWindow = MarkingMultiWindowManager::shared().playDiagramWindow();
            return diagramWindow && diagramWindow->windowHandle() &&
                   diagramWindow->windowHandle()->isExposed();
        },
        20000))
        << "the play diagram window did not show";
    ASSERT_NO_FATAL_FAILURE(expectNoSectionLaidOver(
        "the marking workspace's play diagram window, its play picker", true));
    // The mark links no play yet: the window offers the library's, and one is opened to edit.
    QAbstractButton* edit = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            edit = AppOnScreen::button(*diagramWindow, "editPlayButton");
            return edit && edit->isVisible();
        },
        10000));
    QTest::mouseClick(edit, Qt::LeftButton);
    PlayDiagramWorkspaceView* workspace = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            workspace = diagramWindow->findChild<PlayDiagramWorkspaceView*>();
            return workspace && workspace->isVisible() && workspace->splitter();
        },
        10000));
    ASSERT_NO_FATAL_FAILURE(
        expectNoSectionLaidOver("the marking workspace's play diagram window, its editor", true));
    for (int end : {0, workspace->splitter()->width()}) {
        dragDivider(*workspace->splitter(), end);
        settle();
        ASSERT_NO_FATAL_FAILURE(expectNoSectionLaidOver(
            "the marking workspace's play diagram window, its divider dragged to " +
                std::to_string(end),
            true));
    }
    diagramWindow->close();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return !diagramWindow || !diagramWindow->isVisible(); }, 10000));
    ASSERT_NO_FATAL_FAILURE(goToProductionWithAList());
    settle();
    ASSERT_NO_FATAL_FAILURE(expectNoSectionLaidOver("the production screen"));
    // Its clip preview and its court view.
    auto* production = window.findChild<DazudadureView*>();
    ASSERT_TRUE(production && !production->currentItems().isEmpty());
    production->openPreview(production->currentItems().first().id,
                            DazudadurePreviewClipAction::none);
    settle();
    ASSERT_NO_FATAL_FAILURE(expectNoSectionLaidOver("the production's clip preview"));
    production->closePreview(std::nullopt);
    production->showCourtView(true);
    settle();
    ASSERT_NO_FATAL_FAILURE(expectNoSectionLaidOver("the production's court view"));
    production->showCourtView(false);
    settle();
    controller().openProjectionFromProduction();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return controller().currentScreen() == ContentScreen::projection; }, 10000));
    settle();
    ASSERT_NO_FATAL_FAILURE(expectNoSectionLaidOver("the projection screen"));

    // The diagram screen in each of its modes.
    controller().setCurrentScreen(ContentScreen::diagram);
    settle();
    auto* diagram = qobject_cast<DiagramModeView*>(app->window().content()->currentScreenWidget());
    ASSERT_TRUE(diagram);
    for (DiagramWorkspaceMode mode : allDiagramWorkspaceModes()) {
        diagram->controller().setWorkspaceMode(mode);
        settle();
        ASSERT_NO_FATAL_FAILURE(expectNoSectionLaidOver(
            "the diagram screen, " + diagramWorkspaceModeId(mode).toStdString()));
    }
    ASSERT_NO_FATAL_FAILURE(expectNewPlayEditorWhole(window, *diagram));
}

INSTANTIATE_TEST_SUITE_P(, ScreensWholeDisplay,
                         ::testing::Values(Look{false, QuillmereLanguagePreference::spanish},
                                           Look{false, QuillmereLanguagePreference::english},
                                           Look{true, QuillmereLanguagePreference::spanish},
                                           Look{true, QuillmereLanguagePreference::english}),
                         lookName);

#include "MarkingStoreFixture.h"
#include "RecordingWindowManager.h"
#include "marking/BasketballCourtCoordinatePicker.h"
#include "marking/MarkingAnalysisHeader.h"
#include "marking/MarkingView.h"
#include "marking/MarkingViewerPanel.h"
#include "marking/MarkingZoneEditor.h"
#include "platform/Localization.h"

#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

class RecordingZoneEditors : public MarkingZoneEditorFactory {
public:
    QWidget* makeZoneEditor(const MarkingZoneEditorArguments& arguments, QWidget* parent) override
    {
        last = arguments;
        auto* editor = new QWidget(parent);
        editor->setObjectName("zoneEditor");
        return editor;
    }
    MarkingZoneEditorArguments last;
};

QStringList entryNames(QMenu* menu)
{
    QStringList names;
    for (QAction* action : menu->actions()) {
        if (action->isSeparator())
            names << "-";
        else
            names << action->objectName();
    }
    return names;
}

class MarkingScreen : public MarkingStoreFixture {
protected:
    void SetUp() override
    {
        MarkingStoreFixture::SetUp();
        session->setWindowManager(&windows);
        window = std::make_unique<QWidget>();
        window->resize(1200, 800);
        auto* layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        view = new MarkingView(
            model, *store, *session, [this] { calls << "production"; }, [this] { calls << "home"; },
            &zoneEditors);
        layout->addWidget(view);
    }
    void TearDown() override
    {
        headers.clear();
        window.reset();
        MarkingStoreFixture::TearDown();
    }

    // A header of its own at a width, as the screen's would be laid out.
    MarkingAnalysisHeader* headerAt(int width)
    {
        headers.push_back(std::make_unique<MarkingAnalysisHeader>([this] { calls << "production"; },
                                                                  [this] { calls << "home"; },
                                                                  model, *session, *store));
        headers.back()->resize(width, 72);
        headers.back()->show();
        return headers.back().get();
    }
    template <class T> T* find(const char* name) { return view->findChild<T*>(name); }

    RecordingWindowManager windows;
    RecordingZoneEditors zoneEditors;
    std::unique_ptr<QWidget> window;
    MarkingView* view = nullptr;
    QStringList calls;
    std::vector<std::unique_ptr<MarkingAnalysisHeader>> headers;
};

} // namespace

TEST_F(MarkingScreen, ComingOnScreenStartsTheWorkspaceAndLeavingEndsIt)
{
    writePanel("Mi panel", {button("Ataque", ButtonType::category, "a")});
    store->setSelectedButtonLayoutName(QString("Mi panel"));
    store->useDefaultMarkingViewerPlacementOnNextWorkspaceOpen = true;
    window->show();
    // The workspace is activated first, so its main viewer is the window registered after it.
    EXPECT_EQ(windows.takeCalls(),
              (QStringList{"activateWorkspace true", "registerMainViewerWindow"}));
    EXPECT_EQ(windows.registeredWindow, window.get());
    EXPECT_EQ(store->activeButtonLayoutName(), QString("Mi panel"));
    EXPECT_TRUE(session->hasKeyMonitor());
    EXPECT_TRUE(store->selectedButtonLayoutName());
    ASSERT_TRUE(waitUntil([&] { return !store->selectedButtonLayoutName(); }, 2000));
    EXPECT_EQ(store->activeButtonLayoutName(), QString("Mi panel"));

    store->setIsIAROIEditingOnMainViewer(true);
    session->setIsIAClipTaggingMode(true);
    window->hide();
    EXPECT_EQ(windows.takeCalls(), QStringList{"closeAllWorkspaceWindows"});
    EXPECT_FALSE(session->hasKeyMonitor());
    EXPECT_FALSE(session->isIAClipTaggingMode());
    EXPECT_FALSE(store->isIAROIEditingOnMainViewer());

    // Coming back without an opening flow asks for no default placement.
    window->show();
    EXPECT_EQ(windows.takeCalls(),
              (QStringList{"activateWorkspace false", "registerMainViewerWindow"}));
}

TEST_F(MarkingScreen, SessionFieldsOpenAndCloseTheToolWindows)
{
    model.setActions({"00:01 → 00:02 – A > X"});
    model.selectAction(0);
    model.setIsEditingAction(true);
    model.recordPlaybackTime(5);
    model.handleCategoryTap("B", 0, 0);
    window->show();
    windows.takeCalls();

    session->setShowingTrimEditor(true);
    session->setShowingTrimEditor(true); // the same value again: no second window
    session->setShowingTrimEditor(false);
    EXPECT_EQ(windows.takeCalls(), (QStringList{"showTrimEditorWindow", "closeTrimEditorWindow"}));
    EXPECT_FALSE(model.isEditingAction());
    EXPECT_EQ(model.currentCategory(), QString("A")); // the edit was cancelled

    const QUuid mark = QUuid::createUuid();
    session->setPlayDiagramTargetMarkId(mark);
    session->setPlayDiagramConsultContext(PlayDiagramConsultContext{QUuid::createUuid(), mark});
    session->setPlayDiagramTargetMarkId(std::nullopt); // the consult context keeps it open
    session->setPlayDiagramConsultContext(std::nullopt);
    EXPECT_EQ(windows.takeCalls(),
              (QStringList{"showPlayDiagramConsultWindow", "showPlayDiagramEditWindow",
                           "closePlayDiagramWindow"}));

    session->setSystemPickerContext(ButtonPanelSystemPickerContext{QUuid::createUuid(), 0, 0});
    session->setSystemPickerContext(ButtonPanelSystemPickerContext{QUuid::createUuid(), 0, 0});
    session->setSystemPickerContext(std::nullopt);
    session->setPlayerPickerContext(ButtonPanelPlayerPickerContext{QUuid::createUuid()});
    session->setPlayerPickerContext(std::nullopt);
    EXPECT_EQ(windows.takeCalls(), (QStringList{"showSystemPickerWindow", "showSystemPickerWindow",
                                                "closeSystemPickerWindow", "showPlayerPickerWindow",
                                                "closePlayerPickerWindow"}));
}

TEST_F(MarkingScreen, ACourtRequestBringsTheButtonPanelForwardUnlessTrimming)
{
    MarkingEventRecorder recorder;
    model.setActions({"00:01 → 00:02 – A > Tiro"});
    recorder.install(model);
    recorder.courtEnabled = true;
    recorder.courtDescriptors = {"Tiro"};
    window->show();
    windows.takeCalls();
    model.selectAction(0);
    model.requestCourtCoordinatesForSelectedAction();
    EXPECT_TRUE(windows.calls.isEmpty());
    processEventsFor(5);
    EXPECT_EQ(windows.takeCalls(), QStringList{"focusButtonPanelWindow"});
    model.endCourtCoordinateWait();

    session->setShowingTrimEditor(true);
    windows.takeCalls();
    model.requestCourtCoordinatesForSelectedAction();
    processEventsFor(5);
    EXPECT_TRUE(windows.calls.isEmpty());
}

TEST_F(MarkingScreen, ZoneEditingTakesTheViewersPlace)
{
    window->show();
    store->setIsIAROIEditingOnMainViewer(true);
    EXPECT_TRUE(view->noPlayerState()->isVisible()); // no video open
    const int generation = session->playerSurfaceLayoutGeneration();
    find<QPushButton>("markingBackToViewer")->click();
    EXPECT_FALSE(store->isIAROIEditingOnMainViewer());
    EXPECT_TRUE(view->viewerPanel()->isVisible());
    EXPECT_FALSE(session->isPlayerSurfaceReady());
    EXPECT_GE(session->playerSurfaceLayoutGeneration(), generation + 1);

    openVideo();
    store->setIsIAROIEditingOnMainViewer(true);
    ASSERT_TRUE(view->zoneEditor());
    EXPECT_TRUE(view->zoneEditor()->isVisible());
    EXPECT_EQ(zoneEditors.last.player, store->player());
    EXPECT_FALSE(zoneEditors.last.embeddedInAssistant);
    zoneEditors.last.onClose();
    EXPECT_FALSE(store->isIAROIEditingOnMainViewer());
    EXPECT_TRUE(view->viewerPanel()->isVisible());
}

TEST_F(MarkingScreen, TheBannerShowsWhileSet)
{
    openVideo(); // the banner is drawn over the video
    window->show();
    model.showMarkingFlowBanner(MarkingViewModel::bannerMarkStartFirst, 0.1);
    EXPECT_TRUE(view->bannerLabel()->isVisible());
    EXPECT_EQ(view->bannerLabel()->text(), localizedAppString(MarkingViewModel::bannerMarkStartFirst));
    ASSERT_TRUE(waitUntil([&] { return !view->bannerLabel()->isVisible(); }, 2000));
}

TEST_F(MarkingScreen, TheViewerPresentsTheCourtPickerWhileTheViewModelWaits)
{
    MarkingEventRecorder recorder;
    recorder.install(model);
    recorder.courtEnabled = true;
    recorder.marksWithCourtPosition.insert(QUuid());
    model.setActions({"00:01 → 00:02 – A > Tiro"});
    recorder.courtDescriptors = {"Tiro"};
    // The viewer asks for the position while the button panel is over it.
    session->setButtonPanelUsesViewerOverlay(true, model, *store);
    window->show();
    model.selectAction(0);
    model.requestCourtCoordinatesForSelectedAction();
    processEventsFor(5);
    ASSERT_TRUE(view->viewerPanel()->courtPicker());
    EXPECT_TRUE(view->viewerPanel()->courtPicker()->isVisible());
    view->viewerPanel()->courtPicker()->picker()->card()->onPick(0.25, 0.5);
    ASSERT_EQ(recorder.courtCommits.size(), 1);
    EXPECT_EQ(recorder.courtCommits[0].x, 0.25);
    processEventsFor(5);
    EXPECT_TRUE(!view->viewerPanel()->courtPicker() ||
                !view->viewerPanel()->courtPicker()->isVisible());

    model.requestCourtCoordinatesForSelectedAction();
    processEventsFor(5);
    ASSERT_TRUE(view->viewerPanel()->courtPicker());
    view->viewerPanel()->courtPicker()->picker()->skip();
    EXPECT_FALSE(model.awaitingCourtCoordinateTap());
    EXPECT_EQ(recorder.courtCommits.size(), 1);
}

// --- The header ---------------------------------------------------------------------------------

TEST_F(MarkingScreen, HeaderWidthClasses)
{
    window->show();
    struct Row {
        int width;
        MarkingAnalysisHeader::WidthClass widthClass;
    };
    using W = MarkingAnalysisHeader::WidthClass;
    for (const Row& row :
         {Row{980, W::regular}, Row{979, W::compact}, Row{520, W::compact}, Row{519, W::narrow}}) {
        SCOPED_TRACE(row.width);
        MarkingAnalysisHeader* header = headerAt(row.width);
        processEventsFor(1);
        EXPECT_EQ(header->widthClass(), row.widthClass);
        auto* home = header->findChild<QPushButton*>("markingHomeButton");
        auto* production = header->findChild<QPushButton*>("markingProductionButton");
        auto* more = header->findChild<QToolButton*>("markingMoreMenu");
        auto* tools = header->findChild<QToolButton*>("markingToolsMenu");
        auto* brand = header->findChild<QWidget*>("markingBrand");
        ASSERT_TRUE(tools);
        if (row.widthClass == W::narrow) {
            EXPECT_FALSE(home);
            EXPECT_FALSE(production);
            ASSERT_TRUE(more);
            EXPECT_LE(brand->maximumWidth(), 152);
            EXPECT_EQ(tools->toolButtonStyle(), Qt::ToolButtonIconOnly);
            continue;
        }
        ASSERT_TRUE(home);
        ASSERT_TRUE(production);
        EXPECT_FALSE(more);
        if (row.widthClass == W::regular) {
            EXPECT_EQ(home->text(), localizedAppString("marking.volver.al.inicio"));
            EXPECT_EQ(production->text(), localizedAppString("marking.ir.a.produccion"));
            EXPECT_EQ(tools->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
        } else {
            EXPECT_EQ(home->text(), localizedAppString("marking.inicio"));
            EXPECT_TRUE(production->text().isEmpty());
            EXPECT_FALSE(production->icon().isNull());
            EXPECT_EQ(
                production->toolTip(),
                localizedAppString("marking.ir.a.produccion.el.analisis.se.guarda.automatica"));
            EXPECT_EQ(tools->toolButtonStyle(), Qt::ToolButtonIconOnly);
        }
        home->click();
        production->click();
    }
    EXPECT_EQ(calls,
              (QStringList{"home", "production", "home", "production", "home", "production"}));
}

TEST_F(MarkingScreen, TheMoreMenuReachesEveryControl)
{
    window->show();
    MarkingAnalysisHeader* header = headerAt(400);
    processEventsFor(1);
    auto* more = header->findChild<QToolButton*>("markingMoreMenu");
    ASSERT_TRUE(more);
    QMenu* menu = more->menu();
    EXPECT_EQ(entryNames(menu),
              (QStringList{"marking.disposicion", "-", "marking.pista", "-",
                           "marking.volver.al.inicio", "marking.ir.a.produccion"}));
    QMenu* disposition = menu->actions().first()->menu();
    EXPECT_EQ(entryNames(disposition),
              (QStringList{"marking.tamano.del.visor", "marking.distribucion.del.espacio", "-",
                           "marking.linea.de.tiempo.grafica", "marking.botonera.ventana",
                           "marking.acciones"}));
    windows.takeCalls();
    QMenu* sizes = disposition->actions()[0]->menu();
    for (QAction* entry : sizes->actions())
        entry->trigger();
    for (QAction* entry : disposition->actions()[1]->menu()->actions())
        entry->trigger();
    disposition->actions()[4]->trigger();
    disposition->actions()[4]->trigger();
    menu->actions()[2]->trigger();
    menu->actions()[4]->trigger();
    menu->actions()[5]->trigger();
    EXPECT_EQ(
        windows.takeCalls(),
        (QStringList{"resizeMainViewer half", "resizeMainViewer threeQuarters",
                     "resizeMainViewer full", "resizeMainViewer fitScreen",
                     "applyLayoutPreset studio false", "applyLayoutPreset viewerFocused false",
                     "applyLayoutPreset timelineFocused false", "toggleAuxiliaryWindow buttonPanel",
                     "toggleAuxiliaryWindow buttonPanel", "toggleAuxiliaryWindow courtShotChart"}));
    EXPECT_FALSE(windows.auxiliaryWindow(MarkingAuxiliaryWindowKind::buttonPanel));
    EXPECT_EQ(calls, (QStringList{"home", "production"}));
}

TEST_F(MarkingScreen, TheToolsMenuFollowsPanelEditing)
{
    window->show();
    MarkingAnalysisHeader* header = headerAt(1100);
    processEventsFor(1);
    auto* tools = header->findChild<QToolButton*>("markingToolsMenu");
    ASSERT_TRUE(tools);
    QMenu* menu = tools->menu();
    emit menu->aboutToShow();
    EXPECT_EQ(entryNames(menu), (QStringList{"marking.partir.con.ia", "marking.editar.botonera"}));
    session->setIsButtonPanelEditingMode(true);
    emit menu->aboutToShow();
    EXPECT_EQ(entryNames(menu),
              (QStringList{"marking.partir.con.ia", "marking.salir.de.edicion.de.botonera"}));
    windows.takeCalls();
    // No content makes the rough-cut assistant yet: its command stands disabled.
    EXPECT_FALSE(menu->actions()[0]->isEnabled());
    menu->actions()[0]->trigger();
    menu->actions()[1]->trigger();
    EXPECT_FALSE(session->isButtonPanelEditingMode());
    EXPECT_TRUE(windows.takeCalls().isEmpty());

    auto* court = header->findChild<QToolButton*>("markingCourtButton");
    court->click();
    EXPECT_EQ(windows.takeCalls(), QStringList{"toggleAuxiliaryWindow courtShotChart"});
    EXPECT_FALSE(court->toolTip().isEmpty());
}

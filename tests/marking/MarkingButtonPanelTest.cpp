#include "marking/MarkingButtonPanel.h"
#include "MarkingPanelsFixture.h"
#include "RecordingWindowManager.h"
#include "buttonpanel/ButtonPanelCanvas.h"
#include "buttonpanel/ButtonPanelLayoutModel.h"
#include "buttonpanel/ButtonPanelView.h"
#include "marking/MarkingCourtPickerPresenter.h"

#include <QAccessible>

namespace {

class FooterProvider : public MarkingPickerFooterProvider {
public:
    QWidget* makePickerFooter(ButtonPanelPickerSessionMemory&, std::function<void()> systems,
                              std::function<void()> players, QWidget* parent) override
    {
        openSystems = std::move(systems);
        openPlayers = std::move(players);
        return new QWidget(parent);
    }
    std::function<void()> openSystems;
    std::function<void()> openPlayers;
};

class MarkingButtonPanelTest : public MarkingPanelsFixture {
protected:
    void SetUp() override
    {
        MarkingPanelsFixture::SetUp();
        master = button("Inicio", ButtonType::master);
        master.frame = CGRectCodable{20, 20, 140, 50};
        ataque = button("Ataque", ButtonType::category, {}, 2, 1);
        ataque.frame = CGRectCodable{200, 20, 140, 50};
        tiro = button("Tiro", ButtonType::descriptor);
        tiro.frame = CGRectCodable{380, 20, 140, 50};
        system = button("Sistema", ButtonType::systemPicker, {}, 3, 4);
        system.frame = CGRectCodable{20, 120, 140, 50};
        writePanel("default", {master, ataque, tiro, system});
        session->setWindowManager(&windows);
    }

    void TearDown() override
    {
        panel.reset();
        session->buttonPanelLayoutModel.reset();
        MarkingPanelsFixture::TearDown();
    }

    MarkingButtonPanel& makePanel(MarkingButtonPanelPlacement placement,
                                  MarkingButtonPanel::CurationTarget target = {})
    {
        session->buttonPanelLayoutModel =
            std::make_shared<ButtonPanelLayoutModel>(*persistence, false, "default");
        layout = session->buttonPanelLayoutModel.get();
        MarkingButtonPanel::Inputs inputs;
        inputs.placement = placement;
        inputs.curationTargetMarkId = std::move(target);
        inputs.pickerFooter = &footer;
        panel = std::make_unique<MarkingButtonPanel>(*session, model, *store, *layout, inputs);
        panel->resize(900, 500);
        panel->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(panel.get()));
        return *panel;
    }

    void press(const ButtonDefinition& definition)
    {
        ButtonPanelCanvas* canvas = panel->canvasView()->canvas();
        const auto frame = canvas->drawnFrame(definition.id);
        ASSERT_TRUE(frame.has_value()) << definition.title.toStdString();
        QTest::mouseClick(canvas, Qt::LeftButton, Qt::NoModifier, frame->center().toPoint());
    }

    ButtonDefinition master, ataque, tiro, system;
    RecordingWindowManager windows;
    FooterProvider footer;
    ButtonPanelLayoutModel* layout = nullptr;
    std::unique_ptr<MarkingButtonPanel> panel;
};

} // namespace

TEST_F(MarkingButtonPanelTest, CanvasPressesMakeMarksWithTheirLeadInTheFile)
{
    makePanel(MarkingButtonPanelPlacement::auxiliaryWindow);
    fake().time = 10.0;
    press(master);
    fake().time = 14.0;
    press(ataque);
    ASSERT_EQ(store->marks().size(), 1);
    EXPECT_EQ(store->marks()[0].tInMs, 10000);
    EXPECT_EQ(store->marks()[0].tOutMs, 14000);
    press(tiro);
    EXPECT_EQ(store->marks()[0].descriptorIds.size(), 1);

    // A category pressed on its own takes its lead around the pressed time.
    model.clearEditingState();
    press(master);
    model.handleCategoryTap("Ataque", 2, 1); // completes the master action
    fake().time = 30.0;
    press(ataque);
    store->finishMarkingSave();
    const auto saved = persistence->findAnalysisForVideo(store->currentMedia()->id);
    ASSERT_TRUE(saved);
    bool leadFound = false;
    for (const Mark& mark : saved->marks)
        leadFound = leadFound || (mark.tInMs == 28000 && mark.tOutMs == 31000);
    EXPECT_TRUE(leadFound);
}

// A screen reader finds the painted buttons by their titles, where they are drawn, and presses
// them as a click does: marks while marking, the selection in edit mode.
TEST_F(MarkingButtonPanelTest, AScreenReaderReadsAndPressesThePanelsButtons)
{
    makePanel(MarkingButtonPanelPlacement::auxiliaryWindow);
    ButtonPanelCanvas* canvas = panel->canvasView()->canvas();
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(canvas);
    ASSERT_NE(face, nullptr);
    EXPECT_FALSE(face->text(QAccessible::Name).isEmpty());
    // Every drawn button, in panel order: ours and the picker the panel adds.
    QList<ButtonDefinition> shown;
    for (const ButtonDefinition& definition : layout->buttons()) {
        if (canvas->drawnFrame(definition.id))
            shown.append(definition);
    }
    ASSERT_GE(shown.size(), 4);
    ASSERT_EQ(face->childCount(), shown.size());
    const auto element = [&](const ButtonDefinition& definition) -> QAccessibleInterface* {
        for (int i = 0; i < face->childCount(); ++i) {
            if (face->child(i)->text(QAccessible::Name) == definition.title)
                return face->child(i);
        }
        return nullptr;
    };
    for (int i = 0; i < shown.size(); ++i) {
        SCOPED_TRACE(shown[i].title.toStdString());
        QAccessibleInterface* button = face->child(i);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->role(), QAccessible::Button);
        EXPECT_EQ(button->text(QAccessible::Name), shown[i].title);
        EXPECT_EQ(button->parent(), face);
        EXPECT_EQ(face->indexOfChild(button), i);
        const QRect drawn = canvas->drawnFrame(shown[i].id)->toAlignedRect();
        EXPECT_EQ(button->rect(), QRect(canvas->mapToGlobal(drawn.topLeft()), drawn.size()));
        EXPECT_EQ(face->childAt(button->rect().center().x(), button->rect().center().y()), button);
        ASSERT_NE(button->actionInterface(), nullptr);
        EXPECT_EQ(button->actionInterface()->actionNames(),
                  QStringList{QAccessibleActionInterface::pressAction()});
    }

    fake().time = 10.0;
    element(master)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    fake().time = 14.0;
    element(ataque)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    ASSERT_EQ(store->marks().size(), 1);
    EXPECT_EQ(store->marks()[0].tInMs, 10000);
    EXPECT_EQ(store->marks()[0].tOutMs, 14000);
    element(tiro)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(store->marks()[0].descriptorIds.size(), 1);

    layout->setEditingMode(true);
    QAccessibleInterface* button = element(ataque);
    EXPECT_TRUE(button->state().selectable);
    EXPECT_FALSE(button->state().selected);
    button->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(layout->selectedButtonIds(), QSet<QUuid>{ataque.id});
    EXPECT_TRUE(button->state().selected);
    EXPECT_EQ(store->marks().size(), 1);

    // A button taken out of the panel leaves the elements.
    layout->setEditingMode(false);
    writePanel("default", {master, ataque, system});
    layout->reloadCurrentLayout();
    QCoreApplication::processEvents();
    ASSERT_EQ(face->childCount(), shown.size() - 1);
    EXPECT_EQ(element(tiro), nullptr);
    EXPECT_NE(element(ataque), nullptr);
}

TEST_F(MarkingButtonPanelTest, PressesWhileTheVideoPreparesLeaveOnePendingCapture)
{
    makePanel(MarkingButtonPanelPlacement::viewerOverlay);
    fake().status = AppStatePlayer::ItemStatus::unknown;
    fake().time = 3.0;
    panel->masterTapHandler();
    ASSERT_TRUE(session->pendingMarkTimeCapture());
    EXPECT_FALSE(session->pendingMarkTimeCapture()->markLead);
    panel->categoryTapHandler("Ataque", 2, 1);
    ASSERT_TRUE(session->pendingMarkTimeCapture());
    EXPECT_EQ(session->pendingMarkTimeCapture()->markLead, (MarkingViewModel::MarkLead{2, 1}));
    EXPECT_TRUE(session->pendingMarkTimeCapture()->refreshSummaryAfterTime);
    EXPECT_EQ(model.actions().size(), 1); // the view model was called at once

    // The session watches the loading video and fills the capture in when it is ready.
    session->observeItemReady(*store, store->player());
    fake().time = 8.0;
    fake().becomeReady();
    processEventsFor(5);
    EXPECT_FALSE(session->pendingMarkTimeCapture());
}

TEST_F(MarkingButtonPanelTest, WithoutAPlayerNoTimeIsRecorded)
{
    store->tearDownPlayer();
    makePanel(MarkingButtonPanelPlacement::auxiliaryWindow);
    panel->masterTapHandler();
    EXPECT_EQ(model.actions().size(), 1);
    EXPECT_FALSE(session->pendingMarkTimeCapture());
}

TEST_F(MarkingButtonPanelTest, EditModeRefusesEveryPress)
{
    makePanel(MarkingButtonPanelPlacement::viewerOverlay);
    session->setIsButtonPanelEditingMode(true);
    fake().time = 5.0;
    panel->masterTapHandler();
    panel->categoryTapHandler("Ataque", 2, 1);
    panel->descriptorTapHandler("Tiro");
    panel->handleSystemButton(system);
    panel->openPlayersFromFooter();
    panel->openSystemsFromFooter();
    EXPECT_TRUE(model.actions().isEmpty());
    EXPECT_FALSE(session->systemPickerContext());
    EXPECT_FALSE(session->playerPickerContext());
    EXPECT_FALSE(panel->showsPickerFooter());
}

TEST_F(MarkingButtonPanelTest, RetaggingAnAutomaticCutGoesToTheStore)
{
    tag(0, 10, MarkingViewModel::iaSegmentCategory, {"Tiro"});
    tag(10, 20, "Defensa");
    const QUuid cut = model.metadata()[0].id;
    makePanel(MarkingButtonPanelPlacement::auxiliaryWindow);
    model.selectAction(0);
    EXPECT_TRUE(panel->isRowTaggingMode());
    EXPECT_EQ(panel->resolvedCurationTargetMarkId(), cut);
    EXPECT_FALSE(panel->showsPickerFooter());

    const qsizetype actions = model.actions().size();
    panel->masterTapHandler(); // ignored while a row is retagged
    EXPECT_EQ(model.actions().size(), actions);
    EXPECT_EQ(model.selectedActionIndex(), 0);
    panel->categoryTapHandler("Defensa", 0, 0);
    const Mark mark = *store->markWithId(cut);
    EXPECT_NE(mark.categoryId, QUuid());
    for (const Category& category : store->categories()) {
        if (category.id == mark.categoryId) {
            EXPECT_EQ(category.name, "Defensa");
        }
    }
    EXPECT_TRUE(mark.descriptorIds.isEmpty());
    EXPECT_FALSE(mark.iaSegmentationPassId);
    EXPECT_EQ(model.actions().size(), actions);

    // A title that is no category name (another letter case) marks normally.
    model.selectAction(0);
    panel->categoryTapHandler("defensa", 0, 0);
    EXPECT_EQ(model.markingFlowBanner(), MarkingViewModel::bannerDeselectOrEdit);
}

TEST_F(MarkingButtonPanelTest, RetaggedDescriptorsKeepNameOrder)
{
    for (const char* name : {"b10", "b2", "b1"})
        store->findOrCreateDescriptor(name);
    tag(0, 10, MarkingViewModel::iaSegmentCategory, {"b10", "b2"});
    const QUuid cut = model.metadata()[0].id;
    QUuid target = cut;
    makePanel(MarkingButtonPanelPlacement::curationSidebar, [&] { return std::optional(target); });
    panel->descriptorTapHandler("b1");
    const auto names = [&] {
        QStringList list;
        const std::optional<Mark> mark = store->markWithId(cut);
        for (const QUuid& id : mark->descriptorIds) {
            for (const Descriptor& descriptor : store->descriptors()) {
                if (descriptor.id == id)
                    list << descriptor.name;
            }
        }
        return list;
    };
    EXPECT_EQ(names(), QStringList({"b1", "b2", "b10"}));
    panel->descriptorTapHandler("b2"); // already there: removed, the rest in order
    EXPECT_EQ(names(), QStringList({"b1", "b10"}));
    // A failed retagging in the sidebar changes nothing at all.
    const qsizetype actions = model.actions().size();
    panel->descriptorTapHandler("desconocido");
    EXPECT_EQ(model.actions().size(), actions);
    EXPECT_FALSE(panel->showsPickerFooter());
}

TEST_F(MarkingButtonPanelTest, PickersAndTheirBanners)
{
    makePanel(MarkingButtonPanelPlacement::auxiliaryWindow);
    EXPECT_TRUE(panel->showsPickerFooter());
    fake().setRate(1.0);
    panel->handleSystemButton(system); // no master press yet
    EXPECT_EQ(model.markingFlowBanner(), MarkingViewModel::bannerMarkStartFirst);
    EXPECT_FALSE(session->systemPickerContext());
    EXPECT_EQ(fake().rate(), 1.0);
    panel->handlePlayerButton(system); // no category
    EXPECT_EQ(model.markingFlowBanner(), MarkingViewModel::bannerChooseSystemFirst);
    EXPECT_FALSE(session->playerPickerContext());
    footer.openPlayers();
    EXPECT_TRUE(session->playerPickerContext());

    panel->masterTapHandler();
    panel->handleSystemButton(system);
    ASSERT_TRUE(session->systemPickerContext());
    EXPECT_EQ(session->systemPickerContext()->markPreSeconds, 3);
    EXPECT_EQ(session->systemPickerContext()->markPostSeconds, 4);
    EXPECT_EQ(fake().rate(), 0.0);
}

TEST_F(MarkingButtonPanelTest, FooterSystemsWithoutASystemButtonHaveNoLead)
{
    makePanel(MarkingButtonPanelPlacement::auxiliaryWindow);
    // The model adds its standard picker buttons to a file: take them out of the live panel.
    layout->setButtons({master, ataque});
    panel->openSystemsFromFooter();
    ASSERT_TRUE(session->systemPickerContext());
    EXPECT_EQ(session->systemPickerContext()->markPreSeconds, 0);
    EXPECT_EQ(session->systemPickerContext()->markPostSeconds, 0);
}

TEST_F(MarkingButtonPanelTest, CourtPickerOnlyInItsWindowAndNotUnderTheTrimEditor)
{
    const QUuid id = tag(1, 2, "Ataque");
    makePanel(MarkingButtonPanelPlacement::viewerOverlay);
    model.selectAction(0);
    session->setCourtCoordinatesEnabled(true);
    store->setMarkCourtPosition(id, 0.5, 0.5);
    model.requestCourtCoordinatesForSelectedAction();
    ASSERT_TRUE(model.awaitingCourtCoordinateTap());
    EXPECT_FALSE(panel->isCourtPickerPresented());
    EXPECT_FALSE(panel->courtPicker()->sheet());

    MarkingButtonPanel::Inputs inputs;
    MarkingButtonPanel window(*session, model, *store, *layout, inputs);
    window.show();
    EXPECT_TRUE(window.isCourtPickerPresented());
    ASSERT_TRUE(window.courtPicker()->sheet());
    session->setShowingTrimEditor(true);
    EXPECT_FALSE(window.isCourtPickerPresented());
    window.courtPicker()->update();
    QCoreApplication::processEvents();
    EXPECT_TRUE(model.awaitingCourtCoordinateTap()); // hidden, not skipped
    session->setShowingTrimEditor(false);
    window.courtPicker()->update();
    ASSERT_TRUE(window.courtPicker()->sheet());
    window.courtPicker()->sheet()->picker()->skip();
    EXPECT_FALSE(model.awaitingCourtCoordinateTap());
    EXPECT_FALSE(model.pendingCourtCoordsMarkId());
}

TEST_F(MarkingButtonPanelTest, ALayoutAskingForCourtPointsSwitchesThemOn)
{
    ButtonDefinition shot = button("Tiro", ButtonType::descriptor);
    shot.requestsCourtCoordinates = true;
    writePanel("Pista", {master, shot});
    writePanel("Simple", {master});
    makePanel(MarkingButtonPanelPlacement::auxiliaryWindow);
    panel->handleLayoutChanged("Simple");
    EXPECT_EQ(store->activeButtonLayoutName(), "Simple");
    EXPECT_FALSE(session->courtCoordinatesEnabled());
    panel->handleLayoutChanged("Pista");
    EXPECT_EQ(store->activeButtonLayoutName(), "Pista");
    EXPECT_TRUE(session->courtCoordinatesEnabled());
    panel->handleLayoutChanged("Simple"); // never switched off here
    EXPECT_TRUE(session->courtCoordinatesEnabled());
    // The layout model's callbacks are the panel's.
    ASSERT_TRUE(layout->onLayoutChanged);
    layout->onLayoutChanged("Pista");
    EXPECT_EQ(store->activeButtonLayoutName(), "Pista");
}

TEST_F(MarkingButtonPanelTest, EditingOverTheViewerOpensTheDetachedWindowAndPauses)
{
    makePanel(MarkingButtonPanelPlacement::viewerOverlay);
    EXPECT_TRUE(panel->usesDetachedEditingWindow());
    fake().setRate(2.0);
    layout->setEditingMode(true);
    layout->onEditingModeChanged(true);
    EXPECT_TRUE(session->isButtonPanelEditingMode());
    EXPECT_TRUE(windows.calls.contains("showButtonPanelEditWindow"));
    EXPECT_EQ(fake().rate(), 0.0);
    layout->setEditingMode(false);
    layout->onEditingModeChanged(false);
    EXPECT_FALSE(session->isButtonPanelEditingMode());
    EXPECT_TRUE(windows.calls.contains("closeButtonPanelEditWindow"));
    EXPECT_EQ(fake().rate(), 0.0); // leaving edit mode does not resume

    // A panel shown while editing joins the editing.
    session->setIsButtonPanelEditingMode(true);
    layout->setEditingMode(false);
    panel->attachLayoutModel();
    EXPECT_TRUE(layout->editingMode());
}

TEST_F(MarkingButtonPanelTest, TheOverlayShowsALayoutAwayFromItsOriginWholeInASmallViewer)
{
    // A layout whose buttons start 40 points in (with the players' picker the panel adds), over
    // a viewer narrower than it.
    for (ButtonDefinition* definition : {&master, &ataque, &tiro, &system}) {
        definition->frame.originX += 20;
        definition->frame.originY += 20;
    }
    writePanel("default", {master, ataque, tiro, system});
    makePanel(MarkingButtonPanelPlacement::viewerOverlay);
    panel->resize(320, 200);
    QCoreApplication::processEvents();
    ButtonPanelCanvas* canvas = panel->canvasView()->canvas();
    const QRectF host(QPointF(canvas->mapTo(panel.get(), QPoint(0, 0))), QSizeF(canvas->size()));
    ASSERT_TRUE(QRectF(panel->rect()).contains(host));
    ASSERT_GE(layout->buttons().size(), 4);
    for (const ButtonDefinition& definition : layout->buttons()) {
        const std::optional<QRectF> drawn = canvas->drawnFrame(definition.id);
        ASSERT_TRUE(drawn.has_value()) << definition.title.toStdString();
        EXPECT_TRUE(QRectF(canvas->rect()).contains(*drawn))
            << definition.title.toStdString() << " drawn at " << drawn->x() << ", " << drawn->y()
            << " " << drawn->width() << " x " << drawn->height() << " in " << canvas->width()
            << " x " << canvas->height();
    }
    // The buttons drawn smaller are still pressed where they are drawn.
    fake().time = 10.0;
    press(master);
    fake().time = 14.0;
    press(ataque);
    ASSERT_EQ(store->marks().size(), 1);
    EXPECT_EQ(store->marks()[0].tOutMs, 14000);
}

#include "MarkingStoreFixture.h"
#include "RecordingWindowManager.h"
#include "marking/MarkingPlaybookFiling.h"

namespace {

class RecordingPlaybookFiling : public MarkingPlaybookFiling {
public:
    QSet<QUuid> playbooks;
    QStringList calls;
    std::optional<QUuid> existingPlaybookId(const QUuid& id) override
    {
        return playbooks.contains(id) ? std::optional<QUuid>(id) : std::nullopt;
    }
    QString playGroupName(const QUuid&, const QString& fallback) override
    {
        return fallback.isEmpty() ? QStringLiteral("Ataque") : fallback;
    }
    bool addSystemPlayToPlaybook(const QUuid&, const QUuid&, const QString& group) override
    {
        calls << "add " + group;
        return true;
    }
};

class MarkingSessionPickers : public MarkingStoreFixture {
protected:
    void SetUp() override
    {
        MarkingStoreFixture::SetUp();
        session->setWindowManager(&windows);
        session->setPlaybookFiling(&filing);
        openVideo();
    }

    void tag(double masterSeconds, double categorySeconds)
    {
        fake().time = masterSeconds;
        session->captureMarkTime(model, *store, std::nullopt, false);
        model.handleMasterTap();
        fake().time = categorySeconds;
        session->captureMarkTime(model, *store, MarkingViewModel::MarkLead{0, 0}, true);
        model.handleCategoryTap("Ataque", 0, 0);
    }

    SystemDiagramDecisionPrompt ask(const QString& name = "Cuernos")
    {
        const SystemDiagramDecisionPrompt prompt{QUuid::createUuid(), name, QUuid::createUuid(),
                                                 QUuid::createUuid(), "#AA3300"};
        session->setSystemPickerContext(ButtonPanelSystemPickerContext{QUuid::createUuid(), 1, 2});
        session->setPendingSystemDiagramDecision(prompt);
        return prompt;
    }

    RecordingWindowManager windows;
    RecordingPlaybookFiling filing;
};

} // namespace

TEST_F(MarkingSessionPickers, CreatingTheDiagramOfAStoredActionOpensItAtOnce)
{
    readyPlayer(10.0);
    tag(10.0, 12.0);
    ASSERT_EQ(store->marks().size(), 1);
    fake().time = 14.0;
    const SystemDiagramDecisionPrompt prompt = ask();
    session->pickerSessionMemory().setPlaybookId(prompt.playbookId);
    filing.playbooks.insert(prompt.playbookId);
    session->handleSystemPicked(true, model, *store);

    ASSERT_EQ(store->marks().size(), 1);
    const Mark mark = store->marks()[0];
    EXPECT_EQ(store->categories().last().name, QString("Cuernos"));
    EXPECT_EQ(mark.tInMs, 13000);
    EXPECT_EQ(mark.tOutMs, 16000);
    EXPECT_EQ(mark.linkedPlayId, prompt.playId);
    EXPECT_EQ(mark.linkedPlaybookId, prompt.playbookId);
    EXPECT_EQ(session->playDiagramTargetMarkId(), mark.id);
    EXPECT_FALSE(session->pendingSystemDiagramOpen());
    EXPECT_FALSE(session->systemPickerContext());
    EXPECT_FALSE(session->pendingSystemDiagramDecision());
    EXPECT_EQ(filing.calls, QStringList{"add Ataque"});

    // A second answer finds no question and does nothing.
    session->setSystemPickerContext(ButtonPanelSystemPickerContext{QUuid::createUuid(), 0, 0});
    session->handleSystemPicked(true, model, *store);
    EXPECT_EQ(store->marks().size(), 1);
    EXPECT_EQ(session->pickerSessionMemory().usedSystems().size(), 1);
}

TEST_F(MarkingSessionPickers, TheDiagramOfAnActionStillWaitingForItsTimeOpensOnceStored)
{
    session->attachPlayerObservers(*store);
    session->captureMarkTime(model, *store, std::nullopt, false);
    model.handleMasterTap();
    const SystemDiagramDecisionPrompt prompt = ask();
    session->handleSystemPicked(true, model, *store);
    EXPECT_TRUE(store->marks().isEmpty());
    ASSERT_TRUE(session->pendingSystemDiagramOpen());
    EXPECT_FALSE(session->playDiagramTargetMarkId());

    fake().duration = 600.0;
    fake().time = 40.0;
    fake().becomeReady();
    processEventsFor(5);
    ASSERT_EQ(store->marks().size(), 1);
    EXPECT_EQ(store->marks()[0].tInMs, 39000);
    EXPECT_EQ(store->marks()[0].linkedPlayId, prompt.playId);
    EXPECT_EQ(session->playDiagramTargetMarkId(), store->marks()[0].id);
    EXPECT_FALSE(session->pendingSystemDiagramOpen());
}

TEST_F(MarkingSessionPickers, ContinuingWithoutDiagramLinksButOpensNothing)
{
    readyPlayer(10.0);
    tag(10.0, 12.0);
    ask("Flex");
    session->handleSystemPicked(false, model, *store);
    ask("Flex");
    session->handleSystemPicked(false, model, *store);
    EXPECT_FALSE(session->playDiagramTargetMarkId());
    EXPECT_TRUE(store->marks()[0].linkedPlayId.has_value());
    EXPECT_EQ(session->pickerSessionMemory().usedSystems().size(), 2); // two different plays
    EXPECT_TRUE(filing.calls.isEmpty());                               // no playbook chosen
}

TEST_F(MarkingSessionPickers, ALinkedPlayReachesTheAnalysisFile)
{
    readyPlayer(10.0);
    tag(10.0, 12.0);
    const QUuid playbook = QUuid::createUuid();
    const QUuid play = QUuid::createUuid();
    const qint64 revision = store->marksRevision();
    store->linkPlayToMark(QUuid::createUuid(), playbook, play); // no such mark: nothing
    EXPECT_EQ(store->marksRevision(), revision);
    store->linkPlayToMark(store->marks()[0].id, playbook, play);
    EXPECT_EQ(store->markWithId(store->marks()[0].id)->linkedPlayId, play);
    store->finishMarkingSave();
    const std::optional<AnalysisSnapshot> saved =
        persistence->findAnalysisForVideo(store->currentMedia()->id);
    ASSERT_TRUE(saved);
    ASSERT_EQ(saved->marks.size(), 1);
    EXPECT_EQ(saved->marks[0].linkedPlaybookId, playbook);
    EXPECT_EQ(saved->marks[0].linkedPlayId, play);
}

TEST_F(MarkingSessionPickers, PickerPauseAndResume)
{
    readyPlayer();
    session->applySpeedMode(MarkingSpeedMode::forward(2), *store);
    session->pauseForPicker(*store);
    EXPECT_EQ(fake().rate(), 0.0);
    fake().setRate(3.0); // something starts the player again in the same turn
    processEventsFor(5);
    EXPECT_EQ(fake().rate(), 0.0);

    // Resuming restores the speed, and tries once more on the next turn.
    session->applySpeedMode(MarkingSpeedMode::forward(2), *store);
    const auto mode = session->speedMode();
    fake().setRate(0.0);
    session->resumeAfterPicker(true, *store);
    EXPECT_EQ(fake().rate(), 3.0);
    fake().setRate(0.0);
    processEventsFor(5);
    EXPECT_EQ(fake().rate(), 3.0);
    EXPECT_EQ(session->speedMode(), mode);

    // A system picker keeps the video paused; a pause after a resume disarms its retry.
    session->setSystemPickerContext(ButtonPanelSystemPickerContext{QUuid::createUuid(), 0, 0});
    fake().setRate(0.0);
    session->resumeAfterPicker(true, *store);
    EXPECT_EQ(fake().rate(), 0.0);
    session->setSystemPickerContext(std::nullopt);
    session->resumeAfterPicker(true, *store);
    session->pauseForPicker(*store);
    processEventsFor(5);
    EXPECT_EQ(fake().rate(), 0.0);
}

TEST_F(MarkingSessionPickers, RoughCutTaggingSelectsTheFirstSegment)
{
    readyPlayer(0.0, 600.0);
    model.setActions(
        {"00:05 – Ataque", "00:20 → 00:30 – IA · segmento", "00:40 → 00:50 – IA · segmento"});
    store->setIsIAROIEditingOnMainViewer(true);
    session->setIsButtonPanelEditingMode(true);
    const int generation = session->playerSurfaceLayoutGeneration();
    session->beginIAClipTagging(model, *store);
    EXPECT_TRUE(session->isIAClipTaggingMode());
    EXPECT_FALSE(session->isButtonPanelEditingMode());
    EXPECT_FALSE(store->isIAROIEditingOnMainViewer());
    EXPECT_EQ(session->playerSurfaceLayoutGeneration(), generation + 1);
    EXPECT_EQ(model.selectedActionIndex(), 1);
    EXPECT_EQ(windows.calls, (QStringList{"bringAuxiliaryWindowToFront actionFeed",
                                          "bringAuxiliaryWindowToFront buttonPanel"}));
    // The seek waits for the new surface.
    EXPECT_TRUE(fake().seeks.isEmpty());
    session->markPlayerSurfaceReady(*store);
    ASSERT_EQ(fake().seeks.size(), 1);
    EXPECT_EQ(fake().seeks[0].seconds, 20.0);

    MarkingViewModel none;
    none.setActions({"00:05 – Ataque"});
    none.setSelectedActionIndex(0);
    session->beginIAClipTagging(none, *store);
    EXPECT_FALSE(none.selectedActionIndex());
}

// --- Button-panel presentation -----------------------------------------------------------------

TEST_F(MarkingSessionPickers, OverlaySettingIsReadOnlyWhenItIsABoolean)
{
    const std::pair<QVariant, bool> rows[] = {{QVariant(), false},
                                              {QVariant("hello"), false},
                                              {QVariant(true), true},
                                              {QVariant(false), false}};
    for (const auto& [stored, expected] : rows) {
        if (stored.isValid())
            defaults->setValue(MarkingWorkspaceSession::viewerOverlayKey, stored);
        else
            defaults->remove(MarkingWorkspaceSession::viewerOverlayKey);
        MarkingWorkspaceSession fresh(*defaults, notifications);
        EXPECT_EQ(fresh.buttonPanelUsesViewerOverlay(), expected)
            << stored.toString().toStdString();
        EXPECT_TRUE(fresh.isMuted());
        EXPECT_TRUE(fresh.speedMode().isNormal());
        EXPECT_DOUBLE_EQ(fresh.videoDisplayAspectRatio(), 16.0 / 9.0);
        EXPECT_EQ(fresh.speedSteps(), (QList<float>{1, 2, 3, 4, 5, 10, 15}));
    }
}

TEST_F(MarkingSessionPickers, MovingThePanelIntoAndOutOfTheOverlay)
{
    CountedLayoutModel layout(*persistence);
    session->buttonPanelLayoutModel = layout.model;
    windows.active = session.get();
    session->setButtonPanelUsesViewerOverlay(false, model, *store);
    EXPECT_TRUE(windows.calls.isEmpty());
    processEventsFor(20);
    EXPECT_EQ(*layout.saves, 0);

    layout.model->setEditingMode(true);
    session->setIsButtonPanelEditingMode(true);
    windows.bringAuxiliaryWindowToFront(MarkingAuxiliaryWindowKind::buttonPanel);
    windows.takeCalls();
    session->setButtonPanelUsesViewerOverlay(true, model, *store);
    EXPECT_TRUE(session->isButtonPanelEditingMode()); // the model is being edited
    ASSERT_TRUE(waitUntil([&] { return *layout.saves == 1; }, 5000));
    EXPECT_TRUE(defaults->boolValue(MarkingWorkspaceSession::viewerOverlayKey));
    EXPECT_EQ(windows.takeCalls(),
              (QStringList{"closeAuxiliaryWindow buttonPanel", "applyButtonPanelPlacement"}));

    session->setButtonPanelUsesViewerOverlay(false, model, *store);
    EXPECT_EQ(windows.takeCalls(),
              (QStringList{"showAuxiliaryWindow buttonPanel", "applyButtonPanelPlacement"}));

    layout.model->setEditingMode(false);
    windows.active = nullptr; // another session's workspace is shown
    session->setButtonPanelUsesViewerOverlay(true, model, *store);
    EXPECT_FALSE(session->isButtonPanelEditingMode());
    EXPECT_EQ(windows.takeCalls(), QStringList{"applyButtonPanelPlacement"});
}

TEST_F(MarkingSessionPickers, EditingTogglesWithAndWithoutALayoutModel)
{
    windows.active = session.get();
    session->toggleButtonPanelEditing();
    EXPECT_EQ(windows.takeCalls(), QStringList{"bringAuxiliaryWindowToFront buttonPanel"});
    // The window made the model meanwhile; the retry on the next turn starts editing.
    CountedLayoutModel layout(*persistence);
    *layout.onEditingModeChanged = [this](bool editing) {
        session->setIsButtonPanelEditingMode(editing);
    };
    session->buttonPanelLayoutModel = layout.model;
    processEventsFor(5);
    EXPECT_TRUE(layout.model->editingMode());
    EXPECT_TRUE(session->isButtonPanelEditingMode());

    // Beginning again opens the edit window; leaving closes it and the editor's sheets.
    EXPECT_TRUE(session->beginButtonPanelEditing());
    ASSERT_TRUE(windows.buttonPanelEditWindow());
    layout.model->setShowingLayoutPicker(true);
    layout.model->setShowingBulkEditSheet(true);
    windows.takeCalls();
    session->toggleButtonPanelEditing();
    EXPECT_FALSE(layout.model->showingLayoutPicker());
    EXPECT_FALSE(layout.model->showingBulkEditSheet());
    EXPECT_FALSE(windows.buttonPanelEditWindow());
    EXPECT_FALSE(layout.model->editingMode());
    EXPECT_FALSE(session->isButtonPanelEditingMode());
    EXPECT_EQ(*layout.editingCallbacks, (QList<bool>{true, false}));
}

#include "MarkingPanelsFixture.h"
#include "marking/MarkingActionClipsTable.h"
#include "marking/MarkingTrimEditorModal.h"
#include "marking/MarkingTrimEditorStyleTransportBar.h"
#include "marking/MarkingTrimEditorStyleVideoBlock.h"
#include "marking/MarkingTrimModalCurationInfoSection.h"
#include "platform/Localization.h"
#include "ui/TimelineRangeEditor.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>

namespace {

class MarkingTrimEditorTest : public MarkingPanelsFixture {
protected:
    void SetUp() override
    {
        MarkingPanelsFixture::SetUp();
        notifications.observe(QStringLiteral("Quillmere.persistenceDidFail"), &receiver,
                              [this](const QVariantMap&) { ++failureAlerts; });
    }

    void TearDown() override
    {
        editor.reset();
        MarkingPanelsFixture::TearDown();
    }

    // The editor as the trim window shows it, on the selected action in edit mode.
    MarkingTrimEditorModal& openEditor(qsizetype actionIndex)
    {
        model.selectAction(actionIndex);
        model.setIsEditingAction(true);
        session->setShowingTrimEditor(true);
        MarkingTrimEditorModal::Inputs inputs;
        inputs.playerFactory = &trimPlayers;
        inputs.isPresented = [this] { return session->showingTrimEditor(); };
        inputs.setPresented = [this](bool shown) { session->setShowingTrimEditor(shown); };
        editor = std::make_unique<MarkingTrimEditorModal>(*session, model, *store, inputs);
        QObject::connect(session.get(), &MarkingWorkspaceSession::showingTrimEditorChanged,
                         editor.get(), [this] {
                             if (!session->showingTrimEditor()) {
                                 editor->hide();
                                 model.cancelSelectedActionEdit();
                             }
                         });
        editor->resize(1260, 840);
        editor->show();
        return *editor;
    }

    FakeAppStatePlayer& trimPlayer() { return *trimPlayers.last; }

    MarkingTestPlayerFactory trimPlayers;
    std::unique_ptr<MarkingTrimEditorModal> editor;
    QObject receiver;
    int failureAlerts = 0;
};

} // namespace

TEST(MarkingTrimEditorClock, FormatsWholeMinutesAndSeconds)
{
    const QList<std::pair<double, QString>> cases{
        {3725400, "62:05"}, {6000000, "100:00"}, {-5, "00:00"},
        {59999, "00:59"},   {1234.9, "00:01"},   {std::nan(""), "00:00"},
    };
    for (const auto& [ms, text] : cases)
        EXPECT_EQ(MarkingTrimEditorModal::formatClock(ms), text) << ms;
}

TEST_F(MarkingTrimEditorTest, OpensOnTheActionWithItsOwnPlayer)
{
    tag(12, 15.5, "Ataque", {"Tiro"});
    fake().setRate(1.0);
    MarkingTrimEditorModal& trim = openEditor(0);
    EXPECT_EQ(trim.trimStartMs(), 12000);
    EXPECT_EQ(trim.trimEndMs(), 15500);
    EXPECT_EQ(trim.inLabel()->text(), "00:12");
    EXPECT_EQ(trim.outLabel()->text(), "00:15");
    const auto visible = trim.visibleTimelineRange();
    EXPECT_EQ(visible.lower, 0);
    EXPECT_EQ(visible.upper, 45500);
    EXPECT_EQ(trim.categoryHeader()->text(), "Ataque");
    EXPECT_EQ(trim.descriptorsHeader()->text(), "Tiro");

    // Its own player on the same file, muted like the session, sought to the in; the store's
    // player paused.
    ASSERT_TRUE(trim.modalPlayer());
    EXPECT_EQ(session->trimEditorDedicatedPlayer(), trim.modalPlayer());
    EXPECT_EQ(trimPlayer().muted, session->isMuted());
    ASSERT_FALSE(trimPlayer().seeks.isEmpty());
    EXPECT_EQ(trimPlayer().seeks.last().seconds, 12.0);
    EXPECT_EQ(trimPlayer().seeks.last().toleranceBefore, 0.0);
    EXPECT_EQ(fake().rate(), 0.0);
    EXPECT_EQ(trim.videoBlock()->shownPlayer(), trim.modalPlayer());
    EXPECT_TRUE(trim.saveButton()->isEnabled());
    EXPECT_EQ(trim.modalClipsTableSelection(), QSet<qsizetype>({0}));
}

TEST_F(MarkingTrimEditorTest, WithoutAnActionInEditModeItClosesAtOnce)
{
    tag(12, 15.5, "Ataque");
    model.selectAction(0);
    session->setShowingTrimEditor(true);
    MarkingTrimEditorModal::Inputs inputs;
    inputs.playerFactory = &trimPlayers;
    inputs.setPresented = [this](bool shown) { session->setShowingTrimEditor(shown); };
    MarkingTrimEditorModal trim(*session, model, *store, inputs);
    trim.show();
    EXPECT_FALSE(session->showingTrimEditor());
    EXPECT_FALSE(trim.modalPlayer());
    EXPECT_FALSE(session->trimEditorDedicatedPlayer());
}

TEST_F(MarkingTrimEditorTest, DraggedHandlesAreSavedInWholeMilliseconds)
{
    tag(1, 4, "Ataque");
    MarkingTrimEditorModal& trim = openEditor(0);
    trim.setTrimStartMs(1234.9);
    trim.setTrimEndMs(5678.6);
    EXPECT_EQ(trim.rangeEditor()->startMs(), 1234.9);
    trim.saveButton()->click();
    EXPECT_FALSE(session->showingTrimEditor());
    const Mark mark = store->marks().first();
    EXPECT_EQ(mark.tInMs, 1234);
    EXPECT_EQ(mark.tOutMs, 5678);
    EXPECT_FALSE(model.isEditingAction());
    // Closing let its player go and gave the session its speed back.
    EXPECT_FALSE(session->trimEditorDedicatedPlayer());
    EXPECT_FALSE(trim.modalPlayer());
    EXPECT_FALSE(trimPlayer().hasItem);
}

TEST_F(MarkingTrimEditorTest, ARealDragOfTheInHandleIsSaved)
{
    tag(20, 30, "Ataque");
    MarkingTrimEditorModal& trim = openEditor(0);
    QTest::qWait(10);
    TimelineRangeEditor* range = trim.rangeEditor();
    const QPointF grip = range->handleGroupRect(true).center();
    const QPoint from = grip.toPoint();
    const QPoint to = from + QPoint(-60, 0);
    QTest::mousePress(range, Qt::LeftButton, {}, from);
    QMouseEvent move(QEvent::MouseMove, QPointF(to), range->mapToGlobal(QPointF(to)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(range, &move);
    QTest::mouseRelease(range, Qt::LeftButton, {}, to);
    ASSERT_LT(trim.trimStartMs(), 20000);
    const double dragged = trim.trimStartMs();
    trim.saveTrim();
    EXPECT_EQ(store->marks().first().tInMs, qint64(dragged));
    EXPECT_EQ(store->marks().first().tOutMs, 30000);
}

TEST_F(MarkingTrimEditorTest, CancelAndCloseKeepTheTimesAndReleaseThePlayer)
{
    tag(10, 14, "Ataque");
    MarkingTrimEditorModal& trim = openEditor(0);
    trim.setTrimStartMs(2000);
    trim.cancelButton()->click();
    EXPECT_FALSE(session->showingTrimEditor());
    EXPECT_EQ(store->marks().first().tInMs, 10000);
    EXPECT_FALSE(session->trimEditorDedicatedPlayer());

    // The window's close button (the editor hidden) releases the player just as Cancel does.
    MarkingTrimEditorModal& again = openEditor(0);
    ASSERT_TRUE(session->trimEditorDedicatedPlayer());
    again.setTrimEndMs(30000);
    again.hide();
    EXPECT_FALSE(session->trimEditorDedicatedPlayer());
    EXPECT_EQ(store->marks().first().tOutMs, 14000);
}

TEST_F(MarkingTrimEditorTest, ClipAndFullWindows)
{
    tag(590, 599, "Ataque");
    MarkingTrimEditorModal& trim = openEditor(0);
    EXPECT_EQ(trim.visibleTimelineRange().lower, 560000);
    EXPECT_EQ(trim.visibleTimelineRange().upper, 600000);
    trim.fullZoomButton()->click();
    EXPECT_EQ(trim.timelineZoomMode(), MarkingTrimEditorModal::ZoomMode::full);
    EXPECT_EQ(trim.visibleTimelineRange().lower, 0);
    EXPECT_EQ(trim.visibleTimelineRange().upper, 600000);
    // Selecting the action already under edit changes nothing; another row returns to clip.
    trim.handleTableSelectionChange({0});
    EXPECT_EQ(trim.timelineZoomMode(), MarkingTrimEditorModal::ZoomMode::full);
}

TEST_F(MarkingTrimEditorTest, AnActionNearTheEndIsLoadedWithinTheVideo)
{
    tag(599.8, 600, "Ataque");
    MarkingTrimEditorModal& trim = openEditor(0);
    EXPECT_EQ(trim.trimStartMs(), 599500);
    EXPECT_EQ(trim.trimEndMs(), 600000);
}

TEST_F(MarkingTrimEditorTest, StepsAndTableChoicesMoveBothPlayers)
{
    tag(10, 12, "Ataque");
    tag(30, 33, "Defensa");
    tag(50, 52, "Rebote");
    MarkingTrimEditorModal& trim = openEditor(0);
    trim.stepToPreviousMark(); // first action: nothing
    EXPECT_EQ(model.selectedActionIndex(), 0);
    trim.fullZoomButton()->click();
    trim.stepToNextMark();
    EXPECT_EQ(model.selectedActionIndex(), 1);
    EXPECT_EQ(trim.timelineZoomMode(), MarkingTrimEditorModal::ZoomMode::clip);
    EXPECT_EQ(trim.trimStartMs(), 30000);
    EXPECT_EQ(lastSeek(), 30.0);
    EXPECT_EQ(trimPlayer().seeks.last().seconds, 30.0);
    EXPECT_TRUE(model.isEditingAction()); // the edit goes on with the next action
    EXPECT_EQ(trim.modalClipsTableSelection(), QSet<qsizetype>({1}));

    trim.handleTableSelectionChange({2});
    EXPECT_EQ(model.selectedActionIndex(), 2);
    EXPECT_EQ(lastSeek(), 50.0);
    EXPECT_EQ(trimPlayer().seeks.last().seconds, 50.0);
    trim.stepToNextMark(); // last action: nothing
    EXPECT_EQ(model.selectedActionIndex(), 2);
}

TEST_F(MarkingTrimEditorTest, ScrubbingSeeksTheEditorsPlayerOnly)
{
    tag(10, 12, "Ataque");
    MarkingTrimEditorModal& trim = openEditor(0);
    const qsizetype storeSeeks = fake().seeks.size();
    trim.scrubTrimPlayer(-40);
    EXPECT_EQ(trimPlayer().seeks.last().seconds, 0.0);
    trim.scrubTrimPlayer(8123.7);
    EXPECT_EQ(trimPlayer().seeks.last().seconds, 8.123);
    EXPECT_EQ(fake().seeks.size(), storeSeeks);
}

TEST_F(MarkingTrimEditorTest, WithoutAVideoFileItSeeksTheStoresPlayer)
{
    tag(10, 12, "Ataque");
    Media media = *store->currentMedia();
    media.videoPath.reset();
    store->setCurrentMedia(media);
    MarkingTrimEditorModal& trim = openEditor(0);
    EXPECT_FALSE(trim.modalPlayer());
    EXPECT_FALSE(session->trimEditorDedicatedPlayer());
    EXPECT_EQ(fake().seeks.last().seconds, 10.0);
    EXPECT_EQ(trim.videoBlock()->shownPlayer(), store->player());
}

TEST_F(MarkingTrimEditorTest, AnUnknownDurationKeepsTheEditedTimes)
{
    tag(120, 130, "Ataque");
    fake().duration.reset();
    Media media = *store->currentMedia();
    media.durationMs = 0;
    store->setCurrentMedia(media);
    MarkingTrimEditorModal& trim = openEditor(0);
    EXPECT_EQ(trim.videoDurationMs(), 0);
    EXPECT_EQ(trim.trimStartMs(), 120000);
    EXPECT_EQ(trim.trimEndMs(), 130000);
    // The track reaches the clip window past the action, so both handles can move.
    EXPECT_EQ(trim.rangeEditor()->bounds().upper, 160000);
    const auto visible = trim.visibleTimelineRange();
    EXPECT_EQ(visible.lower, 90000);
    EXPECT_EQ(visible.upper, 160000);
    trim.setTimelineZoomMode(MarkingTrimTimelineZoomMode::full);
    EXPECT_EQ(trim.visibleTimelineRange().lower, 0);
    EXPECT_EQ(trim.visibleTimelineRange().upper, 160000);

    trim.setTrimEndMs(131500.7);
    trim.saveButton()->click();
    const Mark mark = store->marks().first();
    EXPECT_EQ(mark.tInMs, 120000);
    EXPECT_EQ(mark.tOutMs, 131500);
}

TEST_F(MarkingTrimEditorTest, TheFocusedNoteFollowsTheStepToAnotherAction)
{
    const QUuid first = tag(10, 12, "Ataque");
    const QUuid second = tag(20, 22, "Defensa");
    struct Step {
        qsizetype from;
        bool next;
        QUuid typedOn;
        QUuid steppedTo;
        QString typed;
    };
    for (const Step& step : {Step{0, true, first, second, "contraataque rapido"},
                             Step{1, false, second, first, "bloqueo directo"}}) {
        MarkingTrimEditorModal& trim = openEditor(step.from);
        QPlainTextEdit* field = trim.curationSection()->noteField();
        QApplication::setActiveWindow(&trim);
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, step.typed);
        const QString before = store->markWithId(step.steppedTo)->note;
        if (step.next)
            trim.stepToNextMark();
        else
            trim.stepToPreviousMark();
        ASSERT_TRUE(field->hasFocus());
        EXPECT_EQ(field->toPlainText(), before);
        QTest::keyClicks(field, " x");
        EXPECT_EQ(store->markWithId(step.typedOn)->note, step.typed);
        EXPECT_EQ(store->markWithId(step.steppedTo)->note, (before + " x").trimmed());
        session->setShowingTrimEditor(false);
        editor.reset();
    }
}

TEST_F(MarkingTrimEditorTest, TheActionDeletedElsewhereClosesTheEditor)
{
    tag(10, 12, "Ataque");
    tag(20, 22, "Defensa");
    openEditor(1);
    model.deleteSelectedAction();
    EXPECT_FALSE(session->showingTrimEditor());
    EXPECT_FALSE(session->trimEditorDedicatedPlayer());
    EXPECT_EQ(store->marks().size(), 1);
}

TEST_F(MarkingTrimEditorTest, ThePanelFileIsReadAtOpenAndOnAPanelChangeOnly)
{
    writePanel("Partido",
               {button("Ataque", ButtonType::category), button("Bloqueo", ButtonType::descriptor)});
    store->selectButtonLayout("Partido");
    tag(10, 12, "Ataque");
    MarkingTrimEditorModal& trim = openEditor(0);
    EXPECT_EQ(trim.buttonLayoutReads(), 1);
    EXPECT_TRUE(trim.curationSection()->descriptorTitles().contains("Bloqueo"));
    for (int i = 0; i < 5; ++i) {
        trim.curationSection()->editNote(QStringLiteral("nota %1").arg(i));
        trim.update();
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(trim.buttonLayoutReads(), 1);

    // A panel removed while the editor is open: the next read finds nothing, silently.
    QFile::remove(store->buttonLayoutFileUrl("Partido").toLocalFile());
    store->setActiveButtonLayoutName("Partido");
    EXPECT_EQ(trim.buttonLayoutReads(), 2);
    EXPECT_FALSE(trim.curationSection()->descriptorTitles().contains("Bloqueo"));
    EXPECT_EQ(failureAlerts, 0);

    // The fallback panel cannot be read: one alert for the run, however often the panel
    // changes.
    writePanel("default", {button("Zona", ButtonType::category)});
    QFile broken(store->buttonLayoutFileUrl("default").toLocalFile());
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly | QIODevice::Truncate));
    broken.write("{ not json");
    broken.close();
    store->setSelectedButtonLayoutName(QStringLiteral("Nunca"));
    store->setActiveButtonLayoutName("Nunca");
    EXPECT_EQ(failureAlerts, 1);
    EXPECT_EQ(trim.buttonLayoutReads(), 4);
    EXPECT_FALSE(trim.curationSection()->categoryTitles().contains("Zona"));
}

TEST_F(MarkingTrimEditorTest, EmptyListShowsNoTable)
{
    MarkingTrimEditorModal::Inputs inputs;
    MarkingTrimEditorModal trim(*session, model, *store, inputs);
    auto* body = trim.marksTable()->parentWidget();
    auto* stack = qobject_cast<QStackedWidget*>(body);
    ASSERT_TRUE(stack);
    EXPECT_EQ(stack->currentIndex(), 0);
    EXPECT_EQ(trim.categoryHeader()->text(), QString(QChar(0x2014)));
    EXPECT_FALSE(trim.saveButton()->isEnabled());
    EXPECT_FALSE(trim.diagramButton()->isEnabled());
}

TEST_F(MarkingTrimEditorTest, DiagramTargetsTheActionsMark)
{
    const QUuid id = tag(10, 12, "Ataque");
    MarkingTrimEditorModal& trim = openEditor(0);
    trim.diagramButton()->click();
    EXPECT_EQ(session->playDiagramTargetMarkId(), id);
    EXPECT_TRUE(session->showingTrimEditor());
}

TEST_F(MarkingTrimEditorTest, KeyboardSaveAndCancel)
{
    tag(10, 12, "Ataque");
    MarkingTrimEditorModal& trim = openEditor(0);
    trim.setTrimEndMs(20000);
    QApplication::setActiveWindow(&trim);
    QTest::keyClick(&trim, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_FALSE(session->showingTrimEditor());
    EXPECT_EQ(store->marks().first().tOutMs, 20000);

    MarkingTrimEditorModal& again = openEditor(0);
    again.setTrimEndMs(25000);
    QApplication::setActiveWindow(&again);
    QTest::keyClick(&again, Qt::Key_Escape, Qt::ControlModifier);
    EXPECT_FALSE(session->showingTrimEditor());
    EXPECT_EQ(store->marks().first().tOutMs, 20000);
}

#include "marking/MarkingActionPanel.h"
#include "MarkingPanelsFixture.h"
#include "marking/MarkingActionClipsTable.h"
#include "marking/MarkingClipsExportPresenter.h"
#include "marking/NotesEditorModal.h"
#include "platform/Localization.h"
#include "platform/LocalizedFormat.h"
#include "support/ScopedInterfaceLanguage.h"

#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>

namespace {

class RecordingExportPresenter : public MarkingClipsExportPresenter {
public:
    void presentClipsExportSheet(const AnalysisExportPayload& payload, AppState&, QWidget*,
                                 std::function<void()> onBeginExport,
                                 std::function<void()> onClosed) override
    {
        shown.append(payload);
        beginExport = std::move(onBeginExport);
        closed = std::move(onClosed);
    }
    QList<AnalysisExportPayload> shown;
    std::function<void()> beginExport;
    std::function<void()> closed;
};

class MarkingActionPanelTest : public MarkingPanelsFixture {
protected:
    void makePanel()
    {
        panel = std::make_unique<MarkingActionPanel>(*session, model, *store, &exporter);
        panel->resize(700, 420);
        panel->show();
        QCoreApplication::processEvents();
    }

    void clickRow(qsizetype actionIndex, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        MarkingActionClipsTable* table = panel->table();
        const int row = table->tableModel()->rowOfAction(actionIndex);
        ASSERT_GE(row, 0);
        const QRect cell = table->visualRect(table->tableModel()->index(row, 1));
        QTest::mouseClick(table->viewport(), Qt::LeftButton, modifiers, cell.center());
    }

    // Lets the panel take in the view model's changes.
    void settle() { processEventsFor(5); }

    RecordingExportPresenter exporter;
    std::unique_ptr<MarkingActionPanel> panel;
};

} // namespace

TEST_F(MarkingActionPanelTest, EmptyAnalysis)
{
    makePanel();
    EXPECT_EQ(panel->headerLabel()->text(), localizedAppString("marking.acciones"));
    EXPECT_TRUE(panel->emptyLabel()->isVisible());
    EXPECT_EQ(panel->emptyLabel()->text(), localizedAppString("marking.sin.marcas.registradas"));
    for (QPushButton* button : {panel->editButton(), panel->diagramButton(), panel->deleteButton(),
                                panel->exportButton()})
        EXPECT_FALSE(button->isEnabled()) << button->objectName().toStdString();
    EXPECT_EQ(panel->statusLabel()->text(),
              localizedAppString("marking.selecciona.una.o.mas.marcas.en.la.tabla"));
    EXPECT_FALSE(panel->taggingBanner()->isVisible());
}

TEST_F(MarkingActionPanelTest, TableClicksSelectAndSeek)
{
    tag(10, 12, "Ataque");
    tag(30, 33, "Defensa");
    tag(50, 51, "Rebote");
    makePanel();
    clickRow(1);
    EXPECT_EQ(model.selectedActionIndex(), 1);
    EXPECT_EQ(lastSeek(), 30.0);
    EXPECT_TRUE(panel->editButton()->isEnabled());
    EXPECT_TRUE(panel->statusLabel()->text().isEmpty());

    // A row added with Ctrl becomes the primary; removing it hands the primary back.
    clickRow(2, Qt::ControlModifier);
    EXPECT_EQ(model.selectedActionIndex(), 2);
    EXPECT_EQ(lastSeek(), 50.0);
    EXPECT_EQ(panel->tableSelection(), QSet<qsizetype>({1, 2}));
    clickRow(0, Qt::ControlModifier);
    clickRow(0, Qt::ControlModifier); // removed again: the primary 2 stays
    EXPECT_EQ(model.selectedActionIndex(), 2);
    clickRow(2, Qt::ControlModifier); // the primary removed: the largest left
    EXPECT_EQ(model.selectedActionIndex(), 1);
    EXPECT_EQ(lastSeek(), 30.0);

    // Clearing the table clears the editing state.
    panel->table()->clearSelection();
    EXPECT_FALSE(model.selectedActionIndex());
    EXPECT_EQ(model.stage(), MarkingViewModel::Stage::idle);
}

TEST_F(MarkingActionPanelTest, SelectionsFromElsewhere)
{
    tag(10, 12, "Ataque");
    tag(30, 33, "Defensa");
    tag(50, 51, "Rebote");
    makePanel();
    clickRow(0);
    clickRow(1, Qt::ControlModifier);
    // Another part selects an action of the multi-selection: it stays.
    model.selectAction(0);
    settle();
    EXPECT_EQ(panel->tableSelection(), QSet<qsizetype>({0, 1}));
    // No selection at all: a multi-selection stays too.
    model.clearEditingState();
    settle();
    EXPECT_EQ(panel->tableSelection(), QSet<qsizetype>({0, 1}));
    // Any other action: the table shows that row alone.
    model.selectAction(2);
    settle();
    EXPECT_EQ(panel->tableSelection(), QSet<qsizetype>({2}));
    model.clearEditingState();
    settle();
    EXPECT_TRUE(panel->tableSelection().isEmpty());

    // A panel opened on a selected action starts with its row.
    model.selectAction(1);
    MarkingActionPanel second(*session, model, *store);
    second.show();
    EXPECT_EQ(second.tableSelection(), QSet<qsizetype>({1}));
    EXPECT_EQ(second.selectionBeforeChange(), QSet<qsizetype>({1}));
}

TEST_F(MarkingActionPanelTest, DeletingOneOfThreeSelectedKeepsTheOtherTwo)
{
    const QUuid a = tag(10, 12, "Ataque");
    const QUuid b = tag(30, 33, "Defensa");
    const QUuid c = tag(50, 51, "Rebote");
    const QUuid d = tag(70, 72, "Tiro");
    makePanel();
    clickRow(0);
    clickRow(2, Qt::ControlModifier);
    clickRow(1, Qt::ControlModifier); // the primary: Defensa
    ASSERT_EQ(model.selectedActionIndex(), 1);

    panel->deleteSelectedActionConfirmed();
    settle();
    ASSERT_EQ(model.actions().size(), 3);
    EXPECT_EQ(store->marks().size(), 3);
    EXPECT_FALSE(store->markWithId(b));
    // The same two actions stay selected, whatever their new rows; the later one is primary.
    EXPECT_EQ(panel->tableSelectionIds(), QSet<QUuid>({a, c}));
    EXPECT_EQ(panel->tableSelection(), QSet<qsizetype>({0, 1}));
    EXPECT_EQ(model.selectedActionIndex(), indexOfAction(c));
    EXPECT_EQ(lastSeek(), 50.0);

    // Export now holds exactly the two chosen clips, never the action that moved up.
    panel->exportSelectedActions();
    ASSERT_EQ(exporter.shown.size(), 1);
    ASSERT_EQ(exporter.shown[0].marks.size(), 2);
    EXPECT_EQ(exporter.shown[0].marks[0].tInMs, 10000);
    EXPECT_EQ(exporter.shown[0].marks[1].tInMs, 50000);
    for (const Mark& mark : exporter.shown[0].marks)
        EXPECT_NE(mark.id, d);
}

TEST_F(MarkingActionPanelTest, DeletingTheOnlySelectedActionLeavesNoSelection)
{
    tag(10, 12, "Ataque");
    tag(30, 33, "Defensa");
    makePanel();
    clickRow(1);
    panel->requestDelete();
    ASSERT_TRUE(panel->deleteConfirmation());
    EXPECT_TRUE(panel->confirmDeleteSelectedAction());
    EXPECT_EQ(panel->deleteConfirmation()->informativeText(), model.actions()[1]);
    session->setShowingNotesEditor(true);
    session->setShowingTrimEditor(true);
    panel->deleteConfirmation()->findChild<QPushButton*>("confirmDelete")->click();
    settle();
    EXPECT_FALSE(panel->confirmDeleteSelectedAction());
    EXPECT_EQ(model.actions().size(), 1);
    EXPECT_FALSE(model.selectedActionIndex());
    EXPECT_TRUE(panel->tableSelection().isEmpty());
    EXPECT_FALSE(session->showingNotesEditor());
    EXPECT_FALSE(session->showingTrimEditor());
    EXPECT_FALSE(panel->deleteButton()->isEnabled());
}

TEST_F(MarkingActionPanelTest, CancellingTheDeleteKeepsTheAction)
{
    tag(10, 12, "Ataque");
    makePanel();
    clickRow(0);
    panel->requestDelete();
    panel->deleteConfirmation()->findChild<QPushButton*>("cancelDelete")->click();
    settle();
    EXPECT_EQ(model.actions().size(), 1);
    EXPECT_FALSE(panel->confirmDeleteSelectedAction());
}

TEST_F(MarkingActionPanelTest, ConfirmationMessageOfALongLine)
{
    tag(10, 12, QString(140, QLatin1Char('x')));
    makePanel();
    EXPECT_EQ(panel->deleteConfirmationMessage(),
              localizedAppString("marking.se.eliminara.accion.seleccionada"));
    clickRow(0);
    const QString message = panel->deleteConfirmationMessage();
    EXPECT_EQ(message.size(), 121);
    EXPECT_EQ(message.right(1), QString(QChar(0x2026)));
    EXPECT_EQ(message.left(120), model.actions()[0].left(120));
}

// The line of an action with only its master press reads in the interface's language, in the
// table and in the delete confirmation, whether the press made it or it was rebuilt from a mark
// whose category is gone; the view model keeps the text that the document stores.
TEST_F(MarkingActionPanelTest, AMasterOnlyLineReadsInTheInterfacesLanguage)
{
    struct Row {
        QuillmereLanguagePreference language;
        const char* body;
    };
    const Row rows[] = {{QuillmereLanguagePreference::english, "Mark started"},
                        {QuillmereLanguagePreference::spanish, "Marcación iniciada"}};
    masterOnly(20);
    makePanel();
    const auto expectShown = [&](const QString& times) {
        for (const Row& row : rows) {
            ScopedInterfaceLanguage language(row.language);
            EXPECT_EQ(panel->table()->tableModel()->summaryText(0), QString::fromUtf8(row.body));
            const QModelIndex cell = panel->table()->tableModel()->index(0, 1);
            EXPECT_EQ(cell.data().toString(), QString::fromUtf8(row.body));
            EXPECT_EQ(panel->deleteConfirmationMessage(),
                      times + QStringLiteral(" – ") + QString::fromUtf8(row.body));
        }
        EXPECT_EQ(model.actions()[0], times + QStringLiteral(" – Marcación iniciada"));
    };
    clickRow(0);
    expectShown(QStringLiteral("00:20"));

    Mark orphan = makeTestMark(QUuid::createUuid(), 5000, 9000);
    model.restoreFromMarks({orphan}, store->categories(), store->descriptors());
    settle();
    model.selectAction(0);
    settle();
    expectShown(QStringLiteral("00:05 → 00:09"));
}

TEST_F(MarkingActionPanelTest, StatusAndExportCountOnlyExportableRows)
{
    for (int i = 0; i < 8; ++i)
        tag(10 * i + 1, 10 * i + 3, QStringLiteral("Cat%1").arg(i));
    model.updateActionCuration(5, std::nullopt, {}, QString()); // no category left
    makePanel();
    clickRow(2);
    clickRow(5, Qt::ControlModifier);
    clickRow(7, Qt::ControlModifier);
    EXPECT_EQ(panel->exportableCount(), 2);
    EXPECT_TRUE(panel->exportButton()->isEnabled());
    EXPECT_EQ(
        panel->statusLabel()->text(),
        formatLocalized(localizedAppString("marking.n.seleccionadas.n.exportables.fmt"), {3, 2}));
    panel->exportSelectedActions();
    ASSERT_EQ(exporter.shown.size(), 1);
    const AnalysisExportPayload& payload = exporter.shown[0];
    ASSERT_EQ(payload.marks.size(), 2);
    EXPECT_EQ(payload.marks[0].tInMs, 21000);
    EXPECT_EQ(payload.marks[1].tInMs, 71000);
    EXPECT_TRUE(panel->analysisExportPayload());

    // Starting an export pauses the marking player; closing the sheet drops the payload.
    fake().setRate(1.0);
    exporter.beginExport();
    EXPECT_EQ(fake().rate(), 0.0);
    exporter.closed();
    EXPECT_FALSE(panel->analysisExportPayload());
}

TEST_F(MarkingActionPanelTest, NotesSheetOpensWithTheSelectedNote)
{
    tag(10, 12, "Ataque");
    tag(30, 33, "Defensa");
    model.selectAction(1);
    model.updateSelectedActionNote(QStringLiteral("cambio de ritmo"));
    model.commitSelectedActionEdit();
    makePanel();
    session->setShowingNotesEditor(true);
    ASSERT_TRUE(panel->notesSheet());
    EXPECT_EQ(panel->notesSheet()->field()->text(), "cambio de ritmo");
    // Saving without typing keeps the note, stores it and moves the video to the action.
    panel->notesSheet()->save();
    EXPECT_FALSE(session->showingNotesEditor());
    EXPECT_EQ(store->markWithId(model.metadata()[1].id)->note, "cambio de ritmo");
    EXPECT_EQ(lastSeek(), 30.0);

    // A new note is stored; cancelling keeps the stored one.
    session->setShowingNotesEditor(true);
    settle();
    ASSERT_TRUE(panel->notesSheet());
    panel->notesSheet()->field()->setText("pick and roll");
    panel->notesSheet()->save();
    EXPECT_EQ(store->markWithId(model.metadata()[1].id)->note, "pick and roll");
    session->setShowingNotesEditor(true);
    settle();
    panel->notesSheet()->field()->setText("otra cosa");
    panel->notesSheet()->cancel();
    EXPECT_FALSE(session->showingNotesEditor());
    EXPECT_EQ(model.selectedActionNote(), "pick and roll");
}

TEST_F(MarkingActionPanelTest, DoubleClickOpensTheTrimEditor)
{
    tag(10, 12, "Ataque");
    masterOnly(40);
    makePanel();
    panel->openTrimEditorForAction(1); // no category: selected and sought, nothing opens
    EXPECT_EQ(model.selectedActionIndex(), 1);
    EXPECT_FALSE(session->showingTrimEditor());
    EXPECT_FALSE(panel->editButton()->isEnabled());
    panel->openTrimEditorForAction(7); // stale index: nothing
    EXPECT_EQ(model.selectedActionIndex(), 1);

    panel->table()->activateRow(0);
    EXPECT_EQ(model.selectedActionIndex(), 0);
    EXPECT_TRUE(model.isEditingAction());
    EXPECT_TRUE(session->showingTrimEditor());
    EXPECT_EQ(lastSeek(), 10.0);
}

TEST_F(MarkingActionPanelTest, DiagramOpensForTheRowsMark)
{
    const QUuid first = tag(10, 12, "Ataque");
    makePanel();
    panel->openPlayDiagramForAction(3);
    EXPECT_FALSE(session->playDiagramTargetMarkId());
    panel->openPlayDiagramForAction(0);
    EXPECT_EQ(session->playDiagramTargetMarkId(), first);
    EXPECT_EQ(model.selectedActionIndex(), 0);
}

TEST_F(MarkingActionPanelTest, TaggingModeListsTheCutsLeft)
{
    tag(0, 10, MarkingViewModel::iaSegmentCategory);
    tag(10, 20, "Ataque");
    tag(20, 30, MarkingViewModel::iaSegmentCategory);
    makePanel();
    session->setIsIAClipTaggingMode(true);
    EXPECT_TRUE(panel->taggingBanner()->isVisible());
    EXPECT_EQ(panel->headerLabel()->text(),
              localizedAppString("marking.acciones.etiquetar.cortes"));
    EXPECT_EQ(panel->taggingInstruction()->text(),
              formatLocalized(localizedAppString("marking.etiquetar.cortes.instruccion.fmt"), {2}));
    EXPECT_EQ(panel->table()->tableModel()->validRowIndices(), QList<qsizetype>({0, 2}));

    model.updateActionCuration(0, QStringLiteral("Defensa"), {}, QString());
    model.updateActionCuration(2, QStringLiteral("Defensa"), {}, QString());
    EXPECT_EQ(panel->emptyLabel()->text(),
              localizedAppString("marking.todos.los.cortes.ia.ya.tienen.categoria"));
    EXPECT_TRUE(panel->emptyLabel()->isVisible());
    panel->doneButton()->click();
    EXPECT_FALSE(session->isIAClipTaggingMode());
    EXPECT_FALSE(panel->taggingBanner()->isVisible());
    EXPECT_EQ(panel->table()->tableModel()->rowCount(), 3);
}

// A tap touches one row: the start adds a row at the end, the category rewrites that row; the
// table is never rebuilt and the selection stays on its actions.
TEST_F(MarkingActionPanelTest, ATapAddsOneRowAndRewritesOnlyIt)
{
    for (int i = 0; i < 6; ++i)
        tag(10 * i, 10 * i + 2, "Ataque");
    makePanel();
    clickRow(1);
    clickRow(3, Qt::ControlModifier);
    settle();
    MarkingActionClipsTableModel* rows = panel->table()->tableModel();
    QSignalSpy resets(rows, &QAbstractItemModel::modelReset);
    QSignalSpy inserted(rows, &QAbstractItemModel::rowsInserted);
    QSignalSpy redrawn(rows, &QAbstractItemModel::dataChanged);

    fake().time = 70;
    session->captureMarkTime(model, *store, std::nullopt, false);
    model.handleMasterTap();
    settle();
    ASSERT_EQ(inserted.size(), 1);
    EXPECT_EQ(inserted[0][1].toInt(), 6);
    EXPECT_EQ(inserted[0][2].toInt(), 6);
    fake().time = 72;
    session->captureMarkTime(model, *store, MarkingViewModel::MarkLead{0, 0}, true);
    model.handleCategoryTap("Defensa", 0, 0);
    settle();
    EXPECT_EQ(resets.size(), 0);
    ASSERT_FALSE(redrawn.isEmpty());
    for (const QList<QVariant>& change : std::as_const(redrawn)) {
        EXPECT_EQ(change[0].toModelIndex().row(), 6);
        EXPECT_EQ(change[1].toModelIndex().row(), 6);
    }
    EXPECT_EQ(rows->rowCount(), 7);
    EXPECT_EQ(rows->summaryText(6), QStringLiteral("Defensa"));
    EXPECT_EQ(rows->rowNumberText(6), QStringLiteral("7"));
    // The master press cleared the selected action; the two rows stay selected.
    EXPECT_EQ(panel->tableSelection(), QSet<qsizetype>({1, 3}));
    EXPECT_EQ(panel->table()->selectedActionIndices(), QSet<qsizetype>({1, 3}));
    EXPECT_EQ(panel->table()->selectionModel()->selectedRows().size(), 2);
}

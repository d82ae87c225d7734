#include "marking/MarkingActionClipsTable.h"
#include "MarkingPanelsFixture.h"

#include <QHeaderView>
#include <QMenu>

namespace {

class MarkingActionClipsTableTest : public MarkingPanelsFixture {};

} // namespace

TEST(MarkingActionClipsTableTimes, ClockTextOfMilliseconds)
{
    struct Case {
        std::optional<qint64> ms;
        QString text;
    };
    const QList<Case> cases{
        {std::nullopt, dash}, {-1, dash},         {0, "00:00"},        {999, "00:00"},
        {61999, "01:01"},     {3725000, "62:05"}, {6000000, "100:00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MarkingActionClipsTableModel::timeText(c.ms), c.text) << c.text.toStdString();
}

TEST_F(MarkingActionClipsTableTest, RowsShowOnlyValidIndicesNumberedByPosition)
{
    tag(1, 3, "Ataque");
    tag(10, 12, "Defensa", {"Tiro"});
    tag(20, 22, "Rebote");
    MarkingActionClipsTable table(model, MarkingActionClipsTableKind::actionPanel, {});
    table.setRowIndices({2, 7, -1, 0});
    auto* rows = table.tableModel();
    ASSERT_EQ(rows->rowCount(), 2);
    EXPECT_EQ(rows->actionIndexOfRow(0), 2);
    EXPECT_EQ(rows->actionIndexOfRow(1), 0);
    EXPECT_EQ(rows->data(rows->index(0, 0)).toString(), "1");
    EXPECT_EQ(rows->data(rows->index(1, 0)).toString(), "2");
    EXPECT_EQ(rows->rowNumberText(1), "1"); // not shown: 1
    EXPECT_EQ(rows->summaryText(1), QStringLiteral("Defensa > Tiro"));
    EXPECT_EQ(rows->startText(1), "00:10");
    EXPECT_EQ(rows->endText(1), "00:12");
}

TEST_F(MarkingActionClipsTableTest, ColumnsOfEachHost)
{
    tag(1, 3, "Ataque");
    MarkingActionClipsTable panelTable(model, MarkingActionClipsTableKind::actionPanel, {});
    MarkingActionClipsTable trimTable(model, MarkingActionClipsTableKind::trimEditorModal, {});
    const auto titles = [](MarkingActionClipsTable& table) {
        QStringList list;
        auto* rows = table.tableModel();
        for (int c = 0; c < rows->columnCount(); ++c)
            list << rows->headerData(c, Qt::Horizontal).toString();
        return list;
    };
    EXPECT_EQ(titles(panelTable).size(), 5);
    EXPECT_EQ(titles(panelTable).first(), "#");
    EXPECT_EQ(titles(trimTable).size(), 4);
    trimTable.setRowIndices({0});
    EXPECT_EQ(trimTable.tableModel()->data(trimTable.tableModel()->index(0, 1)).toString(),
              "Ataque");
}

TEST_F(MarkingActionClipsTableTest, SummaryCellTakesWhatFollowsTheDash)
{
    tag(1, 3, "Ataque");
    MarkingActionClipsTable table(model, MarkingActionClipsTableKind::actionPanel, {});
    table.setRowIndices({0});
    // A line without the separator is shown whole; one ending in it gives an empty cell.
    QList<QString> lines = model.actions();
    lines[0] = QStringLiteral("Sin separador");
    model.setActions(lines);
    EXPECT_EQ(table.tableModel()->summaryText(0), "Sin separador");
    lines[0] = QStringLiteral("00:01 ") + QChar(0x2013) + QStringLiteral(" ");
    model.setActions(lines);
    EXPECT_EQ(table.tableModel()->summaryText(0), "");
}

TEST_F(MarkingActionClipsTableTest, NotesAndMissingTimes)
{
    tag(0, 3, "Ataque");
    masterOnly(40);
    model.selectAction(0);
    model.updateSelectedActionNote(QStringLiteral("buen bloqueo"));
    MarkingActionClipsTable table(model, MarkingActionClipsTableKind::actionPanel, {});
    table.setRowIndices({0, 1});
    EXPECT_EQ(table.tableModel()->noteText(0), "buen bloqueo");
    EXPECT_EQ(table.tableModel()->noteText(1), "");
    EXPECT_EQ(table.tableModel()->startText(0), "00:00"); // a start of 0 is a time
    EXPECT_EQ(table.tableModel()->categoryText(1), dash);
}

TEST_F(MarkingActionClipsTableTest, SelectionIsASetOfActionIndices)
{
    tag(1, 3, "Ataque");
    tag(10, 12, "Defensa");
    tag(20, 22, "Rebote");
    MarkingActionClipsTable table(model, MarkingActionClipsTableKind::actionPanel, {});
    table.resize(600, 300);
    table.show();
    table.setRowIndices({0, 1, 2});
    QList<QSet<qsizetype>> edits;
    QObject::connect(&table, &MarkingActionClipsTable::selectionEdited,
                     [&](const QSet<qsizetype>& selection) { edits.append(selection); });

    // The host's selection is drawn without being announced back.
    table.setSelectedActionIndices({2});
    EXPECT_TRUE(edits.isEmpty());
    EXPECT_EQ(table.selectionModel()->selectedRows().size(), 1);

    const auto clickRow = [&](int row, Qt::KeyboardModifiers modifiers) {
        const QRect cell = table.visualRect(table.tableModel()->index(row, 1));
        QTest::mouseClick(table.viewport(), Qt::LeftButton, modifiers, cell.center());
    };
    clickRow(0, Qt::NoModifier);
    clickRow(1, Qt::ControlModifier);
    ASSERT_EQ(edits.size(), 2);
    EXPECT_EQ(edits[0], QSet<qsizetype>({0}));
    EXPECT_EQ(edits[1], QSet<qsizetype>({0, 1}));
}

TEST_F(MarkingActionClipsTableTest, DoubleClickAndRowMenuNeedTheHostsAction)
{
    tag(1, 3, "Ataque");
    tag(10, 12, "Defensa");
    QList<qsizetype> opened;
    QList<qsizetype> diagrams;
    MarkingActionClipsTable withActions(
        model, MarkingActionClipsTableKind::actionPanel,
        {[&](qsizetype i) { opened.append(i); }, [&](qsizetype i) { diagrams.append(i); }});
    withActions.resize(600, 300);
    withActions.show();
    withActions.setRowIndices({0, 1});
    const QRect cell = withActions.visualRect(withActions.tableModel()->index(1, 1));
    QTest::mouseClick(withActions.viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(withActions.viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(opened, QList<qsizetype>({1}));

    // The menu of a selected row applies to the selection; of another row, to that row.
    withActions.setSelectedActionIndices({0, 1});
    EXPECT_EQ(withActions.menuTargets(0), QSet<qsizetype>({0, 1}));
    withActions.setSelectedActionIndices({1});
    EXPECT_EQ(withActions.menuTargets(0), QSet<qsizetype>({0}));
    EXPECT_TRUE(withActions.menuTargets(5).isEmpty());
    std::unique_ptr<QMenu> menu(withActions.makeRowMenu(0, nullptr));
    ASSERT_TRUE(menu);
    ASSERT_EQ(menu->actions().size(), 2);
    menu->actions()[1]->trigger();
    EXPECT_EQ(diagrams, QList<qsizetype>({0}));
    EXPECT_FALSE(withActions.makeRowMenu(-1, nullptr)); // empty space: no rows, no menu

    // Without a double-click action there is neither a menu nor a double click, even with a
    // diagram action.
    MarkingActionClipsTable plain(model, MarkingActionClipsTableKind::trimEditorModal,
                                  {{}, [&](qsizetype i) { diagrams.append(i); }});
    plain.setRowIndices({0, 1});
    EXPECT_FALSE(plain.makeRowMenu(0, nullptr));
    plain.activateRow(0);
    EXPECT_EQ(opened.size(), 1);
    EXPECT_EQ(plain.contextMenuPolicy(), Qt::DefaultContextMenu);
}

TEST_F(MarkingActionClipsTableTest, ARenamedActionRedrawsWithoutLosingTheSelection)
{
    tag(1, 3, "Ataque");
    tag(10, 12, "Defensa");
    MarkingActionClipsTable table(model, MarkingActionClipsTableKind::actionPanel, {});
    table.setRowIndices({0, 1});
    table.setSelectedActionIndices({1});
    model.updateActionCuration(1, QStringLiteral("Transicion"), {}, QString());
    EXPECT_EQ(table.tableModel()->summaryText(1), "Transicion");
    EXPECT_EQ(table.selectionModel()->selectedRows().size(), 1);
    EXPECT_EQ(table.selectedActionIndices(), QSet<qsizetype>({1}));
}

// The side pane of the projection screen over the real controller and store: the filters header,
// the toolbar's checks and hide or show, the rows' edits and the lists panel of the picker.

#include "ProjectionTestSupport.h"

#include "platform/Localization.h"
#include "platform/UserDefaults.h"
#include "projection/ProjectionListViews.h"
#include "projection/ProjectionView.h"
#include "state/AppState.h"
#include "support/FilePermissions.h"
#include "support/ScopedInterfaceLanguage.h"

#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

TEST(ProjectionListTexts, CountsBadgesAndGridColumns)
{
    EXPECT_EQ(projectionListClipCountText(0), QStringLiteral("0 clips"));
    EXPECT_EQ(projectionListClipCountText(12), QStringLiteral("12 clips"));
    struct Badge {
        QuillmereLanguagePreference language;
        int count;
        QString expected;
    };
    const QList<Badge> badges{{QuillmereLanguagePreference::spanish, 1, "1 marcado"},
                              {QuillmereLanguagePreference::spanish, 3, "3 marcados"},
                              {QuillmereLanguagePreference::spanish, 0, "0 marcados"},
                              {QuillmereLanguagePreference::english, 1, "1 marked"},
                              {QuillmereLanguagePreference::english, 3, "3 marked"}};
    for (const Badge& badge : badges) {
        const ScopedInterfaceLanguage language(badge.language);
        EXPECT_EQ(projectionCheckedBadgeText(badge.count), badge.expected) << badge.count;
    }
    // Columns of at least 260 with 16 between them; never none.
    const QList<std::pair<double, int>> columns{{100, 1}, {535, 1}, {536, 2}, {812, 3}, {0, 1}};
    for (const auto& [width, expected] : columns)
        EXPECT_EQ(projectionListCardColumns(width), expected) << width;
}

TEST(ProjectionListCardView, ShowsNameCountAndSelectsOnClick)
{
    ProductionList list;
    list.id = QUuid::createUuid();
    list.name = QStringLiteral("nombre ").repeated(43); // 300 characters
    int selected = 0;
    ProjectionListCard card(list, true, [&] { ++selected; });
    card.resize(300, card.heightForWidth(300));
    card.show();
    EXPECT_EQ(card.countText(), QStringLiteral("0 clips"));
    EXPECT_TRUE(card.isSelectedCard());
    EXPECT_GT(card.heightForWidth(300), card.heightForWidth(1200)); // the long name wraps
    QTest::mouseClick(&card, Qt::LeftButton, {}, QPoint(card.width() - 5, card.height() - 5));
    EXPECT_EQ(selected, 1);
}

class ProjectionClipListPaneTest : public ProjectionTest {
protected:
    void SetUp() override
    {
        ProjectionTest::SetUp();
        // A second list of the store holding the first two clips.
        second = *state->listEditor().createManualList(
            QStringLiteral("Segunda"), {analysis.marks[0].id, analysis.marks[1].id});
        state->drainPendingSaves();
        settle();
        inputs.productionLists = state->productionLists();
        for (const ProductionList& offered : *inputs.productionLists)
            if (offered.id == list.id)
                inputs.productionList = offered;
    }

    ProjectionView& openView()
    {
        view = std::make_unique<ProjectionView>(inputs, services);
        view->resize(1280, 800);
        view->show();
        QCoreApplication::processEvents();
        pane = view->findChild<ProjectionClipListPane*>();
        return *view;
    }

    void TearDown() override
    {
        view.reset();
        ProjectionTest::TearDown();
    }

    ProjectionViewController& c() { return view->controller(); }

    QUuid second;
    std::unique_ptr<ProjectionView> view;
    ProjectionClipListPane* pane = nullptr;
};

TEST_F(ProjectionClipListPaneTest, ListCheckboxesNeverLeaveNoListChosen)
{
    openView();
    ProjectionFiltersHeader* header = pane->filtersHeader();
    ASSERT_EQ(c().selectedLists(), QSet<QUuid>{list.id});
    QCheckBox* own = header->listCheckbox(list.id);
    QCheckBox* other = header->listCheckbox(second);
    ASSERT_TRUE(own && other);
    EXPECT_TRUE(own->isChecked());
    EXPECT_EQ(header->listsArea()->height(), 168);
    own->click(); // the only chosen list
    EXPECT_EQ(c().selectedLists(), QSet<QUuid>{list.id});
    EXPECT_TRUE(own->isChecked());
    other->click();
    EXPECT_EQ(c().selectedLists(), (QSet<QUuid>{list.id, second}));
    own->click();
    EXPECT_EQ(c().selectedLists(), QSet<QUuid>{second});
    EXPECT_EQ(c().tableItems().size(), 2);
    // The order picker offers the four orders in one order and writes the order chosen.
    QComboBox* order = header->orderPicker();
    ASSERT_EQ(order->count(), 4);
    EXPECT_EQ(order->itemData(3).toString(), sortOrderRawValue(SortOrder::alphabetical));
}

TEST_F(ProjectionClipListPaneTest, OneListShowsTheHintAndNoCheckbox)
{
    inputs.productionLists = QList<ProductionList>{*inputs.productionList};
    openView();
    EXPECT_EQ(pane->filtersHeader()->listCheckbox(list.id), nullptr);
    EXPECT_TRUE(pane->findChild<QLabel*>(QStringLiteral("projectionSingleListHint"))->isVisible());
    c().setListsExpanded(false);
    EXPECT_FALSE(pane->findChild<QLabel*>(QStringLiteral("projectionSingleListHint"))->isVisible());
}

TEST_F(ProjectionClipListPaneTest, TheToolbarOfCheckedClipsReadsInEnglish)
{
    const ScopedInterfaceLanguage english(QuillmereLanguagePreference::english);
    openView();
    c().setCheckedClipIds({list.items[0].id});
    QCoreApplication::processEvents();
    EXPECT_EQ(pane->checkedBadge()->text(), QStringLiteral("1 marked"));
    auto* uncheck = pane->findChild<QPushButton*>(QStringLiteral("projectionUncheck"));
    ASSERT_TRUE(uncheck);
    EXPECT_EQ(uncheck->toolTip(), QStringLiteral("Uncheck"));
    EXPECT_EQ(uncheck->accessibleName(), QStringLiteral("Uncheck"));
}

TEST_F(ProjectionClipListPaneTest, ToolbarBadgeSelectAllAndHideOrShowAsAWhole)
{
    openView();
    QPushButton* hideShow = pane->hideShowButton();
    EXPECT_FALSE(pane->checkedBadge()->isVisible());
    c().setSelectedClipIds({});
    EXPECT_FALSE(hideShow->isEnabled());
    EXPECT_EQ(hideShow->text(), localizedAppString(QStringLiteral("projection.ocultar")));

    c().setClipsHiddenInProjection({list.items[3].id}, true);
    c().checkAllTableItems(); // hidden rows too
    EXPECT_EQ(c().checkedClipIds().size(), list.items.size());
    EXPECT_TRUE(pane->checkedBadge()->isVisible());
    EXPECT_EQ(pane->checkedBadge()->text(), QStringLiteral("4 marcados"));

    // A mixed set is hidden as a whole, a hidden set is included again as a whole.
    hideShow->click();
    for (const ProductionItem& item : c().tableItems())
        EXPECT_TRUE(item.isHiddenInProjection);
    EXPECT_EQ(hideShow->text(), localizedAppString(QStringLiteral("projection.mostrar")));
    EXPECT_EQ(hideShow->toolTip(), localizedAppString(QStringLiteral("projection.volver.a.incluir")));
    hideShow->click();
    for (const ProductionItem& item : itemsOf(list.id))
        EXPECT_FALSE(item.isHiddenInProjection);

    // Checked rows win over the selected row.
    c().setCheckedClipIds({list.items[2].id});
    c().setSelectedClipIds({list.items[0].id});
    EXPECT_EQ(pane->checkedBadge()->text(), QStringLiteral("1 marcado"));
    hideShow->click();
    EXPECT_TRUE(itemsOf(list.id)[2].isHiddenInProjection);
    EXPECT_FALSE(itemsOf(list.id)[0].isHiddenInProjection);
    pane->uncheckButton()->click();
    EXPECT_TRUE(c().checkedClipIds().isEmpty());
    EXPECT_FALSE(pane->checkedBadge()->isVisible());
}

TEST_F(ProjectionClipListPaneTest, ChecksOfRowsNoLongerListedArePruned)
{
    openView();
    c().setSelectedLists({list.id, second});
    const QUuid kept = itemsOf(second)[0].id;
    c().setCheckedClipIds({list.items[3].id, kept});
    c().setSelectedLists({second}); // the own list's clips are no longer rows
    EXPECT_EQ(c().checkedClipIds(), QSet<QUuid>{kept});
    EXPECT_EQ(pane->checkedBadge()->text(), QStringLiteral("1 marcado"));
    pane->hideShowButton()->click();
    EXPECT_FALSE(itemsOf(list.id)[3].isHiddenInProjection);
    EXPECT_TRUE(itemsOf(second)[0].isHiddenInProjection);
}

TEST_F(ProjectionClipListPaneTest, RepeatClickTogglesPlaybackExceptOnAHiddenRow)
{
    openView();
    c().playClip(1);
    const bool playing = c().isPlayingClip();
    c().repeatSelectClip(list.items[1].id);
    EXPECT_NE(c().isPlayingClip(), playing);
    c().repeatSelectClip(QUuid::createUuid()); // not a row: toggles as well
    EXPECT_EQ(c().isPlayingClip(), playing);
    c().setClipsHiddenInProjection({list.items[3].id}, true);
    const bool before = c().isPlayingClip();
    c().repeatSelectClip(list.items[3].id);
    EXPECT_EQ(c().isPlayingClip(), before);
}

TEST_F(ProjectionClipListPaneTest, RowsMoveOnlyInProductionOrderWithOneList)
{
    openView();
    ASSERT_TRUE(c().allowsClipReorder());
    c().reorderClip(list.items[0].id, 2);
    EXPECT_EQ(itemsOf(list.id)[2].id, list.items[0].id);
    EXPECT_EQ(c().tableItems()[2].id, list.items[0].id);
    c().setSortOrder(SortOrder::alphabetical);
    EXPECT_FALSE(c().allowsClipReorder());
    const QList<ProductionItem> before = itemsOf(list.id);
    c().reorderClip(list.items[0].id, 0);
    EXPECT_EQ(itemsOf(list.id)[0].id, before[0].id);
    c().setSortOrder(SortOrder::production);
    c().setSelectedLists({list.id, second});
    EXPECT_FALSE(c().allowsClipReorder());
    c().setClipsRowColor({list.items[1].id}, QStringLiteral("#FF0000"));
    for (const ProductionItem& item : itemsOf(list.id))
        EXPECT_EQ(item.projectionRowColorHex.has_value(), item.id == list.items[1].id);
    EXPECT_EQ(c().tableItems().size(), list.items.size() + 2);
}

// Picks the production saved as `fileName` in the screen's picker.
void pickProduction(ProjectionViewController& c, const QString& fileName)
{
    ASSERT_TRUE(QTest::qWaitFor([&] { return !c.isLoadingProductions(); }, 5000));
    for (const ProductionFileItem& item : c.availableProductions())
        if (item.url.fileName() == fileName)
            c.selectProductionFile(item.id);
    ASSERT_TRUE(c.selectedList().has_value()) << fileName.toStdString();
}

// The row order, colours and hidden flags of the table as one text, for comparing.
QString rowsText(const QList<ProductionItem>& rows)
{
    QStringList texts;
    for (const ProductionItem& item : rows)
        texts << item.id.toString() + u' ' + item.projectionRowColorHex.value_or(QString())
                     + (item.isHiddenInProjection ? u'h' : u'-');
    return texts.join(u'\n');
}

// Hiding (by the toolbar), a new order and a row colour of a production picked on the screen
// last in that production's own file, and are there when the screen is opened again; the
// production the store has open is not touched.
TEST_F(ProjectionClipListPaneTest, EditsOfAPickedProductionLastInItsFile)
{
    ProductionSnapshot other = productionOf(QUuid::createUuid(), QStringLiteral("Charla"),
                                            analysis.marks);
    other.marks = analysis.marks;
    other.categories = analysis.categories;
    ProductionProjectionSession session = ProductionProjectionSession::defaultSession();
    session.sortOrderRaw = sortOrderRawValue(SortOrder::production);
    other.projectionSession = session;
    writeProductionFile(QStringLiteral("Charla.pr"), other);
    const ProductionSnapshot openBefore = savedProduction();
    inputs.productionList.reset();
    inputs.productionLists.reset();
    openView();
    pickProduction(c(), QStringLiteral("Charla.pr"));
    const QList<ProductionItem> rows = c().tableItems();
    ASSERT_EQ(rows.size(), 4);
    c().reorderClip(rows[0].id, 3);
    c().setClipsRowColor({rows[1].id}, QStringLiteral("#00FF00"));
    c().setSelectedClipIds({rows[2].id});
    pane->hideShowButton()->click();
    const QString edited = rowsText(c().tableItems());
    EXPECT_EQ(c().tableItems()[3].id, rows[0].id);

    state->drainPendingSaves();
    settle();
    const std::optional<ProductionSnapshot> written =
        productionAt(productionPath(QStringLiteral("Charla.pr")));
    ASSERT_TRUE(written.has_value());
    QList<ProductionItem> stored = written->manualLists.first().items;
    sortProductionItemsByPosition(stored);
    EXPECT_EQ(rowsText(stored), edited);
    EXPECT_EQ(written->projectionSession, other.projectionSession);
    EXPECT_FALSE(state->persistenceFailureAlert().has_value());
    EXPECT_EQ(savedProduction().manualLists, openBefore.manualLists);

    view.reset();
    openView();
    pickProduction(c(), QStringLiteral("Charla.pr"));
    EXPECT_EQ(rowsText(c().tableItems()), edited);
}

// The production the store has open, picked on the screen: the edits go through the store, whose
// own saves would otherwise put its older lists back in the file.
TEST_F(ProjectionClipListPaneTest, EditsOfThePickedOpenProductionGoThroughTheStore)
{
    inputs.productionList.reset();
    inputs.productionLists.reset();
    openView();
    pickProduction(c(), state->activeProductionFileURL()->fileName());
    const QUuid listId = c().selectedList()->id;
    const QList<ProductionItem> rows = c().tableItems();
    c().reorderClip(rows[0].id, 3);
    c().setClipsRowColor({rows[1].id}, QStringLiteral("#00FF00"));
    c().setClipsHiddenInProjection({rows[2].id}, true);
    const QString edited = rowsText(c().tableItems());
    EXPECT_EQ(rowsText(itemsOf(listId)), edited);
    QList<ProductionItem> stored;
    for (const ProductionList& list : savedProduction().manualLists)
        if (list.id == listId)
            stored = list.items;
    sortProductionItemsByPosition(stored);
    EXPECT_EQ(rowsText(stored), edited);
}

// A picked production whose file cannot be written: the store's failure alert says so, and the
// screen keeps showing the edit.
TEST_F(ProjectionClipListPaneTest, APickedProductionThatCannotBeWrittenRaisesTheAlert)
{
    QM_ENFORCE_FILE_PERMISSIONS();
    ProductionSnapshot other = productionOf(QUuid::createUuid(), QStringLiteral("Charla"),
                                            analysis.marks);
    writeProductionFile(QStringLiteral("Charla.pr"), other);
    const QByteArray before = bytesOf(productionPath(QStringLiteral("Charla.pr")));
    inputs.productionList.reset();
    inputs.productionLists.reset();
    openView();
    pickProduction(c(), QStringLiteral("Charla.pr"));
    QFile::setPermissions(productionFolder(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const QUuid hidden = c().tableItems()[0].id;
    c().setSelectedClipIds({hidden});
    pane->hideShowButton()->click();
    state->drainPendingSaves();
    settle();
    QFile::setPermissions(productionFolder(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    ASSERT_TRUE(state->persistenceFailureAlert().has_value());
    EXPECT_EQ(state->persistenceFailureAlert()->title,
              QStringLiteral("app.no.se.pudo.guardar.la.produccion"));
    EXPECT_TRUE(state->persistenceFailureAlert()->message.startsWith(QStringLiteral("Charla.pr")));
    EXPECT_EQ(bytesOf(productionPath(QStringLiteral("Charla.pr"))), before);
    EXPECT_TRUE(c().tableItems()[0].isHiddenInProjection);
}

TEST_F(ProjectionClipListPaneTest, ListsPanelCardsFollowTheChosenList)
{
    inputs.productionList.reset();
    inputs.productionLists.reset();
    openView();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !c().isLoadingProductions(); }, 5000));
    auto* panel = view->findChild<ProjectionListsPanel*>();
    EXPECT_EQ(panel->state(), ProjectionListsPanel::State::noProduction);
    c().selectProductionFile(c().availableProductions().first().id);
    panel->refresh();
    EXPECT_EQ(panel->state(), ProjectionListsPanel::State::lists);
    ASSERT_EQ(panel->cards().size(), c().selectedProduction()->manualLists.size());
    ASSERT_GE(panel->cards().size(), 2);
    int highlighted = 0;
    for (ProjectionListCard* card : panel->cards())
        highlighted += card->isSelectedCard();
    EXPECT_EQ(highlighted, 1);
    c().setSelectedLists({c().selectedProduction()->manualLists[0].id,
                          c().selectedProduction()->manualLists[1].id});
    panel->cards()[1]->click();
    EXPECT_EQ(c().selectedList()->id, c().selectedProduction()->manualLists[1].id);
    EXPECT_EQ(c().selectedLists(), QSet<QUuid>{c().selectedList()->id});
    EXPECT_TRUE(panel->cards()[1]->isSelectedCard());
    EXPECT_FALSE(panel->cards()[0]->isSelectedCard());
}

TEST_F(ProjectionClipListPaneTest, AProductionThatDoesNotDecodeLeavesThePreviousChoice)
{
    inputs.productionList.reset();
    inputs.productionLists.reset();
    QStringList reported;
    services.onUnreadableProduction = [&](const QString& path) { reported << path; };
    openView();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !c().isLoadingProductions(); }, 5000));
    const QString good = c().availableProductions().first().id;
    c().selectProductionFile(good);
    ASSERT_TRUE(c().selectedList().has_value());
    // A second file beside it whose content is not a production.
    const QString path = c().availableProductions().first().url.toLocalFile();
    const QString broken = QFileInfo(path).absolutePath() + QStringLiteral("/Roto.pr");
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a production");
    file.close();
    c().loadAvailableProductions();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !c().isLoadingProductions(); }, 5000));
    QString brokenId;
    for (const ProductionFileItem& item : c().availableProductions())
        if (item.url.toLocalFile().endsWith(QStringLiteral("Roto.pr")))
            brokenId = item.id;
    if (brokenId.isEmpty())
        GTEST_SKIP() << "the listing leaves undecodable files out";
    const QUuid listBefore = c().selectedList()->id;
    c().selectProductionFile(brokenId);
    c().selectProductionFile(brokenId);
    EXPECT_EQ(c().selectedProductionFileId(), good);
    EXPECT_EQ(c().selectedList()->id, listBefore);
    EXPECT_EQ(reported.size(), 1);
    auto* picker = view->findChild<QComboBox*>(QStringLiteral("projectionProductionPicker"));
    EXPECT_EQ(picker->currentData().toString(), good);
}

TEST_F(ProjectionClipListPaneTest, TheSelectionMenusTooltipIsTextInBothLanguages)
{
    const QString key = QStringLiteral("production.marcar.clips.para.ocultar.color.de.fila.u.otras.");
    const QList<std::pair<const char*, QString>> languages{
        {"spanish", QStringLiteral("Marcar clips para ocultarlos")},
        {"english", QStringLiteral("Check clips to hide them")}};
    for (const auto& [language, start] : languages) {
        UserDefaults::standard().setString(kLanguagePreferenceKey, language);
        openView();
        EXPECT_TRUE(pane->selectionMenu()->toolTip().startsWith(start))
            << pane->selectionMenu()->toolTip().toStdString();
        EXPECT_NE(pane->selectionMenu()->toolTip(), key);
        view.reset();
    }
    UserDefaults::standard().remove(kLanguagePreferenceKey);
}

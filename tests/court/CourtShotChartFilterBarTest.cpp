#include "court/CourtShotChartFilterBar.h"
#include "court/CourtChartFilterState.h"
#include "court/CourtFilterEntries.h"
#include "court/CourtPistaFilterViews.h"
#include "platform/Localization.h"
#include "platform/LocalizedFormat.h"

#include "support/CoachView.h"

#include "CourtTestData.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class FilterBarTest : public ::testing::Test {
protected:
    const Category ataque = courttest::category(1, "Ataque", "#FF0000");
    const Category defensa = courttest::category(2, "defensa", "#00FF00");
    const Category banda = courttest::category(3, "Banda", "#0000FF");
    const Descriptor metido = courttest::descriptor(1, "metido");
    const Descriptor fallado = courttest::descriptor(2, "fallado");
    const Descriptor triple = courttest::descriptor(3, "Triple");
    QList<Mark> marks{
        courttest::shot(1, 1000, ataque.id, {metido.id, triple.id}),
        courttest::shot(2, 2000, defensa.id, {fallado.id}),
        courttest::shot(3, 3000, ataque.id, {fallado.id}),
        courttest::shot(4, 4000, banda.id, {metido.id}),
    };

    FilterBarTest()
    {
        bar.setTaxonomy({ataque, defensa, banda}, {metido, fallado, triple});
        // The host rebuilds the snapshot whenever the state changes.
        for (auto signal : {&CourtChartFilterState::categoryFilterChanged,
                            &CourtChartFilterState::descriptorOrFilterChanged,
                            &CourtChartFilterState::descriptorAndFilterChanged,
                            &CourtChartFilterState::searchTextChanged})
            QObject::connect(&state, signal, &bar, [this] { rebuild(); });
        rebuild();
    }

    void rebuild()
    {
        bar.setSnapshot(CourtChartSnapshot::build(
            marks, state.categoryFilter(), state.descriptorOrFilter(), state.descriptorAndFilter(),
            {metido, fallado, triple}, {ataque, defensa, banda}, state.searchText(), {}, {}));
    }

    // Opens a menu the way a click does and picks the entry for `id`.
    void choose(CourtPistaFilterMenuLabel* button, const QUuid& id)
    {
        QMenu* menu = button->menu();
        emit menu->aboutToShow();
        for (QAction* action : menu->actions()) {
            if (action->data().toUuid() == id) {
                action->trigger();
                return;
            }
        }
        ADD_FAILURE() << "no menu entry";
    }

    QStringList menuTexts(CourtPistaFilterMenuLabel* button)
    {
        emit button->menu()->aboutToShow();
        QStringList texts;
        for (QAction* action : button->menu()->actions())
            texts.append(action->isSeparator() ? "--" : action->text());
        return texts;
    }

    QList<CourtPistaActiveFilterPill*> pills()
    {
        return bar.activeFilterRow()->findChildren<CourtPistaActiveFilterPill*>();
    }

    CourtChartFilterState state;
    CourtShotChartFilterBar bar{&state};
};

TEST_F(FilterBarTest, WithoutShotsEveryMenuIsDisabledAndTheCountIsZero)
{
    marks = {courttest::mark({1, 0, ataque.id, {metido.id}, 0.5, std::nullopt})};
    rebuild();
    EXPECT_FALSE(bar.categoryMenuButton()->isEnabled());
    EXPECT_FALSE(bar.anyOfMenuButton()->isEnabled());
    EXPECT_FALSE(bar.mustIncludeMenuButton()->isEnabled());
    EXPECT_EQ(bar.shotCountLabel()->text(), localizedAppFormat("court.n.tiros.fmt", {0}));
    EXPECT_FALSE(bar.clearButton()->isEnabled());
}

TEST_F(FilterBarTest, OneShotIsCountedInTheSingular)
{
    choose(bar.categoryMenuButton(), ataque.id);
    ASSERT_EQ(bar.shotCountLabel()->text(), localizedAppFormat("court.n.tiros.fmt", {2}));
    for (const auto& [language, text] : {std::pair{"spanish", "1 tiro"}, std::pair{"english", "1 shot"}}) {
        UserDefaults::standard().setString(kLanguagePreferenceKey, QString::fromLatin1(language));
        choose(bar.anyOfMenuButton(), metido.id);
        EXPECT_EQ(bar.shotCountLabel()->text(), QString::fromUtf8(text)) << language;
        bar.anyOfMenuButton()->menu()->actions().last()->trigger();
    }
    UserDefaults::standard().remove(kLanguagePreferenceKey);
}

TEST_F(FilterBarTest, MenusListEntriesByCountThenByNameIgnoringCase)
{
    EXPECT_EQ(menuTexts(bar.categoryMenuButton()),
              QStringList({"Ataque\t(2)", "Banda\t(1)", "defensa\t(1)"}));
    EXPECT_EQ(menuTexts(bar.anyOfMenuButton()),
              QStringList({"fallado\t(2)", "metido\t(2)", "Triple\t(1)"}));
}

TEST_F(FilterBarTest, ChoosingInTheMenusEditsTheState)
{
    choose(bar.categoryMenuButton(), ataque.id);
    EXPECT_EQ(state.categoryFilter(), CourtIdSet{ataque.id});
    EXPECT_EQ(bar.categoryMenuButton()->text(),
              localizedAppString("court.categoria") + QStringLiteral(" (1)"));
    EXPECT_EQ(bar.shotCountLabel()->text(), localizedAppFormat("court.n.tiros.fmt", {2}));
    // The chosen entry is checked and the menu offers to clear its set.
    const QStringList texts = menuTexts(bar.categoryMenuButton());
    EXPECT_EQ(texts.last(), localizedAppString("court.quitar.categorias"));
    EXPECT_TRUE(bar.categoryMenuButton()->menu()->actions().first()->isChecked());
    bar.categoryMenuButton()->menu()->actions().last()->trigger();
    EXPECT_TRUE(state.categoryFilter().isEmpty());
    EXPECT_EQ(bar.categoryMenuButton()->text(), localizedAppString("court.categoria"));
}

TEST_F(FilterBarTest, ADescriptorLivesInOneDescriptorSetOnly)
{
    choose(bar.mustIncludeMenuButton(), metido.id);
    EXPECT_EQ(state.descriptorAndFilter(), CourtIdSet{metido.id});
    choose(bar.anyOfMenuButton(), metido.id);
    EXPECT_EQ(state.descriptorOrFilter(), CourtIdSet{metido.id});
    EXPECT_TRUE(state.descriptorAndFilter().isEmpty());
    choose(bar.anyOfMenuButton(), metido.id);
    EXPECT_TRUE(state.descriptorOrFilter().isEmpty());
    EXPECT_TRUE(state.descriptorAndFilter().isEmpty());
    choose(bar.anyOfMenuButton(), fallado.id);
    choose(bar.mustIncludeMenuButton(), fallado.id);
    EXPECT_TRUE(state.descriptorOrFilter().isEmpty());
    EXPECT_EQ(state.descriptorAndFilter(), CourtIdSet{fallado.id});
}

TEST_F(FilterBarTest, BlankSearchIsNotAnActiveFilter)
{
    state.setSearchText("   ");
    EXPECT_TRUE(bar.clearSearchButton()->isVisibleTo(&bar));
    EXPECT_FALSE(bar.hasActiveFilters());
    EXPECT_FALSE(bar.activeFilterRow()->isVisibleTo(&bar));
    EXPECT_FALSE(bar.clearButton()->isEnabled());
}

TEST_F(FilterBarTest, SearchAloneShowsAnEmptyPillRowAndClearEmptiesIt)
{
    QTest::keyClicks(bar.searchField(), "rivas");
    EXPECT_EQ(state.searchText(), "rivas");
    EXPECT_TRUE(bar.hasActiveFilters());
    EXPECT_TRUE(bar.activeFilterRow()->isVisibleTo(&bar));
    EXPECT_TRUE(pills().isEmpty());
    EXPECT_TRUE(bar.clearButton()->isEnabled());
    QTest::mouseClick(bar.clearButton(), Qt::LeftButton);
    EXPECT_EQ(state.searchText(), "");
    EXPECT_EQ(bar.searchField()->text(), "");
    EXPECT_FALSE(bar.clearButton()->isEnabled());
}

TEST_F(FilterBarTest, ClearSearchButtonEmptiesTheText)
{
    state.setSearchText("x");
    QTest::mouseClick(bar.clearSearchButton(), Qt::LeftButton);
    EXPECT_EQ(state.searchText(), "");
    EXPECT_FALSE(bar.clearSearchButton()->isVisibleTo(&bar));
}

TEST_F(FilterBarTest, PillsFollowTheTaxonomyOrderAndRemoveTheirValue)
{
    state.setDescriptorAndFilter({triple.id});
    state.setDescriptorOrFilter({fallado.id, metido.id});
    state.setCategoryFilter({banda.id, ataque.id, courttest::uuid(999)});
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const auto shown = pills();
    QStringList names;
    for (auto* pill : shown)
        names.append(pill->name() + QStringLiteral(":%1").arg(pill->count()));
    EXPECT_EQ(names, QStringList({"Ataque:1", "Banda:0", QString::fromUtf8("\u2228 metido:1"),
                                  QString::fromUtf8("\u2228 fallado:1"),
                                  QString::fromUtf8("\u2227 Triple:1")}));
    // A chosen category without shots left is not offered but still counted in the label.
    EXPECT_EQ(menuTexts(bar.categoryMenuButton()).first(), "Ataque\t(1)");
    EXPECT_EQ(bar.categoryMenuButton()->activeCount(), 3);

    QTest::mouseClick(shown[1]->removeButton(), Qt::LeftButton);
    EXPECT_EQ(state.categoryFilter(), (CourtIdSet{ataque.id, courttest::uuid(999)}));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const auto after = pills();
    ASSERT_EQ(after.size(), 4);
    QTest::mouseClick(after[3]->removeButton(), Qt::LeftButton);
    EXPECT_TRUE(state.descriptorAndFilter().isEmpty());
}

// Pills wider than the bar scroll sideways with the bar shown under them: the last one is in
// reach, and the row keeps its height over the bar.
TEST_F(FilterBarTest, PillsPastTheBarsWidthScrollSidewaysWithTheBarShown)
{
    bar.resize(420, bar.sizeHint().height());
    bar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
    state.setCategoryFilter({ataque.id});
    QCoreApplication::processEvents();
    const int oneRow = bar.activeFilterRow()->height();
    EXPECT_TRUE(CoachView::unreachableContents(bar).isEmpty());
    EXPECT_FALSE(bar.activeFilterRow()->horizontalScrollBar()->isVisible());

    state.setDescriptorOrFilter({metido.id, fallado.id, triple.id});
    state.setCategoryFilter({ataque.id, defensa.id, banda.id});
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    const QStringList unreached = CoachView::unreachableContents(bar);
    EXPECT_TRUE(unreached.isEmpty()) << unreached.join(u'\n').toStdString();
    const QScrollBar* across = bar.activeFilterRow()->horizontalScrollBar();
    EXPECT_TRUE(across->isVisible());
    EXPECT_GT(across->maximum(), 0);
    EXPECT_EQ(bar.activeFilterRow()->viewport()->height(), oneRow);
}

TEST_F(FilterBarTest, HiddenSearchFieldStillCountsAHostSearch)
{
    bar.setShowsSearchField(false);
    EXPECT_FALSE(bar.searchField()->isVisibleTo(&bar));
    state.setSearchText("abc");
    EXPECT_TRUE(bar.hasActiveFilters());
    bar.clearAllFilters();
    EXPECT_EQ(state.searchText(), "");
}

TEST(CourtFilterEntries, EqualCountsSortByNameWithoutRegardToCase)
{
    const QList<Descriptor> descriptors{
        courttest::descriptor(1, "zeta"), courttest::descriptor(2, "Alfa"),
        courttest::descriptor(3, "beta"), courttest::descriptor(4, "Nada"),
        courttest::descriptor(5, "Gamma")};
    const CourtCountTable counts{{courttest::uuid(2001), 2},
                                 {courttest::uuid(2002), 2},
                                 {courttest::uuid(2003), 2},
                                 {courttest::uuid(2004), 0},
                                 {courttest::uuid(2005), 5}};
    QStringList names;
    for (const Descriptor& d : courtFacetEntries(descriptors, counts))
        names.append(d.name);
    EXPECT_EQ(names, QStringList({"Gamma", "Alfa", "beta", "zeta"}));
}

TEST(CourtPistaFilterViews, MenuTitlesAndPills)
{
    EXPECT_EQ(courtFilterMenuTitle("court.categoria", 0), localizedAppString("court.categoria"));
    EXPECT_EQ(courtFilterMenuTitle("court.no.such.key", 2), "court.no.such.key (2)");
    int removed = 0;
    CourtPistaActiveFilterPill pill(QString(300, u'x'), "#FF0000", 0, [&] { ++removed; });
    pill.show();
    QTest::mouseClick(&pill, Qt::LeftButton, {}, QPoint(4, pill.height() / 2));
    EXPECT_EQ(removed, 0);
    QTest::mouseClick(pill.removeButton(), Qt::LeftButton);
    EXPECT_EQ(removed, 1);
    EXPECT_EQ(pill.findChild<QLabel*>("courtPillCount")->text(), "(0)");
    EXPECT_LT(pill.sizeHint().width(), 320); // a long name is cut, on one line
    QAction row;
    configureCourtFilterMenuRow(&row, false, "#00FF00", "A & B", 0, 1.0);
    EXPECT_EQ(row.text(), "A && B\t(0)");
    EXPECT_FALSE(row.isChecked());
    EXPECT_TRUE(row.isCheckable());
}

} // namespace

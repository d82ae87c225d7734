// The projection session over the real store: restored when the screen appears, saved into the
// open production's file on every change, and never written for a production picked on the
// screen itself.

#include "ProjectionTestSupport.h"

#include <QTest>

#include <gtest/gtest.h>

using ProjectionSession = ProjectionTest;

TEST_F(ProjectionSession, AHandedInListTakesTheOrderAndTogglesButStartsAtItsFirstClip)
{
    struct Case {
        QString sortOrderRaw;
        SortOrder expected;
    };
    const QList<Case> cases{{QStringLiteral("Tiempo"), SortOrder::time},
                            {QStringLiteral("Alfabético"), SortOrder::alphabetical},
                            {QString(), SortOrder::production},
                            {QStringLiteral("Zeit"), SortOrder::production}};
    for (const Case& c : cases) {
        ProductionProjectionSession session;
        session.sortOrderRaw = c.sortOrderRaw;
        session.selectedListIds = {QUuid::createUuid()};
        session.currentClipItemId = list.items[2].id;
        session.showLinkedDiagram = true;
        session.animateDiagramSteps = true;
        session.showFilters = false;
        state->setProductionProjectionSession(session);
        ProjectionViewController& p = openProjection();
        EXPECT_EQ(p.sortOrder(), c.expected) << c.sortOrderRaw.toStdString();
        EXPECT_EQ(p.selectedLists(), QSet<QUuid>{list.id});
        EXPECT_FALSE(p.showFilters());
        EXPECT_EQ(p.currentClipIndex(), 0);
        EXPECT_EQ(p.currentClipItemId(), list.items[0].id); // set by the player's set-up
        EXPECT_EQ(p.tableItems().size(), list.items.size());
    }
}

TEST_F(ProjectionSession, ChangesReachTheProductionFile)
{
    ProjectionViewController& p = openProjection();
    p.setSortOrder(SortOrder::category);
    p.nextClip();
    p.setShowFilters(false);
    const ProductionSnapshot saved = savedProduction();
    ASSERT_TRUE(saved.projectionSession.has_value());
    EXPECT_EQ(saved.projectionSession->sortOrderRaw, QStringLiteral("Categoría"));
    EXPECT_EQ(saved.projectionSession->selectedListIds, QList<QUuid>{list.id});
    EXPECT_EQ(saved.projectionSession->currentClipItemId, p.currentClipItemId());
    EXPECT_FALSE(saved.projectionSession->showFilters);
}

TEST_F(ProjectionSession, TurningTheLinkedDiagramOffAlsoStopsItsAnimationInTheSession)
{
    ProjectionViewController& p = openProjection();
    p.setAnimateDiagramSteps(true);
    p.setShowLinkedDiagram(true);
    p.setShowLinkedDiagram(false);
    EXPECT_FALSE(p.animateDiagramSteps());
    const ProductionProjectionSession& session = state->productionProjectionSession();
    EXPECT_FALSE(session.showLinkedDiagram);
    EXPECT_FALSE(session.animateDiagramSteps);
}

TEST_F(ProjectionSession, WithoutAListNothingReachesTheStore)
{
    inputs.productionList.reset();
    inputs.productionLists.reset();
    const ProductionProjectionSession before = state->productionProjectionSession();
    ProjectionViewController& p = openProjection();
    p.setShowFilters(false);
    p.setSortOrder(SortOrder::time);
    EXPECT_EQ(state->productionProjectionSession(), before);
}

// The store's open production picked on the screen: its session stays the store's, while a
// hidden flag set on the screen lasts in the store and in the file.
TEST_F(ProjectionSession, APickedProductionKeepsTheOpenProductionsSession)
{
    const ProductionSnapshot opened = savedProduction();
    inputs.productionList.reset();
    inputs.productionLists.reset();
    ProjectionViewController& p = openProjection();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !p.isLoadingProductions(); }, 5000));
    ASSERT_EQ(p.availableProductions().size(), 1);
    p.selectProductionFile(p.availableProductions().first().id); // the open production itself
    ASSERT_TRUE(p.selectedList().has_value());
    ASSERT_EQ(p.filteredItems().size(), list.items.size());
    EXPECT_NE(p.player(), nullptr);
    p.setSortOrder(SortOrder::time);
    p.nextClip();
    p.setClipsHiddenInProjection({list.items[3].id}, true);
    EXPECT_TRUE(p.tableItems()[3].isHiddenInProjection);
    p.handleDisappear();
    const ProductionSnapshot saved = savedProduction();
    EXPECT_EQ(saved.projectionSession, opened.projectionSession);
    EXPECT_TRUE(itemsOf(list.id)[3].isHiddenInProjection);
    QList<ProductionItem> stored = saved.manualLists.first().items;
    sortProductionItemsByPosition(stored);
    EXPECT_TRUE(stored[3].isHiddenInProjection);
    EXPECT_EQ(state->productionProjectionSession(),
              opened.projectionSession.value_or(ProductionProjectionSession::defaultSession()));
}

TEST_F(ProjectionSession, ReconcilingKeepsTheCurrentClipOrDropsItWithTheFilter)
{
    ProjectionViewController& p = openProjection();
    p.playClip(2);
    p.setCheckedClipIds({list.items[1].id, list.items[2].id});
    p.setSortOrder(SortOrder::time); // same items: the clip stays current
    EXPECT_EQ(p.currentClipItemId(), list.items[2].id);
    EXPECT_EQ(p.selectedClipIds(), QSet<QUuid>{list.items[2].id});
    // The handed-in list loses the current clip: it is dropped, ticks of vanished rows too.
    ProductionList shorter = *inputs.productionList;
    shorter.items.removeAt(2);
    p.handleProductionListChange(shorter);
    EXPECT_NE(p.currentClipItemId(), std::optional<QUuid>(list.items[2].id));
    EXPECT_FALSE(p.checkedClipIds().contains(list.items[2].id));
    EXPECT_EQ(p.tableItems().size(), 3);
}

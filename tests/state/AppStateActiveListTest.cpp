#include "AppStateFixture.h"

// Choosing the destination list reaches the analysis file after the current work, not at once;
// a list that is not published is ignored.
TEST_F(AppStateTest, SelectingTheActiveListWritesThroughLater)
{
    const Media media = makeMedia(QStringLiteral("Partido.mp4"));
    const Category category{QUuid::createUuid(), "Ataque", "#FF0000"};
    const Mark mark = makeMark(media.id, category.id, 0, 3000);
    AnalysisSnapshot analysis = makeAnalysis(media, {mark}, {category});
    analysis.manualLists = {listOf(QStringLiteral("Primera"), {clipOf(mark, 0)}),
                            listOf(QStringLiteral("Segunda"), {})};
    analysis.activeProductionListId = analysis.manualLists[0].id;
    storage->writeAnalysisFile(analysis);

    AppState& s = makeState();
    s.loadAnalysis(media.id, false);
    drainEvents();
    storage->savedAnalyses.clear();

    s.selectActiveProductionList(QUuid::createUuid());
    drainEvents();
    EXPECT_TRUE(storage->savedAnalyses.isEmpty());

    const QUuid second = analysis.manualLists[1].id;
    s.selectActiveProductionList(second);
    EXPECT_EQ(s.activeProductionListId(), second);
    EXPECT_TRUE(storage->savedAnalyses.isEmpty()); // deferred
    drainEvents();
    ASSERT_FALSE(storage->savedAnalyses.isEmpty());
    EXPECT_EQ(storage->savedAnalyses.last().activeProductionListId, second);
}

// The in/out sheet of a shot in the court view, over the real parts as the application wires
// them: its scrub bar spans the shot's own video, whichever analysis is open.

#include "WholeRoad.h"

#include "production/court/ProductionCourtPistaController.h"
#include "production/court/ProductionCourtPistaPanel.h"
#include "production/court/ProductionPistaMarkInOutSheet.h"

#include <cmath>

// A 12 s match tagged with its shots placed and its production made, then a 4 s one tagged;
// after a new start, with the 4 s analysis open and the 12 s one only listed, the court view of
// the long match's production opens the sheet of a shot no list uses: its bar waits for the
// length the player reads of the long video (never the open analysis's 4 s) and reaches its end.
TEST_F(WholeRoad, AfterANewStartTheInOutSheetOfAShotScrubsAlongItsOwnVideo)
{
    TestVideoSpec longSpec;
    longSpec.durationSeconds = 12.0;
    videoPath = TestVideos::path(longSpec);
    ASSERT_FALSE(videoPath.isEmpty());
    ASSERT_NO_FATAL_FAILURE(startAnAnalysisOfTheVideo());
    ASSERT_NO_FATAL_FAILURE(tag(2));
    const QUuid longMedia = store->currentMedia()->id;
    for (const Mark& mark : store->marks()) // as the court chart places each shot
        store->setMarkCourtPosition(mark.id, 0.3, 0.6);
    ASSERT_NO_FATAL_FAILURE(makeProductionAndGoHome());
    const QStringList productions = filesIn(persistence->productionFolder());
    ASSERT_EQ(productions.size(), 1);

    TestVideoSpec shortSpec;
    shortSpec.durationSeconds = 4.0;
    videoPath = TestVideos::path(shortSpec);
    ASSERT_FALSE(videoPath.isEmpty());
    chooser.openAnswers = {videoPath};
    controller().pickerNewAnalysis();
    ASSERT_TRUE(reaches(ContentScreen::marking));
    ASSERT_NO_FATAL_FAILURE(tag(1));
    const QUuid shortMedia = store->currentMedia()->id;
    click(QStringLiteral("markingHomeButton"));
    ASSERT_TRUE(reaches(ContentScreen::start));

    startAgain();
    ASSERT_FALSE(store->hydratedAnalysisIds().contains(longMedia)) << "only listed";
    controller().openAnalysisFromHome(shortMedia);
    ASSERT_TRUE(reaches(ContentScreen::marking));
    ASSERT_TRUE(waitUntil([&] {
        return store->currentMedia() && store->currentMedia()->durationMs == 4000;
    })) << "the open analysis knows its length";

    controller().openProductionFileFromHome(persistence->productionFolder() + "/" + productions[0]);
    ASSERT_TRUE(reaches(ContentScreen::production));
    ASSERT_EQ(store->currentMedia()->id, shortMedia) << "the short analysis stays open";
    click(QStringLiteral("courtButton"));
    auto* court = view->findChild<ProductionCourtPistaPanel*>();
    ASSERT_NE(court, nullptr);
    ASSERT_EQ(court->controller().pistaMediaId(), longMedia);
    for (const Media& media : store->mediaItems()) {
        if (media.id == longMedia) {
            ASSERT_EQ(media.durationMs, 0) << "the media list has only listed the long match";
        }
    }

    // A shot of the long match that no list uses opens the sheet.
    const Mark shot = court->controller().mediaMarks().last();
    while (const auto found = store->listEditor().productionItemForMark(shot.id))
        store->listEditor().deleteProductionItem(found->first.id, found->second.id);
    court->controller().openMark(shot);
    ProductionPistaMarkInOutSheet* sheet = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        sheet = court->findChild<ProductionPistaMarkInOutSheet*>();
        return sheet && sheet->isVisible();
    }));
    EXPECT_NE(sheet->videoDurationMs(), 4000);
    ASSERT_TRUE(waitUntil([&] { return !sheet->timelinePane()->isHidden(); }, 20000))
        << "the bar shows once the player has read the video";
    EXPECT_EQ(sheet->videoDurationMs(), 12000);

    // Near the end of the long video, past the short one's length.
    sheet->scrubTo(0.9);
    AppStatePlayer& player = *store->player();
    EXPECT_TRUE(
        waitUntil([&] { return std::abs(player.currentTimeSeconds() - 10.8) < 0.05; }, 20000))
        << "at " << player.currentTimeSeconds() << " s";
    sheet->dismiss();
}

// The court view plays marks on the store's player, stopped at each mark's out point by the
// player's playback window: leaving it for the marking screen, which keeps that player, hands the
// marking the whole match again, over the real parts as the application wires them.

#include "WholeRoad.h"

#include "platform/media/MediaPlayer.h"
#include "production/court/ProductionCourtPistaController.h"
#include "production/court/ProductionCourtPistaPanel.h"

#include <algorithm>

TEST_F(WholeRoad, TheMarkingPlaysOnPastAMarkTheCourtViewPlayed)
{
    ASSERT_NO_FATAL_FAILURE(startAnAnalysisOfTheVideo());
    ASSERT_NO_FATAL_FAILURE(tag(2));
    for (const Mark& mark : store->marks()) // as the court chart places each shot
        store->setMarkCourtPosition(mark.id, 0.3, 0.6);
    click(QStringLiteral("markingProductionButton"));
    ASSERT_TRUE(reaches(ContentScreen::production));
    click(QStringLiteral("courtButton"));
    ProductionCourtPistaPanel* court = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        court = view->currentScreenWidget()->findChild<ProductionCourtPistaPanel*>();
        return court && court->isVisible();
    }));

    const Mark mark = store->marks().first();
    const double out = std::max(std::max<qint64>(mark.tInMs, 0) + 500, mark.tOutMs) / 1000.0;
    court->controller().playChartMark(mark, {mark.id});
    const std::shared_ptr<AppStatePlayer> player = store->player();
    ASSERT_TRUE(player && player->mediaPlayer());
    ASSERT_TRUE(waitUntil([&] { return player->rate() > 0; }, 20000));
    ASSERT_TRUE(waitUntil(
        [&] { return player->rate() == 0 && player->currentTimeSeconds() >= out - 0.001; }, 20000))
        << "at " << player->currentTimeSeconds() << " s";

    click(QStringLiteral("pistaBack"));
    click(QStringLiteral("backButton"));
    ASSERT_TRUE(reaches(ContentScreen::marking));
    ASSERT_EQ(store->player(), player) << "the marking keeps the store's player";
    EXPECT_FALSE(player->mediaPlayer()->hasPlaybackWindow());
    player->play();
    EXPECT_TRUE(waitUntil([&] { return player->currentTimeSeconds() > out + 0.5; }, 20000))
        << "at " << player->currentTimeSeconds() << " s";
    player->pause();
}

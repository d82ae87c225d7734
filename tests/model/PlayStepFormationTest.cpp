#include "model/PlayStepFormation.h"
#include "model/PlayStepTestFixtures.h"

TEST(PlayStepFormation, PlacedTwiceLeavesOneFormationAndOtherPlayers)
{
    PlayStep step = PlayStep::makeEmpty();
    PlayPlayer guest = testPlayer(7, 0.4, 0.4);
    guest.label = QStringLiteral("X");
    PlayPlayer oldTwo = testPlayer(2, 0.1, 0.1);
    step.players = {oldTwo, guest};
    step.movements = {testStroke<PlayMovement>(20, 2, {}, {0.3, 0.3})};

    placeBaseFormation(step, QStringLiteral("#FF0000"));
    const QList<PlayPlayer> first = step.players;
    placeBaseFormation(step, QStringLiteral("#00FF00"));

    ASSERT_EQ(step.players.size(), 6);
    EXPECT_EQ(step.players[0].label, QStringLiteral("X"));
    const struct {
        const char* label;
        double x;
        double y;
    } expected[] = {{"1", 0.5, 0.72}, {"2", 0.82, 0.58}, {"3", 0.18, 0.58},
                    {"4", 0.68, 0.82}, {"5", 0.32, 0.82}};
    for (int i = 0; i < 5; ++i) {
        const PlayPlayer& player = step.players[i + 1];
        EXPECT_EQ(player.label, QString::fromLatin1(expected[i].label));
        EXPECT_DOUBLE_EQ(player.normX, expected[i].x);
        EXPECT_DOUBLE_EQ(player.normY, expected[i].y);
        EXPECT_EQ(player.colorHex, QStringLiteral("#00FF00"));
        EXPECT_FALSE(player.hasBall);
        EXPECT_FALSE(player.fontSize.has_value());
        EXPECT_NE(player.id, first[i + 1].id);
        EXPECT_NE(player.id, oldTwo.id);
    }
    // The old player's stroke keeps naming him: nothing ties it to the new "2".
    ASSERT_EQ(step.movements.size(), 1);
    EXPECT_EQ(step.movements[0].playerId, oldTwo.id);
}

TEST(PlayStepFormation, RemovingElementsIgnoresMissingOnes)
{
    PlayStep step = PlayStep::makeEmpty();
    step.players = {testPlayer(1, 0.2, 0.2), testPlayer(2, 0.6, 0.6)};
    step.movements = {testStroke<PlayMovement>(10, 1, {}, {0.3, 0.3})};
    step.zones = {PlayZone{}};
    step.zones[0].id = testId(30);

    removeElements(step, {PlayDiagramSelection::player(testId(1)),
                         PlayDiagramSelection::zone(testId(30)),
                         PlayDiagramSelection::player(testId(99))});

    ASSERT_EQ(step.players.size(), 1);
    EXPECT_EQ(step.players[0].id, testId(2));
    EXPECT_TRUE(step.movements.isEmpty());
    EXPECT_TRUE(step.zones.isEmpty());
}

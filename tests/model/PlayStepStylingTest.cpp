#include "PlayStepTestFixtures.h"

#include "model/PlayStepStyling.h"

TEST(PlayStepStyling, TypographyGoesToListedPlayersAndTexts)
{
    PlayStep step = PlayStep::makeEmpty();
    step.players = {testPlayer(1, 0.1, 0.1), testPlayer(2, 0.2, 0.2)};
    PlayTextAnnotation text;
    text.id = testId(50);
    step.texts = {text};
    const PlayDiagramTypographySettings typography{22, PlayDiagramFontWeight::semibold,
                                                   PlayDiagramFontDesign::monospaced};
    applyTypography(step, {testId(2), testId(99)}, typography, {testId(50), testId(98)});
    EXPECT_FALSE(step.players[0].fontSize.has_value());
    EXPECT_EQ(step.players[1].resolvedTypography({}), typography);
    EXPECT_EQ(step.texts[0].fontSize, 22);
    EXPECT_EQ(step.texts[0].fontWeight, PlayDiagramFontWeight::semibold);
    EXPECT_EQ(step.texts[0].fontDesign, PlayDiagramFontDesign::monospaced);
}

TEST(PlayStepStyling, ColourGoesToEveryNamedElementThatExists)
{
    PlayStep step = PlayStep::makeEmpty();
    step.players = {testPlayer(1, 0.1, 0.1), testPlayer(2, 0.2, 0.2)};
    step.passes = {testPass(20, 1, 2)};
    setColorForSelections(step,
                          {PlayDiagramSelection::player(testId(2)),
                           PlayDiagramSelection::pass(testId(20)),
                           PlayDiagramSelection::zone(testId(99))},
                          QStringLiteral("#FF00FF"));
    EXPECT_FALSE(step.players[0].colorHex.has_value());
    EXPECT_EQ(step.players[1].colorHex, QStringLiteral("#FF00FF"));
    EXPECT_EQ(step.passes[0].colorHex, QStringLiteral("#FF00FF"));
}

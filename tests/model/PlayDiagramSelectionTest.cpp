#include "model/PlayDiagramSelection.h"
#include "model/PlayDiagramTool.h"
#include "support/QtPrinting.h"

#include <QSet>

#include <gtest/gtest.h>

TEST(PlayDiagramSelection, KindAndIdMakeTheIdentity)
{
    const QUuid id = QUuid::createUuid();
    QSet<PlayDiagramSelection> selection{PlayDiagramSelection::movement(id),
                                         PlayDiagramSelection::dribble(id)};
    EXPECT_EQ(selection.size(), 2);
    selection.insert(PlayDiagramSelection::movement(id));
    EXPECT_EQ(selection.size(), 2);
    EXPECT_NE(qHash(PlayDiagramSelection::movement(id)), qHash(PlayDiagramSelection::dribble(id)));
    EXPECT_TRUE(PlayDiagramSelection::pass(id).isStroke());
    EXPECT_FALSE(PlayDiagramSelection::handoff(id).isStroke());
}

TEST(PlayDiagramTool, RawValuesTitlesAndSymbols)
{
    const auto tools = allPlayDiagramTools();
    ASSERT_EQ(tools.size(), 10);
    EXPECT_EQ(rawValue(tools.first()), "select");
    EXPECT_EQ(rawValue(tools.last()), "text");
    EXPECT_EQ(playDiagramToolFromRawValue("pickAndRoll"), PlayDiagramTool::pickAndRoll);
    EXPECT_EQ(tools.indexOf(PlayDiagramTool::pickAndRoll), 5);
    for (const char* bad : {"PickAndRoll", "", "eraser"})
        EXPECT_FALSE(playDiagramToolFromRawValue(bad)) << bad;
    for (const auto tool : tools) {
        EXPECT_EQ(playDiagramToolFromRawValue(rawValue(tool)), tool);
        EXPECT_TRUE(titleKey(tool).startsWith("diagram.")) << rawValue(tool).toStdString();
        EXPECT_FALSE(systemImage(tool).isEmpty());
    }
    EXPECT_EQ(titleKey(PlayDiagramTool::handoff), "diagram.mano.a.mano");
    EXPECT_EQ(systemImage(PlayDiagramTool::dribble), "waveform.path");
}

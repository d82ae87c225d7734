#include "buttonpanel/ButtonPanelPickerSessionMemory.h"
#include "support/QtPrinting.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

const QString& all = ButtonPanelPickerSessionMemory::filterAll;

DynamicPaletteEntry systemEntry(const QUuid& playId, const QString& name)
{
    DynamicPaletteEntry entry;
    entry.playId = playId;
    entry.playbookId = QUuid::createUuid();
    entry.displayName = name;
    entry.colorHex = "#FF0000";
    return entry;
}

DynamicPaletteEntry playerEntry(std::optional<QUuid> descriptorId, const QString& name)
{
    DynamicPaletteEntry entry = systemEntry(QUuid::createUuid(), name);
    entry.descriptorId = descriptorId;
    entry.playerName = name;
    return entry;
}

QStringList names(const QList<DynamicPaletteEntry>& entries)
{
    QStringList result;
    for (const DynamicPaletteEntry& entry : entries)
        result.append(entry.displayName);
    return result;
}

} // namespace

TEST(ButtonPanelPickerSessionMemory, StartsAtAllAndRestoringNothingResets)
{
    ButtonPanelPickerSessionMemory memory;
    EXPECT_FALSE(memory.playbookId());
    EXPECT_EQ(memory.seasonFilter(), all);
    EXPECT_EQ(memory.teamFilter(), all);
    EXPECT_EQ(memory.groupFilter(), all);
    EXPECT_EQ(all.size(), 24);

    memory.setPlaybookId(QUuid::createUuid());
    memory.setTeamFilter("Senior");
    memory.rememberUsedSystem(systemEntry(QUuid::createUuid(), "Cuernos"));
    QSignalSpy teamSpy(&memory, &ButtonPanelPickerSessionMemory::teamFilterChanged);
    memory.restore(std::nullopt);
    EXPECT_FALSE(memory.playbookId());
    EXPECT_EQ(memory.teamFilter(), all);
    EXPECT_TRUE(memory.usedSystems().isEmpty());
    EXPECT_EQ(teamSpy.count(), 1);
    memory.reset();
    EXPECT_EQ(teamSpy.count(), 2); // every field is assigned, even unchanged
}

TEST(ButtonPanelPickerSessionMemory, PaletteRoundTrip)
{
    ButtonPanelPickerSessionMemory memory;
    memory.setPlaybookId(QUuid::createUuid());
    memory.setSeasonFilter("2024");
    memory.setTeamFilter("");
    memory.rememberUsedSystem(systemEntry(QUuid::createUuid(), "Cuernos"));
    memory.rememberUsedPlayer(playerEntry(QUuid::createUuid(), "Ana"));
    memory.rememberUsedPlayer(playerEntry(QUuid::createUuid(), "Bea"));
    const DynamicButtonPalette palette = memory.makeDynamicButtonPalette();
    EXPECT_TRUE(palette.playerRoster.isEmpty());
    EXPECT_EQ(palette.lastSeasonFilter, QString("2024"));
    EXPECT_EQ(palette.lastTeamFilter, QString(""));
    EXPECT_FALSE(palette.lastGroupFilter);

    ButtonPanelPickerSessionMemory restored;
    restored.setPlayerRoster({playerEntry(QUuid::createUuid(), "Old")});
    restored.restore(palette);
    EXPECT_EQ(restored.playbookId(), memory.playbookId());
    EXPECT_EQ(restored.seasonFilter(), QString("2024"));
    EXPECT_EQ(restored.teamFilter(), QString(""));
    EXPECT_EQ(restored.groupFilter(), all);
    EXPECT_EQ(restored.usedSystems(), memory.usedSystems());
    EXPECT_EQ(restored.usedPlayers(), memory.usedPlayers());
    EXPECT_EQ(restored.playerRoster(), memory.usedPlayers());
}

TEST(ButtonPanelPickerSessionMemory, RestoreDropsPlayersWithoutDescriptor)
{
    DynamicButtonPalette palette;
    palette.players = {playerEntry(std::nullopt, "NoId"), playerEntry(QUuid::createUuid(), "Ana")};
    palette.playerRoster = {playerEntry(std::nullopt, "R1"),
                            playerEntry(QUuid::createUuid(), "R2")};
    ButtonPanelPickerSessionMemory memory;
    memory.restore(palette);
    EXPECT_EQ(names(memory.usedPlayers()), QStringList{"Ana"});
    EXPECT_EQ(names(memory.playerRoster()), QStringList{"R2"});
}

TEST(ButtonPanelPickerSessionMemory, UsesMoveEntriesToTheFront)
{
    ButtonPanelPickerSessionMemory memory;
    const QUuid play = QUuid::createUuid();
    memory.rememberUsedSystem(systemEntry(play, "Cuernos"));
    memory.rememberUsedSystem(systemEntry(QUuid::createUuid(), "Flex"));
    memory.rememberUsedSystem(systemEntry(play, "Cuernos 2"));
    EXPECT_EQ(names(memory.usedSystems()), (QStringList{"Cuernos 2", "Flex"}));
    memory.renameUsedSystem(play, "Horns");
    EXPECT_EQ(names(memory.usedSystems()), (QStringList{"Horns", "Flex"}));
    memory.renameUsedSystem(QUuid::createUuid(), "Nobody");
    EXPECT_EQ(names(memory.usedSystems()), (QStringList{"Horns", "Flex"}));

    const DynamicPaletteEntry a = playerEntry(QUuid::createUuid(), "A");
    const DynamicPaletteEntry b = playerEntry(QUuid::createUuid(), "B");
    memory.rememberUsedPlayer(a);
    memory.rememberUsedPlayer(b);
    memory.rememberUsedPlayer(a);
    EXPECT_EQ(names(memory.usedPlayers()), (QStringList{"A", "B"}));
    EXPECT_EQ(names(memory.playerRoster()), (QStringList{"B", "A"}));

    memory.rememberUsedPlayer(playerEntry(std::nullopt, "C"));
    EXPECT_EQ(memory.usedPlayers().size(), 2);
    EXPECT_EQ(memory.playerRoster().size(), 2);

    QSignalSpy players(&memory, &ButtonPanelPickerSessionMemory::usedPlayersChanged);
    memory.forgetPlayer(QUuid::createUuid());
    EXPECT_EQ(players.count(), 0);
    memory.forgetPlayer(*a.descriptorId);
    EXPECT_EQ(names(memory.usedPlayers()), QStringList{"B"});
    EXPECT_EQ(names(memory.playerRoster()), QStringList{"B"});
}

TEST(ButtonPanelPickerSessionMemory, FiltersForNewEntries)
{
    ButtonPanelPickerSessionMemory memory;
    EXPECT_EQ(memory.seasonForNewEntries(), QString());
    EXPECT_EQ(memory.teamForNewEntries(), QString());
    memory.defaultTeamName = [] { return QStringLiteral("Cadete"); };
    EXPECT_EQ(memory.teamForNewEntries(), QString("Cadete"));

    memory.adoptFilters("  2025 ", "", all);
    EXPECT_EQ(memory.seasonFilter(), QString("2025"));
    EXPECT_EQ(memory.teamFilter(), all);
    memory.adoptFilters("   ", "Junior", "Zona");
    EXPECT_EQ(memory.seasonFilter(), QString("2025"));
    EXPECT_EQ(memory.teamForNewEntries(), QString("Junior"));
    EXPECT_EQ(memory.groupForNewEntries(), QString("Zona"));
}

TEST(ButtonPanelPickerSessionMemory, ContextIdentities)
{
    const ButtonPanelSystemPickerContext first{QUuid::createUuid(), 1.0, 2.0};
    const ButtonPanelSystemPickerContext second{QUuid::createUuid(), 1.0, 2.0};
    EXPECT_NE(first.id, second.id);
    const QUuid playbook = QUuid::createUuid();
    const QUuid play = QUuid::createUuid();
    const PlayDiagramConsultContext a{playbook, play};
    const PlayDiagramConsultContext b{playbook, play};
    EXPECT_EQ(a, b);
    EXPECT_EQ(a.id(), b.id());
    EXPECT_EQ(a.id(), playbook.toString(QUuid::WithoutBraces).toUpper() + "-" +
                          play.toString(QUuid::WithoutBraces).toUpper());
}

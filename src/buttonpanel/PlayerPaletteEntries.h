#pragma once

#include "buttonpanel/TeamRosterPlayer.h"
#include "model/DynamicButtonPalette.h"
#include "model/Mark.h"

#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

// How roster players become descriptors of an analysis and entries of the dynamic palette.

// The playbook id that marks player entries of a palette.
QUuid playerEntryPlaybookId(); // 00000000-0000-0000-0000-000000000001

// "#7 Ana Ruiz (PG)": the number and the position part left out when empty; empty without a name.
QString playerDisplayLabel(const QString& name, const QString& number, const QString& position);
QString playerDisplayLabel(const TeamRosterPlayer& player);

// The palette entry of a roster player tagged through the descriptor.
DynamicPaletteEntry makePlayerPaletteEntry(const TeamRosterPlayer& player,
                                           const Descriptor& descriptor);

// The entry's descriptor by id, else by its display name ignoring case.
std::optional<Descriptor> descriptorForPaletteEntry(const DynamicPaletteEntry& entry,
                                                    const QList<Descriptor>& descriptors);

// The key of a player entry inside the picker memory: its descriptor, else its play.
inline QUuid playerKey(const DynamicPaletteEntry& entry)
{
    return entry.descriptorId.value_or(entry.playId);
}

#include "buttonpanel/PlayerPaletteEntries.h"

QUuid playerEntryPlaybookId()
{
    static const QUuid id(QStringLiteral("00000000-0000-0000-0000-000000000001"));
    return id;
}

QString playerDisplayLabel(const QString& name, const QString& number, const QString& position)
{
    const QString trimmedName = name.trimmed();
    if (trimmedName.isEmpty())
        return {};
    const QString trimmedNumber = number.trimmed();
    const QString trimmedPosition = position.trimmed();
    QString label = trimmedNumber.isEmpty()
                        ? trimmedName
                        : QStringLiteral("#") + trimmedNumber + u' ' + trimmedName;
    if (!trimmedPosition.isEmpty())
        label += QStringLiteral(" (") + trimmedPosition + u')';
    return label;
}

QString playerDisplayLabel(const TeamRosterPlayer& player)
{
    return playerDisplayLabel(player.playerName, player.playerNumber, player.playerPosition);
}

DynamicPaletteEntry makePlayerPaletteEntry(const TeamRosterPlayer& player,
                                           const Descriptor& descriptor)
{
    DynamicPaletteEntry entry;
    entry.playId = player.id;
    entry.playbookId = playerEntryPlaybookId();
    entry.displayName = playerDisplayLabel(player);
    entry.colorHex = player.colorHex;
    entry.descriptorId = descriptor.id;
    entry.playerNumber = player.playerNumber.trimmed();
    entry.playerPosition = player.playerPosition.trimmed();
    entry.playerName = player.playerName.trimmed();
    entry.rosterPlayerId = player.id;
    return entry;
}

std::optional<Descriptor> descriptorForPaletteEntry(const DynamicPaletteEntry& entry,
                                                    const QList<Descriptor>& descriptors)
{
    if (entry.descriptorId) {
        for (const Descriptor& descriptor : descriptors) {
            if (descriptor.id == *entry.descriptorId)
                return descriptor;
        }
    }
    const QString name = entry.displayName.trimmed();
    if (name.isEmpty())
        return std::nullopt;
    for (const Descriptor& descriptor : descriptors) {
        if (descriptor.name.trimmed().compare(name, Qt::CaseInsensitive) == 0)
            return descriptor;
    }
    return std::nullopt;
}

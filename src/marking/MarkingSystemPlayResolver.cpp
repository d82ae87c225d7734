#include "marking/MarkingSystemPlayResolver.h"

std::optional<MarkingSystemPlayReference>
resolveSystemInPalette(const QString& name, const DynamicButtonPalette& palette)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty() || trimmed == QString(QChar(0x2014)))
        return std::nullopt;
    for (const DynamicPaletteEntry& entry : palette.systems) {
        if (entry.displayName.compare(trimmed, Qt::CaseInsensitive) == 0)
            return MarkingSystemPlayReference{entry.playbookId, entry.playId};
    }
    return std::nullopt;
}

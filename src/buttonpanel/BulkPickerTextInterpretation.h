#pragma once

#include "buttonpanel/TeamRosterPlayer.h"
#include "model/DynamicButtonPalette.h"
#include "model/Play.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// Picker text: one system name per line, or one roster player per line ("#7 Ana Ruiz PG",
// "Ana, 7, PG", tab-separated, or "Ana Ruiz 7 PG").
namespace BulkPickerTextInterpretation {

struct PlayerLine {
    QString name;     // trimmed, never empty
    QString number;   // trimmed, never empty, as typed
    QString position; // one of PG, SG, G, F, PF, C

    bool operator==(const PlayerLine&) const = default;
};

QStringList systemNames(const QString& text);
// The trimmed names of the plays and palette entries, exact duplicates once, sorted ignoring
// case.
QString systemNamesText(const QList<Play>& plays, const QList<DynamicPaletteEntry>& entries);

std::optional<PlayerLine> makePlayerLine(const QString& name, const QString& number,
                                         const QString& position);
std::optional<PlayerLine> parsePlayerLine(const QString& line);
QList<PlayerLine> playerLines(const QString& text);
QString playersText(const QList<TeamRosterPlayer>& players);

} // namespace BulkPickerTextInterpretation

#include "buttonpanel/BulkPickerTextInterpretation.h"

#include "buttonpanel/BulkTextLines.h"

#include <QCollator>
#include <QSet>

#include <algorithm>

namespace BulkPickerTextInterpretation {

namespace {

// Splits at any of the separators, trims the pieces and drops the empty ones.
QStringList trimmedPieces(const QString& line, const QString& separators)
{
    QStringList pieces;
    QString current;
    auto flush = [&] {
        const QString piece = current.trimmed();
        if (!piece.isEmpty())
            pieces.append(piece);
        current.clear();
    };
    for (const QChar c : line) {
        if (separators.contains(c))
            flush();
        else
            current += c;
    }
    flush();
    return pieces;
}

QStringList blankSeparatedWords(const QString& line)
{
    QStringList words;
    QString current;
    for (const QChar c : line) {
        if (c.isSpace()) {
            if (!current.isEmpty())
                words.append(current);
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.isEmpty())
        words.append(current);
    return words;
}

} // namespace

QStringList systemNames(const QString& text)
{
    QStringList names;
    for (const QString& line : bulkTextLines(text)) {
        const QString name = line.trimmed();
        if (!name.isEmpty())
            names.append(name);
    }
    return names;
}

QString systemNamesText(const QList<Play>& plays, const QList<DynamicPaletteEntry>& entries)
{
    QSet<QString> unique;
    auto add = [&](const QString& name) {
        const QString trimmed = name.trimmed();
        if (!trimmed.isEmpty())
            unique.insert(trimmed);
    };
    for (const Play& play : plays)
        add(play.name);
    for (const DynamicPaletteEntry& entry : entries)
        add(entry.displayName);
    QStringList names(unique.begin(), unique.end());
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::sort(names.begin(), names.end(), [&](const QString& a, const QString& b) {
        const int order = collator.compare(a, b);
        return order != 0 ? order < 0 : a < b; // names equal but for case: a fixed order
    });
    return names.join(u'\n');
}

std::optional<PlayerLine> makePlayerLine(const QString& name, const QString& number,
                                         const QString& position)
{
    const QString trimmedName = name.trimmed();
    const QString trimmedNumber = number.trimmed();
    const QString upperPosition = position.trimmed().toUpper();
    if (trimmedName.isEmpty() || trimmedNumber.isEmpty() ||
        !basketballPlayerPositionFromRawValue(upperPosition))
        return std::nullopt;
    return PlayerLine{trimmedName, trimmedNumber, upperPosition};
}

std::optional<PlayerLine> parsePlayerLine(const QString& line)
{
    QString trimmed = line.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    if (trimmed.contains(u',') || trimmed.contains(u';')) {
        const QStringList pieces = trimmedPieces(trimmed, QStringLiteral(",;"));
        if (pieces.size() >= 3)
            return makePlayerLine(pieces[0], pieces[1], pieces[2]);
    }
    if (trimmed.contains(u'\t')) {
        const QStringList pieces = trimmedPieces(trimmed, QStringLiteral("\t"));
        if (pieces.size() >= 3)
            return makePlayerLine(pieces[0], pieces[1], pieces[2]);
    }
    if (trimmed.startsWith(u'#'))
        trimmed = trimmed.mid(1).trimmed();
    const QStringList words = blankSeparatedWords(trimmed);
    if (words.size() < 3)
        return std::nullopt;
    const QString& position = words.last();
    if (isAllNumeric(words.first())) {
        const QString name = words.mid(1, words.size() - 2).join(u' ');
        return makePlayerLine(name, words.first(), position);
    }
    const QString& secondToLast = words[words.size() - 2];
    if (isAllNumeric(secondToLast)) {
        const QString name = words.mid(0, words.size() - 2).join(u' ');
        return makePlayerLine(name, secondToLast, position);
    }
    return std::nullopt;
}

QList<PlayerLine> playerLines(const QString& text)
{
    QList<PlayerLine> result;
    for (const QString& line : bulkTextLines(text)) {
        if (const auto player = parsePlayerLine(line))
            result.append(*player);
    }
    return result;
}

QString playersText(const QList<TeamRosterPlayer>& players)
{
    QStringList out;
    for (const TeamRosterPlayer& player : players)
        out.append(u'#' + player.playerNumber + u' ' + player.playerName + u' ' +
                   player.playerPosition);
    return out.join(u'\n');
}

} // namespace BulkPickerTextInterpretation

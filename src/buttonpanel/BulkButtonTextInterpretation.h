#pragma once

#include "model/ButtonLayoutSnapshot.h"

#include <QList>
#include <QString>

// Button panel text, one button per line: a line that starts with an upper-case letter makes a
// category button, any other line a descriptor button.
namespace BulkButtonTextInterpretation {

struct Line {
    QString title; // trimmed, never empty
    bool isCategory = false;

    bool operator==(const Line&) const = default;
};

QList<Line> lines(const QString& text);

// The background of a button made from a line: a category takes the colour of the first
// category button of the same folded title, else "#E74C3C"; a descriptor "#8E8E93".
QString colorHex(const QString& title, bool isCategory, const QList<ButtonDefinition>& buttons);

// The category and descriptor buttons in canvas reading order, categories capitalised word by
// word and descriptors lower-cased, one per line.
QString text(const QList<ButtonDefinition>& buttons);

} // namespace BulkButtonTextInterpretation

#pragma once

#include "SourceLiterals.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

// Which literals of the sources the code hands to the screen: to a call that shows a text (one of
// Qt's, or one of the code's own whose parameter at that place is a text), to a sheet's or an
// alert's text field, or through a name (a constant, a one-line function) that reaches one.

// For each call that shows a text, the places (from 0) of its text arguments; an empty set
// stands for every argument.
using TextCalls = QHash<QString, QSet<int>>;

// Qt's calls that show a text, and the code's own functions and constructors declared with a
// text parameter (a QString named as a text is: title, message, placeholder, labelKey, …) in
// the headers of views; a source file's own such functions are added when it is read.
TextCalls textCallsOf(const QList<SourceFile>& files);

struct ShownLiteral {
    int index = 0;   // the literal's index in its file
    QString through; // the call, field or name that shows it
};

QList<ShownLiteral> shownLiterals(const SourceFile& file, const TextCalls& calls);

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

// Also the literals a model's cell or header gives (data(), headerData()) and those a function
// named as a text gives ("summaryText"), through the names their results are made of, fields
// ("row.word") included.
QList<ShownLiteral> shownLiterals(const SourceFile& file, const TextCalls& calls);

// Whether a file is of the interface's folders (a feature's, src/ui, src/app), not of the lower
// layers below them.
bool isInterfaceFile(const SourceFile& file);

// Whether a literal reads as words of a language: it holds a letter beyond ASCII, two words
// apart, or is one capitalised word ("Ok", "Timeline"). Names of the code and of the system
// (camelCase, dotted keys, paths, symbols) do not.
bool readsAsWords(const QString& text);

// The literals of a file that go to the diagnostic log: in a log call's arguments or a statement
// that begins with one of Qt's log macros.
QSet<int> loggedLiterals(const SourceFile& file);

// The literals whose place says that no one reads them on the screen: log lines, texts compared
// or looked for in others, object and property names, style sheets, fonts, formats of dates,
// files and folders, keys of settings, and errors' English diagnostics.
QSet<int> unshownLiterals(const SourceFile& file);

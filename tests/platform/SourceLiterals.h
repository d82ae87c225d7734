#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The string literals of the checkout's C++ sources, as the compiler sees them: comments and
// #include lines left out, escapes undone, adjacent literals ("a." "b") joined into one.
struct SourceLiteral {
    int line = 0; // where the literal (its first part) starts
    QString text;
    QStringList calls;    // the calls whose parentheses hold it, innermost first
    QList<int> arguments; // for each of `calls`, the argument (from 0) that holds it
    int index = 0;        // its place in the file's skeleton, written "@<index>@"
};

struct SourceFile {
    QString path; // relative to the checkout, as "src/ui/RenameModal.cpp"
    QList<SourceLiteral> literals;
    // The code without comments, each literal replaced by "@<index>@" and each character
    // literal by '?', so that the code around a literal can be matched.
    QString skeleton;
    int lineOf(qsizetype skeletonOffset) const;
    QList<qsizetype> lineStarts; // offsets in the skeleton where each line starts
};

SourceFile readSourceFile(const QString& path, const QString& text);

// Every .cpp and .h file under src (recursively), so that a new folder is read too, leaving out
// the paths that start with one of `excluded` (relative to the checkout).
QList<SourceFile> checkoutSources(const QStringList& excluded = {});

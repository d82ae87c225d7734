#pragma once

#include <QString>
#include <QStringList>

// The words of a search text: the text trimmed at both ends and cut at every white-space
// character, empty pieces dropped. Every court and production-timeline search splits its text
// this way.
QStringList searchTokens(const QString& text);

#include "court/SearchTokens.h"

QStringList searchTokens(const QString& text)
{
    QStringList tokens;
    qsizetype start = -1;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        const bool atSpace = i == text.size() || text.at(i).isSpace();
        if (atSpace) {
            if (start >= 0)
                tokens.append(text.mid(start, i - start));
            start = -1;
        } else if (start < 0) {
            start = i;
        }
    }
    return tokens;
}

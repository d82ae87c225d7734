#pragma once

#include "model/Mark.h"

#include <QList>

#include <algorithm>

// The marks ordered by their start, marks that start together kept in their order.
inline QList<Mark> sortedByStart(QList<Mark> marks)
{
    std::stable_sort(marks.begin(), marks.end(),
                     [](const Mark& a, const Mark& b) { return a.tInMs < b.tInMs; });
    return marks;
}

#pragma once

#include <QList>
#include <QUuid>

// The ids of a list of strokes, in their order.
QList<QUuid> idsOf(const auto& strokes)
{
    QList<QUuid> ids;
    for (const auto& stroke : strokes)
        ids.append(stroke.id);
    return ids;
}

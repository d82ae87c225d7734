#pragma once

#include "model/Mark.h"
#include "support/QtPrinting.h"

#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

// Small taxonomies and marks for the court tests.
namespace courttest {

inline QUuid uuid(int n)
{
    return QUuid(QStringLiteral("00000000-0000-4000-8000-%1").arg(n, 12, 10, QLatin1Char('0')));
}

inline Category category(int n, const QString& name, const QString& colorHex = "#3366CC")
{
    return Category{uuid(1000 + n), name, colorHex};
}

inline Descriptor descriptor(int n, const QString& name, const QString& colorHex = "#CC6633")
{
    return Descriptor{uuid(2000 + n), name, colorHex};
}

struct MarkSpec {
    int n = 0;
    qint64 tInMs = 0;
    QUuid categoryId;
    QList<QUuid> descriptorIds;
    std::optional<double> x;
    std::optional<double> y;
};

inline Mark mark(const MarkSpec& spec)
{
    Mark m;
    m.id = uuid(spec.n);
    m.mediaId = uuid(9000);
    m.tInMs = spec.tInMs;
    m.tOutMs = spec.tInMs + 4000;
    m.categoryId = spec.categoryId;
    m.descriptorIds = spec.descriptorIds;
    m.courtNormX = spec.x;
    m.courtNormY = spec.y;
    return m;
}

inline Mark shot(int n, qint64 tInMs, const QUuid& categoryId, const QList<QUuid>& descriptorIds,
                 double x = 0.5, double y = 0.5)
{
    return mark({n, tInMs, categoryId, descriptorIds, x, y});
}

inline QList<QUuid> idsOf(const QList<Mark>& marks)
{
    QList<QUuid> ids;
    for (const Mark& m : marks)
        ids.append(m.id);
    return ids;
}

} // namespace courttest

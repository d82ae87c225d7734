#include "buttonpanel/AlignmentGuideItem.h"

#include <QHash>

#include <cmath>

QString AlignmentGuideItem::id() const
{
    const double hundredths = std::round(coordinate * 100.0);
    const QString prefix = isVertical() ? QStringLiteral("v-") : QStringLiteral("h-");
    return prefix + QString::number(qint64(hundredths));
}

size_t qHash(const AlignmentGuideItem& guide, size_t seed)
{
    const double coordinate = guide.coordinate == 0.0 ? 0.0 : guide.coordinate;
    return qHashMulti(seed, guide.kind == AlignmentGuideItem::Kind::horizontal, coordinate);
}

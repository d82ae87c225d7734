#include "export/ProductionItemEffectiveRange.h"

#include <algorithm>

namespace {

constexpr qint64 kMinimumLengthMs = 500;
constexpr qint64 kLengthWithoutMarkMs = 30000;

} // namespace

qint64 productionItemEffectiveStartMs(const ProductionItem& item, const std::optional<Mark>& mark)
{
    if (mark) {
        if (item.overrideInMs && *item.overrideInMs >= 1)
            return *item.overrideInMs;
        return std::max<qint64>(mark->tInMs, 0);
    }
    return item.overrideInMs ? std::max<qint64>(*item.overrideInMs, 0) : 0;
}

qint64 productionItemEffectiveEndMs(const ProductionItem& item, const std::optional<Mark>& mark)
{
    const qint64 start = productionItemEffectiveStartMs(item, mark);
    if (item.overrideOutMs)
        return std::max(start + kMinimumLengthMs, *item.overrideOutMs);
    if (mark)
        return std::max(start + kMinimumLengthMs, mark->tOutMs);
    return start + kLengthWithoutMarkMs;
}

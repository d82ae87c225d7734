#include "marking/MarkingMarksSignature.h"

#include "state/AppState.h"

#include <QHashFunctions>

#include <cstring>

namespace {

quint64 mix(quint64 seed, quint64 value)
{
    // 64-bit mixing in the manner of boost::hash_combine.
    return seed ^ (value + 0x9e3779b97f4a7c15ULL + (seed << 12) + (seed >> 4));
}

quint64 mixDouble(quint64 seed, const std::optional<double>& value)
{
    if (!value)
        return mix(seed, 0x5bd1e995ULL);
    quint64 bits = 0;
    std::memcpy(&bits, &*value, sizeof bits);
    return mix(seed, bits);
}

} // namespace

quint64 markingMarksDrawingSignature(const AppState& store, const std::optional<QUuid>& mediaId)
{
    quint64 seed = mediaId ? quint64(qHash(*mediaId)) : 0;
    if (!mediaId)
        return seed;
    for (const Mark& mark : store.marks()) {
        if (mark.mediaId != *mediaId)
            continue;
        seed = mix(seed, qHash(mark.id));
        seed = mix(seed, qHash(mark.categoryId));
        seed = mix(seed, quint64(mark.tInMs));
        seed = mix(seed, quint64(mark.tOutMs));
        seed = mix(seed, quint64(mark.descriptorIds.size()));
        for (const QUuid& id : mark.descriptorIds)
            seed = mix(seed, qHash(id));
        seed = mixDouble(seed, mark.courtNormX);
        seed = mixDouble(seed, mark.courtNormY);
    }
    return seed;
}

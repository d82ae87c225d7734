#include "marking/MarkingVideoAspectRatio.h"

#include "state/AppStatePlayer.h"

#include <algorithm>

double loadVideoAspectRatio(const AppStatePlayer& player)
{
    constexpr double fallback = 16.0 / 9.0;
    if (!player.hasCurrentItem())
        return fallback;
    const QSize size = player.presentationSize();
    if (size.width() <= 0 || size.height() <= 0)
        return fallback;
    return std::max(double(size.width()) / double(size.height()), 0.01);
}

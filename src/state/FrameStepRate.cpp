#include "state/FrameStepRate.h"

#include "state/AppStatePlayer.h"

#include <cmath>

namespace {

std::optional<double> knownRate(double fps)
{
    return std::isfinite(fps) && fps > 0.0 ? std::optional<double>(fps) : std::nullopt;
}

} // namespace

std::optional<double> frameStepRate(double recordedFps, const AppStatePlayer* player)
{
    if (const std::optional<double> recorded = knownRate(recordedFps))
        return recorded;
    return player ? knownRate(player->nominalFrameRate()) : std::nullopt;
}

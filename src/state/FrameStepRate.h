#pragma once

#include <optional>

class AppStatePlayer;

// The frame rate a frame step of a video moves by: the rate recorded with the video's media when
// it is known, else the one the player showing that video read from its file; none when neither
// knows. A store entry made from the listing alone records no rate (0), and a player knows none
// until it has read its file.
std::optional<double> frameStepRate(double recordedFps, const AppStatePlayer* player);

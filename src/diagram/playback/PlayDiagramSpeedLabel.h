#pragma once

#include <QString>

// The label of a playback speed as a multiple of normal speed (0.375): "0,5×" to "2×", with a
// decimal comma in every language.
QString playDiagramSpeedLabel(double speed);

#pragma once

class QVariantAnimation;

// The fade of a layer over a video (a freeze frame being held, the replay badge): in over
// 0.15 s (ease-in) to 1, out over 0.2 s (ease-out) to 0, each from the opacity the layer has
// reached, so a fade that turns midway does not jump. The animation's values are the opacities.
void startOverlayFade(QVariantAnimation& animation, double fromOpacity, bool in);

inline constexpr int kOverlayFadeInMs = 150;
inline constexpr int kOverlayFadeOutMs = 200;

#pragma once

class AppStatePlayer;

// Width over height of the player's picture: its presentation size when both sides are known,
// else 16/9; never below 0.01.
double loadVideoAspectRatio(const AppStatePlayer& player);

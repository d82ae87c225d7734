#pragma once

class QWidget;

// The opacity transition of a pane laid over a screen (a clip preview): it comes in from
// transparent, and goes as a picture of itself that fades over what lies below while the pane
// (and any player in it) is already gone. A new fade of the same pane ends the earlier one.
inline constexpr int kPaneFadeMs = 200;

void fadePaneIn(QWidget& pane);
// Call while the pane still shows what it held; the caller hides or empties it afterwards.
void fadePaneOut(QWidget& pane);

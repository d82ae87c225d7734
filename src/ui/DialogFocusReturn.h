#pragma once

// When a dialog that has the keyboard closes (a message, a sheet, a file chooser; by a key, a
// button or by itself), the window it came from gets the keyboard back, with its focus widget as
// before, so its shortcuts answer at once. The window manager alone leaves no window with the
// keyboard when two of them close at once (a sheet over a sheet): it looks for the next window
// while the second is still going, finds only that one and gives up. The window a dialog came
// from is its parent's window, else the one that had the keyboard when it opened; one that has
// closed too hands on to its own. Installed once on the application; calling it again does
// nothing.
void installDialogFocusReturn();

#pragma once

// FFmpeg's and mpv's libraries are opened when first called, not when the program starts.
//
// Linked the usual way, they and the two hundred libraries they pull in were loaded and bound
// before main(): about 100 ms of the start on a fast machine, nearly all of it symbol lookups
// through that long list, for libraries the home screen never calls. Each function the code
// calls is defined in MediaLibraries.cpp with the header's own prototype and forwards to the
// library's, found on the first call; the first call opens all of them (every caller waits for
// that one opening). openMediaLibrariesInBackground() opens them on a worker so that the first
// player or decoder finds them open. A function of theirs that is not listed there does not link
// ("undefined reference"): add its line, with the prototype of its header.
//
// A library that cannot be opened is reported as platform/RuntimeLibrary.h says: the
// application shows what is missing and ends.
//
// Threading: any thread.

// Starts opening the libraries on the global thread pool, and then readies OpenGL for the
// players (MpvRenderHost::prepareOpenGL()); returns at once.
void openMediaLibrariesInBackground();

// Opens the libraries now if no call did yet; returns once they are open (true), or once one
// could not be loaded (false, reported).
bool openMediaLibraries();

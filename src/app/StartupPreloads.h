#pragma once

#include <QIcon>
#include <QString>

// Work of the first paint that Qt would otherwise do on the main thread as the home is built,
// started on workers as soon as the application object exists; the main thread finds it done
// (or waits for what is still under way) when it gets there.
//
// - The first image Qt reads through QImageReader (the menu bar's extension icon, a PNG) asks
//   every image format plugin whether it reads the format, which opens each plugin and the
//   libraries it needs (TIFF, WebP, JPEG, MNG, SVG): about 10 ms. Qt moves the plugins' objects
//   to the main thread itself.
// - The font database and the fallback fonts of the interface's font, which Qt keeps for every
//   thread.
// - The drawing of the application's icon at all of its sizes (nothing else draws the logo
//   until the window has its icon, given once the home is on screen).
// - The session bus: the accessibility bridge that Qt makes for the first widget given a name
//   connects to it and waits (on a desktop without a bus, for a failed launch of one).
void preloadForFirstPaintInBackground();

// Reads the font configuration and its caches (a few ms, most of the font database's first
// use) on a worker; callable before the application object exists, which Qt's fonts need.
void beginReadingFontConfiguration();

// The texts of the interface's language, parsed on the calling thread: the start's first worker
// does it before the application object exists, so that the home's first label finds them.
void loadInterfaceTexts();

// Waits for the work started by both. Called before the application object goes, on every way out
// of the program: a launch that hands over at once would otherwise end while the workers still
// draw and measure with it.
void finishStartupPreloads();

// The application's icon, from the drawing started above if there was one. Main thread.
QIcon preloadedApplicationIcon();

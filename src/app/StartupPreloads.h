#pragma once

#include <QString>

class QWidget;

// Work of the first paint that Qt would otherwise do on the main thread as the home is built,
// started on workers as soon as the application object exists; the main thread finds it done
// (or waits for what is still under way) when it gets there.
//
// - Qt's list of the installed fonts, which all threads share (the font engines are each
//   thread's own: measuring text here would only do the main thread's work twice).
// - The session bus: the accessibility bridge that Qt makes for the first widget given a name
//   connects to it and waits (on a desktop without a bus, for a failed attempt).
void preloadForFirstPaintInBackground();

// The memory that `window`'s first frame is painted into, allocated now and made present on a
// worker: painting the home otherwise stops at each of its pages (a 1280 x 800 window has a
// thousand) the first time it writes there. Call once the window is shown, before its content
// is built.
void prepareWindowSurfaceInBackground(QWidget* window);

// Reads the font configuration and its caches (a few ms, most of the font database's first
// use) on a worker; callable before the application object exists, which Qt's fonts need.
void beginReadingFontConfiguration();

// Until the configuration begun above is read: any use of fonts before then would read it again.
void waitForFontConfiguration();

// The texts of the interface's language, parsed on the calling thread: the start's first worker
// does it before the application object exists, so that the home's first label finds them.
void loadInterfaceTexts();

// Work that the home's first frame does not need, started once it is on screen so that it does
// not compete with the start for the processor:
// - the image format plugins: the first image read through QImageReader with a format (any PNG
//   of an icon) asks every plugin about it, which opens each plugin and the libraries it needs
//   (TIFF, WebP, JPEG, SVG), about 10 ms;
// - the application's icon, drawn at all of its sizes (up to 512 px) and given to every window.
void preloadAfterFirstPaintInBackground();

// Waits for the work started by all three. Called before the application object goes, on every
// way out of the program (and by QuillmereApp's end, which started the last): a launch that
// hands over at once would otherwise end while the workers still draw and measure with it.
void finishStartupPreloads();

#pragma once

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
// - The texts of the interface's language.
void preloadForFirstPaintInBackground(const QString& languageCode);

#pragma once

// Libraries the program opens itself when first needed (dlopen) rather than through the loader at
// start: FFmpeg's and mpv's (platform/media/MediaLibraries.cpp), OpenSSL's crypto and Avahi's
// client (platform/peer/PeerLibraries.cpp), libheif (settings/HeifLibrary.cpp).
//
// One that cannot be loaded is not a crash: the first such failure of the process goes to the
// handler the application installs, which shows a window naming the library and the package that
// holds it, and then ends the process with kMissingRuntimeLibraryStatus. A caller that needs a
// function of a library that did not load cannot go on: it waits for that end (a worker sleeps,
// the main thread keeps running events so that the window answers).
//
// QM_LIBRARY_<key> in the environment, where set, is opened in place of the library's file
// name: another build of it, or (for a check of the window) a name that does not exist.
//
// No library is opened while the process ends. The loader finalises the libraries at exit and
// marks each as not yet initialised; one opened then by a worker runs again the constructors of
// those it depends on (GLib's type system, under FFmpeg's codecs, registers its types a second
// time and aborts). Once exit() has begun it waits for an opening in progress, and a worker that
// asks for a library after that waits for the process to end instead.
//
// Threading: any thread; the handler runs on the main thread.

#include <QString>

#include <functional>

struct RuntimeLibraryFile {
    const char* key;      // "MPV": QM_LIBRARY_MPV overrides the file name
    const char* fileName; // as the build linked it: "libmpv.so.2"
    const char* package;  // the distribution's package that holds it ("libmpv2"), or ""
};

// The build gives a source that opens library NAME the definitions QM_LIB_NAME (its file name)
// and QM_PKG_NAME (its package): src/CMakeLists.txt.
#define QM_RUNTIME_LIBRARY(KEY) (RuntimeLibraryFile{#KEY, QM_LIB_##KEY, QM_PKG_##KEY})

struct MissingRuntimeLibrary {
    QString fileName; // what was opened
    QString package;  // empty when the build did not know it
    QString reason;   // the loader's message
};

constexpr int kMissingRuntimeLibraryStatus = 1;

// Opens the library (RTLD_NOW | RTLD_LOCAL). Null when it cannot be loaded, which has then been
// reported.
void* loadRuntimeLibrary(const RuntimeLibraryFile& library);

// dlopen() of a library that the program opens by its path (one of its own), under the rule above
// for the end of the process; reports nothing.
void* openLibraryFile(const char* path, int flags);

// The function `name` of a library that loadRuntimeLibrary opened (`handle`), for a caller that
// cannot go on without it. A null handle or a missing function is reported, and the call never
// returns.
void* runtimeLibraryFunction(void* handle, const RuntimeLibraryFile& library, const char* name);

// What the application does with the first library that cannot be loaded; runs once, on the
// main thread, and must end with endAfterMissingRuntimeLibrary(). Without a handler (tests and
// tools) one line goes to standard error and the process ends at once.
void setMissingRuntimeLibraryHandler(std::function<void(const MissingRuntimeLibrary&)> handler);

// Ends the process with kMissingRuntimeLibraryStatus: through the event loop, so that the
// application quits as usual, unless a caller waits for a library, which cannot return. Main
// thread.
void endAfterMissingRuntimeLibrary();

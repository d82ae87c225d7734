#pragma once

#include "platform/RuntimeLibrary.h"

class QMessageBox;

// What the program shows when a library it opens at run time cannot be loaded: the library, why,
// and the package to install. The box stands over every window, which it blocks; once it is
// closed the program ends with kMissingRuntimeLibraryStatus.
QMessageBox* showMissingLibraryWindow(const MissingRuntimeLibrary& missing);

// Makes that window the answer to a missing library (platform/RuntimeLibrary.h). Main thread, once
// the application object exists.
void installMissingLibraryWindow();

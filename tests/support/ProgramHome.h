#pragma once

#include <QProcessEnvironment>
#include <QString>

// A home of its own for a program a test starts as a user would: its settings, data, cache and
// (private) runtime folders in it, on the X display, and nothing of the test run's own logging
// or session bus. Makes the runtime folder.
QProcessEnvironment programHomeEnvironment(const QString& home);

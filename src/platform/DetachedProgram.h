#pragma once

#include <QString>
#include <QStringList>

#include <optional>

#include <sys/types.h>

// A program started for the user that may outlive the reason it was started (the desktop's
// opener, which can run the file manager in its own process): posix_spawn with an argument list,
// never a shell, its standard streams on /dev/null and its own session, so that neither the
// terminal nor the application's end stops it. Not QProcess: its start shares the parent's
// memory the way a bare clone() does, which ThreadSanitizer takes for a fork.
//
// Threading: any thread; one caller looks after one program.
struct DetachedProgramStart {
    pid_t pid = 0;
    int error = 0; // the errno of what kept it from starting; 0 when it runs
};

DetachedProgramStart startDetachedProgram(const QString& executable, const QStringList& arguments);

// Whether the program has ended, without waiting; it is reaped then. Its exit status, -1 for a
// program that a signal ended, 0 for one that something else reaped.
std::optional<int> detachedProgramEnded(pid_t pid);

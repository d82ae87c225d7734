#pragma once

#include <QByteArray>
#include <QString>

// The session bus address to give libdbus when none is set and none can be started, or empty to
// leave things as they are. With no address, no bus socket in the runtime folder and no
// `launcher` (libdbus's dbus-launch) to start one, libdbus forks the whole process to run the
// launcher anyway: for a process this size, with the home being built on other threads, the
// fork copies its page tables and makes each thread's next write to every page fault. Pointed at
// the runtime folder's own socket, a connection fails at once, or finds a bus started there.
// Without a runtime folder libdbus launches at once: `usualRuntimeFolder` (where the login
// manager makes the user's) gives the socket then, unless the launcher could start a bus and no
// bus runs there.
QByteArray sessionBusAddressWithoutLaunch(const QByteArray& address, const QString& runtimeFolder,
                                          const QString& launcher,
                                          const QString& usualRuntimeFolder);

// Sets DBUS_SESSION_BUS_ADDRESS as sessionBusAddressWithoutLaunch says, before any thread starts.
void avoidSessionBusLaunchThatCannotStart();

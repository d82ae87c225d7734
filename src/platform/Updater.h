#pragma once

// The in-app update command. Applications on Linux are updated by the package manager, and no
// update feed exists for this one, so the updater always answers that it cannot check and the
// command stays disabled. Main thread only.
class Updater {
public:
    static Updater& shared();

    // Read each time a menu or sheet that offers the command is built.
    bool canCheckForUpdates() const { return false; }
    // A user-initiated check; with nothing to check it does nothing.
    void checkForUpdates();

    int checkRequestCount() const { return m_checkRequests; }

private:
    Updater() = default;
    int m_checkRequests = 0;
};

#include "app/SessionBus.h"

#include <QDir>
#include <QFileInfo>

#include <unistd.h>

namespace {
// Where Debian's libdbus runs its launcher from.
constexpr char kLauncher[] = "/usr/bin/dbus-launch";

QByteArray socketAddress(const QString& socket)
{
    return QByteArrayLiteral("unix:path=") + QFile::encodeName(socket);
}
} // namespace

QByteArray sessionBusAddressWithoutLaunch(const QByteArray& address, const QString& runtimeFolder,
                                          const QString& launcher,
                                          const QString& usualRuntimeFolder)
{
    if (!address.isEmpty())
        return {};
    const bool canLaunch = QFileInfo(launcher).isExecutable();
    if (runtimeFolder.isEmpty()) {
        // libdbus looks in no folder then and goes straight to the launcher; the usual runtime
        // folder's socket is the user's bus where one runs, and fails at once where none does.
        if (usualRuntimeFolder.isEmpty() || !QDir::isAbsolutePath(usualRuntimeFolder))
            return {};
        const QString socket = QDir(usualRuntimeFolder).filePath(QStringLiteral("bus"));
        if (canLaunch && !QFileInfo::exists(socket))
            return {};
        return socketAddress(socket);
    }
    if (!QDir::isAbsolutePath(runtimeFolder))
        return {};
    const QString socket = QDir(runtimeFolder).filePath(QStringLiteral("bus"));
    // A socket there is what libdbus connects to first; a launcher can start a bus.
    if (QFileInfo::exists(socket) || canLaunch)
        return {};
    return socketAddress(socket);
}

void avoidSessionBusLaunchThatCannotStart()
{
    const QByteArray address = sessionBusAddressWithoutLaunch(
        qgetenv("DBUS_SESSION_BUS_ADDRESS"), qEnvironmentVariable("XDG_RUNTIME_DIR"),
        QString::fromLatin1(kLauncher), QStringLiteral("/run/user/%1").arg(getuid()));
    if (!address.isEmpty())
        qputenv("DBUS_SESSION_BUS_ADDRESS", address);
}

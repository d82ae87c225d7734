#include "app/SessionBus.h"

#include <QDir>
#include <QFileInfo>

namespace {
// Where Debian's libdbus runs its launcher from.
constexpr char kLauncher[] = "/usr/bin/dbus-launch";
} // namespace

QByteArray sessionBusAddressWithoutLaunch(const QByteArray& address, const QString& runtimeFolder,
                                          const QString& launcher)
{
    if (!address.isEmpty() || runtimeFolder.isEmpty() || !QDir::isAbsolutePath(runtimeFolder))
        return {};
    const QString socket = QDir(runtimeFolder).filePath(QStringLiteral("bus"));
    // A socket there is what libdbus connects to first; a launcher can start a bus.
    if (QFileInfo::exists(socket) || QFileInfo(launcher).isExecutable())
        return {};
    return QByteArrayLiteral("unix:path=") + QFile::encodeName(socket);
}

void avoidSessionBusLaunchThatCannotStart()
{
    const QByteArray address = sessionBusAddressWithoutLaunch(
        qgetenv("DBUS_SESSION_BUS_ADDRESS"), qEnvironmentVariable("XDG_RUNTIME_DIR"),
        QString::fromLatin1(kLauncher));
    if (!address.isEmpty())
        qputenv("DBUS_SESSION_BUS_ADDRESS", address);
}

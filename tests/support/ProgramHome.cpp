#include "support/ProgramHome.h"

#include <QDir>
#include <QFile>

QProcessEnvironment programHomeEnvironment(const QString& home)
{
    QDir(home).mkpath(QStringLiteral(".runtime"));
    QFile::setPermissions(home + "/.runtime",
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"QT_LOGGING_RULES", "QT_MESSAGE_PATTERN", "QT_LOGGING_TO_CONSOLE",
                             "QT_FORCE_STDERR_LOGGING", "DBUS_SESSION_BUS_ADDRESS"})
        environment.remove(QString::fromLatin1(name));
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + "/.config");
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home + "/.local/share");
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), home + "/.cache");
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home + "/.runtime");
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    return environment;
}

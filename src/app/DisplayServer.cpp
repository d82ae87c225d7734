#include "app/DisplayServer.h"

#include "platform/Localization.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <cstring>

#include <dlfcn.h>

namespace {

// The value of the last `-name value` (or `--name value`) of the arguments; null when none.
QByteArray argumentValue(int argc, const char* const* argv, const char* name)
{
    QByteArray value;
    for (int i = 1; i + 1 < argc; ++i) {
        const char* option = argv[i];
        if (option[0] != '-')
            continue;
        option += option[1] == '-' ? 2 : 1;
        if (std::strcmp(option, name) == 0)
            value = argv[++i];
    }
    return value;
}

// The libraries Qt's platforms connect through, opened as they will open them; what cannot be
// opened leaves the answer to Qt.
void* displayLibrary(const char* fileName)
{
    return ::dlopen(fileName, RTLD_LAZY | RTLD_LOCAL);
}

bool x11Answers(const QByteArray& displayName)
{
    void* library = displayLibrary("libxcb.so.1");
    if (!library)
        return true;
    using Connect = void* (*)(const char*, int*);
    using HasError = int (*)(void*);
    using Disconnect = void (*)(void*);
    const auto connect = reinterpret_cast<Connect>(::dlsym(library, "xcb_connect"));
    const auto hasError = reinterpret_cast<HasError>(::dlsym(library, "xcb_connection_has_error"));
    const auto disconnect = reinterpret_cast<Disconnect>(::dlsym(library, "xcb_disconnect"));
    if (!connect || !hasError || !disconnect)
        return true;
    // xcb_connect reads DISPLAY itself where given no name.
    void* connection = connect(displayName.isEmpty() ? nullptr : displayName.constData(), nullptr);
    const bool answers = connection && hasError(connection) == 0;
    if (connection)
        disconnect(connection);
    return answers;
}

bool waylandAnswers()
{
    void* library = displayLibrary("libwayland-client.so.0");
    if (!library)
        return true;
    using Connect = void* (*)(const char*);
    using Disconnect = void (*)(void*);
    const auto connect = reinterpret_cast<Connect>(::dlsym(library, "wl_display_connect"));
    const auto disconnect = reinterpret_cast<Disconnect>(::dlsym(library, "wl_display_disconnect"));
    if (!connect || !disconnect)
        return true;
    void* display = connect(nullptr);
    if (display)
        disconnect(display);
    return display != nullptr;
}

} // namespace

bool shouldUseXcbPlatform(const QByteArray& qtPlatform, const QByteArray& sessionType,
                          const QByteArray& waylandDisplay)
{
    if (!qtPlatform.isEmpty())
        return false;
    return sessionType.trimmed().toLower() == "wayland" || !waylandDisplay.isEmpty();
}

void chooseDisplayServerPlatform()
{
    if (shouldUseXcbPlatform(qgetenv("QT_QPA_PLATFORM"), qgetenv("XDG_SESSION_TYPE"),
                             qgetenv("WAYLAND_DISPLAY")))
        qputenv("QT_QPA_PLATFORM", "xcb");
}

bool displayIsReachable(int argc, const char* const* argv)
{
    QByteArray platforms = argumentValue(argc, argv, "platform");
    if (platforms.isNull())
        platforms = qgetenv("QT_QPA_PLATFORM");
    if (platforms.isEmpty())
        platforms = "xcb";
    // "wayland;xcb": Qt takes the first that starts; "xcb:option" gives the plugin options.
    for (const QByteArray& entry : platforms.split(';')) {
        const QByteArray name = entry.split(':').constFirst().trimmed();
        if (name == "xcb") {
            if (x11Answers(argumentValue(argc, argv, "display")))
                return true;
        } else if (name.startsWith("wayland")) {
            if (waylandAnswers())
                return true;
        } else if (!name.isEmpty()) {
            return true;
        }
    }
    return false;
}

QString noDisplayAnswer()
{
    return localizedAppString(QStringLiteral("app.terminal.sin.pantalla")) + QLatin1Char('\n');
}

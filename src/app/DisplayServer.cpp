#include "app/DisplayServer.h"

#include <QtGlobal>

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

#include "app/TerminalRequest.h"

#include "app/AboutBox.h"
#include "platform/Localization.h"
#include "platform/LocalizedFormat.h"

#include <cstring>
#include <string_view>

namespace {

// The options QGuiApplication, QApplication and the X11 and Wayland platforms take out of the
// arguments, with one dash or two; those of `withValue` take the next argument too.
bool isQtOption(std::string_view option, bool* withValue)
{
    static constexpr std::string_view valued[] = {
        "platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry",
        "geometry", "qwindowtitle", "title", "qwindowicon", "icon", "style", "stylesheet",
        "session", "display", "name", "visual"};
    static constexpr std::string_view flags[] = {"reverse", "testability", "widgetcount",
                                                 "nograb", "dograb"};
    static constexpr std::string_view attached[] = {"style=", "stylesheet=", "qmljsdebugger="};
    if (option.size() < 2 || option[0] != '-')
        return false;
    option.remove_prefix(option[1] == '-' ? 2 : 1);
    *withValue = false;
    for (const std::string_view name : valued) {
        if (option == name) {
            *withValue = true;
            return true;
        }
    }
    for (const std::string_view name : flags) {
        if (option == name)
            return true;
    }
    for (const std::string_view prefix : attached) {
        if (option.substr(0, prefix.size()) == prefix)
            return true;
    }
    return false;
}

QString optionLines()
{
    return QStringLiteral("  -h, --help     ") +
           localizedAppString(QStringLiteral("app.terminal.opcion.ayuda")) +
           QStringLiteral("\n  -v, --version  ") +
           localizedAppString(QStringLiteral("app.terminal.opcion.version")) + QLatin1Char('\n');
}

} // namespace

TerminalRequest terminalRequest(int argc, const char* const* argv, QString* refused)
{
    bool operandsOnly = false;
    for (int i = 1; i < argc; ++i) {
        const char* argument = argv[i];
        bool withValue = false;
        if (!operandsOnly) {
            if (std::strcmp(argument, "--") == 0) {
                operandsOnly = true;
                continue;
            }
            if (std::strcmp(argument, "--version") == 0 || std::strcmp(argument, "-v") == 0)
                return TerminalRequest::version;
            if (std::strcmp(argument, "--help") == 0 || std::strcmp(argument, "-h") == 0)
                return TerminalRequest::help;
            if (isQtOption(argument, &withValue)) {
                i += withValue ? 1 : 0;
                continue;
            }
        }
        if (refused)
            *refused = QString::fromLocal8Bit(argument);
        const bool option = !operandsOnly && argument[0] == '-' && argument[1] != '\0';
        return option ? TerminalRequest::unknownOption : TerminalRequest::unexpectedArgument;
    }
    return TerminalRequest::none;
}

QString terminalAnswer(TerminalRequest request)
{
    const QString version = QStringLiteral("Quillmere %1\n").arg(quillmereVersion());
    if (request == TerminalRequest::version)
        return version;
    if (request != TerminalRequest::help)
        return {};
    return version + QLatin1Char('\n') + localizedAppString(QStringLiteral("app.terminal.uso")) +
           QStringLiteral("\n\n") + localizedAppString(QStringLiteral("app.terminal.descripcion")) +
           QStringLiteral("\n\n") + optionLines();
}

QString refusedArgumentAnswer(TerminalRequest request, const QString& argument)
{
    const QString key = request == TerminalRequest::unknownOption
                            ? QStringLiteral("app.terminal.opcion.desconocida.fmt")
                            : QStringLiteral("app.terminal.argumento.inesperado.fmt");
    return localizedAppFormat(key, {argument}) + QStringLiteral("\n\n") +
           localizedAppString(QStringLiteral("app.terminal.uso")) + QStringLiteral("\n\n") +
           optionLines();
}

#include "app/TerminalRequest.h"

#include "app/AboutBox.h"
#include "platform/Localization.h"

#include <cstring>

TerminalRequest terminalRequest(int argc, const char* const* argv)
{
    for (int i = 1; i < argc; ++i) {
        const char* argument = argv[i];
        if (std::strcmp(argument, "--") == 0)
            break;
        if (std::strcmp(argument, "--version") == 0 || std::strcmp(argument, "-v") == 0)
            return TerminalRequest::version;
        if (std::strcmp(argument, "--help") == 0 || std::strcmp(argument, "-h") == 0)
            return TerminalRequest::help;
    }
    return TerminalRequest::none;
}

QString terminalAnswer(TerminalRequest request)
{
    const QString version = QStringLiteral("Quillmere %1\n").arg(quillmereVersion());
    if (request == TerminalRequest::version)
        return version;
    if (request == TerminalRequest::none)
        return {};
    return version + QLatin1Char('\n') + localizedAppString(QStringLiteral("app.terminal.uso")) +
           QStringLiteral("\n\n") + localizedAppString(QStringLiteral("app.terminal.descripcion")) +
           QStringLiteral("\n\n  -h, --help     ") +
           localizedAppString(QStringLiteral("app.terminal.opcion.ayuda")) +
           QStringLiteral("\n  -v, --version  ") +
           localizedAppString(QStringLiteral("app.terminal.opcion.version")) + QLatin1Char('\n');
}
